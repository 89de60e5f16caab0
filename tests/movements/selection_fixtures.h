/*
 * The builders in namespace fixtures start from blank(), a cleared record marked as an active
 * insertion, and set only the fields each kind uses; washing reshapes a production. The file
 * helpers read, stamp or write whole TypedRecordFile files, padding the records first when
 * writing.
 */
#pragma once

// Records and files for the selection and cancellation tests: productions and washings as the
// entry screens store them, tax records, preventive communications and register requests, and
// the stamping a flow gives to the records it carries.

#include "movements/movement_file.h"
#include "movements/movement_record.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace fixtures {

inline double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

inline MovementRecord blank(const char16_t *kind = u"C")
{
    MovementRecord r;
    ClearMovement(r);
    r.StatusMark = QStringLiteral(" ");
    r.RecordKind = QString::fromUtf16(kind);
    r.RequestType = QStringLiteral("I");
    return r;
}

inline MovementRecord production(double date, qint32 meterStart, qint32 meterEnd, const QString &beer = QStringLiteral("BIONDA"))
{
    MovementRecord r = blank();
    r.MovementDate = date;
    r.DocumentDate = date;
    r.DocumentKind = QStringLiteral("VIA");
    // The document number follows the meter start: 1200 gives 12.
    r.DocumentNumber = QString::number(meterStart / 100);
    r.RegisterType = QStringLiteral("F");
    r.OfficeCode = QStringLiteral("ITBGU100");
    r.ProtocolYear = QStringLiteral("2015");
    r.ProtocolNumber = QStringLiteral("1234");
    r.Description = beer;
    r.ProductCode = QStringLiteral("22030001");
    r.CauseCode = QStringLiteral("114");
    r.SubCode = QStringLiteral("001");
    r.MovementSign = QStringLiteral("C");
    r.FlagS = QStringLiteral("S");
    r.MeterStart = meterStart;
    r.MeterEnd = meterEnd;
    // Worked: meters 1000 to 2000 give 1000 litres, and 1000 / 100 × 12.5 = 125
    // hectolitre-degrees.
    r.Litres = meterEnd - meterStart;
    r.YieldCoefficient = 1.05;
    r.DegreesPlato = 12.5;
    r.HectolitreDegrees = r.Litres / 100 * 12.5;
    r.Excise = 29.84;
    // The PEC falls one day before the movement.
    r.PecDate = date - 1;
    r.PecTime = QStringLiteral("09:30");
    return r;
}

inline MovementRecord washing(double date, qint32 meterStart, qint32 meterEnd)
{
    // Reuses production for the register and protocol fields, then blanks the beer, the document,
    // the quantities and the PEC.
    MovementRecord r = production(date, meterStart, meterEnd, QString());
    r.CauseCode = QStringLiteral("129");
    r.SubCode = QString();
    r.ProductCode = QStringLiteral("L01");
    r.DocumentKind = QString();
    r.DocumentNumber = QString();
    r.DocumentDate = 0;
    r.Litres = 0;
    r.YieldCoefficient = 1.0;
    r.DegreesPlato = 0;
    r.HectolitreDegrees = 0;
    r.Excise = 0;
    r.PecDate = 0;
    r.PecTime = QString();
    return r;
}

// Kind and period come from the caller; no date is set.
inline MovementRecord taxRecord(const char16_t *kind, const char16_t *period, double amount)
{
    MovementRecord r = blank(kind);
    r.PeriodCode = QString::fromUtf16(period);
    r.ProtocolYear = QStringLiteral("2015");
    r.Amount = amount;
    r.PecTime = QStringLiteral("1411"); // the tax chapter
    return r;
}

// Fixed material, supplier and document F12; the sign decides whether it is a load or an unload.
inline MovementRecord rawMaterial(double date, const char16_t *sign, double quantity)
{
    MovementRecord r = blank();
    r.MovementDate = date;
    r.MovementSign = QString::fromUtf16(sign);
    r.Amount = quantity;
    r.ProductCode = QStringLiteral("MALTO");
    r.Description = QStringLiteral("MOLINO ROSSI");
    r.DocumentNumber = QStringLiteral("F12");
    r.DocumentDate = date;
    return r;
}

// A preventive communication: brew number in MeterEnd, tanks in DocumentNumber.
inline MovementRecord preventive(qint32 recordNumber, double date, qint32 brew, double litres, double pecDate)
{
    MovementRecord r = blank();
    r.RecordNumber = recordNumber;
    r.MovementDate = date;
    r.DocumentDate = date;
    r.MeterEnd = brew;
    r.Litres = litres;
    r.Description = QStringLiteral("ROSSA");
    r.DocumentNumber = QStringLiteral("T1-T2");
    r.PecDate = pecDate;
    // A pecDate of 0 leaves PecTime empty.
    r.PecTime = pecDate >= 10000 ? QStringLiteral("10:15") : QString();
    return r;
}

// A register request of PROTRETE.DAT: family in MeterStart, title in Note.
inline MovementRecord request(qint32 recordNumber, const char16_t *type, qint32 flowNumber)
{
    MovementRecord r = blank(u"B");
    r.RecordNumber = recordNumber;
    r.RequestType = QString::fromUtf16(type);
    r.FlowNumber = flowNumber;
    // A request outside any flow keeps FlowDate 0. Worked: record 3 gets MeterStart 1003, protocol
    // 43 and note REGISTRO 3.
    r.FlowDate = flowNumber > 0 ? day(2, 1) : 0;
    r.MovementDate = day(1, 1);
    r.MeterStart = 1000 + recordNumber;
    r.ProtocolYear = QStringLiteral("2015");
    r.ProtocolNumber = QString::number(40 + recordNumber);
    r.Note = QStringLiteral("REGISTRO %1").arg(recordNumber);
    return r;
}

// Stamps the records that `pick` chooses with a flow, as the transmission does.
inline void sendRecords(const QString &path, int flowNumber, double flowDate,
                        const std::function<bool(const MovementRecord &)> &pick)
{
    // The whole file is read and written back in the same order; only the picked records change.
    const TypedRecordFile<MovementRecord> file(path);
    std::vector<MovementRecord> records = file.readAll();
    for (MovementRecord &r : records) {
        if (pick(r)) {
            r.FlowNumber = flowNumber;
            r.FlowDate = flowDate;
        }
    }
    file.writeAll(records);
}

inline void sendAll(const QString &path, int flowNumber = 1, double flowDate = day(31))
{
    // Only records outside any flow are stamped, so records already sent keep their flow.
    sendRecords(path, flowNumber, flowDate, [](const MovementRecord &r) { return r.FlowNumber == 0; });
}

inline void writeRecords(const QString &path, std::vector<MovementRecord> records)
{
    // Padding is applied to the by-value copy, so the caller's records stay unpadded.
    for (MovementRecord &r : records)
        PadMovement(r);
    TypedRecordFile<MovementRecord>(path).writeAll(records);
}

inline std::vector<qint32> numbersOf(const std::vector<MovementRecord> &records)
{
    // Record numbers in file order, for comparing selections.
    std::vector<qint32> numbers;
    for (const MovementRecord &r : records)
        numbers.push_back(r.RecordNumber);
    return numbers;
}

} // namespace fixtures
