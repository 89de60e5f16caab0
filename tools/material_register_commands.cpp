/*
 * Draws the raw-material register or the daily raw-material register into a PDF from the command
 * line. Both commands share runMaterialRegister, which the Register value steers. It validates the
 * options, resolves the program folders, checks the date range and fills a MaterialSheet. It then
 * loads either one material's book or the material days, and draws them through writePdf. Bad use
 * returns 2, a refusal or a file error returns 1, and success returns 0 after printing the PDF
 * path.
 */
#include "material_register_commands.h"

#include "report_options.h"

#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "recordstore/operator.h"
#include "reports/material_register_book.h"
#include "reports/material_register_layout.h"
#include "reports/print/report_output.h"
#include "reports/production_register_files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

enum class Register { RawMaterial, Daily };

QString commandName(Register kind)
{
    return kind == Register::RawMaterial ? u"raw-register"_s : u"daily-register"_s;
}

int badUse(Register kind, QTextStream &err, const QString &why)
{
    err << "velardo-tool " << commandName(kind) << ": " << why << '\n' << "usage: velardo-tool " << commandName(kind)
        << (kind == Register::RawMaterial ? " --material CODE" : "")
        << " --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]\n"
           "       [--first-page N] [--office-text TEXT] --pdf FILE\n";
    return 2;
}

int refused(Register kind, QTextStream &err, const QString &why)
{
    err << "velardo-tool " << commandName(kind) << ": " << why << '\n';
    return 1;
}

// Messages of the table lookup go to standard error; nothing is asked of a script.
class ErrorStreamOperator final : public Operator {
public:
    explicit ErrorStreamOperator(QTextStream &err) : m_err(err) {}
    void info(const QString &text) override { m_err << text << '\n'; }
    // Returning true lets the lookup go on after a warning.
    bool warning(const QString &text) override
    {
        m_err << text << '\n';
        return true;
    }
    // A question is always answered no, so nothing waits for a reply.
    bool question(const QString &text) override
    {
        m_err << text << '\n';
        return false;
    }

private:
    QTextStream &m_err;
};

int runMaterialRegister(Register kind, const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList known = {u"--from"_s,       u"--to"_s,          u"--mode"_s, u"--sheets"_s,
                         u"--first-page"_s, u"--office-text"_s, u"--pdf"_s};
    if (kind == Register::RawMaterial)
        known << u"--material"_s;
    QString why;
    const auto parsed = parseReportOptions(args, known, why);
    if (!parsed)
        return badUse(kind, err, why);
    const QHash<QString, QString> &options = *parsed;
    // Only --from, --to and --pdf are always required; --material is checked once the mode is
    // known.
    for (const QString &required : {u"--from"_s, u"--to"_s, u"--pdf"_s}) {
        if (!options.contains(required))
            return badUse(kind, err, required + u" is missing");
    }
    const QString modeText = options.value(u"--mode"_s, u"0"_s);
    // The mode is compared as text, so only a single digit 0, 1 or 2 passes; forms such as 00 or
    // +1 are refused.
    if (modeText != u"0" && modeText != u"1" && modeText != u"2")
        return badUse(kind, err, u"--mode must be 0 (complete), 1 (movements only) or 2 (headings only)"_s);
    const RegisterMode mode = RegisterMode(modeText.toInt());
    // Headings-only pages carry no movements, so they need no material; the other two modes do.
    if (kind == Register::RawMaterial && mode != RegisterMode::HeadingsOnly && !options.contains(u"--material"_s))
        return badUse(kind, err, u"--material is missing"_s);
    for (const QString &number : {u"--sheets"_s, u"--first-page"_s}) {
        if (options.contains(number) && !isSheetNumber(options.value(number)))
            return badUse(kind, err, number + u" must be a number of at most 5 digits");
    }

    // The folders are resolved only after every option passes; reportFolders gets the error
    // stream, so nothing more is printed here.
    const auto folders = reportFolders(commandName(kind), err);
    if (!folders)
        return 1;

    const QString fromText = options.value(u"--from"_s);
    const QString toText = options.value(u"--to"_s);
    // The Start and End faults tell which of the two dates was refused; with no fault, check.range
    // holds the parsed range.
    const RangeCheck check = checkRegisterRange(fromText, toText);
    if (check.fault == RangeFault::Start)
        return refused(kind, err, u"--from " + fromText + u" refused: it must be a date DD/MM/YYYY of the years 2000 to 2100");
    if (check.fault == RangeFault::End)
        return refused(kind, err, u"--to " + toText + u" refused: it must be a date DD/MM/YYYY of the year of --from, not before it");

    MaterialSheet sheet;
    sheet.mode = mode;
    sheet.range = *check.range;
    sheet.PageCounter = pageCounterFromText(options.value(u"--first-page"_s));
    if (options.contains(u"--sheets"_s))
        sheet.sheetsText = sheetsOfYearText(options.value(u"--sheets"_s), toText);
    // With headings only, the headings are drawn for SheetCount sheets, so a count below 1 is
    // refused.
    if (mode == RegisterMode::HeadingsOnly) {
        sheet.SheetCount = ParseInteger(options.value(u"--sheets"_s));
        if (sheet.SheetCount < 1)
            return refused(kind, err, u"--sheets refused: the headings need at least 1 sheet"_s);
    }

    // The PDF path is made absolute first, so the printed path is where the file went whatever the
    // working directory.
    const QString pdf = QFileInfo(options.value(u"--pdf"_s)).absoluteFilePath();
    try {
        sheet.company = printedCompany(*folders);
        if (kind == Register::RawMaterial) {
            sheet.officeText = options.contains(u"--office-text"_s)
                                   ? options.value(u"--office-text"_s)
                                   : materialRegisterOfficeText(*folders, sheet.company.CustomsOfficeCode);
            MaterialRegisterBook book;
            // In headings-only mode the book stays empty and no material data is read.
            if (mode != RegisterMode::HeadingsOnly) {
                // The code is upper-cased before the width test and the MATPRIME lookup, so
                // lower-case input is looked up in upper case.
                const QString material = options.value(u"--material"_s).toUpper();
                ErrorStreamOperator op(err);
                // The width test comes first, so an overlong code is refused without reading the
                // table.
                if (material.size() > MaterialCodeWidth || !isKnownMaterial(*folders, material, op))
                    return refused(kind, err, u"--material " + material + u" refused: it is not in the raw-material table MATPRIME");
                book = loadMaterialRegister(*folders, material, sheet.range);
            }
            writePdf(pdf, MaterialRegisterOrientation, [&](ReportCanvas &canvas) { drawMaterialRegister(canvas, sheet, book); });
        } else {
            // A missing register protocol for the first day is only reported on standard error;
            // the register is still drawn.
            if (!findRegisterProtocol(*folders, sheet.range.RangeStart))
                err << missingRegisterProtocolMessage() << '\n';
            // Without --office-text, the office line is the company's customs office code,
            // trimmed.
            sheet.officeText = options.value(u"--office-text"_s, sheet.company.CustomsOfficeCode.trimmed());
            std::vector<MaterialDay> days;
            if (mode != RegisterMode::HeadingsOnly)
                days = loadMaterialDays(*folders, sheet.range);
            writePdf(pdf, MaterialRegisterOrientation,
                     [&](ReportCanvas &canvas) { drawDailyMaterialRegister(canvas, sheet, days); });
        }
        out << QDir::toNativeSeparators(pdf) << '\n';
    } catch (const IoError &error) {
        return refused(kind, err, error.message());
    }
    return 0;
}

} // namespace

int runRawRegister(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return runMaterialRegister(Register::RawMaterial, args, out, err);
}

int runDailyRegister(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return runMaterialRegister(Register::Daily, args, out, err);
}
