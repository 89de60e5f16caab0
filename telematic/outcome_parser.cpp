/*
 * Splits an outcome document into lines and reads the agency's outcome from them. Both parsers
 * scan line by line with a flag set by the first outcome line, so report and register lines only
 * count after one has been seen. The result is that of the last outcome line seen, or negative
 * when none appears. parseRequestOutcome also gathers each released register into a
 * MovementRecord, from one "Record" line to the next.
 */
#include "telematic/outcome_parser.h"

#include "recordstore/cp1252.h"
#include "recordstore/dates.h"

#include <QRegularExpression>

namespace telematic {

namespace {

// The outcome written at character 43 of an outcome line: "0" is acceptance.
QString outcomeAt43(const QString &line)
{
    // Lines shorter than 43 characters count as rejected, as does any character there other than
    // 0.
    return line.size() >= 43 && line.at(42) == u'0' ? positiveOutcome() : rejectedOutcome();
}

// 1-based position of a word in a line, 0 when absent.
qsizetype wordPosition(const QString &line, QStringView word)
{
    // indexOf gives -1 when the word is absent, so adding 1 yields 0 then and the 1-based position
    // otherwise.
    return line.indexOf(word) + 1;
}

std::optional<QDate> lenientDate(const QString &text)
{
    if (auto strict = dates::parse(text))
        return strict;
    // Falls back to single-digit day and month when dates::parse returns nothing.
    const QDate loose = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    return loose.isValid() ? std::optional<QDate>(loose) : std::nullopt;
}

} // namespace

QStringList outcomeLines(const QByteArray &document)
{
    QString text = cp1252::decode(document);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is replaced first and any lone CR after, so CR LF does not produce an extra empty
    // line.
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Only one trailing empty piece, left by a final line end, is dropped; blank lines inside the
    // text are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

OutcomeReading parseMovementOutcome(const QStringList &lines, bool acceptAlcoda)
{
    OutcomeReading reading;
    bool outcomeSeen = false;
    for (const QString &line : lines) {
        // A report line is a space followed by S or E; the text after those two characters is
        // kept.
        if (outcomeSeen && line.startsWith(u' ') && line.size() >= 2) {
            if (line.at(1) == u'S')
                reading.details << u"ACCETTATO CON SEGNALAZIONI: " + line.mid(2);
            else if (line.at(1) == u'E')
                reading.details << u"ERRORE SCARTATO: " + line.mid(2);
        }
        if (line.contains(u"ALCOMB") || (acceptAlcoda && line.contains(u"ALCODA"))) {
            outcomeSeen = true;
            // Characters 28 to 42 hold the file's registration number.
            reading.details << u"N° REGISTRAZIONE DEL FILE: " + line.mid(27, 15);
            reading.result = outcomeAt43(line);
            reading.details << reading.result;
        }
    }
    return reading;
}

OutcomeReading parseRequestOutcome(const QStringList &lines, const QDate &today)
{
    static const QStringList registerWords = {
        QStringLiteral("Record"), QStringLiteral("Tipologia"), QStringLiteral("Titolo"), QStringLiteral("Data"),
        QStringLiteral("Tipo "),  QStringLiteral("Famiglia"),  QStringLiteral("annullato"), QStringLiteral("chiuso"),
    };
    OutcomeReading reading;
    bool outcomeSeen = false;
    MovementRecord collected;
    ClearMovement(collected);
    bool released = false;
    const auto keepReleased = [&] {
        if (released) {
            MovementRecord record = collected;
            PadMovement(record);
            reading.releasedRegisters.push_back(record);
        }
    };

    for (const QString &line : lines) {
        const bool describesRegister = std::any_of(registerWords.begin(), registerWords.end(),
                                                   [&](const QString &word) { return line.contains(word); });
        if (outcomeSeen && describesRegister) {
            reading.details << line;
            if (line.contains(u"Record")) {
                // A Record line closes the register gathered so far, keeping it only if it was
                // released. It then opens the next register, stamped with today's date and year.
                keepReleased();
                ClearMovement(collected);
                collected.FlowDate = dates::fromDate(today);
                collected.ProtocolYear = QString::number(today.year());
                const qsizetype at = wordPosition(line, u"Numero");
                // Starts right after "Numero" (its 1-based position plus its 6 letters) and keeps
                // at most 10 characters.
                collected.ProtocolNumber = line.mid(at + 5, at + 16).trimmed().left(10);
                released = line.contains(u"ha rilasciato");
            }
            if (line.contains(u"Data")) {
                const qsizetype at = wordPosition(line, u"Data");
                // An unreadable date leaves MovementDate as ClearMovement left it.
                if (const auto date = lenientDate(line.mid(at + 24, at + 36).trimmed()))
                    collected.MovementDate = dates::fromDate(*date);
            }
            if (line.contains(u"Titolo")) {
                const qsizetype at = wordPosition(line, u"Titolo");
                collected.Note = line.mid(at + 6, at + 207).trimmed().left(250);
            }
        }
        if (line.contains(u"REGTEL")) {
            outcomeSeen = true;
            reading.result = outcomeAt43(line);
            // The REGTEL line adds the result and then its own text from character 44 on.
            reading.details << reading.result << line.mid(43);
        }
    }
    // The last register has no following Record line, so it is kept here.
    keepReleased();
    return reading;
}

} // namespace telematic
