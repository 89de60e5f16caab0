#pragma once

#include <QString>
#include <QTextStream>

// velardo-tool dump FILE: every record of a data file as one JSON object per line.
// Returns the process exit status.
int runDump(const QString &path, QTextStream &out, QTextStream &err);
