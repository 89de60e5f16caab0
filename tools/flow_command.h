#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool flow --year YYYY --date DD/MM/YYYY [--number N] --out FOLDER
//
// Run in a program folder: writes into FOLDER the flow of register movements that the flow
// screen would write with every entry chosen (the unsent RGM records of the year, then its
// unsent DER records), named as the screen names it; the number defaults to the next one of that
// day in the FIRMATI folder. Stamps nothing and creates no data file. Prints the flow's path.
// Returns 0 when the flow is written, 1 when there is nothing to send, the flow is refused by
// the layout check or a file fails, 2 on bad use.
int runFlow(const QStringList &args, QTextStream &out, QTextStream &err);
