#pragma once

// Starting the customs agency's signing program (APPL.CFG entry 0) with the desktop's "open"
// action: no parameters, no working folder, no waiting for it to end.

#include "recordstore/table_record.h"

#include <QString>

// True when the program was started. An empty path starts nothing and gives false.
bool StartSigningProgram(const QString &programPath);
bool StartSigningProgram(const TableRecord &applConfig);
