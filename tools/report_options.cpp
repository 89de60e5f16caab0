/*
 * Helpers the report commands share: a parser for "--name value" pairs that stops at the first
 * unknown, valueless or repeated option; a lookup of the program folder that also creates its
 * temporary folder; the company record as the pages print it; and the shape check for sheet
 * numbers.
 */
#include "report_options.h"

#include "recordstore/company_profile.h"
#include "recordstore/record_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

std::optional<QHash<QString, QString>> parseReportOptions(const QStringList &args, const QStringList &known, QString &why)
{
    QHash<QString, QString> options;
    // Pairs are read two at a time, so an odd count always ends in a refusal on the last argument.
    // On any refusal, why is set and the options read so far are dropped.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!known.contains(args[i])) {
            why = u"unknown option " + args[i];
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            why = args[i] + u" needs a value";
            return std::nullopt;
        }
        if (options.contains(args[i])) {
            why = args[i] + u" given twice";
            return std::nullopt;
        }
        options.insert(args[i], args[i + 1]);
    }
    return options;
}

std::optional<Folders> reportFolders(const QString &command, QTextStream &err)
{
    const Folders folders = Folders::forProgramFolder(QDir::currentPath());
    if (!QFileInfo(folders.generalData).isDir()) {
        err << "velardo-tool " << command << ": " << QDir::toNativeSeparators(folders.program)
            << " is not a program folder (no DATI_GEN)\n";
        return std::nullopt;
    }
    // mkpath also returns true when the folder already exists, so a second run gets past this
    // check.
    if (!QDir().mkpath(folders.temp)) {
        err << "velardo-tool " << command << ": Impossibile creare la cartella " << QDir::toNativeSeparators(folders.temp)
            << '\n';
        return std::nullopt;
    }
    return folders;
}

CompanyRecord printedCompany(const Folders &folders)
{
    const auto records = TypedRecordFile<CompanyRecord>(companyProfilePath(folders)).readIfPresent();
    // With no profile record, CompanyRecord::blank() is used, so the pages print empty fields
    // instead of failing. The record's fields are then passed through layout::trimmed.
    CompanyRecord company = layout::trimmed(records.empty() ? CompanyRecord::blank() : records.front());
    company.TelematicPassword.clear();
    return company;
}

bool isSheetNumber(const QString &text)
{
    // A leading minus passes, so "-5" is accepted here; a caller that needs a positive count
    // checks it itself, as the headings-only register does.
    static const QRegularExpression pattern(QStringLiteral("^-?\\d{1,5}$"));
    return pattern.match(text).hasMatch();
}
