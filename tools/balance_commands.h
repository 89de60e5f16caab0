#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool balance --year YYYY [--sold LITRES] [--stock LITRES] --pdf FILE
//   the annual balance of materials and energy of a year (2008-2060), as its screen computes and
//   prints it; --sold and --stock are the packaged beer sold in the year and in stock at its end
//   (Italian numbers, "1.234,5"), which the screen asks of the operator.
// velardo-tool summary --from DD/MM/YYYY --to DD/MM/YYYY --pdf FILE
//   the production summary of a range (years 2000-2100; the first date's year file is read).
// velardo-tool totals --date DD/MM/YYYY --pdf FILE
//   the raw-material totals at a date.
//
// Run in a program folder. The working files of the screens (TOTALI.MP, COTTE.DAT) are rebuilt
// in the temporary folder. Return 0 when the PDF is written, 1 when an entry is refused or a
// file fails, 2 on bad use.
int runBalance(const QStringList &args, QTextStream &out, QTextStream &err);
int runSummary(const QStringList &args, QTextStream &out, QTextStream &err);
int runTotals(const QStringList &args, QTextStream &out, QTextStream &err);
