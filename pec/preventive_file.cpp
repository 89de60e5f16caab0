/*
 * Reads and rewrites a year's PRV file of preventive communications and proposes the meter reading
 * and annual number for a new brew. On the write path buildCommunication prepares a padded record,
 * then storeCommunication, under LockFile, has insertInOrder number and place it among raw records
 * and writeRaw replace the file. The proposals scan RGM and PRV files in file order through
 * lastOnOrBefore. Records are decoded only to read their keys, so untouched ones are rewritten as
 * they were.
 */
#include "pec/preventive_file.h"

#include "movements/movement_state.h"
#include "recordstore/dates.h"
#include "recordstore/lock_file.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <algorithm>

namespace preventive {

namespace {

// Communications are handled as raw records so that those not concerned are written back
// byte for byte (whatever another program left in their gaps).
QList<QByteArray> readRaw(const QString &path)
{
    return RecordFile(path, MovementRecord::Size).readAll();
}

void writeRaw(const QString &path, const QList<QByteArray> &records)
{
    RecordFile(path, MovementRecord::Size).writeAll(records);
}

MovementRecord decode(const QByteArray &bytes)
{
    return layout::fromBytes<MovementRecord>(bytes);
}

// Removes only the first match; false when none, so the caller can skip the rewrite.
bool removeNumber(QList<QByteArray> &records, qint32 recordNumber)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (decode(records[i]).RecordNumber == recordNumber) {
            records.removeAt(i);
            return true;
        }
    }
    return false;
}

// Numbers the record and puts it before the first communication with a greater annual number.
MovementRecord insertInOrder(QList<QByteArray> &records, MovementRecord record)
{
    // With an empty file the record gets number 1 and is appended.
    qint32 largest = 0;
    qsizetype position = records.size();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const MovementRecord stored = decode(records[i]);
        largest = std::max(largest, stored.RecordNumber);
        // Only a strictly greater number moves the position, so with annual numbers 1, 3, 3, 5 a
        // new 3 goes before 5; the scan still runs to the end for the largest identifier.
        if (position == records.size() && stored.MeterEnd > record.MeterEnd)
            position = i;
    }
    record.RecordNumber = largest + 1;
    PadMovement(record);
    records.insert(position, layout::toBytes(record));
    TrimMovement(record);
    return record;
}

// The last record in file order that `counts` and is dated on or before `day`.
template <class Counts>
std::optional<MovementRecord> lastOnOrBefore(const QString &path, double day, Counts counts)
{
    std::optional<MovementRecord> last;
    for (const QByteArray &bytes : readRaw(path)) {
        const MovementRecord record = decode(bytes);
        // Rounded to 0 decimals before the comparison with the whole-day value of the brew date.
        if (RoundTo(record.MovementDate, 0) <= day && counts(record))
            last = record;
    }
    return last;
}

bool isActiveInsertion(const MovementRecord &record)
{
    // The request type is trimmed, so a blank-padded "I" matches.
    return !IsSuperseded(record) && QStringView(record.RequestType).trimmed() == u"I";
}

} // namespace

QString communicationsPath(const Folders &folders, int year)
{
    return folders.yearFile(year, QStringLiteral("PRV"));
}

int brewYear(const MovementRecord &communication)
{
    return dates::toDate(communication.MovementDate).year();
}

std::optional<qint32> proposedMeterReading(const Folders &folders, const QDate &brewDate)
{
    const double day = dates::fromDate(brewDate);
    for (const int year : {brewDate.year(), brewDate.year() - 1}) {
        const auto last = lastOnOrBefore(folders.yearFile(year, QStringLiteral("RGM")), day, isActiveInsertion);
        // A reading of 0 sends the search to the previous year; a negative one ends it with
        // nullopt.
        if (last && last->MeterEnd != 0)
            return last->MeterEnd > 0 ? std::optional<qint32>(last->MeterEnd) : std::nullopt;
    }
    return std::nullopt;
}

qint32 proposedAnnualNumber(const Folders &folders, const QDate &brewDate)
{
    const auto last = lastOnOrBefore(communicationsPath(folders, brewDate.year()), dates::fromDate(brewDate),
                                      [](const MovementRecord &) { return true; });
    // Last earlier communication 7 gives 8; later-dated communications are ignored, so a
    // back-dated brew follows the last one before it.
    return last ? last->MeterEnd + 1 : 1;
}

MovementRecord buildCommunication(const MovementRecord *modified, const CommunicationFields &fields)
{
    MovementRecord record;
    if (modified)
        record = *modified;
    else
        ClearMovement(record);
    // storeCommunication assigns the identifier; a copied record keeps its PecDate and PecTime.
    record.RecordNumber = 0;
    record.MovementDate = dates::fromDate(fields.brewDate);
    record.DocumentDate = record.MovementDate;
    record.MeterEnd = fields.annualNumber;
    record.Description = fields.beerType.trimmed();
    record.DegreesPlato = fields.platoDegrees;
    record.DocumentNumber = fields.tanks.trimmed();
    record.Litres = RoundTo(fields.litres, 5);
    record.MeterStart = fields.meterReading;
    record.Note = fields.note;
    PadMovement(record);
    return record;
}

MovementRecord storeCommunication(const Folders &folders, const MovementRecord &record,
                                  const MovementRecord *replaced, Operator &op)
{
    const QString path = communicationsPath(folders, brewYear(record));
    const QString oldPath = replaced ? communicationsPath(folders, brewYear(*replaced)) : QString();

    MovementRecord stored;
    {
        const LockFile lock(path, op);
        QList<QByteArray> records = readRaw(path);
        // Same year: removal and insertion share one rewrite. The largest identifier is taken
        // after removal, so replacing the highest one (1, 2, 3, replacing 3) reuses 3.
        if (replaced && oldPath == path)
            removeNumber(records, replaced->RecordNumber);
        stored = insertInOrder(records, record);
        writeRaw(path, records);
    }
    // Different year: the new file is written and its lock released before the old file is locked.
    if (replaced && oldPath != path) {
        const LockFile lock(oldPath, op);
        QList<QByteArray> records = readRaw(oldPath);
        if (removeNumber(records, replaced->RecordNumber))
            writeRaw(oldPath, records);
    }
    return stored;
}

} // namespace preventive
