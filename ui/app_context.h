#pragma once

// Everything a screen needs from the running program, handed to each screen's constructor:
// the folders, the settings, the clock, the operator, the run state and what the last run of
// the command gate loaded (CurrentCompany, APPL.CFG, WEB.CFG, PasswordWarningCount).

#include "recordstore/clock.h"
#include "recordstore/command_gate.h"
#include "recordstore/folders.h"
#include "recordstore/operator.h"
#include "recordstore/settings.h"
#include "ui/run_state.h"

struct AppContext {
    Folders folders;
    Settings settings;
    Clock &clock;
    Operator &op;
    RunState run;
    GateState gate;
};
