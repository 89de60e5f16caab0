/*
 * Dispatches velardo-tool's subcommands to their run functions and returns their exit status. The
 * first argument is looked up among the report commands before any application object exists,
 * because reports need a QGuiApplication while the others run on a QCoreApplication. Output and
 * errors go to UTF-8 text streams on stdout and stderr. An unmatched command name, or dump or
 * check with other than one argument, prints the usage and returns 2.
 */
#include "balance_commands.h"
#include "check_command.h"
#include "demo_data_command.h"
#include "dump_command.h"
#include "material_register_commands.h"
#include "flow_command.h"
#include "meters_command.h"
#include "outcome_command.h"
#include "register_command.h"
#include "search_command.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

int usage(QTextStream &err)
{
    err << "usage: velardo-tool dump FILE\n"
           "       velardo-tool check FOLDER\n"
           "       velardo-tool demo-data --year Y --movements N [--folder F]\n"
           "       velardo-tool register --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]\n"
           "                             [--first-page N] [--office-text TEXT] --pdf FILE\n"
           "       velardo-tool raw-register --material CODE --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2]\n"
           "                             [--sheets N] [--first-page N] [--office-text TEXT] --pdf FILE\n"
           "       velardo-tool daily-register --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]\n"
           "                             [--first-page N] [--office-text TEXT] --pdf FILE\n"
           "       velardo-tool balance --year YYYY [--sold LITRES] [--stock LITRES] --pdf FILE\n"
           "       velardo-tool summary --from DD/MM/YYYY --to DD/MM/YYYY --pdf FILE\n"
           "       velardo-tool totals --date DD/MM/YYYY --pdf FILE\n"
           "       velardo-tool flow --year YYYY --date DD/MM/YYYY [--number N] --out FOLDER\n"
           "       velardo-tool search productions|washings|all|materials --from DD/MM/YYYY --to DD/MM/YYYY\n"
           "                           [--material CODE] [--pdf FILE] [--csv FILE]\n"
           "       velardo-tool search tax --register E|R --from MM/YYYY --to NN [--pdf FILE] [--csv FILE]\n"
           "       velardo-tool meters --year YYYY\n"
           "       velardo-tool outcome --kind C|R FILE\n";
    return 2;
}

using ReportCommand = int (*)(const QStringList &, QTextStream &, QTextStream &);

// The commands that draw a report, by name.
ReportCommand reportCommand(const char *name)
{
    // Only the commands in this table get the GUI application; a new report command must be listed
    // here as well as in the usage text.
    static const struct {
        const char *name;
        ReportCommand run;
    } commands[] = {
        {"register", runRegister}, {"raw-register", runRawRegister}, {"daily-register", runDailyRegister},
        {"balance", runBalance},   {"summary", runSummary},          {"totals", runTotals},
        {"search", runSearch},
    };
    for (const auto &command : commands) {
        // argv[1] is compared as raw bytes, before Qt has decoded the arguments.
        if (qstrcmp(name, command.name) == 0)
            return command.run;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    // Reports are drawn with fonts, which need a GUI application; a script or a scheduler has no
    // display, so without a platform chosen the drawing happens off screen.
    std::unique_ptr<QCoreApplication> app;
    // argv is read directly here because QCoreApplication::arguments needs an application object,
    // and the kind of application depends on the command.
    const ReportCommand report = argc > 1 ? reportCommand(argv[1]) : nullptr;
    if (report) {
        // The platform variable must be set before QGuiApplication is constructed; a platform the
        // caller chose is left alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // The program name is dropped, so args[0] is the command.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == u"dump")
        return runDump(args[1], out, err);
    if (args.size() == 2 && args[0] == u"check")
        return runCheck(args[1], out, err);
    if (!args.isEmpty() && args[0] == u"demo-data")
        return runDemoData(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == u"outcome")
        return runOutcome(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == u"flow")
        return runFlow(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == u"meters")
        return runMeters(args.mid(1), out, err);
    // report is non-null only when argv[1] named a report command, the same text as args[0]; the
    // options after the name are passed on.
    if (report)
        return report(args.mid(1), out, err);
    return usage(err);
}
