#pragma once

// The file names of the two programs on this platform. They are shipped side by side:
// VELARDO starts the updater found next to itself, and the updater replaces the VELARDO
// next to itself.

#include <QString>

// "<baseName>.exe" on Windows, `baseName` alone elsewhere.
QString executableFileName(const QString &baseName);

inline QString mainProgramFileName() { return executableFileName(QStringLiteral("VELARDO")); }
inline QString updaterProgramFileName() { return executableFileName(QStringLiteral("VUZORADADIRUV")); }
