/*
 * Extends the register fixtures with the records the search tests need. numbered, sent and meter
 * copy a movement with its registration number, its flow date and number, or its meter readings
 * changed, so they wrap the register builders, as in sent(numbered(production(...), 7), day, 12).
 * exciseRecord and correctionRecord build the E and R records of the tax registers. rawMaterial
 * builds a load or an unload. writeYear pads a list of records and writes them as one year's file.
 */
#pragma once

// Records of the searches' tests: productions and washings from the register fixtures, sent,
// numbered, and the records E and R and the raw-material movements.

#include "movements/movement_record.h"
#include "recordstore/dates.h"
#include "recordstore/folders.h"
#include "recordstore/record_file.h"

#include "reports/register_fixtures.h"

#include <QDate>
#include <QString>

#include <vector>

namespace search_fixtures {

using register_fixtures::cancellationCopy;
using register_fixtures::production;
using register_fixtures::superseded;
using register_fixtures::washing;

// The search layout draws registration 0 as a blank in the number column.
inline MovementRecord numbered(MovementRecord m, int registration)
{
    m.RegistrationNumber = registration;
    return m;
}

// The search output joins the flow's day, month and number: 5 November with flow 12 prints as
// 1105.C12.
inline MovementRecord sent(MovementRecord m, const QDate &flowDay, int flowNumber)
{
    m.FlowDate = dates::fromDate(flowDay);
    m.FlowNumber = flowNumber;
    return m;
}

inline MovementRecord meter(MovementRecord m, int start, int end)
{
    m.MeterStart = start;
    m.MeterEnd = end;
    return m;
}

// Period and year are kept as text, and the chapter goes into PecTime, so that field holds a
// chapter here rather than a time.
inline MovementRecord exciseRecord(const QString &period, const QString &year, double amount,
                                   const QString &chapter = QStringLiteral("1411"))
{
    MovementRecord m;
    ClearMovement(m);
    TrimMovement(m);
    m.RecordKind = QStringLiteral("E");
    m.RequestType = QStringLiteral("I");
    m.PeriodCode = period;
    m.ProtocolYear = year;
    m.Amount = amount;
    m.PecTime = chapter;
    return m;
}

inline MovementRecord correctionRecord(const QString &period, const QString &year, double amount)
{
    // Starts from an excise record with chapter 1415, then reuses numeric movement fields for the
    // correction figures noted below.
    MovementRecord m = exciseRecord(period, year, amount, QStringLiteral("1415"));
    m.RecordKind = QStringLiteral("R");
    m.YieldCoefficient = 30;    // minimum sanction
    m.Litres = 33.33;           // reduction percentage
    m.HectolitreDegrees = 10;   // sanction amount
    m.DegreesPlato = 0.3;       // legal interest rate
    m.MeterStart = 45;          // days
    m.PecDate = 1.25;           // interest amount
    m.DocumentDate = dates::fromDate(QDate(2015, 6, 20));
    return m;
}

// load gives movement sign C, otherwise S. The search layout puts loads and unloads in separate
// columns. The supplier goes into Description.
inline MovementRecord rawMaterial(const QDate &day, const QString &code, bool load, double amount,
                                  const QString &supplier = QString(), const QString &note = QString())
{
    MovementRecord m;
    ClearMovement(m);
    TrimMovement(m);
    m.MovementDate = dates::fromDate(day);
    m.RecordKind = QStringLiteral("C");
    m.RequestType = QStringLiteral("I");
    m.ProductCode = code;
    m.MovementSign = load ? QStringLiteral("C") : QStringLiteral("S");
    m.Amount = amount;
    m.DocumentDate = m.MovementDate;
    m.DocumentNumber = QStringLiteral("DDT 5");
    m.Description = supplier;
    m.Note = note;
    return m;
}

// The records are taken by value, so padding changes only this copy. The file is named by year and
// extension, as in 2015 and RGM.
inline void writeYear(const Folders &folders, int year, const QString &extension, std::vector<MovementRecord> records)
{
    for (MovementRecord &m : records)
        PadMovement(m);
    TypedRecordFile<MovementRecord>(folders.yearFile(year, extension)).writeAll(records);
}

} // namespace search_fixtures
