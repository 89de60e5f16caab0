/*
 * Checks the preventive production letter by drawing it on a recording canvas and asserting where
 * each text lands, with which alignment and font. sampleLetter builds one fixed letter, and each
 * test varies its plato degree, beer type or note. expectText looks a text up on the canvas and
 * compares its x, its y as a multiple of LH, its alignment and its font. The tests cover the full
 * layout, the missing plato line, wrapping of long values, and shrinking a beer type that two
 * lines cannot hold. They also cover the scaling and placement of the signature image, both
 * through placeSignature alone and on the drawn letter.
 */
#include "pec/preventive_letter.h"
#include "recordstore/dates.h"
#include "reports/recording_canvas.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// On the recording canvas Times 10 measures E = 5 and LH = 10; the page is 595 wide, so
// C = 297.5 and L = C - 40 E = 97.5.
constexpr double E = 5;
constexpr double LH = 10;
constexpr double C = 297.5;
constexpr double L = 97.5;

// Builds the same letter for every test. A plato of 0 is how the tests ask for a letter with no
// plato line.
preventive::Letter sampleLetter(double plato, const QString &beerType = u"BIONDA CHIARA"_s,
                                const QString &note = u"Nota breve"_s)
{
    preventive::Letter letter;
    letter.company = CompanyRecord::blank();
    letter.company.CompanyName = u"BIRRIFICIO DEL LAGO SRL"_s;
    letter.company.Address = u"VIA ROMA"_s;
    letter.company.StreetNumber = u"12/B"_s;
    letter.company.City = u"COMO"_s;
    letter.company.VatNumber = u"01234567890"_s;
    letter.company.ExciseCode = u"IT00COB00123Y"_s;
    letter.company = layout::trimmed(letter.company);
    ClearMovement(letter.communication);
    // MeterEnd carries the annual progressive number, printed as 7 beside "Numero progressivo
    // annuale:".
    letter.communication.MeterEnd = 7;
    letter.communication.MovementDate = dates::fromDate(QDate(2024, 3, 5));
    letter.communication.Description = beerType;
    letter.communication.DegreesPlato = plato;
    // DocumentNumber is printed beside the fermentation-tank label, and MeterStart beside the
    // meter-reading label.
    letter.communication.DocumentNumber = u"F3/M4"_s;
    letter.communication.Litres = 1250.5;
    letter.communication.MeterStart = 45210;
    letter.communication.Note = note;
    letter.communication = layout::trimmed(letter.communication);
    // The signature is drawn only when the canvas has an image declared for this path; otherwise
    // the letter goes out without one.
    letter.signaturePath = u"/data/DATI_GEN/FIRMA.BMP"_s;
    return letter;
}

// One expected placement: x in points and line in units of LH, plus alignment and weight. Family
// and size are checked as Times New Roman 10 for every entry.
struct Expected {
    QString text;
    double x;
    int line;
    TextAlign align;
    bool bold;
};

void expectText(const RecordingCanvas &canvas, const Expected &e)
{
    SCOPED_TRACE(e.text.toStdString());
    // When the text is missing, page 1 is dumped line by line so the failure shows what was drawn
    // instead. ASSERT_NE returns only from this helper, so the calling test goes on.
    const RecordedText *found = canvas.findText(e.text);
    ASSERT_NE(found, nullptr) << canvas.pageLines(1).join(u'\n').toStdString();
    EXPECT_EQ(found->x, e.x);
    EXPECT_EQ(found->y, e.line * LH);
    EXPECT_EQ(found->align, e.align);
    EXPECT_EQ(found->font.bold, e.bold);
    EXPECT_EQ(found->font.family, timesNewRoman());
    EXPECT_EQ(found->font.pointSize, 10);
}

} // namespace

TEST(PreventiveLetterTest, PlacesEveryTextWhereTheLetterWantsIt)
{
    RecordingCanvas canvas;
    preventive::drawLetter(canvas, sampleLetter(12.5));

    // Labels end at the centre C, right-aligned, and each value starts one E after it,
    // left-aligned and bold. Fields sit two lines apart from 29 to 41, and the note starts three
    // lines below the last one. Numbers come out in Italian form: 12.5 as "12,5" and 1250.5 as
    // "1.250,5 litri".
    const Expected expected[] = {
        {u"BIRRIFICIO DEL LAGO SRL"_s, C, 6, TextAlign::Centre, true},
        {u"VIA ROMA, 12/B"_s, C, 7, TextAlign::Centre, true},
        {u"COMO"_s, C, 8, TextAlign::Centre, true},
        {u"Partita IVA 01234567890"_s, C, 9, TextAlign::Centre, true},
        {u"Codice d'accisa IT00COB00123Y"_s, C, 10, TextAlign::Centre, true},
        {u"OGGETTO: comunicazione preventiva di lavorazione."_s, L + 4 * E, 17, TextAlign::Left, true},
        {u"Rif.: art.5 Circolare 5/D del 6 maggio 2014."_s, L + 4 * E, 20, TextAlign::Left, false},
        {u"Si comunicano i dati relativi alla prossima produzione di questo Deposito Autorizzato: "_s,
         L + 6 * E, 25, TextAlign::Left, false},
        {u"Numero progressivo annuale:"_s, C, 29, TextAlign::Right, false},
        {u"7"_s, C + E, 29, TextAlign::Left, true},
        {u"Data della produzione:"_s, C, 31, TextAlign::Right, false},
        {u"05/03/2024"_s, C + E, 31, TextAlign::Left, true},
        {u"Tipo di birra da produrre:"_s, C, 33, TextAlign::Right, false},
        {u"BIONDA CHIARA"_s, C + E, 33, TextAlign::Left, true},
        {u"Grado plato:"_s, C, 35, TextAlign::Right, false},
        {u"12,5"_s, C + E, 35, TextAlign::Left, true},
        {u"Tini di fermentazione in cui avverrà la maturazione del prodotto:"_s, C, 37, TextAlign::Right, false},
        {u"F3/M4"_s, C + E, 37, TextAlign::Left, true},
        {u"Volume di mosto che si presume produrre:"_s, C, 39, TextAlign::Right, false},
        {u"1.250,5 litri"_s, C + E, 39, TextAlign::Left, true},
        {u"Lettura del contatore fiscale al momento della comunicazione:"_s, C, 41, TextAlign::Right, false},
        {u"45210"_s, C + E, 41, TextAlign::Left, true},
        {u"Nota breve"_s, L + 4 * E, 44, TextAlign::Left, false},
    };
    for (const Expected &e : expected)
        expectText(canvas, e);
    // Equal counts prove that nothing beyond the expected texts was drawn.
    EXPECT_EQ(canvas.texts().size(), std::size(expected));
    EXPECT_EQ(canvas.pageCount(), 1);
}

TEST(PreventiveLetterTest, WithoutAFixedDegreeThereIsNoPlatoLineAndTheRestMovesUp)
{
    RecordingCanvas canvas;
    preventive::drawLetter(canvas, sampleLetter(0));

    EXPECT_EQ(canvas.findText(u"Grado plato:"_s), nullptr);
    for (const QString &line : canvas.pageLines(1))
        EXPECT_FALSE(line.contains(u"plato", Qt::CaseInsensitive)) << line.toStdString();
    // With plato 0, every field after the beer type moves up two lines: tanks 37 → 35, meter
    // reading 41 → 39, note 44 → 42.
    expectText(canvas, {u"Tini di fermentazione in cui avverrà la maturazione del prodotto:"_s, C, 35,
                        TextAlign::Right, false});
    expectText(canvas, {u"45210"_s, C + E, 39, TextAlign::Left, true});
    expectText(canvas, {u"Nota breve"_s, L + 4 * E, 42, TextAlign::Left, false});
}

TEST(PreventiveLetterTest, LongBeerTypeAndNoteWrap)
{
    // A value may reach the last E of the page: 595 - (C + E) - E = 287.5, 57 characters here;
    // the note 72 E = 72 characters.
    const QString beer = u"DOPPIO MALTO ROSSA AMBRATA CON LUPPOLO AROMATICO DI PRODUZIONE PROPRIA STAGIONALE"_s;
    const QString note = u"La cotta avverrà nel pomeriggio e il mosto sarà trasferito nei tini indicati "
                         u"appena raffreddato, come da procedura interna concordata."_s;
    RecordingCanvas canvas;
    preventive::drawLetter(canvas, sampleLetter(0, beer, note));

    expectText(canvas, {u"DOPPIO MALTO ROSSA AMBRATA CON LUPPOLO AROMATICO DI"_s, C + E, 33, TextAlign::Left, true});
    expectText(canvas, {u"PRODUZIONE PROPRIA STAGIONALE"_s, C + E, 34, TextAlign::Left, true});
    // The note from three lines below the meter reading (line 39), one wrapped line per line.
    const QStringList noteLines = {
        u"La cotta avverrà nel pomeriggio e il mosto sarà trasferito nei tini"_s,
        u"indicati appena raffreddato, come da procedura interna concordata."_s,
    };
    for (int i = 0; i < noteLines.size(); ++i) {
        expectText(canvas, {noteLines[i], L + 4 * E, 42 + i, TextAlign::Left, false});
        EXPECT_LE(noteLines[i].size(), 72);
    }
}

TEST(PreventiveLetterTest, BeerTypeTooLongForTwoLinesIsPrintedSmaller)
{
    // 137 characters: two lines of 57 at 10 points cannot hold them, nor of 67 at 8,5 points;
    // two of 71 at 8 points can.
    const QString beer = u"BIRRA ARTIGIANALE ROSSA DOPPIO MALTO AMBRATA CON LUPPOLO AROMATICO "
                         u"DI PRODUZIONE PROPRIA STAGIONALE INVERNALE AFFINATA IN BOTTI DI ROVERE"_s;
    // Guards the arithmetic above: 137 exceeds 2 × 67 = 134 but fits in 2 × 71 = 142.
    ASSERT_EQ(beer.size(), 137);
    RecordingCanvas canvas;
    preventive::drawLetter(canvas, sampleLetter(0, beer));

    std::vector<RecordedText> lines;
    for (const RecordedText &text : canvas.texts())
        if (text.x == C + E && (text.y == 33 * LH || text.y == 34 * LH))
            lines.push_back(text);
    ASSERT_EQ(lines.size(), 2u);
    // Joining with one blank must give back the original, so the split happens at a space and
    // drops no character.
    EXPECT_EQ(lines[0].text + u' ' + lines[1].text, beer);
    for (const RecordedText &line : lines) {
        EXPECT_EQ(line.font.pointSize, 8);
        EXPECT_TRUE(line.font.bold);
        // Even at the smaller size, right() must stay within one E of the page edge at 595.
        EXPECT_LE(line.right(), 595 - E) << line.text.toStdString();
    }
    // The rest of the letter keeps its type.
    EXPECT_EQ(canvas.findText(u"F3/M4"_s)->font.pointSize, 10);
    EXPECT_EQ(canvas.findText(u"Tini di fermentazione in cui avverrà la maturazione del prodotto:"_s)->font.pointSize, 10);
}

TEST(PreventiveLetterTest, SignatureIsScaledAsStated)
{
    struct Case {
        const char *what;
        QSizeF image;
        double e, lh;
        QSizeF scaled;
        double drawnWidth;
    };
    // The scaled size fits within 20 E wide and 6 LH high without enlarging. With E = 10, 400×100
    // gives 200×50; 100×400 is held to 120 high, so 30×120; 80×40 stays as it is. In each case the
    // drawn rectangle is 10 E (100) wider than the scaled image and starts 40 E right of the given
    // x.
    const Case cases[] = {
        {"400 x 100 with E = 10, LH = 20", {400, 100}, 10, 20, {200, 50}, 300},
        {"tall scan: limited by 6 LH", {100, 400}, 10, 20, {30, 120}, 130},
        {"small scan: never enlarged", {80, 40}, 10, 20, {80, 40}, 180},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Arguments are the image size, E, LH and the origin (100, 700); the target's top is the
        // origin's y.
        const auto placement = preventive::placeSignature(c.image, c.e, c.lh, 100, 700);
        EXPECT_EQ(placement.scaled, c.scaled);
        EXPECT_EQ(placement.target.left(), 100 + 40 * c.e);
        EXPECT_EQ(placement.target.top(), 700);
        EXPECT_EQ(placement.target.width(), c.drawnWidth);
        EXPECT_EQ(placement.target.height(), c.scaled.height());
    }

    // On the letter: six lines below the last note line, from L + 40 E.
    preventive::Letter letter = sampleLetter(12.5);
    RecordingCanvas canvas;
    // Declaring the image size is what makes the signature path readable on the recording canvas.
    canvas.declareImage(letter.signaturePath, QSizeF(400, 100));
    preventive::drawLetter(canvas, letter);
    ASSERT_EQ(canvas.images().size(), 1u);
    // The last note line is 44, so the signature top is (44 + 6) × LH = 500. 6 LH = 60 does not
    // bind here, since the width limit already gives 25.
    const RecordedImage &image = canvas.images().front();
    EXPECT_EQ(image.path, letter.signaturePath);
    // 20 E = 100 wide: 400 x 100 -> 100 x 25, drawn 10 E = 50 wider.
    EXPECT_EQ(image.target, QRectF(QPointF(L + 40 * E, (44 + 6) * LH), QPointF(L + 50 * E + 100, (44 + 6) * LH + 25)));
}

TEST(PreventiveLetterTest, MissingSignatureLeavesTheLetterWithoutOne)
{
    RecordingCanvas canvas; // no image declared: unreadable
    preventive::drawLetter(canvas, sampleLetter(12.5));
    // No image is drawn, but the rest of the letter, here the note, still is.
    EXPECT_TRUE(canvas.images().empty());
    EXPECT_NE(canvas.findText(u"Nota breve"_s), nullptr);
}
