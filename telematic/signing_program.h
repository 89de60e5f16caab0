#pragma once

// Starting the agency's signing program (APPL.CFG Text[0]) with the system's "open" action,
// without waiting for it. False when the path is empty or the system refused.

#include <QString>

bool StartSigningProgram(const QString &programPath);
