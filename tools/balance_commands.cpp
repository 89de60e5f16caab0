/*
 * Implements the balance, summary and totals commands of velardo-tool, each of which checks its
 * entries and draws one report into a PDF. Every command describes its options in a Command.
 * runReport does the shared part: it parses the options, checks the required ones, locates the
 * program folders and turns an IoError into exit code 1. Each command then passes a lambda that
 * validates its own values, reads the records and calls writePdf with a drawing function.
 * runReport prints the PDF path only when that lambda returns 0.
 */
#include "balance_commands.h"

#include "report_options.h"

#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "reports/material_balance.h"
#include "reports/material_balance_layout.h"
#include "reports/material_totals_layout.h"
#include "reports/period_summary.h"
#include "reports/print/report_output.h"
#include "reports/production_register_range.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Describes one command for runReport: known lists every accepted option, required the subset that
// must be present, and usage is printed after a bad-use message.
struct Command {
    QString name;
    QStringList known;
    QStringList required;
    QString usage;
};

int badUse(const Command &command, QTextStream &err, const QString &why)
{
    // Bad use gets the reason and the usage line on err and exit code 2, kept apart from refusals
    // (1) so callers can tell them apart.
    err << "velardo-tool " << command.name << ": " << why << '\n'
        << "usage: velardo-tool " << command.name << ' ' << command.usage << '\n';
    return 2;
}

int refused(const Command &command, QTextStream &err, const QString &why)
{
    // Used for entries that parse but are refused, and for files that fail: one line, no usage,
    // exit code 1.
    err << "velardo-tool " << command.name << ": " << why << '\n';
    return 1;
}

// Parses the options, finds the program folder and runs `write` with them and the absolute
// path of the PDF; IoErrors become a refusal.
int runReport(const Command &command, const QStringList &args, QTextStream &out, QTextStream &err,
              const std::function<int(const QHash<QString, QString> &, const Folders &, const QString &)> &write)
{
    QString why;
    // An empty result means the arguments are malformed, and why then holds the reason badUse
    // prints.
    const auto options = parseReportOptions(args, command.known, why);
    if (!options)
        return badUse(command, err, why);
    // Required options are checked only after parsing succeeds, so an unknown option is reported
    // before a missing one.
    for (const QString &required : command.required) {
        if (!options->contains(required))
            return badUse(command, err, required + u" is missing");
    }
    // reportFolders gets the command name and err for its own messages; a failure here just
    // returns 1.
    const auto folders = reportFolders(command.name, err);
    if (!folders)
        return 1;
    // The path is made absolute before the writer runs, so a relative value such as "out.pdf" is
    // resolved against the current folder, and that same path is printed.
    const QString pdf = QFileInfo(options->value(u"--pdf"_s)).absoluteFilePath();
    try {
        const int result = write(*options, *folders, pdf);
        // Only a writer returning 0 prints the path, in native separators, on out; a refusal
        // inside the writer leaves out untouched.
        if (result == 0)
            out << QDir::toNativeSeparators(pdf) << '\n';
        return result;
    } catch (const IoError &error) {
        return refused(command, err, error.message());
    }
}

// A quantity as the operator types it: Italian digits, "." between thousands, "," decimals.
bool isItalianNumber(const QString &text)
{
    // At least one digit must come before any comma. "1.234,5", "-12" and "1234," match, while
    // ",5" and "1e3" do not.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9.]*[0-9][0-9.]*(,[0-9]*)?$"));
    // Texts longer than 20 characters are refused even when they match the pattern.
    return text.size() <= 20 && pattern.match(text).hasMatch();
}

} // namespace

int runBalance(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // --sold and --stock are known but optional, so an absent one reaches GroupAmountText as an
    // empty string.
    const Command command{u"balance"_s,
                          {u"--year"_s, u"--sold"_s, u"--stock"_s, u"--pdf"_s},
                          {u"--year"_s, u"--pdf"_s},
                          u"--year YYYY [--sold LITRES] [--stock LITRES] --pdf FILE"_s};
    return runReport(command, args, out, err, [&](const QHash<QString, QString> &options, const Folders &folders, const QString &pdf) {
        const QString yearText = options.value(u"--year"_s);
        static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
        const int year = yearText.toInt();
        // Both tests are needed. The pattern refuses texts such as "+2015" that toInt would still
        // read as a year, and the range refuses four-digit years outside
        // FirstBalanceYear..LastBalanceYear.
        if (!fourDigits.match(yearText).hasMatch() || year < FirstBalanceYear || year > LastBalanceYear)
            return refused(command, err, u"--year " + yearText + u" refused: it must be a year from 2008 to 2060");
        for (const QString &quantity : {u"--sold"_s, u"--stock"_s}) {
            // Only options that were given are checked, so omitting --sold passes, while an empty
            // or malformed value is refused.
            if (options.contains(quantity) && !isItalianNumber(options.value(quantity)))
                return refused(command, err, quantity + u" " + options.value(quantity) + u" refused: it must be a number such as 1.234,5");
        }
        // The company record supplies the excise code and name printed on the sheet and the
        // MeterType that loadBeerBalance needs.
        const CompanyRecord company = printedCompany(folders);
        BalanceSheet sheet;
        // LANNO keeps the year text as typed, already proved to be four digits, while year is the
        // number used for loading.
        sheet.LANNO = yearText;
        sheet.exciseCode = company.ExciseCode;
        sheet.companyName = company.CompanyName;
        sheet.materials = loadMaterialTotals(folders, year);
        fillComputedFields(sheet, loadBeerBalance(folders, year, company.MeterType));
        // VENDUTA and GIACENZA are set after fillComputedFields, so the operator's values are the
        // last ones written to those fields.
        sheet.VENDUTA = GroupAmountText(options.value(u"--sold"_s));
        sheet.GIACENZA = GroupAmountText(options.value(u"--stock"_s));
        writePdf(pdf, BalanceOrientation, [&](ReportCanvas &canvas) { drawMaterialBalance(canvas, sheet); });
        return 0;
    });
}

int runSummary(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Command command{u"summary"_s,
                          {u"--from"_s, u"--to"_s, u"--pdf"_s},
                          {u"--from"_s, u"--to"_s, u"--pdf"_s},
                          u"--from DD/MM/YYYY --to DD/MM/YYYY --pdf FILE"_s};
    return runReport(command, args, out, err, [&](const QHash<QString, QString> &options, const Folders &folders, const QString &pdf) {
        const QString fromText = options.value(u"--from"_s);
        const QString toText = options.value(u"--to"_s);
        // checkSummaryRange reports at most one fault. When the fault is neither Start nor End,
        // the code relies on check.range being set and dereferences it.
        const RangeCheck check = checkSummaryRange(fromText, toText);
        if (check.fault == RangeFault::Start)
            return refused(command, err, u"--from " + fromText + u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100");
        // An end date gets this refusal both when it is malformed and when it lies before --from,
        // hence the longer message.
        if (check.fault == RangeFault::End)
            return refused(command, err, u"--to " + toText + u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100, not before --from");
        const RegisterRange range = *check.range;
        // All data is loaded before drawing starts, so a failing read ends as an IoError refusal.
        const PeriodSummary summary = loadPeriodSummary(folders, range);
        const CompanyRecord company = printedCompany(folders);
        writePdf(pdf, SummaryOrientation, [&](ReportCanvas &canvas) { drawPeriodSummary(canvas, range, summary, company); });
        return 0;
    });
}

int runTotals(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const Command command{u"totals"_s, {u"--date"_s, u"--pdf"_s}, {u"--date"_s, u"--pdf"_s}, u"--date DD/MM/YYYY --pdf FILE"_s};
    return runReport(command, args, out, err, [&](const QHash<QString, QString> &options, const Folders &folders, const QString &pdf) {
        const QString dateText = options.value(u"--date"_s);
        const std::optional<QDate> date = dates::parse(dateText);
        // A date that fails to parse and one outside FirstRegisterYear..LastRegisterYear get the
        // same refusal.
        if (!date || date->year() < FirstRegisterYear || date->year() > LastRegisterYear)
            return refused(command, err, u"--date " + dateText + u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100");
        // The totals are read with the date's year and the date itself, and the same date is
        // handed to the drawing.
        const std::vector<MovementRecord> totals = loadMaterialTotals(folders, date->year(), *date);
        writePdf(pdf, TotalsOrientation, [&](ReportCanvas &canvas) { drawMaterialTotals(canvas, *date, totals); });
        return 0;
    });
}
