#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool search productions|washings|all|materials --from DD/MM/YYYY --to DD/MM/YYYY
//                     [--material CODE] [--pdf FILE] [--csv FILE]
// velardo-tool search tax --register E|R --from MM/YYYY --to NN [--pdf FILE] [--csv FILE]
//
// Run in a program folder: the search screens' list as a PDF and their CSV file, with the
// screens' checks. The raw-material search takes one material, or every material when
// --material is missing or not in MATPRIME ("TUTTE", as on the screen). At least one of --pdf
// and --csv. Prints the files written.
// Returns 0 when they are written, 1 when the entries are refused or a file fails, 2 on bad use.
int runSearch(const QStringList &args, QTextStream &out, QTextStream &err);
