#pragma once

// Stamping the records of a flow into their year files, and taking the stamp away again.
//
// A record carries the flow that took it to the customs agency in FlowDate and FlowNumber
// (0 while unsent). Screens list records without a lock, so by the time the operator confirms,
// another workstation may have stamped, rectified, deleted or reactivated one of them. Every
// change here therefore runs under the year file's LockFile, reads the file once, re-checks
// each record against the copy that was listed and writes the file once (not at all when
// nothing changes). A record that no longer stands in the file exactly as listed keeps what it
// has and is handed back, so the operator can be told which.
//
// Only the eight bytes of FlowDate and the four of FlowNumber change: every other byte of the
// file is written back as it was read.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QString>
#include <QStringList>

#include <vector>

class Operator;

// The flow a record went out with; {0, 0} is "not in any flow".
struct FlowStamp {
    double FlowDate = 0;
    qint32 FlowNumber = 0;
};

// One record whose stamp is to change: the record as it was listed (read before the lock was
// taken, its stamp included) and the stamp it is to carry.
struct StampChange {
    MovementRecord listed;
    FlowStamp stamp;
};

struct StampOutcome {
    int written = 0;
    // Listed records (trimmed) left as they are because the file no longer holds them as listed.
    std::vector<MovementRecord> changedMeanwhile;

    StampOutcome &operator+=(const StampOutcome &other);
};

// Applies the changes to one year file under its lock, in one rewrite. Each change goes to the
// first record with the listed RecordNumber that is still exactly the listed record; when there
// is none the change is refused. A missing file refuses every change and is not created.
StampOutcome RewriteFlowStamps(const QString &yearFile, const std::vector<StampChange> &changes, Operator &op);

// The year file a record of a flow lives in: <year>.RGM for kind "C", <year>.DER for "E" and
// "R"; empty for any other kind (such records are never stamped).
QString FlowYearFile(const Folders &folders, const QString &year, const MovementRecord &record);

// Gives every listed record (as read, unstamped) the stamp, each in its year file of `year`:
// the RGM records in one rewrite of the RGM file, the DER records in one of the DER file.
StampOutcome StampFlowRecords(const Folders &folders, const QString &year,
                              const std::vector<MovementRecord> &listed, FlowStamp stamp, Operator &op);

// After a flow was accepted: every record of the candidate file FLUSSATI.DAT that carries a
// flow stamp (the ones chosen for the flow) is stamped with it in its year file of `year`,
// provided the year file still holds it unsent and otherwise as listed.
StampOutcome StampChosenCandidates(const Folders &folders, const QString &year, Operator &op);

// Takes the stamp away from the listed records (as read, stamped), each in its year file.
StampOutcome ClearFlowStamps(const Folders &folders, const QString &year,
                             const std::vector<MovementRecord> &listed, Operator &op);

// What the operator is told when records changed meanwhile: one line per record (its entry in
// the flow screen's list, or the given row texts). Empty when there is none.
QString ChangedMeanwhileMessage(const std::vector<MovementRecord> &records);
QString ChangedMeanwhileMessage(const QStringList &rows);
