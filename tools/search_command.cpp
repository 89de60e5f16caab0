/*
 * Implements the search command: the first argument picks the search kind, and the rest are option
 * pairs checked against that kind. --register must be given for tax and only for tax, --material
 * only for materials, and at least one of --pdf and --csv is needed. Dates are checked as days, or
 * as tax periods for the tax search. The report is then loaded once and written as CSV and then
 * PDF, and each path is printed as it is written. A material code unknown to MATPRIME widens the
 * search to every material, with a note on standard error rather than a refusal.
 */
#include "search_command.h"

#include "command_options.h"

#include "recordstore/code_table.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/operator.h"
#include "reports/print/report_output.h"
#include "reports/search_files.h"
#include "reports/search_layout.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Which of these options apply depends on the search kind, and runSearch checks that after
// parsing.
const QStringList knownOptions = {u"--from"_s, u"--to"_s, u"--material"_s, u"--register"_s, u"--pdf"_s, u"--csv"_s};

int badUse(QTextStream &err, const QString &why)
{
    err << "velardo-tool search: " << why << '\n'
        << "usage: velardo-tool search productions|washings|all|materials --from DD/MM/YYYY --to DD/MM/YYYY\n"
           "                          [--material CODE] [--pdf FILE] [--csv FILE]\n"
           "       velardo-tool search tax --register E|R --from MM/YYYY --to NN [--pdf FILE] [--csv FILE]\n";
    return 2;
}

int refused(QTextStream &err, const QString &why)
{
    err << "velardo-tool search: " << why << '\n';
    return 1;
}

// What the code table tells the operator goes to standard error; nothing is asked.
class ErrorStreamOperator final : public Operator {
public:
    explicit ErrorStreamOperator(QTextStream &err) : m_err(err) {}
    void info(const QString &text) override { m_err << text << '\n'; }
    // Warnings and questions are printed and answered false at once, so a lookup never waits for
    // input.
    bool warning(const QString &text) override
    {
        m_err << text << '\n';
        return false;
    }
    bool question(const QString &text) override
    {
        m_err << text << '\n';
        return false;
    }

private:
    QTextStream &m_err;
};

// Maps the first argument to a kind. "all" means productions and washings together; it does not
// include the materials or tax searches.
std::optional<SearchKind> kindNamed(const QString &name)
{
    if (name == u"productions")
        return SearchKind::Productions;
    if (name == u"washings")
        return SearchKind::Washings;
    if (name == u"all")
        return SearchKind::ProductionsAndWashings;
    if (name == u"tax")
        return SearchKind::TaxRecords;
    if (name == u"materials")
        return SearchKind::RawMaterials;
    return std::nullopt;
}

// The material as the screen settles it: a code MATPRIME knows, or every material.
QString settledMaterial(const Folders &folders, const QString &typed, QTextStream &err)
{
    // The lookup key is the upper-cased code in the first text field of a blank record. The same
    // upper-cased code is returned, so a typed "abc" found as ABC searches ABC.
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = typed.toUpper();
    ErrorStreamOperator op(err);
    // An empty --material skips the lookup and goes straight to every material, without the note.
    if (!typed.isEmpty() && CodeTable(folders, QStringLiteral("MATPRIME")).findByKey(probe, op))
        return typed.toUpper();
    if (!typed.isEmpty())
        err << "velardo-tool search: " << typed << " is not in MATPRIME: every material is listed (TUTTE)\n";
    return AllMaterials;
}

} // namespace

int runSearch(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty())
        return badUse(err, u"the search is missing"_s);
    const std::optional<SearchKind> kind = kindNamed(args.front());
    if (!kind)
        return badUse(err, u"unknown search " + args.front());
    // The kind has already been taken from the front, so args.mid(1) holds only the option pairs.
    const CommandOptions options = parseCommandOptions(args.mid(1), knownOptions);
    if (!options.problem.isEmpty())
        return badUse(err, options.problem);
    for (const QString &required : {u"--from"_s, u"--to"_s}) {
        if (!options.has(required))
            return badUse(err, required + u" is missing");
    }
    if (!options.has(u"--pdf"_s) && !options.has(u"--csv"_s))
        return badUse(err, u"--pdf or --csv is needed"_s);
    const bool tax = *kind == SearchKind::TaxRecords;
    // Comparing the two flags refuses both wrong cases with one test: tax without --register, and
    // --register without tax.
    if (tax != options.has(u"--register"_s))
        return badUse(err, tax ? u"--register E|R is missing"_s : u"--register is for the tax search only"_s);
    if (options.has(u"--material"_s) && *kind != SearchKind::RawMaterials)
        return badUse(err, u"--material is for the materials search only"_s);
    // Outside the tax search this value is unused and not checked.
    const QString registerLetter = options.value(u"--register"_s);
    if (tax && registerLetter != u"E" && registerLetter != u"R")
        return badUse(err, u"--register must be E (excise summaries) or R (late-payment corrections)"_s);

    const Folders folders = Folders::forProgramFolder(QDir::currentPath());
    if (!QFileInfo(folders.generalData).isDir())
        return refused(err, QDir::toNativeSeparators(folders.program) + u" is not a program folder (no DATI_GEN)");

    const QString fromText = options.value(u"--from"_s);
    const QString toText = options.value(u"--to"_s);
    std::optional<SearchDays> days;
    std::optional<SearchPeriods> periods;
    RangeFault fault = RangeFault::None;
    // The tax search reads --from as a month MM/YYYY and --to as a period number; the other
    // searches read two dates. Only the matching one of days and periods is filled.
    if (tax) {
        const TaxRegister which = registerLetter == u"E" ? TaxRegister::Excise : TaxRegister::Corrections;
        const SearchPeriodsCheck check = checkSearchPeriods(which, fromText, toText);
        periods = check.periods;
        fault = check.fault;
    } else {
        const SearchDaysCheck check = checkSearchDays(fromText, toText);
        days = check.days;
        fault = check.fault;
    }
    // A fault is reported with the wording of the search type in use, months and periods for tax
    // and dates for the rest.
    if (fault == RangeFault::Start) {
        return refused(err, u"--from " + fromText
                                + (tax ? u" refused: it must be a month MM/YYYY of the years 2000 to 2100"_s
                                       : u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100"_s));
    }
    if (fault == RangeFault::End) {
        return refused(err, u"--to " + toText
                                + (tax ? u" refused: it must be a period number from 1 to 22, not below the month of --from"_s
                                       : u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100, not before --from"_s));
    }

    // Loading and writing share one try, so an IoError from either gives exit 1. When the PDF
    // fails after the CSV, the CSV's path has already been printed.
    try {
        SearchReport report;
        if (tax) {
            report = loadPeriodSearch(folders, *periods);
        } else {
            // Only the materials search narrows by material; every other day search gets
            // AllMaterials.
            const QString material = *kind == SearchKind::RawMaterials
                                         ? settledMaterial(folders, options.value(u"--material"_s), err)
                                         : AllMaterials;
            report = loadDaySearch(folders, *kind, *days, material);
        }
        if (options.has(u"--csv"_s)) {
            const QString csv = QFileInfo(options.value(u"--csv"_s)).absoluteFilePath();
            writeSearchCsv(csv, report);
            out << QDir::toNativeSeparators(csv) << '\n';
        }
        if (options.has(u"--pdf"_s)) {
            const QString pdf = QFileInfo(options.value(u"--pdf"_s)).absoluteFilePath();
            // The page orientation follows the report's kind.
            writePdf(pdf, searchOrientation(report.kind), [&](ReportCanvas &canvas) { drawSearch(canvas, report); });
            out << QDir::toNativeSeparators(pdf) << '\n';
        }
    } catch (const IoError &error) {
        return refused(err, error.message());
    }
    return 0;
}
