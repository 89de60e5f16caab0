/*
 * Checks the page geometry of drawSearch by drawing search reports onto a RecordingCanvas and
 * looking up the recorded texts and lines by page, position and alignment. Positions are counted
 * in E, half the point size, and LH, the point size. L is half the page width minus n E, which
 * centres a grid 2n E wide. xAt converts a column count into points for the productions report.
 * Each test takes its orientation from searchOrientation, draws the report and compares
 * coordinates exactly or within 1e-9.
 */
#include "reports/recording_canvas.h"
#include "reports/search_layout.h"

#include "search_fixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace search_fixtures;

namespace {

// Landscape 842 x 595 in 8-point type: E = 4, LH = 8, L = 421 - 80 E = 101; the first row at
// 8 LH = 64, rows stop once they pass 595 - 8 LH = 531.
constexpr double E = 4;
constexpr double LH = 8;
// 421 - 80 × 4 = 101, so the productions grid is 160 E = 640 points wide.
constexpr double L = 101;

double xAt(double e)
{
    return L + e * E;
}

// Returns the first text on that page at (x, y) with that alignment, or null when there is none.
const RecordedText *textAt(const RecordingCanvas &canvas, int page, double y, double x, TextAlign align)
{
    for (const RecordedText &t : canvas.texts()) {
        if (t.page == page && qAbs(t.y - y) < 1e-9 && qAbs(t.x - x) < 1e-9 && t.align == align)
            return &t;
    }
    return nullptr;
}

// A productions report of the excise register with a fixed title; the rows are moved in.
SearchReport productions(std::vector<MovementRecord> rows)
{
    return {SearchKind::Productions, TaxRegister::Excise, u"Ricerca Produzioni dal 01/01/2015 al 31/12/2015"_s,
            std::move(rows)};
}

TEST(SearchLayout, ProductionRowsStandInTheirColumnsAndTheTotalsCloseThem)
{
    // Row one is sent and numbered 7, row two is superseded, and row three has registration 0.
    const SearchReport report =
        productions({sent(numbered(production(QDate(2015, 11, 5), 1234.5, 61.725, 184.6, u"IPA"_s), 7), QDate(2015, 11, 5), 12),
                     numbered(superseded(production(QDate(2015, 11, 6), 900, 45, 135), u"x"_s), 8),
                     numbered(production(QDate(2015, 11, 7), 500, 25, 75), 0)});
    RecordingCanvas canvas(searchOrientation(report.kind));
    drawSearch(canvas, report);
    ASSERT_EQ(canvas.pageCount(), 1);

    const RecordedText *title = canvas.findText(report.title);
    ASSERT_TRUE(title);
    // Centred on 421, half the 842-point landscape width.
    EXPECT_EQ(title->x, 421);
    EXPECT_EQ(title->y, 24); // two lines of 12-point type
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->align, TextAlign::Centre);

    // Headings stand at 6.5 LH = 52, between the grid top at 5 LH and the first row at 8 LH.
    const RecordedText *heading = textAt(canvas, 1, 6.5 * LH, xAt(124.5), TextAlign::Centre);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, u"Tipo di birra"_s);

    const double first = 8 * LH;
    // Amounts use a comma for decimals and a dot for thousands: 1234.5 litres shows as 1.234,5,
    // and excise 184.6 shows as 184,60 with two places.
    const struct {
        double x;
        TextAlign align;
        const char16_t *text;
    } cells[] = {
        {2, TextAlign::Centre, u"7"},
        {9, TextAlign::Centre, u"05/11/2015"},
        {61.5, TextAlign::Right, u"1.234,5"},
        {66, TextAlign::Centre, u"12,5"},
        {79.5, TextAlign::Right, u"61,725"},
        {87.5, TextAlign::Right, u"184,60"},
        {98, TextAlign::Centre, u"100 -- 1334"},
        {124.5, TextAlign::Centre, u"IPA"},
        {156, TextAlign::Centre, u"1105.C12"},
    };
    for (const auto &cell : cells) {
        const RecordedText *found = textAt(canvas, 1, first, xAt(cell.x), cell.align);
        ASSERT_TRUE(found) << cell.x;
        EXPECT_EQ(found->text, QString::fromUtf16(cell.text));
        EXPECT_FALSE(found->font.strikeOut);
    }
    const RecordedText *struck = textAt(canvas, 1, first + LH, xAt(61.5), TextAlign::Right);
    ASSERT_TRUE(struck);
    EXPECT_TRUE(struck->font.strikeOut);
    EXPECT_EQ(textAt(canvas, 1, first + 2 * LH, xAt(2), TextAlign::Centre), nullptr) << "number 0 shows a blank";

    // Totals 1.3 LH under the last row, bold, without the superseded brew.
    const double totalsY = first + 2 * LH + 1.3 * LH;
    // 1234.5 + 500 = 1734.5 litres and 184.60 + 75 = 259.60 excise; the 900 superseded litres are
    // left out.
    const RecordedText *litres = textAt(canvas, 1, totalsY, xAt(61.5), TextAlign::Right);
    ASSERT_TRUE(litres);
    EXPECT_EQ(litres->text, u"1.734,5"_s);
    EXPECT_TRUE(litres->font.bold);
    EXPECT_FALSE(litres->font.strikeOut);
    EXPECT_EQ(textAt(canvas, 1, totalsY, xAt(87.5), TextAlign::Right)->text, u"259,60"_s);

    // A line under every row; the grid's verticals reach down to the last of them.
    const double lastRowLine = first + 2 * LH + 0.2 * LH;
    // Verticals run from 5 LH = 40 to 0.2 LH below the last row at 80, which is 81.6.
    int verticalsToLastRow = 0;
    for (const RecordedLine &line : canvas.lines()) {
        if (line.x1 == line.x2 && line.y1 == 5 * LH && qAbs(line.y2 - lastRowLine) < 1e-9)
            ++verticalsToLastRow;
    }
    EXPECT_EQ(verticalsToLastRow, 13);
}

TEST(SearchLayout, AFullPageGoesOnOnANewPageWithItsTitleAndGrid)
{
    std::vector<MovementRecord> rows;
    // Row n stands at 64 + 8(n - 1). Row 60, at 536, is the first past 531, so it still prints on
    // page 1, and row 61 opens page 2 at 8 LH.
    for (int i = 1; i <= 61; ++i)
        rows.push_back(numbered(production(QDate(2015, 3, 1), 10, 1, 1), i));
    const SearchReport report = productions(rows);
    RecordingCanvas canvas(searchOrientation(report.kind));
    drawSearch(canvas, report);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_TRUE(canvas.findText(report.title, 2));
    EXPECT_TRUE(canvas.findText(u"Nr."_s, 2));
    const RecordedText *sixtyFirst = canvas.findText(u"61"_s, 2);
    ASSERT_TRUE(sixtyFirst);
    EXPECT_EQ(sixtyFirst->y, 8 * LH);
    EXPECT_EQ(canvas.findText(u"60"_s)->page, 1);
}

TEST(SearchLayout, WashingsArePortraitIn12PointType)
{
    const SearchReport report{SearchKind::Washings, TaxRegister::Excise, u"Ricerca Lavaggi dal 01/01/2015 al 31/12/2015"_s,
                              {numbered(washing(QDate(2015, 3, 2), 7000, 7100), 3)}};
    RecordingCanvas canvas(searchOrientation(report.kind));
    ASSERT_EQ(canvas.orientation(), PageOrientation::Portrait);
    drawSearch(canvas, report);
    // E = 6, LH = 12, L = 297.5 - 30 E = 117.5.
    const RecordedText *meterHeading = canvas.findText(u"Misuratore"_s);
    ASSERT_TRUE(meterHeading);
    // 29.5 columns of 6 points: 117.5 + 177 = 294.5.
    EXPECT_EQ(meterHeading->x, 117.5 + 29.5 * 6);
    EXPECT_EQ(meterHeading->y, 6.5 * 12);
    EXPECT_EQ(meterHeading->font.pointSize, 12);
    // Meter 7000 to 7100 gives 100 used, at column 46.5 on the first row, 8 LH = 96.
    const RecordedText *used = canvas.findText(u"100"_s);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->x, 117.5 + 46.5 * 6);
    EXPECT_EQ(used->y, 8 * 12);
    EXPECT_TRUE(canvas.findText(u"7000 -- 7100"_s));
}

TEST(SearchLayout, RawMaterialsCloseWithTotalsAndTheDifference)
{
    const SearchReport report{SearchKind::RawMaterials, TaxRegister::Excise, u"t"_s,
                              {rawMaterial(QDate(2015, 3, 2), u"MALTO"_s, true, 1000.25),
                               rawMaterial(QDate(2015, 3, 3), u"MALTO"_s, false, 250)}};
    RecordingCanvas canvas(searchOrientation(report.kind));
    drawSearch(canvas, report);
    // 9-point type: E = 4.5, LH = 9, L = 421 - 70 E = 106.
    const double e = 4.5, lh = 9, left = 106;
    // Two rows at 8 and 9 LH, then totals 1.3 LH lower: 72 + 9 + 11.7 = 92.7.
    const double totalsY = 8 * lh + lh + 1.3 * lh;
    const RecordedText *load = canvas.findText(u"1.000,25"_s);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->x, left + 44.5 * e);
    EXPECT_EQ(canvas.findText(u"250"_s)->x, left + 54.5 * e) << "an unload stands in the Scarico column";
    const RecordedText *totals = canvas.findText(u"Totali"_s);
    ASSERT_TRUE(totals);
    EXPECT_DOUBLE_EQ(totals->y, totalsY);
    EXPECT_TRUE(totals->font.bold);
    // 1000.25 - 250 = 750.25, a further 1.1 LH below the totals, under the load column.
    const RecordedText *difference = canvas.findText(u"750,25"_s);
    ASSERT_TRUE(difference);
    EXPECT_DOUBLE_EQ(difference->y, totalsY + 1.1 * lh);
    EXPECT_EQ(difference->x, left + 44.5 * e);
}

TEST(SearchLayout, CorrectionsPutTheirFiguresRightAlignedIn10PointType)
{
    const SearchReport report{SearchKind::TaxRecords, TaxRegister::Corrections, u"t"_s,
                              {correctionRecord(u"03"_s, u"2015"_s, 12.5)}};
    RecordingCanvas canvas(searchOrientation(report.kind));
    drawSearch(canvas, report);
    // E = 5, LH = 10, L = 421 - 49 E = 176; the first row at 7 LH.
    const struct {
        double x;
        const char16_t *text;
    } figures[] = {{24, u"12,50"}, {37, u"30,00"}, {43, u"33,33"}, {56, u"10,00"}, {62, u"0,30"}, {68, u"45"}, {81, u"1,25"}};
    for (const auto &f : figures) {
        // The first row is at 7 LH = 70, and figures end at 176 + column × 5, so the amount 12,50
        // at column 24 ends at 296.
        const RecordedText *found = textAt(canvas, 1, 70, 176 + f.x * 5, TextAlign::Right);
        ASSERT_TRUE(found) << f.x;
        EXPECT_EQ(found->text, QString::fromUtf16(f.text));
    }
    // Period and year are joined as 03/2015, centred at column 6.
    EXPECT_EQ(textAt(canvas, 1, 70, 176 + 6 * 5, TextAlign::Centre)->text, u"03/2015"_s);
    // Headings at 58, which is 1.2 LH above the first row.
    EXPECT_EQ(textAt(canvas, 1, 58, 176 + 75.5 * 5, TextAlign::Centre)->text, u"Importo interessi"_s);
}

} // namespace
