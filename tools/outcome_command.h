#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool outcome --kind C|R FILE: reads an outcome document of the customs agency with
// the transmission screen's parser and prints the details, the result and, for register
// requests, the released registers. Exit code 0 for a positive outcome, 1 for a negative one,
// 2 for wrong arguments or an unreadable file.
int runOutcome(const QStringList &args, QTextStream &out, QTextStream &err);
