/*
 * Checks where the production register layout draws on a landscape recording canvas. Rows, day
 * totals, grid lines, headings and page breaks are compared with positions computed from a grid of
 * E-wide columns and LH-high lines. drawProductionRegister takes a RegisterSheet, with the mode,
 * dates, company, office text and page numbering, and a RegisterBook, with the load before the
 * first day and the days with their movements. Helpers find a text by position or prefix and a
 * line within a floating-point tolerance. The tests cover paging by day and by length, superseded
 * rows, the three modes, the beer type text and the configured variants.
 */
#include "recordstore/numbers.h"
#include "reports/production_register_layout.h"
#include "reports/recording_canvas.h"
#include "support/qt_printers.h"
#include "support/temp_program_folder.h"

#include "register_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace register_fixtures;

namespace {

// The recording canvas' landscape page is 842 x 595: in 8-point type E = 4 and LH = 8, so the
// table's left edge L = 421 - 77 E = 113, its right edge R = 421 + 74 E = 717, the first row of a
// page stands at 27.8 LH + LH = 230.4 and rows stop once they pass 595 - 8 LH = 531.
constexpr double E = 4;
constexpr double LH = 8;
constexpr double L = 113;
constexpr double R = 717;
constexpr double FirstRowY = 27.8 * LH + LH;
// The number of rows the tests expect on one page of a day; row 40 of a day opens the next page.
constexpr int RowsPerPage = 39;

double xAt(double e)
{
    // Column positions are given in E units from the left edge; column 70, for example, is 113 +
    // 70 × 4 = 393.
    return L + e * E;
}

double rowY(int rowOnPage)
{
    // Row 1 lands on FirstRowY and each further row is one LH lower, so row 39 stands at 222.4 +
    // 312 = 534.4.
    return 27.8 * LH + rowOnPage * LH;
}

const QDate March10(2015, 3, 10);
const QDate March11(2015, 3, 11);

RecordingCanvas draw(const RegisterSheet &sheet, const RegisterBook &book = {})
{
    // A fresh canvas for each call, so page numbers always start from 1.
    RecordingCanvas canvas(RegisterOrientation);
    drawProductionRegister(canvas, sheet, book);
    return canvas;
}

RegisterBook bookOf(std::vector<RegisterDay> days, RegisterLoad yearLoad = {})
{
    // The year load defaults to empty for tests where the previous totals do not matter.
    return {yearLoad, std::move(days)};
}

std::vector<const RecordedText *> textsStartingWith(const RecordingCanvas &canvas, const QString &prefix, int page = 0)
{
    std::vector<const RecordedText *> found;
    for (const RecordedText &t : canvas.texts()) {
        // page 0 matches texts on every page.
        if (t.text.startsWith(prefix) && (page == 0 || t.page == page))
            found.push_back(&t);
    }
    return found;
}

// The text drawn at x (after alignment: its centre, or its right end) on the line at y.
const RecordedText *findAt(const RecordingCanvas &canvas, int page, double y, double x, TextAlign align)
{
    for (const RecordedText &t : canvas.texts()) {
        // Coordinates are compared exactly, so an expected position must be computed the same way
        // as the drawn one to match.
        if (t.page == page && t.y == y && t.align == align && t.x == x)
            return &t;
    }
    return nullptr;
}

QString textAt(const RecordingCanvas &canvas, int page, double y, double x, TextAlign align)
{
    const RecordedText *found = findAt(canvas, page, y, x, align);
    return found ? found->text : u"<nothing>"_s;
}

// A text the layout must have drawn; a test that finds it missing fails instead of crashing.
const RecordedText &drawn(const RecordingCanvas &canvas, const QString &text, int page = 0)
{
    if (const RecordedText *found = canvas.findText(text, page))
        return *found;
    throw std::runtime_error("not drawn: " + text.toStdString());
}

bool hasLine(const RecordingCanvas &canvas, int page, double x1, double y1, double x2, double y2)
{
    return std::any_of(canvas.lines().begin(), canvas.lines().end(), [&](const RecordedLine &l) {
        // qFuzzyCompare cannot handle values near zero, so both sides are shifted by 1, which
        // keeps lines at coordinate 0 comparable.
        return l.page == page && qFuzzyCompare(1 + l.x1, 1 + x1) && qFuzzyCompare(1 + l.y1, 1 + y1)
            && qFuzzyCompare(1 + l.x2, 1 + x2) && qFuzzyCompare(1 + l.y2, 1 + y2);
    });
}

int linesOnPage(const RecordingCanvas &canvas, int page)
{
    return int(std::count_if(canvas.lines().begin(), canvas.lines().end(),
                             [&](const RecordedLine &l) { return l.page == page; }));
}

TEST(ProductionRegisterLayoutTest, RowsTotalsAndGridStandWhereTheColumnsSay)
{
    // The production reads 5000 to 6234 and the washing goes on from 6234 to 6300, so the day's
    // readings follow on.
    MovementRecord brew = production(March10, 1234.5, 61.725, 184.6, u"IPA"_s);
    brew.MeterStart = 5000;
    brew.MeterEnd = 6234;
    // The year load {10000, 500, 0} means 10000 litres and 500 hectolitre degrees before this day,
    // as the previous-day totals below show.
    const RegisterBook book = bookOf({{March10, {brew, washing(March10, 6234, 6300)}}}, {10000, 500, 0});
    const RecordingCanvas canvas = draw(sheet(RegisterMode::Complete, March10, March10), book);
    ASSERT_EQ(canvas.pageCount(), 1);

    const double y1 = rowY(1);
    // rowY(1) is 222.4 + 8 = 230.4, the same as FirstRowY.
    EXPECT_EQ(y1, FirstRowY);
    const struct {
        double x;
        TextAlign align;
        const char16_t *text;
    } production_row[] = {
        {1.5, TextAlign::Centre, u"1"},
        {11.5, TextAlign::Centre, u"B000-22030001-00-0000"},
        {21.5, TextAlign::Centre, u"VIA"},
        {27.5, TextAlign::Centre, u"10/03/2015"},
        {39.5, TextAlign::Centre, u"12"},
        {51, TextAlign::Centre, u"1"},
        {70, TextAlign::Centre, u"IPA (°P.12,5)"},
        {92, TextAlign::Centre, u"09/03/2015 08:30"},
        {108.5, TextAlign::Right, u"61,725"},
        {116.5, TextAlign::Right, u"1.234,5"},
        {125, TextAlign::Centre, u"5000"},
        {133, TextAlign::Centre, u"6234"},
        {138.5, TextAlign::Centre, u"114"},
        {141.5, TextAlign::Centre, u"001"},
        {150.5, TextAlign::Right, u"184,60"},
    };
    for (const auto &cell : production_row) {
        const RecordedText *t = findAt(canvas, 1, y1, xAt(cell.x), cell.align);
        ASSERT_TRUE(t) << "nothing at " << cell.x;
        EXPECT_EQ(t->text, QString::fromUtf16(cell.text));
        // Row text is 8-point, and an active production's row is never struck out.
        EXPECT_EQ(t->font.pointSize, 8);
        EXPECT_FALSE(t->font.strikeOut);
    }
    const double y2 = rowY(2);
    QStringList washingRow;
    // Only the texts on the washing row's line are collected, in drawing order. The washing fills
    // six cells and leaves the production's other columns empty.
    for (const RecordedText &t : canvas.textsOnPage(1)) {
        if (t.y == y2)
            washingRow << t.text;
    }
    EXPECT_EQ(washingRow, (QStringList{u"2"_s, u"22021000"_s, u"LAVAGGIO"_s, u"6234"_s, u"6300"_s, u"129"_s}));
    EXPECT_EQ(textAt(canvas, 1, y2, xAt(70.5), TextAlign::Centre), u"LAVAGGIO"_s);

    // A separator under each row, a quarter line below it.
    EXPECT_TRUE(hasLine(canvas, 1, L, y1 + LH / 4, R, y1 + LH / 4));
    const double yb = y2 + LH / 4;
    EXPECT_TRUE(hasLine(canvas, 1, L, yb, R, yb));

    // Day totals under the rows, right-aligned; the year's load before and after the day.
    const double t1 = y2 + 1.2 * LH;
    // Day totals sit 1.2 LH below the last row, right-aligned on the column ends. The washing adds
    // nothing, so they equal the production alone.
    EXPECT_EQ(textAt(canvas, 1, t1, xAt(98.5), TextAlign::Right), u"TOTALE CARICO DEL GIORNO"_s);
    EXPECT_EQ(textAt(canvas, 1, t1, xAt(108.5), TextAlign::Right), u"61,725"_s);
    EXPECT_EQ(textAt(canvas, 1, t1, xAt(116.5), TextAlign::Right), u"1.234,5"_s);
    EXPECT_EQ(textAt(canvas, 1, t1, xAt(142.5), TextAlign::Right), u"TOTALE"_s);
    EXPECT_EQ(textAt(canvas, 1, t1, xAt(150.5), TextAlign::Right), u"184,60"_s);
    // Each further total line is 1.3 LH lower.
    const double t2 = t1 + 1.3 * LH;
    EXPECT_EQ(textAt(canvas, 1, t2, xAt(98.5), TextAlign::Right), u"TOTALE CARICO AL GIORNO PRECEDENTE"_s);
    EXPECT_EQ(textAt(canvas, 1, t2, xAt(108.5), TextAlign::Right), u"500"_s);
    EXPECT_EQ(textAt(canvas, 1, t2, xAt(116.5), TextAlign::Right), u"10.000"_s);
    const double t3 = t2 + 1.3 * LH;
    EXPECT_EQ(textAt(canvas, 1, t3, xAt(98.5), TextAlign::Right), u"TOTALE CARICO AL 10/03/2015"_s);
    // 500 + 61.725 = 561.725 hectolitre degrees and 10000 + 1234.5 = 11234.5 litres, formatted
    // with dot thousands and comma decimals.
    EXPECT_EQ(textAt(canvas, 1, t3, xAt(108.5), TextAlign::Right), u"561,725"_s);
    EXPECT_EQ(textAt(canvas, 1, t3, xAt(116.5), TextAlign::Right), u"11.234,5"_s);

    // Day heading and grid: T = 18 LH10 = 180, G = T + 2 LH = 196.
    const RecordedText *heading = canvas.findText(u"CARICO del 10/03/2015"_s);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->y, 180);
    EXPECT_EQ(heading->x, 421);
    EXPECT_EQ(heading->align, TextAlign::Centre);
    EXPECT_TRUE(heading->font.bold);
    EXPECT_EQ(heading->font.pointSize, 14);
    const double g = 196;
    EXPECT_TRUE(hasLine(canvas, 1, L, g, R, g));
    // The header grid runs from g to g + 3 LH, with partial lines at 0.8 and 1.5 LH under the
    // grouped column titles.
    EXPECT_TRUE(hasLine(canvas, 1, L, g + 3 * LH, R, g + 3 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(20), g + 0.8 * LH, xAt(47), g + 0.8 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), g + 0.8 * LH, xAt(151), g + 0.8 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(121), g + 1.5 * LH, xAt(137), g + 1.5 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), yb + 1.3 * LH, xAt(121), yb + 1.3 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(143), yb + 1.3 * LH, xAt(151), yb + 1.3 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), yb + 2.6 * LH, xAt(121), yb + 2.6 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), yb + 3.9 * LH, xAt(121), yb + 3.9 * LH));
    // Vertical lines: tops and bottoms as the columns say.
    EXPECT_TRUE(hasLine(canvas, 1, xAt(0), g, xAt(0), yb));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(23), g + 0.8 * LH, xAt(23), yb));
    // Verticals run from the header down to the last separator, or on to the bottom of the total
    // boxes where the column carries totals.
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), g, xAt(99), yb + 3.9 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(109), g + 0.8 * LH, xAt(109), yb + 3.9 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(129), g + 1.5 * LH, xAt(129), yb));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(143), g + 0.8 * LH, xAt(143), yb + 1.3 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(151), g, xAt(151), yb + 1.3 * LH));

    // Column heading words in 6-point type, centred, on their four lines.
    const struct {
        const char16_t *word;
        double x;
        double line;
    } words[] = {{u"Documenti", 33.5, 0.6}, {u"Quantità", 119, 0.6},      {u"Letture Misuratore", 129, 1.4},
                 {u"Ettogradi", 104, 2.1},  {u"idrati a 20°C", 113, 2.8}, {u"debito", 147, 2.8}};
    for (const auto &w : words) {
        const RecordedText *t = canvas.findText(QString::fromUtf16(w.word));
        ASSERT_TRUE(t) << QString::fromUtf16(w.word).toStdString();
        EXPECT_EQ(t->x, xAt(w.x));
        // Heading words sit at fractions of a line below g, so four text lines fit into the 3 LH
        // header.
        EXPECT_DOUBLE_EQ(t->y, g + w.line * LH);
        EXPECT_EQ(t->font.pointSize, 6);
        EXPECT_EQ(t->align, TextAlign::Centre);
    }
}

TEST(ProductionRegisterLayoutTest, SheetHeadingNamesTheOfficeTheCompanyAndTheAuthorisedCodes)
{
    RegisterSheet s = sheet(RegisterMode::Complete, March10, March10);
    s.officeText = u"RIGA UNO\nRIGA DUE\nRIGA TRE\nRIGA QUATTRO\nRIGA CINQUE"_s;
    const RecordingCanvas canvas = draw(s, bookOf({{March10, {production(March10, 10, 1, 1)}}}));
    const QStringList expected = {
        u"DEPOSITI FISCALI DI BIRRA - MICROBIRRIFICI - D.D. 140839/2013"_s,
        u"REGISTRO DI PRODUZIONE DI BIRRA"_s,
        u"RILASCIATO DALL'UFFICIO:"_s,
        u"ALLA DITTA:"_s,
        u"BIRRIFICIO VELARDO SRL"_s,
        u"VIA DEL LUPPOLO, 12"_s,
        u"00100 ROMA"_s,
        u"CODICE ACCISA: IT00RMA00123X"_s,
        u"DENOMINAZIONE E FAMIGLIA / PRODOTTO: Birra"_s,
        u"CODICI DEI PRODOTTI AUTORIZZATI: B000-2203 / "_s,
        u"RIGA UNO"_s,
        u"RIGA QUATTRO"_s,
    };
    for (const QString &text : expected)
        EXPECT_TRUE(canvas.findText(text, 1)) << text.toStdString();
    // Four office lines at most; S = 3.5 LH14 + 2 LH10 = 69.
    EXPECT_FALSE(canvas.findText(u"RIGA CINQUE"_s));
    // 79 is S = 69 plus one 10-point line.
    EXPECT_EQ(drawn(canvas, u"RIGA UNO"_s).y, 79);
    // Office lines start 2.5 points inside the left box.
    EXPECT_EQ(drawn(canvas, u"RIGA UNO"_s).x, L + 2.5);
    EXPECT_TRUE(drawn(canvas, u"RIGA UNO"_s).font.bold);
    // The company block starts 10 points to the right of the centre at 421.
    EXPECT_EQ(drawn(canvas, u"ALLA DITTA:"_s).x, 421 + 10);
    EXPECT_EQ(drawn(canvas, u"REGISTRO DI PRODUZIONE DI BIRRA"_s).y, 49);
    // Two boxes: the office on the left half, from L to 421, and the company on the right, ending
    // at R.
    ASSERT_EQ(canvas.rects().size(), 2u);
    EXPECT_EQ(canvas.rects()[0].x1, L);
    EXPECT_EQ(canvas.rects()[0].x2, 421);
    EXPECT_EQ(canvas.rects()[1].x2, R);
    // Unnumbered sheets unless a first page is given.
    EXPECT_TRUE(textsStartingWith(canvas, u"Pagina"_s).empty());
}

TEST(ProductionRegisterLayoutTest, TwoDaysNeverShareAPage)
{
    // Day one has productions of 10 and 20 litres; day two has one washing.
    const RegisterBook book = bookOf({{March10, {production(March10, 10, 1, 1), production(March10, 20, 2, 2)}},
                                      {March11, {washing(March11, 1, 2)}}});
    const RecordingCanvas canvas = draw(sheet(RegisterMode::Complete, March10, March11), book);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_TRUE(canvas.findText(u"CARICO del 10/03/2015"_s, 1));
    EXPECT_FALSE(canvas.findText(u"CARICO del 11/03/2015"_s, 1));
    EXPECT_TRUE(canvas.findText(u"CARICO del 11/03/2015"_s, 2));
    EXPECT_TRUE(canvas.findText(u"TOTALE CARICO AL 10/03/2015"_s, 1));
    EXPECT_TRUE(canvas.findText(u"TOTALE CARICO AL 11/03/2015"_s, 2));
    // The second day starts again at the first row, numbered 1, under its own sheet heading.
    EXPECT_EQ(textAt(canvas, 2, FirstRowY, xAt(1.5), TextAlign::Centre), u"1"_s);
    EXPECT_TRUE(canvas.findText(u"REGISTRO DI PRODUZIONE DI BIRRA"_s, 2));
    // The first day's load is carried into the second day's previous total.
    const RecordedText *previous = canvas.findText(u"TOTALE CARICO AL GIORNO PRECEDENTE"_s, 2);
    ASSERT_TRUE(previous);
    // Day one's 10 + 20 = 30 litres become day two's previous total, since the washing adds no
    // litres.
    EXPECT_EQ(textAt(canvas, 2, previous->y, xAt(116.5), TextAlign::Right), u"30"_s);
}

TEST(ProductionRegisterLayoutTest, ALongDayContinuesWithTheSameHeadingRowNumbersAndEmptyTotalBoxes)
{
    std::vector<MovementRecord> rows;
    // 44 rows of 100 litres, five more than one page holds.
    for (int i = 0; i < RowsPerPage + 5; ++i)
        rows.push_back(production(March10, 100, 5, 15));
    RegisterSheet s = sheet(RegisterMode::Complete, March10, March10);
    // PageCounter 0 numbers the sheets from page 1, just as a counter of 4 starts them at page 5
    // in the HeadingsOnly test.
    s.PageCounter = 0;
    const RecordingCanvas canvas = draw(s, bookOf({{March10, rows}}));
    ASSERT_EQ(canvas.pageCount(), 2);

    for (int page = 1; page <= 2; ++page) {
        EXPECT_TRUE(canvas.findText(u"CARICO del 10/03/2015"_s, page)) << page;
        EXPECT_TRUE(canvas.findText(u"Numero"_s, page)) << page; // column heading
    }
    // Row numbers run through the whole day: row 39 ends page 1 and row 40 starts page 2.
    EXPECT_EQ(textAt(canvas, 1, rowY(RowsPerPage), xAt(1.5), TextAlign::Centre), u"39"_s);
    EXPECT_EQ(textAt(canvas, 2, FirstRowY, xAt(1.5), TextAlign::Centre), u"40"_s);
    EXPECT_EQ(textAt(canvas, 2, rowY(5), xAt(1.5), TextAlign::Centre), u"44"_s);

    // Page 1 ends inside the day: its total boxes are drawn, empty.
    const double yb = rowY(RowsPerPage) + LH / 4;
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), yb + 1.3 * LH, xAt(121), yb + 1.3 * LH));
    EXPECT_TRUE(hasLine(canvas, 1, xAt(99), yb + 3.9 * LH, xAt(121), yb + 3.9 * LH));
    // Page 1 carries no total text, because the day is not finished there.
    EXPECT_TRUE(textsStartingWith(canvas, u"TOTALE"_s, 1).empty());
    const RecordedText *dayTotal = canvas.findText(u"TOTALE CARICO DEL GIORNO"_s, 2);
    ASSERT_TRUE(dayTotal);
    // The day total spans both pages: 44 × 100 = 4.400 litres.
    EXPECT_EQ(textAt(canvas, 2, dayTotal->y, xAt(116.5), TextAlign::Right), u"4.400"_s);
    // Numbering goes on from page to page.
    EXPECT_TRUE(canvas.findText(u"Pagina 1"_s, 1));
    EXPECT_TRUE(canvas.findText(u"Pagina 2"_s, 2));
}

TEST(ProductionRegisterLayoutTest, SupersededProductionIsStruckThroughLeftOutOfTheTotalsAndExplained)
{
    // The middle row, 900 litres, is superseded with its reason.
    const RegisterBook book = bookOf({{March10,
                                       {production(March10, 100, 5, 15),
                                        superseded(production(March10, 900, 45, 135), u"Lettura errata"_s),
                                        production(March10, 50, 2.5, 7.5)}}});
    const RecordingCanvas canvas = draw(sheet(RegisterMode::Complete, March10, March10), book);

    for (const RecordedText &t : canvas.texts()) {
        if (t.y == rowY(2)) {
            EXPECT_TRUE(t.font.strikeOut) << t.text.toStdString();
        }
        // Texts on the other rows, and texts not in 8-point type such as headings and notes, are
        // never struck out.
        if (t.y == rowY(1) || t.y == rowY(3) || t.font.pointSize != 8) {
            EXPECT_FALSE(t.font.strikeOut) << t.text.toStdString();
        }
    }
    const RecordedText *dayTotal = canvas.findText(u"TOTALE CARICO DEL GIORNO"_s);
    ASSERT_TRUE(dayTotal);
    // 100 + 50 = 150 litres and 15 + 7.5 = 22,50 of excise; the superseded 900 and 135 are left
    // out.
    EXPECT_EQ(textAt(canvas, 1, dayTotal->y, xAt(116.5), TextAlign::Right), u"150"_s);
    EXPECT_EQ(textAt(canvas, 1, dayTotal->y, xAt(150.5), TextAlign::Right), u"22,50"_s);

    const RecordedText *yearTotal = canvas.findText(u"TOTALE CARICO AL 10/03/2015"_s);
    const RecordedText *note = canvas.findText(u"Riga n. 2: Lettura errata"_s);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->x, L);
    EXPECT_EQ(note->align, TextAlign::Left);
    // The note naming the superseded row's number is the first line under the year total,
    // left-aligned at L.
    EXPECT_EQ(note->y, yearTotal->y + LH);
    EXPECT_FALSE(note->font.strikeOut);
}

TEST(ProductionRegisterLayoutTest, NotesThatDoNotFitTheFirstPageGoOnTheNextOneUnderTheDayHeading)
{
    // A full page of rows, seven of them superseded: their notes outrun the foot of the page.
    std::vector<MovementRecord> rows;
    for (int i = 1; i <= RowsPerPage; ++i) {
        // Rows 5, 10, …, 35 are superseded, giving seven notes from the multiples of five up to
        // 39.
        rows.push_back(i % 5 == 0 ? superseded(production(March10, 10, 1, 1), u"nota "_s + QString::number(i))
                                  : production(March10, 10, 1, 1));
    }
    const RecordingCanvas canvas = draw(sheet(RegisterMode::Complete, March10, March10), bookOf({{March10, rows}}));
    ASSERT_EQ(canvas.pageCount(), 2);
    const auto notes = textsStartingWith(canvas, u"Riga n. "_s);
    ASSERT_EQ(notes.size(), 7u);
    for (const RecordedText *note : notes)
        EXPECT_LE(note->y, 595) << note->text.toStdString();
    EXPECT_EQ(notes.front()->page, 1);
    EXPECT_EQ(notes.back()->text, u"Riga n. 35: nota 35"_s);
    EXPECT_EQ(notes.back()->page, 2);
    // The continuation carries the headings and no grid: it has no rows.
    EXPECT_TRUE(canvas.findText(u"CARICO del 10/03/2015"_s, 2));
    EXPECT_TRUE(canvas.findText(u"REGISTRO DI PRODUZIONE DI BIRRA"_s, 2));
    // The continuation page draws no lines at all.
    EXPECT_EQ(linesOnPage(canvas, 2), 0);
    EXPECT_TRUE(textsStartingWith(canvas, u"TOTALE"_s, 2).empty());
}

TEST(ProductionRegisterLayoutTest, HeadingsOnlyPrintsNumberedSheetsWithTheirText)
{
    RegisterSheet s = sheet(RegisterMode::HeadingsOnly, March10, March10);
    s.PageCounter = 4; // first page 5
    s.SheetCount = 3;
    // The sheets text follows the page number on each sheet, giving "Pagina 5 di 3 Es. Fin. 2015"
    // on the first.
    s.sheetsText = u" di 3 Es. Fin. 2015"_s;
    const RecordingCanvas canvas = draw(s);
    ASSERT_EQ(canvas.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString number = u"Pagina "_s + QString::number(page + 4) + s.sheetsText;
        const RecordedText *t = canvas.findText(number, page);
        ASSERT_TRUE(t) << number.toStdString();
        EXPECT_EQ(t->align, TextAlign::Right);
        // The page number is right-aligned 5 points inside R, on the register title's line, in
        // 10-point type.
        EXPECT_EQ(t->x, R - 5);
        EXPECT_EQ(t->y, drawn(canvas, u"REGISTRO DI PRODUZIONE DI BIRRA"_s, page).y);
        EXPECT_EQ(t->font.pointSize, 10);
        EXPECT_TRUE(canvas.findText(u"ALLA DITTA:"_s, page));
    }
    // HeadingsOnly draws no day heading, even with a date range.
    EXPECT_TRUE(textsStartingWith(canvas, u"CARICO del"_s).empty());
}

TEST(ProductionRegisterLayoutTest, MovementsOnlyLeavesTheSheetHeadingOut)
{
    RegisterSheet s = sheet(RegisterMode::MovementsOnly, March10, March10);
    s.PageCounter = 0;
    const RecordingCanvas canvas = draw(s, bookOf({{March10, {production(March10, 10, 1, 1)}}}));
    EXPECT_TRUE(canvas.findText(u"CARICO del 10/03/2015"_s));
    EXPECT_TRUE(canvas.findText(u"TOTALE CARICO DEL GIORNO"_s));
    EXPECT_FALSE(canvas.findText(u"REGISTRO DI PRODUZIONE DI BIRRA"_s));
    EXPECT_TRUE(textsStartingWith(canvas, u"Pagina"_s).empty());
    // Without the sheet heading there are neither its boxes nor page numbers.
    EXPECT_TRUE(canvas.rects().empty());
}

TEST(ProductionRegisterLayoutTest, ARangeWithoutRowsIsOneBlankPage)
{
    // With no days in the book, a Complete sheet still gives one page, with no text and no line.
    const RecordingCanvas canvas = draw(sheet(RegisterMode::Complete, March10, March11));
    EXPECT_EQ(canvas.pageCount(), 1);
    EXPECT_TRUE(canvas.texts().empty());
    EXPECT_TRUE(canvas.lines().empty());
}

TEST(ProductionRegisterLayoutTest, BeerTypeCarriesThePlatoDegreeOnlyWhenItFits)
{
    const struct {
        int nameLength;
        double plato;
        bool withDegree;
    } cases[] = {{18, 12.5, true}, {25, 12.5, false}, {19, 12.5, false}, {20, 8, true}, {40, 0, false}};
    for (const auto &c : cases) {
        MovementRecord m = production(March10, 1, 1, 1, QString(c.nameLength, u'B'));
        m.DegreesPlato = c.plato;
        const QString text = registerBeerTypeText(m);
        const QString name(std::min(c.nameLength, BeerTypeWidth), u'B');
        EXPECT_EQ(text, c.withDegree ? name + u" (°P."_s + FormatNumber(c.plato, 0, 0) + u')' : name)
            << c.nameLength;
        EXPECT_LE(text.size(), BeerTypeWidth);
    }
}

TEST(ProductionRegisterLayoutTest, ReferenceLineAndCompanyVariants)
{
    MovementRecord wash = washing(March10, 1000, 1250);
    RegisterSheet s = sheet(RegisterMode::Complete, March10, March10);
    s.company.ExciseCode = u"IT00SVA00001Y"_s;
    // The reference line prints this text trimmed of its surrounding spaces.
    s.protocolOffice = u"  PROTOCOLLO 12/2015  "_s;
    // The first variant shifts the layout down; the second replaces the plain washing text with a
    // note.
    s.variants = {true, true};
    const RecordingCanvas canvas = draw(s, bookOf({{March10, {wash}}}));

    // Shifted: day heading at 24 LH10, first row at 34.8 LH + LH.
    EXPECT_EQ(drawn(canvas, u"CARICO del 10/03/2015"_s).y, 240);
    // The washing note names 250, the meter's advance of 1250 − 1000.
    const RecordedText *note = canvas.findText(u"Lavaggio (L. 250 P.V. del 25/09/2015)"_s);
    ASSERT_TRUE(note);
    // The shifted first row is 7 LH lower than the plain 27.8 LH + LH.
    EXPECT_DOUBLE_EQ(note->y, 34.8 * LH + LH);
    EXPECT_EQ(note->x, xAt(70.5));
    // "SV" in the excise code: the register's references three lines under the totals.
    const RecordedText *reference = canvas.findText(u"Riferimenti del registro: PROTOCOLLO 12/2015"_s);
    ASSERT_TRUE(reference);
    EXPECT_DOUBLE_EQ(reference->y, drawn(canvas, u"TOTALE CARICO AL 10/03/2015"_s).y + 3 * LH);

    // Without the variants and without "SV": the plain washing and no reference line.
    const RecordingCanvas plain = draw(sheet(RegisterMode::Complete, March10, March10), bookOf({{March10, {wash}}}));
    EXPECT_TRUE(plain.findText(u"LAVAGGIO"_s));
    // The day heading is at 18 × 10 = 180 without the shift and at 24 × 10 = 240 with it.
    EXPECT_EQ(drawn(plain, u"CARICO del 10/03/2015"_s).y, 180);
    EXPECT_TRUE(textsStartingWith(plain, u"Riferimenti"_s).empty());
}

TEST(ProductionRegisterLayoutTest, VariantsFollowTheConfiguredExciseCodes)
{
    const TempProgramFolder folder;
    const Settings settings(folder.folders());
    // Without a settings file no excise code gets a variant, an empty code included.
    EXPECT_EQ(registerVariantsFor(u"IT00RMA00123X"_s, settings), (RegisterVariants{false, false}));
    EXPECT_EQ(registerVariantsFor(u""_s, settings), (RegisterVariants{false, false}));

    QFile ini(settings.filePath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Each key of the RegistroProduzioni group names the excise code that gets one variant: the
    // shifted layout or the washing note.
    ini.write("[RegistroProduzioni]\nAccisaImpaginazioneSpostata=IT00RMA00123X\nAccisaNotaLavaggio=IT00BGA00999Z\n");
    ini.close();
    // A trailing space in the company's code still matches the configured code.
    EXPECT_EQ(registerVariantsFor(u"IT00RMA00123X "_s, settings), (RegisterVariants{true, false}));
    EXPECT_EQ(registerVariantsFor(u"IT00BGA00999Z"_s, settings), (RegisterVariants{false, true}));
    // A code named under neither key gets neither variant.
    EXPECT_EQ(registerVariantsFor(u"IT00XXA00000A"_s, settings), (RegisterVariants{false, false}));
}

} // namespace
