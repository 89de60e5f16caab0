/*
 * Changes the flow stamp of records in the year files while the other workstations are kept out.
 * StampFlowRecords, StampChosenCandidates and ClearFlowStamps each turn their input into
 * StampChange pairs. rewriteEach groups these by year file and sends each group to
 * RewriteFlowStamps. RewriteFlowStamps takes the file's lock, compares records in their stored
 * form and patches only the stamp bytes. StampOutcome adds up the records written and those
 * refused across the files.
 */
#include "telematic/flow_stamp.h"

#include "telematic/flow_candidates.h"
#include "recordstore/lock_file.h"
#include "recordstore/record_file.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Where the stamp lies in a stored record (see MovementRecord::visitFields).
constexpr int FlowDateOffset = 8;
constexpr int FlowNumberOffset = 16;

bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

// Two records compare as the files would hold them, whatever padding they carry in memory.
QByteArray storedForm(const MovementRecord &record)
{
    return layout::toBytes(layout::padded(record));
}

void writeStamp(QByteArray &raw, FlowStamp stamp)
{
    // Only the stamp's bytes in `raw` are overwritten; every other byte stays as read.
    layout::BytesWriter writer(raw);
    writer.date({"FlowDate"}, FlowDateOffset, stamp.FlowDate);
    writer.int32({"FlowNumber"}, FlowNumberOffset, stamp.FlowNumber);
}

MovementRecord withStamp(MovementRecord record, FlowStamp stamp)
{
    record.FlowDate = stamp.FlowDate;
    record.FlowNumber = stamp.FlowNumber;
    return record;
}

// The changes split by year file, in the order given.
struct FileChanges {
    QString path;
    std::vector<StampChange> changes;
};

// FlowYearFile yields only the RGM or the DER path, so there are at most two groups, in order of
// first appearance. Changes for other kinds are dropped.
std::vector<FileChanges> byYearFile(const Folders &folders, const QString &year, std::vector<StampChange> changes)
{
    std::vector<FileChanges> files;
    for (StampChange &change : changes) {
        const QString path = FlowYearFile(folders, year, change.listed);
        if (path.isEmpty())
            continue;
        auto file = std::find_if(files.begin(), files.end(), [&](const FileChanges &f) { return f.path == path; });
        if (file == files.end())
            file = files.insert(files.end(), FileChanges{path, {}});
        file->changes.push_back(std::move(change));
    }
    return files;
}

StampOutcome rewriteEach(const Folders &folders, const QString &year, std::vector<StampChange> changes, Operator &op)
{
    StampOutcome outcome;
    for (const FileChanges &file : byYearFile(folders, year, std::move(changes)))
        outcome += RewriteFlowStamps(file.path, file.changes, op);
    return outcome;
}

} // namespace

StampOutcome &StampOutcome::operator+=(const StampOutcome &other)
{
    // Refused records are appended, so the first file's come before the second's.
    written += other.written;
    changedMeanwhile.insert(changedMeanwhile.end(), other.changedMeanwhile.begin(), other.changedMeanwhile.end());
    return *this;
}

StampOutcome RewriteFlowStamps(const QString &yearFile, const std::vector<StampChange> &changes, Operator &op)
{
    StampOutcome outcome;
    // With nothing to change, no lock is taken and nothing is read.
    if (changes.empty())
        return outcome;
    // A missing file refuses every change and is neither locked nor created.
    if (!QFileInfo(yearFile).isFile()) {
        for (const StampChange &change : changes)
            outcome.changedMeanwhile.push_back(layout::trimmed(change.listed));
        return outcome;
    }

    // The lock lasts until the function returns, covering both the read and the write.
    const LockFile lock(yearFile, op);
    const RecordFile file(yearFile, MovementRecord::Size);
    QList<QByteArray> raw = file.readAll();
    std::vector<QByteArray> current;
    current.reserve(std::size_t(raw.size()));
    // Each record is decoded and put back in stored form, so the comparison ignores padding that
    // differs between the file and the listed copy.
    for (const QByteArray &bytes : std::as_const(raw))
        current.push_back(storedForm(layout::fromBytes<MovementRecord>(bytes)));

    for (const StampChange &change : changes) {
        const QByteArray listed = storedForm(change.listed);
        qsizetype found = -1;
        // The first equal record wins. With two identical records listed twice, the first change
        // stamps record 0, current[0] then carries the new stamp, and the second change matches
        // record 1.
        for (qsizetype i = 0; i < raw.size() && found < 0; ++i) {
            if (current[std::size_t(i)] == listed)
                found = i;
        }
        if (found < 0) {
            outcome.changedMeanwhile.push_back(layout::trimmed(change.listed));
            continue;
        }
        writeStamp(raw[found], change.stamp);
        current[std::size_t(found)] = storedForm(withStamp(change.listed, change.stamp));
        ++outcome.written;
    }

    // With every change refused, the file is not written.
    if (outcome.written > 0)
        file.writeAll(raw);
    return outcome;
}

QString FlowYearFile(const Folders &folders, const QString &year, const MovementRecord &record)
{
    if (is(record.RecordKind, u"C"))
        return folders.yearFile(year, QStringLiteral("RGM"));
    if (is(record.RecordKind, u"E") || is(record.RecordKind, u"R"))
        return folders.yearFile(year, QStringLiteral("DER"));
    return {};
}

StampOutcome StampFlowRecords(const Folders &folders, const QString &year,
                              const std::vector<MovementRecord> &listed, FlowStamp stamp, Operator &op)
{
    std::vector<StampChange> changes;
    for (const MovementRecord &record : listed)
        changes.push_back({record, stamp});
    return rewriteEach(folders, year, std::move(changes), op);
}

StampOutcome StampChosenCandidates(const Folders &folders, const QString &year, Operator &op)
{
    std::vector<StampChange> changes;
    for (const MovementRecord &candidate : ReadFlowCandidates(folders)) {
        // Candidates the operator did not choose still carry flow number 0 and are skipped.
        if (candidate.FlowNumber == 0)
            continue;
        // The listed copy is the candidate with its stamp cleared, which is how the year file
        // holds it while unsent. The stamp to write is the candidate's own.
        changes.push_back({withStamp(candidate, {}), {candidate.FlowDate, candidate.FlowNumber}});
    }
    return rewriteEach(folders, year, std::move(changes), op);
}

StampOutcome ClearFlowStamps(const Folders &folders, const QString &year,
                             const std::vector<MovementRecord> &listed, Operator &op)
{
    // The empty stamp {} is {0, 0}, the unsent state.
    return StampFlowRecords(folders, year, listed, {}, op);
}

QString ChangedMeanwhileMessage(const std::vector<MovementRecord> &records)
{
    QStringList rows;
    for (const MovementRecord &record : records)
        rows << FlowCandidateRow(record);
    return ChangedMeanwhileMessage(rows);
}

QString ChangedMeanwhileMessage(const QStringList &rows)
{
    if (rows.isEmpty())
        return {};
    // The rows are joined with CR alone.
    return u"I SEGUENTI MOVIMENTI SONO STATI MODIFICATI DA UN ALTRO UTENTE E NON SONO STATI AGGIORNATI:\r"
        + rows.join(u'\r');
}
