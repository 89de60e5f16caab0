/*
 * Tests the parsers that turn fixed-column outcome documents into a result, detail lines and
 * released registers. parseMovementOutcome looks for ALCOMB lines, and for ALCODA lines only when
 * allowed, taking the code at column 43; parseRequestOutcome reads a REGTEL line the same way,
 * together with the register lines after it. outcomeLines first splits raw bytes into text lines.
 * The movement cases are driven by a table named after each case.
 */
#include "telematic/outcome_parser.h"

#include "recordstore/cp1252.h"
#include "recordstore/dates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace telematic;

namespace {

// An outcome line: `prefix` up to character 27, the 15-character registration number in
// characters 28-42, the outcome code at 43, then `tail`.
QString outcomeLine(const QString &keyword, const QString &number, QChar code, const QString &tail = {})
{
    // For example, "ALCOMB ABCD0905.C03" has 19 characters and is padded to 27, so a 15-character
    // number ends at column 42 and the code lands at 43.
    return QString(keyword + u" ABCD0905.C03").leftJustified(27, u' ') + number.leftJustified(15, u' ') + code + tail;
}

// acceptAlcoda is the second argument of parseMovementOutcome; details and result are what the
// parser is expected to return.
struct MovementCase {
    const char *name;
    QStringList lines;
    bool acceptAlcoda;
    QStringList details;
    QString result;
};

class MovementOutcomeTest : public ::testing::TestWithParam<MovementCase> {};

TEST_P(MovementOutcomeTest, Parses)
{
    const OutcomeReading reading = parseMovementOutcome(GetParam().lines, GetParam().acceptAlcoda);
    EXPECT_EQ(reading.details, GetParam().details);
    EXPECT_EQ(reading.result, GetParam().result);
    // Movement documents never produce released registers in any of these cases.
    EXPECT_TRUE(reading.releasedRegisters.empty());
}

// Code 0 gives a positive outcome and codes 1 and 2 a rejection. Lines before the outcome line are
// ignored. After it, " E" and " S" lines become error and warning details, while " X" lines and
// lines without the leading space are dropped. Each outcome line adds its own two detail lines and
// the last one decides the result. A short line yields an empty number and a rejection. A
// lowercase keyword, or no outcome line at all, gives ESITO NEGATIVO with no details.
INSTANTIATE_TEST_SUITE_P(
    Documents, MovementOutcomeTest,
    ::testing::Values(
        MovementCase{"Positive",
                     {u"Intestazione esito"_s, outcomeLine(u"ALCOMB"_s, u"000000012345678"_s, u'0', u" fine"_s)},
                     true,
                     {u"N° REGISTRAZIONE DEL FILE: 000000012345678"_s, u"ESITO POSITIVO"_s},
                     u"ESITO POSITIVO"_s},
        MovementCase{"RejectedWithDetailsBeforeAndAfter",
                     {u" E errore prima dell'esito"_s, u" S segnalazione prima"_s,
                      outcomeLine(u"ALCOMB"_s, u"000000012345679"_s, u'1'), u" E campo 7 non valido"_s,
                      u" S data successiva"_s, u" X altro"_s, u"E non rientrato"_s},
                     true,
                     {u"N° REGISTRAZIONE DEL FILE: 000000012345679"_s, u"ESITO NEGATIVO - SCARTATO"_s,
                      u"ERRORE SCARTATO:  campo 7 non valido"_s, u"ACCETTATO CON SEGNALAZIONI:  data successiva"_s},
                     u"ESITO NEGATIVO - SCARTATO"_s},
        MovementCase{"AlcodaCountsInTransmission",
                     {outcomeLine(u"ALCODA"_s, u"000000000000001"_s, u'0')},
                     true,
                     {u"N° REGISTRAZIONE DEL FILE: 000000000000001"_s, u"ESITO POSITIVO"_s},
                     u"ESITO POSITIVO"_s},
        MovementCase{"AlcodaIgnoredInVerification",
                     {outcomeLine(u"ALCODA"_s, u"000000000000001"_s, u'0'), u" S dopo"_s},
                     false,
                     {},
                     u"ESITO NEGATIVO"_s},
        MovementCase{"LastOutcomeLineDecides",
                     {outcomeLine(u"ALCOMB"_s, u"000000000000001"_s, u'0'),
                      outcomeLine(u"ALCOMB"_s, u"000000000000002"_s, u'2')},
                     true,
                     {u"N° REGISTRAZIONE DEL FILE: 000000000000001"_s, u"ESITO POSITIVO"_s,
                      u"N° REGISTRAZIONE DEL FILE: 000000000000002"_s, u"ESITO NEGATIVO - SCARTATO"_s},
                     u"ESITO NEGATIVO - SCARTATO"_s},
        MovementCase{"ShortOutcomeLineIsRejected",
                     {u"ALCOMB corto"_s},
                     true,
                     {u"N° REGISTRAZIONE DEL FILE: "_s, u"ESITO NEGATIVO - SCARTATO"_s},
                     u"ESITO NEGATIVO - SCARTATO"_s},
        MovementCase{"LowerCaseKeywordIsNoOutcome", {u"alcomb 0000000000000000000000000000000000000"_s}, true, {},
                     u"ESITO NEGATIVO"_s},
        MovementCase{"EmptyDocument", {}, true, {}, u"ESITO NEGATIVO"_s}),
    [](const auto &info) { return std::string(info.param.name); });

const QDate Today(2026, 12, 15);

// Pads REGTEL to 42 characters so the code falls at column 43, as in movement outcomes.
QString regtelLine(QChar code, const QString &tail)
{
    return u"REGTEL"_s.leftJustified(42, u' ') + code + tail;
}

// "Record ... Numero <n>" with the number right after the word, as the agency lays it out.
QString recordLine(const QString &number, bool released)
{
    // Only a released line carries the phrase after the number.
    return u"Record 1 Numero "_s + number + (released ? u" - l'ufficio ha rilasciato il registro"_s : u""_s);
}

TEST(RequestOutcome, TwoRecordsOneReleased)
{
    // The register number is 13 characters long but is stored cut to 10. The release date starts
    // at column 26. The title after a released record becomes its note.
    const QStringList lines = {
        u"Titolo prima dell'esito, ignorato"_s,
        regtelLine(u'0', u" Richiesta elaborata"_s),
        recordLine(u"IT00ABC001"_s, false),
        u"Titolo: Registro di prova non rilasciato"_s,
        recordLine(u"IT00ABC002XYZ"_s, true),
        u"Data di rilascio:"_s.leftJustified(25, u' ') + u"03/12/2026"_s,
        u"Titolo: Registro delle produzioni"_s,
        u"Riga qualunque"_s,
    };
    const OutcomeReading reading = parseRequestOutcome(lines, Today);
    EXPECT_EQ(reading.result, u"ESITO POSITIVO"_s);
    // The details hold the result, the tail of the REGTEL line and the lines from the first record
    // up to the last title; "Riga qualunque" is not included.
    EXPECT_EQ(reading.details, (QStringList{u"ESITO POSITIVO"_s, u" Richiesta elaborata"_s, lines[2], lines[3],
                                            lines[4], lines[5], lines[6]}));
    ASSERT_EQ(reading.releasedRegisters.size(), 1u);
    const MovementRecord &released = reading.releasedRegisters.front();
    EXPECT_EQ(released.ProtocolNumber, u"IT00ABC002"_s);
    EXPECT_EQ(released.ProtocolYear, u"2026"_s);
    EXPECT_EQ(released.FlowDate, dates::fromDate(Today));
    EXPECT_EQ(dates::toDate(released.MovementDate), QDate(2026, 12, 3));
    EXPECT_EQ(released.Note.trimmed(), u"Registro delle produzioni"_s);
    // The note is padded to the 250 characters of the stored field.
    EXPECT_EQ(released.Note.size(), 250); // padded as stored
}

TEST(RequestOutcome, TwoReleasedRegistersKeepTheirOwnData)
{
    // The second register must not inherit the first one's title, and the impossible date 31/02
    // gives a MovementDate of 0.
    const QStringList lines = {
        regtelLine(u'0', QString()),
        recordLine(u"IT00ABC001"_s, true),
        u"Titolo: Primo"_s,
        recordLine(u"IT00ABC003"_s, true),
        u"Data di rilascio:"_s.leftJustified(25, u' ') + u"31/02/2026"_s,
    };
    const OutcomeReading reading = parseRequestOutcome(lines, Today);
    ASSERT_EQ(reading.releasedRegisters.size(), 2u);
    EXPECT_EQ(reading.releasedRegisters[0].ProtocolNumber.trimmed(), u"IT00ABC001"_s);
    EXPECT_EQ(reading.releasedRegisters[0].Note.trimmed(), u"Primo"_s);
    EXPECT_EQ(reading.releasedRegisters[1].ProtocolNumber.trimmed(), u"IT00ABC003"_s);
    EXPECT_EQ(reading.releasedRegisters[1].Note.trimmed(), QString());
    EXPECT_EQ(reading.releasedRegisters[1].MovementDate, 0.0);
}

TEST(RequestOutcome, RejectedAndWithoutOutcomeLine)
{
    // Code 4 is a rejection, and the tail of the REGTEL line still follows the result in the
    // details.
    const OutcomeReading rejected = parseRequestOutcome({regtelLine(u'4', u" Richiesta respinta"_s)}, Today);
    EXPECT_EQ(rejected.result, u"ESITO NEGATIVO - SCARTATO"_s);
    EXPECT_EQ(rejected.details, (QStringList{u"ESITO NEGATIVO - SCARTATO"_s, u" Richiesta respinta"_s}));

    // Without a REGTEL line, record lines are not read at all.
    const OutcomeReading none = parseRequestOutcome({recordLine(u"R1"_s, true), u"Titolo: x"_s}, Today);
    EXPECT_EQ(none.result, u"ESITO NEGATIVO"_s);
    EXPECT_TRUE(none.details.isEmpty());
    EXPECT_TRUE(none.releasedRegisters.empty());
}

TEST(OutcomeLines, DecodesWindows1252AndEveryLineEnd)
{
    // CRLF, LF and CR each end a line, and byte B0 is decoded as the degree sign.
    const QByteArray document = "uno\r\ndue\nN\xb0 tre\rquattro\r\n";
    EXPECT_EQ(outcomeLines(document), (QStringList{u"uno"_s, u"due"_s, u"N° tre"_s, u"quattro"_s}));
}

} // namespace
