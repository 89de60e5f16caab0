#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool raw-register --material CODE --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2]
//                           [--sheets N] [--first-page N] [--office-text TEXT] --pdf FILE
// velardo-tool daily-register --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]
//                             [--first-page N] [--office-text TEXT] --pdf FILE
//
// Run in a program folder: write the raw-material register of one material, or the daily
// register of raw-material movements, into a PDF as their screens print them, with the
// screens' checks (the material must be in MATPRIME, except for the headings). The office box
// holds, unless --office-text is given, PROTMP.TXT (raw-material register) or the company's
// customs office code; PROTMP.TXT is read, never written. --sheets also sets the text after the
// page number (" di N Es. Fin. YYYY"). The daily register reports a missing production-register
// protocol on standard error and prints all the same.
// Return 0 when the PDF is written, 1 when an entry is refused or a file fails, 2 on bad use.
int runRawRegister(const QStringList &args, QTextStream &out, QTextStream &err);
int runDailyRegister(const QStringList &args, QTextStream &out, QTextStream &err);
