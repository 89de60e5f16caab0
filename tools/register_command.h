#pragma once

#include <QStringList>
#include <QTextStream>

// velardo-tool register --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]
//                       [--first-page N] [--office-text TEXT] --pdf FILE
//
// Run in a program folder: writes the production register of the range into a PDF, as the
// register screen prints it, with the screen's checks. The office box holds the text of the
// protocol in force unless --office-text is given; --sheets also sets the text after the page
// number (" di N Es. Fin. YYYY"). A missing protocol is reported on standard error and the
// register is written all the same.
// Returns 0 when the PDF is written, 1 when the range or the sheets are refused or a file
// fails, 2 on bad use.
int runRegister(const QStringList &args, QTextStream &out, QTextStream &err);
