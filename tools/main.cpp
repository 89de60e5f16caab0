#include "check_command.h"
#include "dump_command.h"
#include "flow_command.h"
#include "outcome_command.h"
#include "register_command.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

int usage(QTextStream &err)
{
    err << "usage: velardo-tool dump FILE\n"
           "       velardo-tool check FOLDER\n"
           "       velardo-tool register --from DD/MM/YYYY --to DD/MM/YYYY [--mode 0|1|2] [--sheets N]\n"
           "                             [--first-page N] [--office-text TEXT] --pdf FILE\n"
           "       velardo-tool outcome --kind C|R FILE\n"
           "       velardo-tool flow --year YYYY --date DD/MM/YYYY [--number N] --out FOLDER\n";
    return 2;
}

bool isRegisterCommand(int argc, char *argv[])
{
    return argc > 1 && qstrcmp(argv[1], "register") == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Reports are drawn with fonts, which need a GUI application; a script or a scheduler has no
    // display, so without a platform chosen the drawing happens off screen.
    std::unique_ptr<QCoreApplication> app;
    if (isRegisterCommand(argc, argv)) {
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

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == u"dump")
        return runDump(args[1], out, err);
    if (args.size() == 2 && args[0] == u"check")
        return runCheck(args[1], out, err);
    if (!args.isEmpty() && args[0] == u"outcome")
        return runOutcome(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == u"flow")
        return runFlow(args.mid(1), out, err);
    if (!args.isEmpty() && args[0] == u"register")
        return runRegister(args.mid(1), out, err);
    return usage(err);
}
