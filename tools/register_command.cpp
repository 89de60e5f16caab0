/*
 * Implements the register command: it parses its "--name value" pairs and checks the mode, the
 * sheet numbers and the date range as the register screen does. In the program folder it gathers
 * the authorised codes, the protocol of the range's start, the office text, the company data and
 * the variants into a RegisterSheet. It loads the movements unless only headings are wanted, and
 * draws the sheet into the PDF. Any IoError along the way becomes a refusal with exit 1.
 */
#include "register_command.h"
#include "report_options.h"

#include "recordstore/company_profile.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"
#include "recordstore/settings.h"
#include "reports/print/report_output.h"
#include "reports/production_register_files.h"
#include "reports/production_register_layout.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Every option here takes a value; --from, --to and --pdf are required, the rest are optional.
const QStringList knownOptions = {u"--from"_s, u"--to"_s, u"--mode"_s, u"--sheets"_s,
                                  u"--first-page"_s, u"--office-text"_s, u"--pdf"_s};

int badUse(QTextStream &err, const QString &why)
{
    err << "velardo-tool register: " << why << '\n'
        << "usage: velardo-tool register --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]\n"
           "                            [--first-page N] [--office-text TEXT] --pdf FILE\n";
    return 2;
}

int refused(QTextStream &err, const QString &why)
{
    err << "velardo-tool register: " << why << '\n';
    return 1;
}

} // namespace

int runRegister(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QHash<QString, QString> options;
    // Arguments are read two at a time, so an option standing where a value belongs is taken as
    // that value. For example, "--from 01/01/2024 --pdf" stops at --pdf: i is 2 and i + 1 is 3,
    // which is not below the size 3, so --pdf is refused for having no value.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!knownOptions.contains(args[i]))
            return badUse(err, u"unknown option " + args[i]);
        if (i + 1 >= args.size())
            return badUse(err, args[i] + u" needs a value");
        if (options.contains(args[i]))
            return badUse(err, args[i] + u" given twice");
        options.insert(args[i], args[i + 1]);
    }
    for (const QString &required : {u"--from"_s, u"--to"_s, u"--pdf"_s}) {
        if (!options.contains(required))
            return badUse(err, required + u" is missing");
    }
    // A missing --mode means 0, the complete register.
    const QString modeText = options.value(u"--mode"_s, u"0"_s);
    if (modeText != u"0" && modeText != u"1" && modeText != u"2")
        return badUse(err, u"--mode must be 0 (complete), 1 (movements only) or 2 (headings only)"_s);
    // Only the shape is checked here: an optional minus and up to five digits. Whether the sheet
    // count is large enough for headings is checked further down.
    for (const QString &number : {u"--sheets"_s, u"--first-page"_s}) {
        if (options.contains(number) && !isSheetNumber(options.value(number)))
            return badUse(err, number + u" must be a number of at most 5 digits");
    }

    const Folders folders = Folders::forProgramFolder(QDir::currentPath());
    if (!QFileInfo(folders.generalData).isDir())
        return refused(err, QDir::toNativeSeparators(folders.program) + u" is not a program folder (no DATI_GEN)");

    const QString fromText = options.value(u"--from"_s);
    const QString toText = options.value(u"--to"_s);
    // The range check tells which end is wrong, so the message can name --from or --to.
    const RangeCheck check = checkRegisterRange(fromText, toText);
    if (check.fault == RangeFault::Start)
        return refused(err, u"--from " + fromText + u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100");
    if (check.fault == RangeFault::End)
        return refused(err, u"--to " + toText + u" refused: it must be a date DD/MM/YYYY of the year of --from, not before it");

    RegisterSheet sheet;
    sheet.mode = RegisterMode(modeText.toInt());
    sheet.range = *check.range;
    // pageCounterFromText is called even when --first-page is missing.
    sheet.PageCounter = pageCounterFromText(options.value(u"--first-page"_s));
    if (options.contains(u"--sheets"_s))
        sheet.sheetsText = sheetsOfYearText(options.value(u"--sheets"_s), toText);
    // Headings alone need a sheet count of at least one. A --sheets below 1, such as 0 or -3,
    // passes isSheetNumber but is refused here.
    if (sheet.mode == RegisterMode::HeadingsOnly) {
        sheet.SheetCount = ParseInteger(options.value(u"--sheets"_s));
        if (sheet.SheetCount < 1)
            return refused(err, u"--sheets refused: the headings need at least 1 sheet"_s);
    }

    // The PDF path is made absolute against the current folder, and that absolute path is the one
    // printed when the PDF is written.
    const QString pdf = QFileInfo(options.value(u"--pdf"_s)).absoluteFilePath();
    try {
        // The temporary folder is created first. A failure is thrown as an IoError, so it ends the
        // same way as every other file failure, with exit 1.
        if (!QDir().mkpath(folders.temp))
            throw IoError(u"Impossibile creare la cartella " + QDir::toNativeSeparators(folders.temp));
        sheet.AuthorisedCodes = rebuildAuthorisedCodes(folders);
        // The protocol is looked up by the range's start date. When none is found, the message
        // goes to standard error and protocolOffice is left as the sheet had it.
        const auto protocol = findRegisterProtocol(folders, sheet.range.RangeStart);
        if (protocol)
            sheet.protocolOffice = protocolOfficeText(*protocol);
        else
            err << missingRegisterProtocolMessage() << '\n';
        // A given --office-text wins over the protocol's text, even when it is empty.
        sheet.officeText = options.contains(u"--office-text"_s) ? options.value(u"--office-text"_s)
                                                                 : sheet.protocolOffice;
        sheet.company = printedCompany(folders);
        sheet.variants = registerVariantsFor(sheet.company.ExciseCode, Settings(folders));

        // In headings-only mode the book stays default-constructed and no movement files are read.
        RegisterBook book;
        if (sheet.mode != RegisterMode::HeadingsOnly)
            book = loadRegisterBook(folders, sheet.range);
        writePdf(pdf, RegisterOrientation,
                 [&](ReportCanvas &canvas) { drawProductionRegister(canvas, sheet, book); });
        out << QDir::toNativeSeparators(pdf) << '\n';
    } catch (const IoError &error) {
        return refused(err, error.message());
    }
    return 0;
}
