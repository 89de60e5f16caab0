/*
 * Implements the outcome command: it takes exactly --kind C|R and a file, splits the file into
 * outcome lines and reads them as a movement outcome (C) or a register-request outcome (R). It
 * prints the details and the result, and for requests each released register as protocol | date |
 * note. It returns 0 only when the result equals the positive outcome.
 */
#include "outcome_command.h"

#include "recordstore/dates.h"
#include "telematic/outcome_parser.h"

#include <QDate>
#include <QFile>

int runOutcome(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The arguments are positional: --kind first, then the letter, then the file; any other count
    // or order is bad use.
    if (args.size() != 3 || args[0] != u"--kind" || (args[1] != u"C" && args[1] != u"R")) {
        err << "usage: velardo-tool outcome --kind C|R FILE\n";
        return 2;
    }
    QFile file(args[2]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[2] << ": " << file.errorString() << '\n';
        return 2;
    }
    const QStringList lines = telematic::outcomeLines(file.readAll());
    const bool requests = args[1] == u"R";
    const telematic::OutcomeReading reading = requests
        ? telematic::parseRequestOutcome(lines, QDate::currentDate())
        : telematic::parseMovementOutcome(lines, true);

    for (const QString &line : reading.details)
        out << line << '\n';
    out << "RISULTATO: " << reading.result << '\n';
    if (requests) {
        for (const MovementRecord &released : reading.releasedRegisters)
            out << "REGISTRO RILASCIATO: " << released.ProtocolNumber.trimmed() << " | "
                << dates::format(released.MovementDate) << " | " << released.Note.trimmed() << '\n';
    }
    return reading.result == telematic::positiveOutcome() ? 0 : 1;
}
