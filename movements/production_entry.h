#pragma once

// The record the production and washing screens store, the check for one already stored, and
// the storing itself in each of the screens' four modes.

#include "movements/movement_record.h"
#include "movements/register_lookup.h"
#include "recordstore/folders.h"

#include <QString>

#include <vector>

class Operator;

// What confirmation does: insert a new movement, replace an unsent one, or rectify a sent one
// by cancelling it or by adding its new version.
enum class EntryMode { New, ModifyUnsent, RectifyCancel, RectifyModify };

// The mode the menu's run-state flags select (a rectification flag wins over ModifyFlag).
EntryMode EntryModeFromFlags(bool modifyFlag, bool rectifyCancelFlag, bool rectifyModifyFlag);
bool IsRectification(EntryMode mode);
// Every mode but New works on a record chosen in the selection screen.
inline bool WorksOnSelectedRecord(EntryMode mode) { return mode != EntryMode::New; }

// The production as the screen holds it once its checks passed.
struct ProductionEntry {
    double movementDate = 0;
    QString brewNumber;
    double pecDate = 0;
    QString pecTime; // "HH:MM"
    QString beerType;
    QString productCode;
    double yieldCoefficient = 1.0; // 1 without an energy meter
    qint32 meterStart = 0;
    qint32 meterEnd = 0;
    double litres = 0;
    double degreesPlato = 0;
    double hectolitreDegrees = 0;
    double excise = 0;
    QString note;
    RegisterProtocol protocol;
    QString officeCode; // the company's customs office
};

struct WashingEntry {
    double movementDate = 0;
    QString washingCode; // first line of CODLAVAGGI.TXT
    qint32 meterStart = 0;
    qint32 meterEnd = 0;
    QString note;
    RegisterProtocol protocol;
    QString officeCode;
};

// The work record, padded as it will be stored: a cleared record in New mode, else a copy of the
// selected record; numbers, flow stamp and marks reset (the file operations set them); the
// constants of a production ("114") or a washing ("129"); the entry's values.
MovementRecord BuildProductionRecord(EntryMode mode, const MovementRecord &selected,
                                     const ProductionEntry &entry);
MovementRecord BuildWashingRecord(EntryMode mode, const MovementRecord &selected, const WashingEntry &entry);

// Whether a record among `records` other than the selected one (`selectedRecordNumber`; 0 in
// New mode) already holds this production: not superseded, with the same date, document kind,
// cause, brew number, document date, PEC date and time, request type, litres and degree Plato.
bool IsDuplicateProduction(const std::vector<MovementRecord> &records, const MovementRecord &work,
                           qint32 selectedRecordNumber);
// The same for a washing: same date, cause, readings and request type.
bool IsDuplicateWashing(const std::vector<MovementRecord> &records, const MovementRecord &work,
                        qint32 selectedRecordNumber);

// <year of the record's MovementDate>.RGM.
QString MovementYearFile(const Folders &folders, const MovementRecord &record);
// The RGM file the selected record was chosen from: <selectedYear>.RGM, or the file of its own
// date when no year was chosen.
QString SelectedRecordFile(const Folders &folders, const MovementRecord &selected, const QString &selectedYear);

// Stores the work record as the mode wants: inserted into its year's file (New); the selected
// record removed from its file and the work record inserted into its own year's, keeping the
// registration number (ModifyUnsent); the selected sent record rectified in its file with
// `note`, cancelled (RectifyCancel, the work record unused) or followed by the work record as
// its new version (RectifyModify). False when nothing was stored because the selected record
// changed since it was chosen (another workstation removed, sent or rectified it): an unsent
// record must still be in its file and unsent, a sent one still sent and active.
bool StoreEntry(const Folders &folders, EntryMode mode, const MovementRecord &selected,
                const QString &selectedYear, const MovementRecord &work, const QString &note, Operator &op);
