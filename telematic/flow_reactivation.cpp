/*
 * Lists the members of one sent flow and gives them back their unsent state. BuildFlowMembers must
 * run first: it writes the members, in list order, to CANCELLA.MOV, and ReactivateFlowMembers
 * reads that file back and takes its rows as indexes into it. The stamps are then cleared through
 * RewriteFlowStamps, so a record changed meanwhile on another workstation is left as it is.
 */
#include "telematic/flow_reactivation.h"

#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "telematic/flow_candidates.h"

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

} // namespace

QString FlowMembersPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("CANCELLA.MOV"));
}

FlowMembers BuildFlowMembers(const Folders &folders, const QString &year, double flowDate, qint32 flowNumber)
{
    const MovementFile members(FlowMembersPath(folders));
    // The file is emptied first, so an early return never leaves an earlier flow's members to be
    // reactivated.
    members.writeAll({});
    FlowMembers list;
    if (flowNumber < 1)
        return list;

    // Records are matched by calendar day, not by the exact stored value of the flow date.
    const QDate day = dates::toDate(flowDate);
    int counter = 1;
    for (const QString &extension : {QStringLiteral("RGM"), QStringLiteral("DER")}) {
        for (const MovementRecord &record : MovementFile(folders.yearFile(year, extension)).readAll()) {
            if (record.FlowNumber != flowNumber || dates::toDate(record.FlowDate) != day)
                continue;
            list.records.push_back(record);
            // The counter is incremented before use, so the first member is numbered 2, the second
            // 3.
            list.rows << FlowMemberRow(++counter, record);
        }
    }
    members.writeAll(list.records);
    return list;
}

void ReactivateFlowMembers(const Folders &folders, const QString &year, const std::vector<int> &rows, Operator &op,
                           StampOutcome &outcome)
{
    const std::vector<MovementRecord> members = MovementFile(FlowMembersPath(folders)).readIfPresent();
    std::vector<StampChange> registerChanges;
    std::vector<StampChange> taxChanges;
    for (const int row : rows) {
        if (row < 0 || std::size_t(row) >= members.size())
            continue;
        const MovementRecord &member = members[std::size_t(row)];
        const QString path = FlowYearFile(folders, year, member);
        if (path.isEmpty())
            continue;
        (path.endsWith(QStringLiteral("RGM")) ? registerChanges : taxChanges).push_back({member, {}});
    }
    // With no change for a file, RewriteFlowStamps returns at once without taking that file's
    // lock.
    outcome += RewriteFlowStamps(folders.yearFile(year, QStringLiteral("RGM")), registerChanges, op);
    outcome += RewriteFlowStamps(folders.yearFile(year, QStringLiteral("DER")), taxChanges, op);
}
