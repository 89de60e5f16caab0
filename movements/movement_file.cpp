#include "movements/movement_file.h"

#include "movements/movement_state.h"
#include "recordstore/lock_file.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;
using Records = std::vector<MovementRecord>;

bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

bool sameText(const QString &a, const QString &b)
{
    return QStringView(a).trimmed() == QStringView(b).trimmed();
}

// Movement dates hold whole days; a stray time of day must not change the order.
double wholeDays(double date)
{
    return RoundTo(date, 0);
}

Records::iterator findNumber(Records &records, qint32 recordNumber)
{
    return std::find_if(records.begin(), records.end(),
                        [&](const MovementRecord &r) { return r.RecordNumber == recordNumber; });
}

qint32 largestRecordNumber(const Records &records)
{
    qint32 largest = 0;
    for (const MovementRecord &r : records)
        largest = std::max(largest, r.RecordNumber);
    return largest;
}

qint32 largestRegistrationNumber(const Records &records)
{
    qint32 largest = 0;
    for (const MovementRecord &r : records)
        if (CountsForRegistration(r))
            largest = std::max(largest, r.RegistrationNumber);
    return largest;
}

// Where a new record goes: before the record at `index`, over it, or at the end.
struct Position {
    enum Kind { Before, Replace, Append } kind = Append;
    std::size_t index = 0;
};

// Register movements (RGM, MPR) stand by day. Within a day an RGM file orders productions and
// washings by meter reading; an MPR file keeps loads ahead of unloads, a new unload going
// before the unloads already stored.
Position registerPosition(const Records &records, const MovementRecord &record)
{
    const double day = wholeDays(record.MovementDate);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const MovementRecord &stored = records[i];
        const double storedDay = wholeDays(stored.MovementDate);
        // Cancellation copies and superseded records of later days do not stop the scan.
        if (storedDay > day && is(stored.RequestType, u"I") && !IsSuperseded(stored))
            return {Position::Before, i};
        if (storedDay != day)
            continue;
        const bool registerOfProductions = !QStringView(stored.CauseCode).trimmed().isEmpty();
        if (registerOfProductions ? stored.MeterStart >= record.MeterEnd
                                  : is(stored.MovementSign, u"S"))
            return {Position::Before, i};
    }
    return {Position::Append, records.size()};
}

// Tax records (DER) stand by period code, compared as text ("11" < "21" < "22"). An unsent
// active record of the same kind and period is replaced: there is at most one per period.
Position taxPosition(const Records &records, const MovementRecord &record)
{
    const QStringView period = QStringView(record.PeriodCode).trimmed();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const MovementRecord &stored = records[i];
        const QStringView storedPeriod = QStringView(stored.PeriodCode).trimmed();
        if (storedPeriod.compare(period) > 0)
            return {Position::Before, i};
        if (stored.FlowNumber == 0 && !IsSuperseded(stored) && is(stored.RequestType, u"I")
            && sameText(stored.RecordKind, record.RecordKind) && storedPeriod == period)
            return {Position::Replace, i};
    }
    return {Position::Append, records.size()};
}

// Numbers the record, finds its place and puts it into the list; returns where it stands.
std::size_t storeMovement(Records &records, MovementRecord record, const MovementRecord *modified)
{
    // A number already in the file would make later deletions and rectifications hit the
    // wrong record, so a taken number is replaced like a missing one.
    const bool numberTaken = record.RecordNumber != 0
        && std::any_of(records.begin(), records.end(),
                       [&](const MovementRecord &r) { return r.RecordNumber == record.RecordNumber; });
    if (record.RecordNumber == 0 || numberTaken) {
        record.RecordNumber = largestRecordNumber(records) + 1;
        record.RegistrationNumber = largestRegistrationNumber(records) + 1;
        if (modified && modified->RecordNumber > 0 && modified->RegistrationNumber > 0)
            record.RegistrationNumber = modified->RegistrationNumber;
    }
    record.MovementDate = wholeDays(record.MovementDate);

    const Position position =
        IsTaxRecord(record) ? taxPosition(records, record) : registerPosition(records, record);
    switch (position.kind) {
    case Position::Replace:
        records[position.index] = layout::padded(std::move(record));
        return position.index;
    case Position::Before:
        InsertMovementAt(records, position.index, record);
        return position.index;
    case Position::Append:
        break;
    }
    InsertMovementAt(records, records.size(), record);
    return records.size() - 1;
}

// Same stored content, whatever the padding of the texts.
bool sameMovement(const MovementRecord &a, const MovementRecord &b)
{
    return layout::toBytes(layout::trimmed(a)) == layout::toBytes(layout::trimmed(b));
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
               .compare(QDir::cleanPath(QFileInfo(b).absoluteFilePath()), sensitivity)
        == 0;
}

} // namespace

std::vector<MovementRecord> ReadMovements(const QString &path)
{
    Records records = MovementFile(path).readIfPresent();
    for (MovementRecord &record : records)
        TrimMovement(record);
    return records;
}

MovementRecord InsertMovement(const QString &path, MovementRecord record,
                              const MovementRecord *modified, Operator &op)
{
    const LockFile lock(path, op);
    const MovementFile file(path);
    Records records = file.readAll();
    const std::size_t at = storeMovement(records, std::move(record), modified);
    file.writeAll(records);
    return layout::trimmed(records[at]);
}

bool DeleteMovement(const QString &path, qint32 recordNumber, Operator &op)
{
    const LockFile lock(path, op);
    const MovementFile file(path);
    Records records = file.readAll();
    const auto found = findNumber(records, recordNumber);
    if (found == records.end())
        return false;
    records.erase(found);
    file.writeAll(records);
    return true;
}

void InsertMovementAt(std::vector<MovementRecord> &records, std::size_t position,
                      const MovementRecord &record)
{
    const auto at = records.begin() + std::ptrdiff_t(std::min(position, records.size()));
    records.insert(at, layout::padded(record));
}

bool RectifyMovement(const QString &path, const MovementRecord &selected, MovementRecord newRecord,
                     RectifyKind kind, const QString &note, Operator &op)
{
    const LockFile lock(path, op);
    const MovementFile file(path);
    Records records = file.readAll();
    const qint32 largest = largestRecordNumber(records);
    const auto found = findNumber(records, selected.RecordNumber);
    // The selection was made before the lock was taken: another workstation may have
    // rectified the record (or withdrawn it from its flow) in the meantime, and rectifying
    // it again would cancel it twice.
    if (found == records.end() || !IsSent(*found) || !CountsForRegistration(*found))
        return false;

    const std::size_t index = std::size_t(found - records.begin());
    MovementRecord &rectified = *found;
    const bool taxFile = IsTaxRecord(rectified);
    rectified.StatusMark = QStringLiteral("C");
    // Register movements keep the reason of the rectification on the superseded record too.
    if (!taxFile)
        rectified.Note = note;
    rectified = layout::padded(rectified);

    MovementRecord copy = rectified;
    copy.RecordNumber = largest + 1;
    copy.RectifiedRecordNumber = rectified.RecordNumber;
    copy.StatusMark = QStringLiteral(" ");
    copy.FlowDate = 0;
    copy.FlowNumber = 0;
    copy.RequestType = QStringLiteral("C");
    copy.Note = note;
    copy.RegistrationNumber = rectified.RegistrationNumber;

    if (kind == RectifyKind::Modify) {
        newRecord.RecordNumber = largest + 2;
        newRecord.RectifiedRecordNumber = rectified.RecordNumber;
        newRecord.StatusMark = QStringLiteral("R");
        newRecord.RequestType = QStringLiteral("I");
        newRecord.FlowDate = 0;
        newRecord.FlowNumber = 0;
        newRecord.RegistrationNumber = taxFile ? 0 : rectified.RegistrationNumber;
    }

    // `rectified` refers into the list: the insertions below come after its last use.
    InsertMovementAt(records, index + 1, copy);
    if (kind == RectifyKind::Modify)
        InsertMovementAt(records, index + 2, newRecord);
    file.writeAll(records);
    return true;
}

std::optional<MovementRecord> ModifyUnsentMovement(const QString &oldPath, const MovementRecord &selected,
                                                   const QString &newPath, MovementRecord newRecord, Operator &op)
{
    const bool oneFile = samePath(oldPath, newPath);
    // Both files stay locked from the check to the last write. Every workstation takes two
    // locks in the same order, so two moving records opposite ways cannot wait on each other.
    std::optional<LockFile> firstLock;
    std::optional<LockFile> secondLock;
    if (oneFile) {
        firstLock.emplace(oldPath, op);
    } else {
        const auto [first, second] = std::minmax(oldPath, newPath);
        firstLock.emplace(first, op);
        secondLock.emplace(second, op);
    }

    const MovementFile oldFile(oldPath);
    Records oldRecords = oldFile.readAll();
    const auto found = findNumber(oldRecords, selected.RecordNumber);
    // The selection was made before the lock was taken: another workstation may have sent
    // the record, changed it, or removed it and given its number to a new one.
    if (found == oldRecords.end() || IsSent(*found) || !sameMovement(*found, selected))
        return std::nullopt;
    oldRecords.erase(found);

    if (oneFile) {
        // Removal and insertion are one rewrite, so no interruption can lose the movement.
        const std::size_t at = storeMovement(oldRecords, std::move(newRecord), &selected);
        oldFile.writeAll(oldRecords);
        return layout::trimmed(oldRecords[at]);
    }
    // The date moved to another year: the new file is written first, so an interruption
    // between the two writes leaves the movement twice, never lost.
    const MovementFile newFile(newPath);
    Records newRecords = newFile.readAll();
    const std::size_t at = storeMovement(newRecords, std::move(newRecord), &selected);
    newFile.writeAll(newRecords);
    oldFile.writeAll(oldRecords);
    return layout::trimmed(newRecords[at]);
}
