#pragma once

// What a menu command does, without any screen: it sets the run state, runs the command gate
// when its row says so, lets the operator choose a record, reads that record and decides the
// screen to open, or hands a configured address or program to the operating system. The main
// window supplies the parts that need a display through CommandHooks.

#include "shell/menu_table.h"

#include <QString>

#include <functional>
#include <optional>

class Clock;
struct Folders;
struct GateState;
struct MovementRecord;
struct RunState;

// Writes the command's run-state changes (see menu_table.h).
void applyRunState(const MenuCommand &command, RunState &run, const Clock &clock);

// The file a command chooses its record from: REGISTRI/<SelectedYear>.RGM, .DER, .PRV, .MPR or
// DATI_GEN/PROTRETE.DAT. Empty when the command chooses nothing or the year is not 4 digits.
QString chosenRecordPath(ChosenRecordFile file, const Folders &folders, const QString &selectedYear);

// The record whose RecordNumber is `recordNumber`, trimmed; nullopt when the file is missing,
// unreadable or does not hold it.
std::optional<MovementRecord> findRecordByNumber(const QString &path, qint32 recordNumber);

// The screen a chosen record opens: a production (CauseCode "114") or any other movement of
// RGM, the details print for mode 'D'; a record E or R of DER (any other kind opens nothing);
// the preventive screen ('C') or the sending screen ('I') for PRV; the register screens for
// PROTRETE.DAT; the raw-material screen for MPR.
std::optional<ScreenId> screenForChosenRecord(const MenuCommand &command, const MovementRecord &record);

// After the selection screen: reads the chosen record (RunState's SelectedRecordNumber and
// SelectedYear) into SelectedRecord and returns the screen to open; nullopt when the operator
// chose nothing or the record is no longer in its file (nothing is shown then).
std::optional<ScreenId> openChosenRecord(const MenuCommand &command, const Folders &folders, RunState &run);

// The configured entry a launcher hands to the operating system, trimmed: WEB.CFG entry <Tag>
// or APPL.CFG entry 0, as the gate has just loaded them.
QString launcherTarget(const MenuCommand &command, const GateState &gate);

struct CommandHooks {
    std::function<bool()> runGate;                   // the command gate; false stops the command
    std::function<void(ScreenId)> openScreen;        // shows a screen modally and returns when it closes
    std::function<void(const QString &)> openAddress; // a web address in the default browser
    std::function<void(const QString &)> startProgram;
    std::function<void()> refreshStatusBar;
};

struct CommandScope {
    const Folders &folders;
    const Clock &clock;
    RunState &run;
    const GateState &gate;
};

// Runs one command from start to end. The selection screen must leave SelectedRecordNumber
// (negative for "nothing chosen") and SelectedYear in the run state; it is opened with
// SelectedRecordNumber already set to -1 so that closing it without a choice never reuses an
// earlier one.
void runMenuCommand(const MenuCommand &command, CommandScope scope, const CommandHooks &hooks);
