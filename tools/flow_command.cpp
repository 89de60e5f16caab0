/*
 * Writes one telematic flow file of register movements from the command line, taking the current
 * directory as the program folder. runFlow validates every option before reading any data. It then
 * reads the company profile through flowCompany and collects the year's unsent movement records.
 * The layout check runs on those records, the flow number is settled, and the bytes are written
 * under the flow's name into the --out folder.
 */
#include "flow_command.h"

#include "recordstore/command_gate.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "telematic/flow_candidates.h"
#include "telematic/flow_file.h"
#include "telematic/movement_flow.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QStringList knownOptions = {u"--year"_s, u"--date"_s, u"--number"_s, u"--out"_s};

int badUse(QTextStream &err, const QString &why)
{
    err << "velardo-tool flow: " << why << '\n'
        << "usage: velardo-tool flow --year YYYY --date DD/MM/YYYY [--number N] --out FOLDER\n";
    return 2;
}

int refused(QTextStream &err, const QString &why)
{
    err << why << '\n';
    return 1;
}

// The company fields a flow carries; the telematic password is neither revealed nor kept.
CompanyRecord flowCompany(const Folders &folders)
{
    const auto records = TypedRecordFile<CompanyRecord>(companyProfilePath(folders)).readIfPresent();
    // An empty profile file yields a blank record rather than an error; every field is trimmed
    // before it goes into the flow.
    CompanyRecord company = layout::trimmed(records.empty() ? CompanyRecord::blank() : records.front());
    company.TelematicPassword.clear();
    return company;
}

} // namespace

int runFlow(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QHash<QString, QString> options;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!knownOptions.contains(args[i]))
            return badUse(err, u"unknown option "_s + args[i]);
        if (i + 1 >= args.size())
            return badUse(err, args[i] + u" needs a value"_s);
        options.insert(args[i], args[i + 1]);
    }
    // The year stays text and must be exactly four digits; two or five digits are refused.
    static const QRegularExpression fourDigits(u"^\\d{4}$"_s);
    const QString year = options.value(u"--year"_s);
    if (!fourDigits.match(year).hasMatch())
        return badUse(err, u"--year needs four digits"_s);
    const auto flowDate = dates::parse(options.value(u"--date"_s));
    if (!flowDate)
        return badUse(err, u"--date needs a date DD/MM/YYYY"_s);
    const QString folder = options.value(u"--out"_s);
    if (folder.isEmpty())
        return badUse(err, u"--out needs a folder"_s);
    // Zero means no --number was given; a given one must be 1 to 99, and the next free number is
    // looked up only later, once there are records to send.
    int number = 0;
    if (options.contains(u"--number"_s)) {
        bool ok = false;
        number = options.value(u"--number"_s).toInt(&ok);
        if (!ok || number < 1 || number > 99)
            return badUse(err, u"--number needs a number from 1 to 99"_s);
    }
    // The output folder is checked before any data is read, so a wrong --out returns 1 without
    // touching the program folder.
    if (!QDir(folder).exists())
        return refused(err, u"velardo-tool flow: the folder "_s + folder + u" does not exist"_s);

    try {
        const Folders folders = Folders::forProgramFolder(QDir::currentPath());
        const CompanyRecord company = flowCompany(folders);
        const std::vector<MovementRecord> records = ReadUnsentFlowRecords(folders, year);
        if (records.empty())
            return refused(err, u"NON E' STATO SELEZIONATO ALCUN MESSAGGIO"_s);
        if (const auto problem = CheckMovementFlow(company, records))
            return refused(err, *problem);
        // The number must be known before the name, since FlowName builds the file name from the
        // user code, the date and the number; the default looks in the signed folder set in the
        // application configuration.
        if (number == 0) {
            const TableRecord signing = loadConfig(applConfigPath(folders));
            number = NextFlowNumber(signing.Text[appl::SignedFolder], company.TelematicUserCode, *flowDate);
        }
        const QString name = FlowName(company.TelematicUserCode, *flowDate, number);
        const QString path = FileInFolder(folder, name);
        WriteFlowFile(path, MovementFlowBytes(company, name, dates::fromDate(*flowDate), records));
        out << QDir::toNativeSeparators(path) << '\n';
        return 0;
    } catch (const IoError &error) {
        return refused(err, error.message());
    }
}
