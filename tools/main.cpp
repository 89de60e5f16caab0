#include "check_command.h"
#include "dump_command.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage(QTextStream &err)
{
    err << "usage: velardo-tool dump FILE\n"
           "       velardo-tool check FOLDER\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == u"dump")
        return runDump(args[1], out, err);
    if (args.size() == 2 && args[0] == u"check")
        return runCheck(args[1], out, err);
    return usage(err);
}
