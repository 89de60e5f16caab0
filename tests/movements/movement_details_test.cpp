/*
 * Checks the page that drawMovementDetails draws for one movement on a recording canvas. Each
 * detail gets one labelled line, with the label right-aligned to end at a fixed column and the
 * value left-aligned from there, all in one font. A long note is wrapped to detailsNoteWidth, one
 * piece per line from the twentieth line. When the page is full, the note carries on from the top
 * of the details on a further page.
 */
#include "movements/movement_details.h"

#include "reports/recording_canvas.h"
#include "selection_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

// On the recording canvas, Times 10.5 gives lines 10.5 apart and letters 5.25 wide; the
// landscape page is 842 wide, so the labels end at 842 / 3.7.
constexpr double kLine = 10.5;
// About 227.57 units from the left edge of the page.
constexpr double kColumn = 842.0 / 3.7;

double lineY(int line)
{
    return (3 + line) * kLine;
}

// A sent production: flow number 3 and flow date 31 March give the flow name ABCD0331.C03 expected
// below, and registration 1012 prints as 1.012.
MovementRecord sentProduction()
{
    MovementRecord r = production(day(3), 12345, 13545);
    r.RegistrationNumber = 1012;
    r.Litres = 1200;
    r.DegreesPlato = 12.5;
    r.HectolitreDegrees = 150;
    r.YieldCoefficient = 1.05;
    r.Excise = 1234.56;
    r.FlowNumber = 3;
    r.FlowDate = day(31);
    r.Note = u"PRIMA COTTA"_s;
    return r;
}

TEST(MovementDetails, ProductionPrintsEveryDetailOnItsLineLabelsRightValuesLeftOfOneColumn)
{
    RecordingCanvas canvas(PageOrientation::Landscape);
    // ABCD is the prefix that begins the flow name in the first line.
    drawMovementDetails(canvas, sentProduction(), u"ABCD"_s);

    EXPECT_EQ(canvas.pageCount(), 1);
    EXPECT_EQ(canvas.pageLines(1),
              (QStringList{
                  u"Data, Numero e Nome del flusso telematico: 31/03/2015 - 3 - ABCD0331.C03"_s,
                  u"Stato del movimento: attivo"_s,
                  u"Tipo Record: C"_s,
                  u"Tipo di richiesta: inserimento"_s,
                  u"Tipo di registro: F"_s,
                  u"Codice ufficio: ITBGU100"_s,
                  u"Anno e numero protocollo registro: 2015 - 1234"_s,
                  u"Numero progressivo di registrazione: 1.012"_s,
                  u"Data e numero del movimento: 03/03/2015 - 123"_s,
                  u"Data e ora della comunicazione preventiva: 02/03/2015 - 09:30"_s,
                  u"Tipo di birra: BIONDA"_s,
                  u"Codice tabella prodotti del S.T.D.: 22030001"_s,
                  u"Coefficiente di resa: 1,05"_s,
                  u"Lettura iniziale misuratore: 12.345"_s,
                  u"Lettura finale misuratore: 13.545"_s,
                  u"Litri di birra prodotti: 1.200"_s,
                  u"Grado plato: 12,5"_s,
                  u"Ettogradi di birra prodotti: 150"_s,
                  u"Accisa assolta: 1.234,56"_s,
                  u"Annotazioni: PRIMA COTTA"_s,
              }));

    // Every label ends at the column and its value starts there, on the same line, from the
    // fourth line down.
    const RecordedText *firstLabel = canvas.findText(u"Data, Numero e Nome del flusso telematico:"_s);
    ASSERT_NE(firstLabel, nullptr);
    EXPECT_EQ(firstLabel->align, TextAlign::Right);
    EXPECT_DOUBLE_EQ(firstLabel->right(), kColumn);
    EXPECT_DOUBLE_EQ(firstLabel->y, lineY(1));
    const RecordedText *excise = canvas.findText(u"1.234,56"_s);
    ASSERT_NE(excise, nullptr);
    EXPECT_EQ(excise->align, TextAlign::Left);
    EXPECT_DOUBLE_EQ(excise->left(), kColumn);
    EXPECT_DOUBLE_EQ(excise->y, lineY(19));
    EXPECT_DOUBLE_EQ(canvas.findText(u"Annotazioni:"_s)->y, lineY(20));
    // Labels and values alike use the same regular, non-bold, non-italic font at size 10.5.
    for (const RecordedText &text : canvas.texts())
        EXPECT_EQ(text.font, (ReportFont{u"TIMES NEW ROMAN"_s, 10.5, false, false})) << text.text.toStdString();
}

TEST(MovementDetails, WashingLeavesTheProductionValuesBlankAndStatesAreNamed)
{
    // Flow number 0 reads as not yet sent (da inviare), status mark C as cancelled and request
    // type C as cancella; the values that belong only to productions are printed empty.
    MovementRecord w = washing(day(4), 13545, 13560);
    w.RegistrationNumber = 8;
    w.StatusMark = u"C"_s;
    w.RequestType = u"C"_s;
    w.FlowNumber = 0;

    RecordingCanvas canvas(PageOrientation::Landscape);
    drawMovementDetails(canvas, w, u"ABCD"_s);
    EXPECT_EQ(canvas.pageLines(1),
              (QStringList{
                  u"Data, Numero e Nome del flusso telematico: da inviare"_s,
                  u"Stato del movimento: cancellato"_s,
                  u"Tipo Record: C"_s,
                  u"Tipo di richiesta: cancella"_s,
                  u"Tipo di registro: F"_s,
                  u"Codice ufficio: ITBGU100"_s,
                  u"Anno e numero protocollo registro: 2015 - 1234"_s,
                  u"Numero progressivo di registrazione: 8"_s,
                  u"Data e numero del movimento:  - "_s,
                  u"Data e ora della comunicazione preventiva:"_s,
                  u"Tipo di birra: ****** LAVAGGIO *******"_s,
                  u"Codice tabella prodotti del S.T.D.: L01"_s,
                  u"Coefficiente di resa:"_s,
                  u"Lettura iniziale misuratore: 13.545"_s,
                  u"Lettura finale misuratore: 13.560"_s,
                  u"Litri di birra prodotti:"_s,
                  u"Grado plato:"_s,
                  u"Ettogradi di birra prodotti:"_s,
                  u"Accisa assolta:"_s,
                  u"Annotazioni:"_s,
              }));
}

TEST(MovementDetails, TheNoteIsWrappedToTheNoteBoxWidthOneLineEachFromTheTwentiethLine)
{
    MovementRecord r = sentProduction();
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << u"PAROLA%1"_s.arg(i);
    r.Note = words.join(u' ');

    RecordingCanvas canvas(PageOrientation::Landscape);
    // About 375.05 units: 500 / 96 * 25.4 = 132.29 mm, times 842 / 297.
    const double width = detailsNoteWidth(canvas);
    // 500 pixels at 96 per inch on a 297 mm page 842 units wide.
    EXPECT_NEAR(width, 842.0 * (500.0 / 96 * 25.4) / 297, 1e-9);
    drawMovementDetails(canvas, r, u"ABCD"_s);

    QStringList printed;
    int line = 20;
    // Wrapped pieces are picked out by their PAROLA prefix and must follow one another line by
    // line; joining them with spaces gives the note back, so the breaks fall only between words.
    for (const RecordedText &text : canvas.texts()) {
        if (!text.text.startsWith(u"PAROLA"_s))
            continue;
        EXPECT_DOUBLE_EQ(text.y, lineY(line)) << text.text.toStdString();
        EXPECT_DOUBLE_EQ(text.left(), kColumn);
        EXPECT_LE(text.width, width);
        printed << text.text;
        ++line;
    }
    EXPECT_GT(printed.size(), 3);
    EXPECT_EQ(printed.join(u' '), r.Note);
}

TEST(MovementDetails, ANoteOfManyLinesGoesOnOnTheNextPage)
{
    MovementRecord r = sentProduction();
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QString::number(i);
    r.Note = lines.join(u'\n');

    RecordingCanvas canvas(PageOrientation::Landscape);
    drawMovementDetails(canvas, r, u"ABCD"_s);
    ASSERT_EQ(canvas.pageCount(), 2);
    // 595 is the height of the landscape page; no text may sit lower than one line above it.
    for (const RecordedText &text : canvas.texts())
        EXPECT_LE(text.y, 595.0 - kLine) << text.text.toStdString();
    const RecordedText *next = canvas.findText(u"59"_s);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->page, 2);
    // The note goes on where the details began.
    EXPECT_DOUBLE_EQ(canvas.textsOnPage(2).front().y, lineY(1));
}

} // namespace
