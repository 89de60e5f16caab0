/*
 * Finds, for a date, the register protocol, the excise rate and the meter reading that prefill a
 * production, and the customs product that a beer type maps to. Dates are compared in whole days.
 * The protocol and the rate come from code tables, and the reading from the RGM file of the date's
 * year or of the year before. FindBeerType chains two table lookups, keying the second with a text
 * of the first.
 */
#include "movements/register_lookup.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

namespace {

double wholeDays(double date)
{
    return RoundTo(date, 0);
}

bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

// The reading of the last active insertion of one RGM file dated on or before `day`; 0 when
// there is none.
qint32 lastReadingOnOrBefore(const QString &path, double day)
{
    // The pointer is into records, which lives until the return. The last match in file order
    // wins, not the latest date.
    const MovementRecord *candidate = nullptr;
    const std::vector<MovementRecord> records = ReadMovements(path);
    for (const MovementRecord &record : records) {
        if (!IsSuperseded(record) && is(record.RequestType, u"I")
            && wholeDays(record.MovementDate) <= day)
            candidate = &record;
    }
    // A matching record whose reading is 0 also gives 0, which PrefillMeterReading treats as no
    // reading.
    return candidate ? candidate->MeterEnd : 0;
}

} // namespace

QString RegisterProtocol::caption() const
{
    // The number is trimmed, but the year is used as it is held.
    return u"prot. " + number.trimmed() + u'/' + year;
}

std::optional<RegisterProtocol> ProtocolInForce(const Folders &folders, double date)
{
    const CodeTable table(folders, QStringLiteral("PROTOCOLLI"));
    const double day = wholeDays(date);
    std::optional<TableRecord> inForce;
    for (const TableRecord &row : TypedRecordFile<TableRecord>(table.tablePath()).readAll()) {
        // Value1[1] holds the date from which a row applies. The last qualifying row in file order
        // is taken, whatever the dates of the rows before it.
        if (wholeDays(row.Value1[1]) <= day)
            inForce = row;
    }
    if (!inForce)
        return std::nullopt;
    const QDate protocolDate = dates::toDate(inForce->Value1[0]);
    // The number is cut to 10 characters. The year is empty when Value1[0] is not a valid date.
    return RegisterProtocol{inForce->Text[0].trimmed().left(10),
                            protocolDate.isValid() ? QString::number(protocolDate.year()) : QString()};
}

std::optional<double> ExciseRateInForce(const Folders &folders, double date)
{
    const auto row = exciseRateByDate(folders, RateMode::InForce, date);
    if (!row)
        return std::nullopt;
    return row->Value1[1];
}

QString ExciseRateCaption(std::optional<double> rate)
{
    if (!rate)
        return {};
    // The rate always shows two decimals. Example: 3.5 gives "Accisa (3.50)".
    return u"Accisa (" + QString::number(RoundTo(*rate, 2), 'f', 2) + u')';
}

std::optional<qint32> PrefillMeterReading(const Folders &folders, double date)
{
    const double day = wholeDays(date);
    const QDate calendarDay = dates::toDate(day);
    if (!calendarDay.isValid())
        return std::nullopt;
    // The current year is tried first. When its file holds no qualifying reading, every active
    // insertion of the previous year qualifies, and its last one is offered.
    for (int year : {calendarDay.year(), calendarDay.year() - 1}) {
        const qint32 reading = lastReadingOnOrBefore(folders.yearFile(year, QStringLiteral("RGM")), day);
        if (reading > 0)
            return reading;
    }
    return std::nullopt;
}

BeerTypeLookup FindBeerType(const Folders &folders, const QString &beerType, Operator &op)
{
    BeerTypeLookup lookup;
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = beerType;
    const auto beer = CodeTable(folders, QStringLiteral("PRAZ")).findByKey(probe, op);
    // An unknown beer type returns the lookup as it was default-constructed, which is different
    // from NoCustomsCode.
    if (!beer)
        return lookup;

    // The beer row's Text[1] becomes the key into the second table.
    probe.Text[0] = beer->Text[1];
    const auto product = CodeTable(folders, QStringLiteral("TA20")).findByKey(probe, op);
    if (!product) {
        lookup.outcome = BeerTypeLookup::Outcome::NoCustomsCode;
        return lookup;
    }
    lookup.outcome = BeerTypeLookup::Outcome::Found;
    // The product code is cut to 21 characters. The coefficient and the fixed Plato come from the
    // beer row.
    lookup.productCode = product->Text[0].left(21);
    lookup.yieldCoefficient = beer->Value1[0];
    lookup.fixedPlato = beer->Value1[1];
    return lookup;
}
