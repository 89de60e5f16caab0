/*
 * Parses the demo-data options, builds the program folder's paths and writes the demonstration
 * brewery with an operator that asks the user nothing, then prints a one-line count of what was
 * written. Bad options return 2 before any file is touched; an IoError or std::invalid_argument
 * from the writer is printed and returns 1.
 */
#include "demo_data_command.h"

#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/unattended_operator.h"
#include "tools/demo_brewery.h"

#include <QDir>
#include <QHash>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

int badUse(QTextStream &err, const QString &why)
{
    err << "velardo-tool demo-data: " << why << '\n'
        << "usage: velardo-tool demo-data --year Y --movements N [--folder F]\n";
    return 2;
}

} // namespace

int runDemoData(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QStringList known = {u"--year"_s, u"--movements"_s, u"--folder"_s};
    QHash<QString, QString> options;
    // Arguments come in option-value pairs; a repeated option keeps its last value, and an option
    // left without a value is refused.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (!known.contains(args[i]))
            return badUse(err, u"unknown option "_s + args[i]);
        if (i + 1 >= args.size())
            return badUse(err, args[i] + u" needs a value"_s);
        options.insert(args[i], args[i + 1]);
    }
    bool yearOk = false;
    bool countOk = false;
    DemoOptions demo;
    // A missing option reads as an empty text, whose conversion fails, so both --year and
    // --movements are in effect required.
    demo.year = options.value(u"--year"_s).toInt(&yearOk);
    demo.movements = options.value(u"--movements"_s).toInt(&countOk);
    // Today is always passed; the writer stops there only when today falls within the chosen year,
    // so any other year is written whole.
    demo.lastDay = QDate::currentDate();
    if (!yearOk || !countOk)
        return badUse(err, u"--year and --movements take whole numbers"_s);

    // A relative --folder, or the default current folder, is made absolute so the printed path
    // names the folder that was written.
    const QString folder = QDir(options.value(u"--folder"_s, u"."_s)).absolutePath();
    Folders folders = Folders::forProgramFolder(folder);
    UnattendedOperator op;
    try {
        const DemoSummary written = WriteDemoBrewery(folders, demo, op);
        out << QDir::toNativeSeparators(folder) << ": " << written.productions << " productions, " << written.washings
            << " washings, " << written.materialMovements << " raw-material movements, " << written.taxRecords
            << " tax records of " << demo.year << "; meter at " << written.finalMeterReading << '\n';
        return 0;
    } catch (const IoError &error) {
        err << "velardo-tool demo-data: " << error.message() << '\n';
    } catch (const std::invalid_argument &error) {
        err << "velardo-tool demo-data: " << error.what() << '\n';
    }
    return 1;
}
