/*
 * Implements the meters command: the options must hold a four-digit --year inside the register
 * years, and the current folder must hold DATI_GEN. It then loads the year's meter continuity,
 * reading the meter kind from the company profile, and prints one line per break. The exit code
 * follows the breaks: 0 with none, 1 with any break or on an IoError, 2 for bad use.
 */
#include "meters_command.h"

#include "command_options.h"

#include "recordstore/company_profile.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "reports/meter_continuity.h"
#include "reports/production_register_range.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

int badUse(QTextStream &err, const QString &why)
{
    // Bad use prints the reason and then the usage line, and returns 2, which callers keep apart
    // from the refusals that return 1.
    err << "velardo-tool meters: " << why << '\n' << "usage: velardo-tool meters --year YYYY\n";
    return 2;
}

int refused(QTextStream &err, const QString &why)
{
    err << "velardo-tool meters: " << why << '\n';
    return 1;
}

// The company's meter counts litres (MeterType "C"); a missing profile means an energy meter,
// as the status bar reads it.
bool isLitreMeter(const Folders &folders)
{
    // An empty record list counts as an energy meter. Only the first record's MeterType is read,
    // and it is trimmed, so " C" also counts as litres.
    const auto records = TypedRecordFile<CompanyRecord>(companyProfilePath(folders)).readIfPresent();
    return !records.empty() && records.front().MeterType.trimmed() == u"C";
}

} // namespace

int runMeters(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CommandOptions options = parseCommandOptions(args, {u"--year"_s});
    if (!options.problem.isEmpty())
        return badUse(err, options.problem);
    if (!options.has(u"--year"_s))
        return badUse(err, u"--year is missing"_s);
    // The pattern and the bounds are both needed: the pattern keeps out text that toInt would
    // still read, such as a sign, and a text that fails to convert gives 0, which the lower bound
    // refuses.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const QString yearText = options.value(u"--year"_s);
    const int year = yearText.toInt();
    if (!fourDigits.match(yearText).hasMatch() || year < FirstRegisterYear || year > LastRegisterYear)
        return badUse(err, u"--year must be a year from 2000 to 2100"_s);

    const Folders folders = Folders::forProgramFolder(QDir::currentPath());
    if (!QFileInfo(folders.generalData).isDir())
        return refused(err, QDir::toNativeSeparators(folders.program) + u" is not a program folder (no DATI_GEN)");
    try {
        const MeterContinuity result = loadMeterContinuity(folders, year, isLitreMeter(folders));
        for (const MeterBreak &found : result.breaks)
            out << describeMeterBreak(found) << '\n';
        // A break makes the exit code 1 even though no file failed, so a script can tell a clean
        // year by 0 alone.
        return result.breaks.empty() ? 0 : 1;
    } catch (const IoError &error) {
        return refused(err, error.message());
    }
}
