#pragma once

// The requests about telematic registers and the registers they produced, kept in
// DATI_GEN/PROTRETE.DAT (592-byte MovementRecords, not divided by year): release "R" (which,
// once its protocol is recorded, stands for the register itself), modification "M", closure
// "F" and cancellation "A". Every write takes the file's LockFile and rewrites the file once;
// the register protocols of the printed register (PROTOCOLLI.TAB) are kept in step when a
// protocol is recorded.

#include "movements/movement_record.h"
#include "recordstore/folders.h"
#include "telematic/flow_stamp.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

class Operator;

QString RegisterRequestsPath(const Folders &folders);

// Product family codes the agency accepts: 500 to 9999.
bool IsValidFamilyCode(qint32 family);
inline const QString InvalidFamilyMessage = QStringLiteral("CODICE FAMIGLIA NON VALIDO");

// A fresh request of that type: RecordKind "B", RegisterType "F", FlagS "S", the rest blank.
MovementRecord NewRegisterRequest(QChar requestType);

// Appends the request (padded) with RecordNumber = largest in the file + 1 and returns it as
// stored, trimmed. The file is created when missing.
MovementRecord AppendRegisterRequest(const Folders &folders, MovementRecord request, Operator &op);

// A modification: the register's record (the first one with `registerRecord`'s RecordNumber)
// takes the edited validity start, title and family, and `request` is appended after the
// file's records, in one rewrite. A register no longer in the file is left alone; the request is
// appended all the same. Returns the request as stored, trimmed.
MovementRecord ModifyRegister(const Folders &folders, const MovementRecord &registerRecord,
                              const MovementRecord &edited, MovementRecord request, Operator &op);

// Records the protocol the agency gave a register: the first record with `registerRecord`'s
// RecordNumber is replaced by it (false when there is none), then PROTOCOLLI.TAB gets the
// protocol (see RecordProtocolRow).
bool RecordRegisterProtocol(const Folders &folders, const MovementRecord &registerRecord, Operator &op);

// Under PROTOCOLLI.TAB's lock: a row valid from the register's validity start (within half a
// day) takes the protocol number and date; otherwise a new row (next free Code; Text[0] number,
// Value1[0] protocol date, Value1[1] validity start, Text[2] title) goes before the first row
// valid from a later day, or at the end.
void RecordProtocolRow(const Folders &folders, const MovementRecord &registerRecord, Operator &op);

// The protocol screen's date: the register's FlowDate when later than 6 July 2009 (day 40000),
// otherwise today.
double ProtocolDateToShow(const MovementRecord &registerRecord, double today);

// TempFolder/APPOGGIO.DAT: the requests the request-flow screen lists, record i for entry i.
QString RequestCandidatesPath(const Folders &folders);

// The list entry of a request: " <RILASCIO> ", " <MODIFICA> ", " <CHIUSURA> " or
// " <ANNULLA RILASCIO> ", then validity start, family, protocol year and number, title.
QString RegisterRequestRow(const MovementRecord &request);

// Rewrites APPOGGIO.DAT with the unsent requests of PROTRETE.DAT (created when missing) and
// returns them as stored.
std::vector<MovementRecord> BuildRequestCandidates(const Folders &folders);

// The unsent requests, as stored, in file order. The file is created when missing.
std::vector<MovementRecord> ReadUnsentRegisterRequests(const Folders &folders);

// Stamps the listed requests (as read) with the flow, under the lock, in one rewrite.
StampOutcome StampRegisterRequests(const Folders &folders, const std::vector<MovementRecord> &listed,
                                   FlowStamp stamp, Operator &op);

// TempFolder/PROTRE_TE.DAT: the registers the last register-request outcome says were released.
QString ReleasedRegistersPath(const Folders &folders);
std::vector<MovementRecord> ReadReleasedRegisters(const Folders &folders);

// For one released register: the first release request of PROTRETE.DAT whose protocol number is
// still blank, trimmed, with the released register's FlowDate and ProtocolNumber; nullopt when
// there is none (the register is skipped). Read afresh each time, so a request whose protocol
// was recorded meanwhile is not offered again. The protocol screen opens on the result as
// SelectedRecord.
std::optional<MovementRecord> ReleaseRequestFor(const Folders &folders, const MovementRecord &released);
