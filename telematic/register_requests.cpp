/*
 * Keeps the register requests of PROTRETE.DAT. New requests are built, then appended or edited
 * under the file's lock in one read-all, change, write-all cycle. Protocols are recorded both
 * there and in PROTOCOLLI.TAB, and unsent requests are prepared for a request flow. Record numbers
 * come from the largest number in the file, not from the count. BuildRequestCandidates,
 * RegisterRequestRow and StampRegisterRequests serve the listing of unsent requests, and
 * ReleaseRequestFor pairs each released register back to a pending release request.
 */
#include "telematic/register_requests.h"

#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/lock_file.h"
#include "recordstore/record_file.h"

#include <algorithm>
#include <cmath>

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;
using TableFile = TypedRecordFile<TableRecord>;

// The day from which a protocol date counts as set (6 July 2009).
constexpr double FirstProtocolDay = 40000;

// Zero on an empty file, so the first request gets number 1. With numbers 3 and 7 present the next
// one is 8, and gaps in the numbering are never filled.
qint32 largestNumber(const std::vector<MovementRecord> &records)
{
    qint32 largest = 0;
    for (const MovementRecord &r : records)
        largest = std::max(largest, r.RecordNumber);
    return largest;
}

// Linear search for the first record with that number; end() when there is none, which every
// caller checks before use.
std::vector<MovementRecord>::iterator findNumber(std::vector<MovementRecord> &records, qint32 number)
{
    return std::find_if(records.begin(), records.end(), [&](const MovementRecord &r) { return r.RecordNumber == number; });
}

} // namespace

QString RegisterRequestsPath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("PROTRETE.DAT"));
}

// Both bounds are inclusive: 500 and 9999 pass, 499 and 10000 fail.
bool IsValidFamilyCode(qint32 family)
{
    return family >= 500 && family <= 9999;
}

MovementRecord NewRegisterRequest(QChar requestType)
{
    MovementRecord r;
    // Cleared and then trimmed, so the request stays in its trimmed form until
    // AppendRegisterRequest pads it for storage.
    ClearMovement(r);
    TrimMovement(r);
    r.RecordKind = QStringLiteral("B");
    r.RequestType = QString(requestType);
    r.FlagS = QStringLiteral("S");
    r.RegisterType = QStringLiteral("F");
    return r;
}

MovementRecord AppendRegisterRequest(const Folders &folders, MovementRecord request, Operator &op)
{
    const QString path = RegisterRequestsPath(folders);
    // The lock lives until return, so the read, the new number and the rewrite happen together for
    // any writer that also takes this lock, and two appends cannot pick the same number.
    const LockFile lock(path, op);
    const MovementFile file(path);
    std::vector<MovementRecord> records = file.readAll();
    request.RecordNumber = largestNumber(records) + 1;
    records.push_back(layout::padded(request));
    file.writeAll(records);
    // A trimmed copy of what was written, so the caller sees the RecordNumber that was assigned.
    return layout::trimmed(records.back());
}

MovementRecord ModifyRegister(const Folders &folders, const MovementRecord &registerRecord,
                              const MovementRecord &edited, MovementRecord request, Operator &op)
{
    const QString path = RegisterRequestsPath(folders);
    const LockFile lock(path, op);
    const MovementFile file(path);
    std::vector<MovementRecord> records = file.readAll();
    const auto found = findNumber(records, registerRecord.RecordNumber);
    if (found != records.end()) {
        // Only these three fields are copied; the register keeps every other field, its protocol
        // number included.
        found->MovementDate = edited.MovementDate;
        found->Note = edited.Note;
        found->MeterStart = edited.MeterStart;
        *found = layout::padded(*found);
    }
    // Numbered after the edit, so the register change and the new request both land in the single
    // writeAll below.
    request.RecordNumber = largestNumber(records) + 1;
    records.push_back(layout::padded(request));
    file.writeAll(records);
    return layout::trimmed(records.back());
}

bool RecordRegisterProtocol(const Folders &folders, const MovementRecord &registerRecord, Operator &op)
{
    {
        // The inner block releases the PROTRETE.DAT lock before RecordProtocolRow takes
        // PROTOCOLLI.TAB's, so the two locks are never held at once.
        const QString path = RegisterRequestsPath(folders);
        const LockFile lock(path, op);
        const MovementFile file(path);
        std::vector<MovementRecord> records = file.readAll();
        const auto found = findNumber(records, registerRecord.RecordNumber);
        // On false nothing is written anywhere, PROTOCOLLI.TAB included.
        if (found == records.end())
            return false;
        *found = layout::padded(registerRecord);
        file.writeAll(records);
    }
    RecordProtocolRow(folders, registerRecord, op);
    return true;
}

void RecordProtocolRow(const Folders &folders, const MovementRecord &registerRecord, Operator &op)
{
    // Trimmed so the protocol number and the title go into the table without padding.
    const MovementRecord r = layout::trimmed(registerRecord);
    const QString path = CodeTable(folders, QStringLiteral("PROTOCOLLI")).tablePath();
    const LockFile lock(path, op);
    const TableFile file(path);
    std::vector<TableRecord> rows = file.readAll();

    // Dates are day numbers. A row valid from 40100 matches a register starting on 40100, while a
    // row from 40101 does not.
    const auto sameStart = std::find_if(rows.begin(), rows.end(), [&](const TableRecord &row) {
        return std::abs(row.Value1[1] - r.MovementDate) < 0.5;
    });
    if (sameStart != rows.end()) {
        sameStart->Text[0] = r.ProtocolNumber;
        sameStart->Value1[0] = r.FlowDate;
        *sameStart = layout::padded(*sameStart);
        file.writeAll(rows);
        return;
    }

    // The next Code is the table's largest plus one; on an empty table it is the blank row's own
    // Code plus one.
    TableRecord row = layout::trimmed(layout::blank<TableRecord>());
    for (const TableRecord &existing : rows)
        row.Code = std::max(row.Code, existing.Code);
    ++row.Code;
    row.Text[0] = r.ProtocolNumber;
    row.Value1[0] = r.FlowDate;
    row.Value1[1] = r.MovementDate;
    row.Text[2] = r.Note;
    // Inserting before the first later row keeps a table sorted by validity start sorted. With
    // rows from 40000 and 40200, a register from 40100 goes between them; with no later row it is
    // appended.
    const auto later = std::find_if(rows.begin(), rows.end(), [&](const TableRecord &existing) {
        return existing.Value1[1] > r.MovementDate;
    });
    rows.insert(later, layout::padded(row));
    file.writeAll(rows);
}

double ProtocolDateToShow(const MovementRecord &registerRecord, double today)
{
    // The test is strictly later: an unset FlowDate of 0, or exactly 40000, shows today.
    return registerRecord.FlowDate > FirstProtocolDay ? registerRecord.FlowDate : today;
}

std::vector<MovementRecord> ReadUnsentRegisterRequests(const Folders &folders)
{
    std::vector<MovementRecord> unsent;
    for (const MovementRecord &r : MovementFile(RegisterRequestsPath(folders)).readAll()) {
        // FlowNumber 0 marks a request not yet stamped with a flow; the records are kept padded,
        // as read.
        if (r.FlowNumber == 0)
            unsent.push_back(r);
    }
    return unsent;
}

QString RequestCandidatesPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("APPOGGIO.DAT"));
}

QString RegisterRequestRow(const MovementRecord &stored)
{
    const MovementRecord r = layout::trimmed(stored);
    QString label;
    // An unknown request type leaves the label empty, so the row starts with the validity start.
    if (r.RequestType == u"R")
        label = QStringLiteral(" <RILASCIO> ");
    else if (r.RequestType == u"M")
        label = QStringLiteral(" <MODIFICA> ");
    else if (r.RequestType == u"F")
        label = QStringLiteral(" <CHIUSURA> ");
    else if (r.RequestType == u"A")
        label = QStringLiteral(" <ANNULLA RILASCIO> ");
    return label + u"data inizio validità: " + dates::format(r.MovementDate) + u" famiglia: "
        + QString::number(r.MeterStart) + u" anno: " + r.ProtocolYear + u" prot. " + r.ProtocolNumber + u' ' + r.Note;
}

std::vector<MovementRecord> BuildRequestCandidates(const Folders &folders)
{
    const MovementFile candidates(RequestCandidatesPath(folders));
    // Emptied, then filled with the same records in the same order the screen lists them.
    candidates.writeAll({});
    const std::vector<MovementRecord> unsent = ReadUnsentRegisterRequests(folders);
    candidates.writeAll(unsent);
    return unsent;
}

StampOutcome StampRegisterRequests(const Folders &folders, const std::vector<MovementRecord> &listed,
                                   FlowStamp stamp, Operator &op)
{
    std::vector<StampChange> changes;
    // Every listed request gets the same stamp; an empty list still goes through
    // RewriteFlowStamps, with no changes.
    for (const MovementRecord &request : listed)
        changes.push_back({request, stamp});
    return RewriteFlowStamps(RegisterRequestsPath(folders), changes, op);
}

QString ReleasedRegistersPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("PROTRE_TE.DAT"));
}

std::vector<MovementRecord> ReadReleasedRegisters(const Folders &folders)
{
    return MovementFile(ReleasedRegistersPath(folders)).readIfPresent();
}

std::optional<MovementRecord> ReleaseRequestFor(const Folders &folders, const MovementRecord &released)
{
    for (const MovementRecord &stored : MovementFile(RegisterRequestsPath(folders)).readIfPresent()) {
        const MovementRecord request = layout::trimmed(stored);
        // Skips anything that is not a release, and releases already protocolled. The first
        // pending release in file order is therefore taken, whichever register was released.
        if (request.RequestType != u"R" || !request.ProtocolNumber.isEmpty())
            continue;
        MovementRecord paired = request;
        paired.FlowDate = released.FlowDate;
        // Only FlowDate and the trimmed ProtocolNumber come from the released register; every
        // other field is the request's.
        paired.ProtocolNumber = released.ProtocolNumber.trimmed();
        return paired;
    }
    return std::nullopt;
}
