/*
 * Tests the period summary of the production register. checkSummaryRange validates the two dates,
 * and collectPeriodSummary totals the active productions inside a range and keeps the product code
 * of the last one taken. loadPeriodSummary reads the year file of the range's start, and
 * drawPeriodSummary lays the sheet out on a recording canvas whose positions are checked against
 * the page's grid.
 */
#include "recordstore/numbers.h"
#include "reports/period_summary.h"
#include "reports/recording_canvas.h"
#include "support/qt_printers.h"
#include "support/temp_program_folder.h"

#include "material_fixtures.h"
#include "register_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace register_fixtures;

namespace {

// A range may cross a year end or cover a single day. An impossible date, a start out of accepted
// range, an end before the start, an end out of accepted range or a blank end are faults, and each
// fault names the date to blame.
TEST(PeriodSummaryTest, RangeMaySpanTwoYearsButNotRunBackwards)
{
    const struct {
        const char16_t *from;
        const char16_t *to;
        RangeFault fault;
    } cases[] = {
        {u"01/12/2015", u"15/01/2016", RangeFault::None},
        {u"01/03/2015", u"01/03/2015", RangeFault::None},
        {u"31/02/2015", u"15/03/2015", RangeFault::Start},
        {u"01/03/1999", u"15/03/2015", RangeFault::Start},
        {u"01/03/2015", u"28/02/2015", RangeFault::End},
        {u"01/03/2100", u"01/01/2101", RangeFault::End},
        {u"01/03/2015", u"  /  /    ", RangeFault::End},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString() + " - " + QString::fromUtf16(c.to).toStdString());
        EXPECT_EQ(checkSummaryRange(QString::fromUtf16(c.from), QString::fromUtf16(c.to)).fault, c.fault);
    }
}

TEST(PeriodSummaryTest, CountsActiveProductionsOfTheRangeAndShowsTheLastProductCode)
{
    MovementRecord other = production(QDate(2015, 3, 20), 500.000004, 25, 75.004, u"ROSSA"_s);
    other.ProductCode = u"B000-22030002-00-0000"_s;
    const std::vector<MovementRecord> year = {
        production(QDate(2015, 2, 28), 999, 1, 1),                 // before
        production(QDate(2015, 3, 1), 1000, 50, 150.005),           // first day
        washing(QDate(2015, 3, 2), 10, 20),
        superseded(production(QDate(2015, 3, 5), 700, 35, 105), u"errata"_s),
        cancellationCopy(production(QDate(2015, 3, 5), 700, 35, 105)),
        other,                                                      // later record, other beer
        production(QDate(2015, 3, 31), 250.5, 12.525, 37.5),        // last day
        production(QDate(2015, 4, 1), 1, 1, 1),                     // after
    };
    // The range takes the first, twentieth and last March productions and skips the washing, the
    // superseded record, its cancellation copy and the days outside. Litres 1000 + 500.000004 +
    // 250.5 print as 1.750,5, hectolitre degrees 50 + 25 + 12.525 = 87.525, and excise 150.005 +
    // 75.004 + 37.5 = 262.509 rounds to 262,51.
    const PeriodSummary summary = collectPeriodSummary(year, {QDate(2015, 3, 1), QDate(2015, 3, 31)});
    EXPECT_EQ(FormatNumber(summary.totals.litres, 0, 0), u"1.750,5"_s);
    EXPECT_EQ(FormatNumber(summary.totals.hectolitreDegrees, 0, 0), u"87,525"_s);
    EXPECT_EQ(FormatNumber(summary.totals.excise, 0, 2), u"262,51"_s);
    EXPECT_EQ(summary.productCode, u"B000-22030001-00-0000"_s); // the last record taken

    // Only "other" lies in this range, so its code is the one kept; a range with no production
    // keeps an empty code.
    const PeriodSummary onlyOther = collectPeriodSummary(year, {QDate(2015, 3, 20), QDate(2015, 3, 30)});
    EXPECT_EQ(onlyOther.productCode, u"B000-22030002-00-0000"_s);
    EXPECT_TRUE(collectPeriodSummary(year, {QDate(2015, 5, 1), QDate(2015, 5, 31)}).productCode.isEmpty());
}

TEST(PeriodSummaryTest, ADecemberToJanuaryRangeReadsTheDecemberYearOnly)
{
    TempProgramFolder folder;
    // The November record sits in the same file but outside the range.
    material_fixtures::writeYear(folder.folders(), 2015, u"RGM"_s,
                                 {production(QDate(2015, 12, 20), 1000, 50, 150), production(QDate(2015, 11, 30), 5, 5, 5)});
    material_fixtures::writeYear(folder.folders(), 2016, u"RGM"_s, {production(QDate(2016, 1, 5), 400, 20, 60)});
    // Only the December production counts: the January one stays unread, though it falls inside
    // the range, because only the December year's file is read.
    const PeriodSummary summary = loadPeriodSummary(folder.folders(), {QDate(2015, 12, 1), QDate(2016, 1, 31)});
    EXPECT_EQ(summary.totals.litres, 1000);
    EXPECT_EQ(summary.totals.excise, 150);

    EXPECT_EQ(loadPeriodSummary(folder.folders(), {QDate(2017, 1, 1), QDate(2017, 1, 31)}).totals.litres, 0);
    // This load leaves the missing year file created, unlike the meter continuity load.
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2017, u"RGM"_s)));
}

TEST(PeriodSummaryTest, TheSheetStatesTheTotalsUnderTheirHeadings)
{
    PeriodSummary summary;
    summary.totals = {1750.5, 87.525, 262.51};
    summary.productCode = u"B000-22030001-00-0000"_s;
    RecordingCanvas canvas(SummaryOrientation);
    drawPeriodSummary(canvas, {QDate(2015, 12, 1), QDate(2016, 1, 31)}, summary, company());
    ASSERT_EQ(canvas.pageCount(), 1);
    // Landscape 842 x 595, 10 points: G = 5, LH = 10, L = 421 - 53 G = 156; 14 points: LH14 = 14.
    const double g = 5, lh = 10, l = 156;
    auto at = [&](const QString &text) { return canvas.findText(text); };

    ASSERT_TRUE(at(u"REGISTRO PRODOTTI FINITI SFUSI"_s));
    // The register title stands at 5.5 lines of 14-point type, 77 points down.
    EXPECT_EQ(at(u"REGISTRO PRODOTTI FINITI SFUSI"_s)->y, 5.5 * 14);
    const RecordedText *title = at(u"RIEPILOGO CARICHI dal 01/12/2015  al 31/01/2016"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, 18 * lh);
    EXPECT_EQ(title->font.pointSize, 14);
    ASSERT_TRUE(at(u"DITTA:"_s));
    // The company block starts 1.3 G to the right of the page centre at 421.
    EXPECT_DOUBLE_EQ(at(u"DITTA:"_s)->x, 421 + 1.3 * g);
    EXPECT_TRUE(at(u"CODICE ACCISA: IT00RMA00123X"_s));

    const struct {
        const char16_t *text;
        double x;
        double line;
    } cells[] = {
        {u"B000-22030001-00-0000", 11, 26}, {u"Produzione", 29, 26}, {u"Sfuso", 57, 26},
        {u"L.i. 1.750,5", 71, 26},          {u"HLg 87,525", 85, 26}, {u"€ 262,51", 99, 26},
        {u"propria", 29, 27},               {u"assolta", 43, 27},    {u"Condizionato", 57, 23},
    };
    for (const auto &cell : cells) {
        const QString text = QString::fromUtf16(cell.text);
        SCOPED_TRACE(text.toStdString());
        const RecordedText *found = at(text);
        ASSERT_TRUE(found);
        // Each cell is centred on its column in G units from l; "Sfuso", for example, is at 156 +
        // 57 × 5 = 441.
        EXPECT_DOUBLE_EQ(found->x, l + cell.x * g);
        EXPECT_DOUBLE_EQ(found->y, cell.line * lh);
        EXPECT_EQ(found->align, TextAlign::Centre);
    }
    const RecordedText *totals = at(u"Totali prodotti sfusi"_s);
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->align, TextAlign::Right);
    // The totals label ends at column 61, right-aligned, before the litres cell centred at 71.
    EXPECT_DOUBLE_EQ(totals->x, l + 61 * g);
    EXPECT_TRUE(totals->font.bold);
    // The three totals once in the row and once, bold, on the totals line.
    int boldTotals = 0;
    for (const RecordedText &t : canvas.texts())
        boldTotals += t.y == 30 * lh && t.font.bold && (t.text.startsWith(u"L.i. "_s) || t.text.startsWith(u"HLg "_s) || t.text.startsWith(u"€ "_s));
    EXPECT_EQ(boldTotals, 3);
}

} // namespace
