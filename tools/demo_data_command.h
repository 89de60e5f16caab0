#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool demo-data --year Y --movements N [--folder F]
//
// Writes a demonstration brewery with the books of year Y (N productions and washings) into the
// program folder F (default: the current folder). A year that is the current one stops at today.
// Returns 0 when written, 1 when the folder already holds books of that year or a file fails,
// 2 on bad use.
int runDemoData(const QStringList &args, QTextStream &out, QTextStream &err);
