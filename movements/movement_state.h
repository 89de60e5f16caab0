#pragma once

// The states of a movement record, read from its fields. Texts are compared trimmed, so the
// tests hold for records as stored (padded) and as screens see them (trimmed).

#include "movements/movement_record.h"

// Carried by a telematic flow: a flow number was stamped into it (0 = still to be sent).
bool IsSent(const MovementRecord &record);
// A sent record that a rectification cancelled or replaced (`StatusMark` "C").
bool IsSuperseded(const MovementRecord &record);
// The record a rectification adds to cancel a sent one (`RequestType` "C").
bool IsCancellationCopy(const MovementRecord &record);
// The modified data a rectification adds (`StatusMark` "R").
bool IsNewVersion(const MovementRecord &record);
// Counts in the register's registration sequence: not superseded and an insertion
// (`RequestType` "I"; "A", found in older files, counts the same).
bool CountsForRegistration(const MovementRecord &record);
// A tax record of a DER file (`RecordKind` "E" excise summary or "R" late-payment correction).
bool IsTaxRecord(const MovementRecord &record);
