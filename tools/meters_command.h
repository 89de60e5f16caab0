#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool meters --year YYYY
//
// Run in a program folder: checks that the production meter's readings of the year follow one
// another without a break, from the last reading of the previous year, and prints one line per
// break found. The meter kind (litres or energy) is the company profile's.
// Returns 0 when there is no break, 1 when there is one (or a file fails), 2 on bad use.
int runMeters(const QStringList &args, QTextStream &out, QTextStream &err);
