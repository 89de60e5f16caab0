#pragma once

// What the report commands of velardo-tool share: "--name value" options, the program folder
// they run in and the company data their pages print.

#include "recordstore/company_record.h"
#include "recordstore/folders.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The options of `args` as pairs "--name value", each among `known` and given once; nullopt
// with the reason in `why` otherwise.
std::optional<QHash<QString, QString>> parseReportOptions(const QStringList &args, const QStringList &known, QString &why);

// The folders of the program folder the tool runs in; nullopt (and the reason on `err`,
// prefixed by `command`) when it has no DATI_GEN. Creates the temporary folder.
std::optional<Folders> reportFolders(const QString &command, QTextStream &err);

// The company data the pages print. The telematic password is not needed, so it is neither
// revealed nor kept.
CompanyRecord printedCompany(const Folders &folders);

// The sheet numbers are typed into five-character fields on the screens.
bool isSheetNumber(const QString &text);
