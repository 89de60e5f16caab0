/*
 * Checks that the meter readings of a year's RGM movements carry on from one another, and turns
 * the result into report and warning text. checkMeterContinuity starts from the last meter
 * movement of the previous year's records, compares every meter movement of the year with the one
 * before it, and records gaps, overlaps, final readings below initial ones and, on a litre meter,
 * productions whose litres differ from the meter advance. loadMeterContinuity reads both years'
 * files and trims each record; the describe, summary and warning functions only format a finished
 * MeterContinuity.
 */
#include "reports/meter_continuity.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

using namespace Qt::StringLiterals;

namespace {

MeterReading readingOf(const MovementRecord &record)
{
    // The stored date is rounded to a whole day; the readings are kept as stored.
    return {dates::toDate(RoundTo(record.MovementDate, 0)), record.RegistrationNumber, record.MeterStart,
            record.MeterEnd};
}

std::vector<MovementRecord> readIfPresent(const Folders &folders, int year)
{
    std::vector<MovementRecord> records =
        TypedRecordFile<MovementRecord>(folders.yearFile(year, QStringLiteral("RGM"))).readIfPresent();
    for (MovementRecord &record : records)
        TrimMovement(record);
    return records;
}

QString movementText(const MeterReading &reading)
{
    QString text = dates::format(reading.day);
    // The registration number is added only when positive, so unregistered movements show just the
    // date.
    if (reading.registrationNumber > 0)
        text += u" n. " + QString::number(reading.registrationNumber);
    return text;
}

} // namespace

bool isMeterMovement(const MovementRecord &record)
{
    // A blank status counts; only a trimmed status mark of exactly "C" excludes an insertion.
    return record.RequestType.trimmed() == u"I" && record.StatusMark.trimmed() != u"C";
}

MeterContinuity checkMeterContinuity(int year, const std::vector<MovementRecord> &yearRecords,
                                     const std::vector<MovementRecord> &previousYearRecords, bool litreMeter)
{
    MeterContinuity result;
    result.year = year;
    result.litreMeter = litreMeter;
    for (const MovementRecord &record : previousYearRecords) {
        // Each match overwrites the last one, so the carried reading is the last meter movement in
        // file order, not necessarily the latest date.
        if (isMeterMovement(record))
            result.carried = readingOf(record);
    }

    // Without a carried reading, the year's first movement has nothing to be compared with.
    std::optional<MeterReading> previous = result.carried;
    for (const MovementRecord &record : yearRecords) {
        if (!isMeterMovement(record))
            continue;
        ++result.movementsChecked;
        const MeterReading reading = readingOf(record);
        // E.g. a previous final reading of 1500 and an initial reading of 1520 give a Gap of 20;
        // an initial reading of 1480 gives an Overlap.
        if (previous && reading.start != previous->end) {
            result.breaks.push_back({reading.start > previous->end ? MeterBreakKind::Gap : MeterBreakKind::Overlap,
                                     reading, previous, 0});
        }
        if (reading.end < reading.start)
            result.breaks.push_back({MeterBreakKind::FinalBelowInitial, reading, std::nullopt, 0});
        // Only cause "114" is checked; its advance is computed in 64 bits, so the subtraction
        // cannot overflow qint32, e.g. 1000 to 1250 expects 250 litres.
        if (litreMeter && record.CauseCode.trimmed() == u"114") {
            const double litres = RoundTo(record.Litres, 5);
            if (litres != double(qint64(reading.end) - reading.start))
                result.breaks.push_back({MeterBreakKind::LitresDiffer, reading, std::nullopt, litres});
        }
        // previous moves on even after a break, so each movement is compared with its actual
        // predecessor and one movement can give several breaks.
        previous = reading;
    }
    return result;
}

MeterContinuity loadMeterContinuity(const Folders &folders, int year, bool litreMeter)
{
    return checkMeterContinuity(year, readIfPresent(folders, year), readIfPresent(folders, year - 1), litreMeter);
}

QString describeMeterBreak(const MeterBreak &found)
{
    const MeterReading &m = found.movement;
    const QString head = movementText(m) + u": ";
    switch (found.kind) {
    case MeterBreakKind::Gap:
    case MeterBreakKind::Overlap: {
        // checkMeterContinuity sets previous for every Gap and Overlap it records, which this
        // dereference relies on.
        const MeterReading &p = *found.previous;
        // The difference is taken in 64 bits and made positive, since the wording already says
        // whether it is a gap or an overlap.
        const qint64 difference = qAbs(qint64(m.start) - p.end);
        return head + u"lettura iniziale " + QString::number(m.start) + u" diversa dalla finale "
               + QString::number(p.end) + u" del movimento precedente (" + movementText(p) + u"): "
               + (found.kind == MeterBreakKind::Gap ? u"salto di "_s : u"sovrapposizione di "_s)
               + QString::number(difference);
    }
    case MeterBreakKind::FinalBelowInitial:
        return head + u"lettura finale " + QString::number(m.end) + u" inferiore alla lettura iniziale "
               + QString::number(m.start);
    case MeterBreakKind::LitresDiffer:
        return head + u"produzione di " + FormatNumber(found.litres, 0, 0) + u" litri con avanzamento del misuratore di "
               + QString::number(qint64(m.end) - m.start) + u" (" + QString::number(m.start) + u" -- "
               + QString::number(m.end) + u")";
    }
    // Reached only for a kind value outside the enumerators, which gives an empty line.
    return {};
}

QStringList meterContinuitySummary(const MeterContinuity &result)
{
    const QString previousYear = QString::number(result.year - 1);
    QStringList lines;
    lines << (result.litreMeter ? QStringLiteral("Misuratore: contalitri") : QStringLiteral("Misuratore: energetico"));
    if (result.carried) {
        lines << u"Ultima lettura dell'anno " + previousYear + u": " + QString::number(result.carried->end) + u" ("
                     + movementText(*result.carried) + u')';
    } else {
        lines << u"Nessun movimento nell'anno " + previousYear;
    }
    lines << u"Movimenti controllati: " + QString::number(result.movementsChecked);
    // The success sentence is used only when no break was found; otherwise the count is printed.
    lines << (result.breaks.empty() ? QStringLiteral("Nessuna interruzione: le letture del misuratore sono continue.")
                                    : QString(u"Interruzioni trovate: " + QString::number(result.breaks.size())));
    return lines;
}

QString meterBreaksWarning(const MeterContinuity &result)
{
    // An empty string lets the caller skip the question when the readings are continuous.
    if (result.breaks.empty())
        return {};
    QString text = u"ATTENZIONE: LE LETTURE DEL MISURATORE DEL " + QString::number(result.year)
                   + u" NON SONO CONTINUE\n\n";
    for (const MeterBreak &found : result.breaks)
        text += describeMeterBreak(found) + u'\n';
    // The text ends with the question, so the caller can ask for a yes or no answer before writing
    // the flow.
    text += u"\nVUOI CREARE IL FLUSSO COMUNQUE ?"_s;
    return text;
}

QString meterContinuityCaption()
{
    return QStringLiteral("Controllo continuità del misuratore");
}
