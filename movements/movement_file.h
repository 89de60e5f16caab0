#pragma once

// The operations every writer of the per-year movement files (RGM, DER, MPR) goes through.
//
// Each writing operation holds the file's LockFile from before it reads until after it has
// written, reads the whole file once (creating it empty when missing), changes the records in
// memory and replaces the file once, crash-safe. The lock is released even when the operation
// fails. Records handed back are trimmed; records written are padded.

#include "movements/movement_record.h"

#include <QString>

#include <optional>
#include <vector>

class Operator;

// Every complete record of the file, trimmed; a missing or unreadable file has none.
std::vector<MovementRecord> ReadMovements(const QString &path);

// Numbers the record (when its RecordNumber is 0), puts it where the file's order wants it
// (or over the unsent tax record of the same kind and period it replaces) and stores it.
// `modified` is the unsent record this one replaces after a modification, or nullptr: its
// registration number carries over. Returns the record as stored, trimmed.
MovementRecord InsertMovement(const QString &path, MovementRecord record,
                              const MovementRecord *modified, Operator &op);

// Removes the record with that RecordNumber; the following ones move up one place.
// False, and the file untouched, when no record carries the number.
bool DeleteMovement(const QString &path, qint32 recordNumber, Operator &op);

// Puts the record (padded) at `position` of the list; the record that was there and all after
// it move down one place. A position at or past the end appends.
void InsertMovementAt(std::vector<MovementRecord> &records, std::size_t position,
                      const MovementRecord &record);

enum class RectifyKind { Cancel, Modify };

// Rectifies a sent record of the file: the stored record is marked superseded (in a register
// file its note becomes `note`), a cancellation copy follows it and, for a modification,
// `newRecord` as its new version. False, and nothing written, when the selected record is not
// in the file or is no longer a sent, active insertion (rectified meanwhile, for example).
bool RectifyMovement(const QString &path, const MovementRecord &selected, MovementRecord newRecord,
                     RectifyKind kind, const QString &note, Operator &op);

// Replaces an unsent record with new data: the selected record leaves the file of its own year
// (`oldPath`) and the new data enter the file of their date's year (`newPath`), keeping the
// selected record's registration number. Returns the record as stored, trimmed; nullopt, and
// nothing written, when under the lock the record is no longer in the file as `selected`
// shows it, or has been sent meanwhile (SelectedMovementChanged is the operator's message).
std::optional<MovementRecord> ModifyUnsentMovement(const QString &oldPath, const MovementRecord &selected,
                                                   const QString &newPath, MovementRecord newRecord, Operator &op);

// Not a message of the original program: the record chosen for a modification or a
// rectification changed on another workstation before the confirmation, and nothing was stored.
inline const QString SelectedMovementChanged = QStringLiteral(
    "IL MOVIMENTO SCELTO È STATO CAMBIATO DA UN'ALTRA POSTAZIONE: NESSUNA MODIFICA REGISTRATA");
