#pragma once

// The continuity of the production meter over one year. The agency reads the readings of the
// productions and washings as one unbroken sequence: every movement starts where the one
// before it ended, the last one of the previous year included. This check lists every break
// of that sequence in the year's RGM file, so the operator can correct it before it is sent.
//
// The sequence is made of the active insertions of the file (RequestType "I", not superseded:
// cancellation copies and records replaced by a rectification carry readings that no longer
// count), in file order, which is the order the register prints.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class MeterBreakKind {
    Gap,               // the initial reading is above the previous final one: readings are missing
    Overlap,           // the initial reading is below the previous final one: readings are counted twice
    FinalBelowInitial, // the movement's own final reading is below its initial one
    LitresDiffer,      // a litre meter: the production's litres differ from its meter advance
};

// One movement of the sequence, as the check reports it.
struct MeterReading {
    QDate day;
    qint32 registrationNumber = 0;
    qint32 start = 0;
    qint32 end = 0;

    friend bool operator==(const MeterReading &, const MeterReading &) = default;
};

struct MeterBreak {
    MeterBreakKind kind = MeterBreakKind::Gap;
    MeterReading movement;
    std::optional<MeterReading> previous; // Gap and Overlap: the movement before it
    double litres = 0;                    // LitresDiffer: the litres recorded
};

struct MeterContinuity {
    int year = 0;
    bool litreMeter = false;
    std::optional<MeterReading> carried; // the last movement of the previous year
    int movementsChecked = 0;
    std::vector<MeterBreak> breaks;
};

// An active insertion of the sequence.
bool isMeterMovement(const MovementRecord &record);

// The check over a year's (trimmed) records, starting from the last movement of the previous
// year's records (none when that year has no movement). `litreMeter`: the company's meter
// counts litres (MeterType "C"), so a production's litres must equal its advance.
MeterContinuity checkMeterContinuity(int year, const std::vector<MovementRecord> &yearRecords,
                                     const std::vector<MovementRecord> &previousYearRecords, bool litreMeter);

// The same check read from REGISTRI/<year>.RGM and <year - 1>.RGM; reads only and creates no
// file. IoError when a file exists and cannot be read.
MeterContinuity loadMeterContinuity(const Folders &folders, int year, bool litreMeter);

// One line for a break, the same on the printed report and from velardo-tool.
QString describeMeterBreak(const MeterBreak &found);

// What the report says before the breaks: the kind of meter, the reading carried from the
// previous year, how many movements were checked and how many breaks were found.
QStringList meterContinuitySummary(const MeterContinuity &result);

// The warning shown before a flow of the year is written when its readings are broken: the
// breaks, one per line, and the question whether to go on. Empty when there is no break.
QString meterBreaksWarning(const MeterContinuity &result);

// "Controllo continuità del misuratore": the menu command and the report's title.
QString meterContinuityCaption();
