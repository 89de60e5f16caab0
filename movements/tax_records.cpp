/*
 * Rules for the tax records held in the DER files. Period codes run 01 to 11 for the months, with
 * 21 and 22 for the halves of December; each code has date limits. The file also finds the next
 * period to summarise and the record standing for a period, and totals a period's excise from the
 * year's RGM productions. It builds E and R records and stores them as an insertion or a
 * rectification. MovementRecord fields are reused for other data: the chapter sits in PecTime, and
 * the late payment figures are spread over numeric fields.
 */
#include "movements/tax_records.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/periods.h"
#include "recordstore/record_file.h"

#include <algorithm>

namespace {

bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Not superseded and an insertion: the record that stands for its period.
bool isActiveInsertion(const MovementRecord &record)
{
    return !IsSuperseded(record) && is(record.RequestType, u"I");
}

// In RGM rows, sub-code 001 marks a production.
bool isProduction(const MovementRecord &record)
{
    return is(record.SubCode, u"001");
}

} // namespace

bool IsValidReferenceYear(int year)
{
    return year >= FirstReferenceYear && year <= LastReferenceYear;
}

// The last active E insertion in file order decides, not the highest code. None gives "01", "10"
// gives "11", "11" gives "21", and both "21" and "22" give "22". The max with 0 keeps a negative
// parse from giving "00" or less.
QString NextSummaryPeriod(const std::vector<MovementRecord> &derRecords)
{
    int last = 0;
    for (const MovementRecord &record : derRecords)
        if (is(record.RecordKind, ExciseSummaryKind) && isActiveInsertion(record))
            last = ParseInteger(record.PeriodCode);
    if (last <= 10)
        return twoDigits(std::max(last, 0) + 1);
    // After November comes the first half of December, after that the second, which is the
    // last period of the year.
    return last < 21 ? QStringLiteral("21") : QStringLiteral("22");
}

// Only digits after trimming are accepted: "3" gives "03" and "21" stays "21", while "12", "0" or
// "3a" give nullopt.
std::optional<QString> NormalizedPeriodCode(QStringView typed)
{
    const QStringView digits = typed.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits)
        if (!c.isDigit())
            return std::nullopt;
    const int value = ParseInteger(digits);
    if ((value >= 1 && value <= 11) || value == 21 || value == 22)
        return twoDigits(value);
    return std::nullopt;
}

QString PeriodDescription(QStringView periodCode, QStringView year)
{
    return PeriodName(periodCode) + u" - " + year;
}

// Period 21 covers the 1st to the 15th of December and 22 the 16th to the 31st. A month code
// covers the whole month; daysInMonth makes "02" end on the 29th in a leap year.
std::optional<PeriodLimits> LimitsOfPeriod(QStringView periodCode, int year)
{
    if (!IsValidPeriodCode(periodCode))
        return std::nullopt;
    if (periodCode == u"21")
        return PeriodLimits{QDate(year, 12, 1), QDate(year, 12, 15)};
    if (periodCode == u"22")
        return PeriodLimits{QDate(year, 12, 16), QDate(year, 12, 31)};
    const QDate first(year, periodCode.toInt(), 1);
    return PeriodLimits{first, QDate(year, first.month(), first.daysInMonth())};
}

// Only active insertions of the given kind and period count. The first sent one is returned at
// once; otherwise the first unsent one in file order is returned.
std::optional<MovementRecord> FindPeriodRecord(const std::vector<MovementRecord> &derRecords,
                                               QStringView kind, QStringView periodCode)
{
    std::optional<MovementRecord> found;
    for (const MovementRecord &record : derRecords) {
        if (!is(record.RecordKind, kind) || !is(record.PeriodCode, periodCode) || !isActiveInsertion(record))
            continue;
        // A sent one forbids a new record of the period whatever else the file holds.
        if (IsSent(record))
            return record;
        if (!found)
            found = record;
    }
    return found;
}

// Counts active production insertions whose day falls within the limits, both inclusive. Rows with
// the same Plato (5 decimals) and rate (2 decimals) merge into one, with their litres summed. The
// total adds the stored excises unrounded and rounds once: two excises of 10.004 give 20.01, where
// rounding each first would give 20.00.
PeriodTotal SummarisePeriod(const std::vector<MovementRecord> &rgmRecords, const PeriodLimits &limits,
                            const RateLookup &rateAt)
{
    const double first = dates::fromDate(limits.first);
    const double last = dates::fromDate(limits.last);
    PeriodTotal total;
    for (const MovementRecord &stored : rgmRecords) {
        // Rounding to whole days stops the time of day from pushing a movement on the last day out
        // of the period.
        const double day = RoundTo(stored.MovementDate, 0);
        if (!isActiveInsertion(stored) || !isProduction(stored) || day < first || day > last)
            continue;
        MovementRecord row = stored;
        row.DegreesPlato = RoundTo(row.DegreesPlato, 5);
        // Each excise as stored (a typed one is stored as shown); only the total is rounded.
        total.amount += row.Excise;
        // Without a rate in force on the movement's date, the row keeps its stored excise for the
        // grouping.
        if (const std::optional<double> rate = rateAt(row.MovementDate))
            row.Excise = RoundTo(*rate, 2);
        const auto same = std::find_if(total.summaryRows.begin(), total.summaryRows.end(),
                                       [&](const MovementRecord &r) {
                                           return RoundTo(r.DegreesPlato, 5) == row.DegreesPlato
                                               && RoundTo(r.Excise, 2) == RoundTo(row.Excise, 2);
                                       });
        if (same != total.summaryRows.end())
            same->Litres = RoundTo(same->Litres + row.Litres, 5);
        else
            total.summaryRows.push_back(row);
    }
    total.amount = RoundTo(total.amount, 2);
    return total;
}

PeriodTotal ComputePeriodTotal(const Folders &folders, int year, const PeriodLimits &limits)
{
    // The rate is Value1[1] of the ACCISE row in force on the date.
    const RateLookup rateAt = [&folders](double date) -> std::optional<double> {
        if (const auto row = exciseRateByDate(folders, RateMode::InForce, date))
            return row->Value1[1];
        return std::nullopt;
    };
    PeriodTotal total = SummarisePeriod(ReadMovements(folders.yearFile(year, QStringLiteral("RGM"))),
                                        limits, rateAt);
    // The summary rows are written padded to the period summary file; the total returned keeps
    // them unpadded.
    std::vector<MovementRecord> stored;
    stored.reserve(total.summaryRows.size());
    for (const MovementRecord &row : total.summaryRows)
        stored.push_back(layout::padded(row));
    TypedRecordFile<MovementRecord>(periodSummaryFilePath(folders)).writeAll(stored);
    return total;
}

QString ChapterInForce(const Folders &folders, const QDate &day)
{
    const auto row = exciseRateByDate(folders, RateMode::InForce, dates::fromDate(day));
    // Text[0] of the rate row in force, cut to five characters; empty when no rate is in force.
    return row ? row->Text[0].left(5) : QString();
}

namespace {

// Every tax record starts as an insertion (type I) with cleared fields, a blank status mark, no
// movement date, and the chapter cut to five characters in PecTime.
MovementRecord taxRecord(QStringView kind, const QString &year, const QString &periodCode,
                         const QString &chapter, const QString &note)
{
    MovementRecord record;
    ClearMovement(record);
    record.StatusMark = QStringLiteral(" ");
    record.RecordKind = kind.toString();
    record.RequestType = QStringLiteral("I");
    record.ProtocolYear = year;
    record.PeriodCode = periodCode;
    record.PecTime = chapter.left(5);
    record.Note = note;
    record.MovementDate = 0;
    return layout::padded(record);
}

} // namespace

MovementRecord ExciseSummaryRecord(const QString &year, const QString &periodCode,
                                   const QString &chapter, double amount, const QString &note)
{
    MovementRecord record = taxRecord(ExciseSummaryKind, year, periodCode, chapter, note);
    record.Amount = RoundTo(amount, 2);
    return record;
}

MovementRecord LatePaymentRecord(const QString &year, const QString &periodCode,
                                 const QString &chapter, const LatePaymentFigures &figures,
                                 const QString &note)
{
    // FiguresOf reads these fields back in the same order, so both must change together. Amounts
    // are rounded to cents; the payment date is rounded to a whole day, and the days elapsed are
    // stored as given.
    MovementRecord record = taxRecord(LatePaymentKind, year, periodCode, chapter, note);
    record.Amount = RoundTo(figures.additionalTaxes, 2);
    record.YieldCoefficient = RoundTo(figures.minimumSanction, 2);
    record.Litres = RoundTo(figures.reductionPercentage, 2);
    record.HectolitreDegrees = RoundTo(figures.sanctionAmount, 2);
    record.DegreesPlato = RoundTo(figures.legalInterestRate, 2);
    record.MeterStart = figures.daysElapsed;
    record.PecDate = RoundTo(figures.interestAmount, 2);
    record.DocumentDate = RoundTo(figures.paymentDate, 0);
    return record;
}

LatePaymentFigures FiguresOf(const MovementRecord &record)
{
    return {record.Amount,       record.YieldCoefficient, record.Litres,
            record.HectolitreDegrees, record.DegreesPlato, record.MeterStart,
            record.PecDate,      record.DocumentDate};
}

QString taxRecordsPath(const Folders &folders, const QString &year)
{
    return folders.yearFile(year, QStringLiteral("DER"));
}

// Any letter other than T or t, 'I' included, means a new record.
TaxEntryMode TaxEntryModeOf(QChar screenMode)
{
    if (screenMode == u'T')
        return TaxEntryMode::RectifyCancel;
    if (screenMode == u't')
        return TaxEntryMode::RectifyModify;
    return TaxEntryMode::Insert;
}

bool StoreTaxRecord(const Folders &folders, TaxEntryMode mode, const MovementRecord &work,
                    const MovementRecord &selected, const QString &selectedYear, Operator &op)
{
    const MovementRecord record = layout::padded(work);
    // An insertion goes to the DER file of the record's own ProtocolYear and always reports true.
    if (mode == TaxEntryMode::Insert) {
        InsertMovement(taxRecordsPath(folders, QStringView(record.ProtocolYear).trimmed().toString()), record,
                       nullptr, op);
        return true;
    }
    // The run state's year is used when it has four characters; otherwise the selected record's
    // own year picks the file. The result is RectifyMovement's.
    const QString year = selectedYear.size() == 4 ? selectedYear
                                                  : QStringView(selected.ProtocolYear).trimmed().toString();
    const RectifyKind kind = mode == TaxEntryMode::RectifyCancel ? RectifyKind::Cancel : RectifyKind::Modify;
    return RectifyMovement(taxRecordsPath(folders, year), selected, record, kind,
                           QStringView(record.Note).trimmed().toString(), op);
}
