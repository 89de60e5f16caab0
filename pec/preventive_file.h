#pragma once

// The preventive communications of a year: REGISTRI/<year>.PRV, one MovementRecord per
// communication, kept in ascending order of the annual progressive number. The year is that
// of the brew date. Fields used:
//
//   RecordNumber   identifier: the largest in the file + 1 at each save
//   MovementDate   brew date (whole days)      DocumentDate  copy of the brew date
//   MeterEnd       annual progressive number   MeterStart    meter reading at the time
//   Description    beer type (PRAZ key)        DegreesPlato  its fixed Plato degree, or 0
//   Litres         expected litres of wort     DocumentNumber fermentation/maturation tanks
//   Note           note                        PecDate/PecTime  when it was sent by PEC
//
// Writes hold the file's LockFile, read the file once and replace it once (crash-safe); the
// records not concerned keep their bytes exactly.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QDate>
#include <QString>

#include <optional>

class Operator;

namespace preventive {

// What the operator typed for a communication.
struct CommunicationFields {
    QDate brewDate;
    qint32 annualNumber = 0;
    QString beerType;       // key of PRAZ.TAB
    double platoDegrees = 0; // the beer type's fixed degree, 0 when not fixed
    QString tanks;
    double litres = 0;       // 5 decimals
    qint32 meterReading = 0;
    QString note;
};

// <registers>/<year>.PRV
QString communicationsPath(const Folders &folders, int year);

// The year of a communication's file and letter: that of its brew date.
int brewYear(const MovementRecord &communication);

// The meter reading proposed for a brew: in <year>.RGM, of the insertions that are not
// superseded and are dated on or before the brew date, the last one in file order gives its
// final reading; when there is none or it is 0, the same in the previous year's RGM. Both
// files are created empty when missing. nullopt when no reading above 0 is found.
std::optional<qint32> proposedMeterReading(const Folders &folders, const QDate &brewDate);

// The annual number proposed for a brew: the number of the last communication in file order
// (of <year>.PRV, created empty when missing) dated on or before the brew date, plus 1;
// 1 when there is none.
qint32 proposedAnnualNumber(const Folders &folders, const QDate &brewDate);

// The record to store: a fresh record, or a copy of the communication being modified (which
// so keeps when it was sent), with identifier 0 and the typed fields; blank-padded.
MovementRecord buildCommunication(const MovementRecord *modified, const CommunicationFields &fields);

// Stores the communication in the file of its brew year, under that file's lock: identifier
// := the largest in the file + 1; placed before the first record with a greater annual number,
// else appended. With `replaced` (the communication being modified) the old record leaves the
// file of its own brew year. A communication is never lost on the way: within one year the
// removal and the insertion are one rewrite; across years the new record is stored before
// the old one is removed. Returns the record as stored, trimmed. IoError on failure.
MovementRecord storeCommunication(const Folders &folders, const MovementRecord &record,
                                  const MovementRecord *replaced, Operator &op);

} // namespace preventive
