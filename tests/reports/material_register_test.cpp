/*
 * Tests the raw-material register: the book of carried stock and rows for one material, the daily
 * grouping of movements, the protocol file, and the printed register and daily register on a
 * landscape recording canvas. collectMaterialRegister and collectMaterialDays work on stored
 * movement lists, while loadMaterialRegister, readMaterialYears and the protocol functions read a
 * temporary program folder. The layout tests feed trimmed rows into drawMaterialRegister or
 * drawDailyMaterialRegister and check each text by page, position and alignment against the
 * geometry given in the constant comments.
 */
#include "recordstore/cp1252.h"
#include "recordstore/numbers.h"
#include "reports/material_register_book.h"
#include "reports/material_register_layout.h"
#include "reports/recording_canvas.h"
#include "support/qt_printers.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include "material_fixtures.h"
#include "register_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace material_fixtures;

namespace {

// The recording canvas' landscape page is 842 x 595: in 8-point type E = 4 and LH = 8.
// Raw-material register: L = 421 - 79 E = 105, R = 421 + 80 E = 741; the carried totals of a
// page at 20 LH + LH = 168, its rows from 176 on; rows stop once they pass 595 - 8 LH = 531.
constexpr double E = 4;
// Line height in points for 8-point type.
constexpr double LH = 8;
// Left margin of the register table: 421 - 79 × 4.
constexpr double L = 105;
// Right edge of the register table: 421 + 80 × 4.
constexpr double R = 741;
// 21 × 8 = 168, the line of the carried totals on each page.
constexpr double CarriedY = 21 * LH;

// Turns a column position counted in character widths into points from the table's left margin;
// for example xAt(44.5) is 105 + 178 = 283.
double xAt(double e)
{
    return L + e * E;
}

const QString Malt = u"MALTO PILS"_s;
const QString Hops = u"LUPPOLO CASCADE"_s;

// Builds a register sheet for a mode and a date range, with a two-line office text and the shared
// company fixture.
MaterialSheet sheetOf(RegisterMode mode, const QDate &first, const QDate &last)
{
    MaterialSheet s;
    s.mode = mode;
    s.range = {first, last};
    // The newline splits the office text into two printed lines at 73 and 83.
    s.officeText = u"UFFICIO DELLE DOGANE DI ROMA 1\nProt. 1234 del 02/01/2016"_s;
    s.company = register_fixtures::company();
    return s;
}

// Returns the text recorded on the page at exactly that position and alignment (within 1e-6), or
// "<nothing>" when none matches, so absence can be checked with the same comparison.
QString textAt(const RecordingCanvas &canvas, int page, double y, double x, TextAlign align)
{
    for (const RecordedText &t : canvas.texts()) {
        if (t.page == page && qAbs(t.y - y) < 1e-6 && qAbs(t.x - x) < 1e-6 && t.align == align)
            return t.text;
    }
    return u"<nothing>"_s;
}

// --- Book ------------------------------------------------------------------------------------

TEST(MaterialRegisterBookTest, CarriedStockSinceTheFirstYearAndTheRowsOfTheRangeOfOneMaterial)
{
    // Movements of three years in one list; only exact MALTO PILS records count, so hops and MALTO
    // PILS EXTRA are left out.
    const std::vector<MovementRecord> stored = {
        load(QDate(2014, 5, 2), Malt, 1000.123456),   // 2014 file
        unload(QDate(2014, 9, 1), Malt, 200),
        load(QDate(2015, 3, 3), Malt, 500),           // 2015 file
        load(QDate(2015, 3, 3), Hops, 50),
        load(QDate(2015, 3, 3), u"MALTO PILS EXTRA"_s, 70),
        unload(QDate(2016, 1, 31), Malt, 100),        // 2016 file, before the range
        load(QDate(2016, 2, 1), Malt, 300, 7),        // first day
        unload(QDate(2016, 2, 29), Malt, 250.5, 8),   // last day
        unload(QDate(2016, 3, 1), Malt, 1),           // the day after
    };
    // The range is inclusive at both ends.
    const MaterialRegisterBook book = collectMaterialRegister(stored, Malt, {QDate(2016, 2, 1), QDate(2016, 2, 29)});
    // Opening stock is every malt movement before 1 February 2016: 1000.123456 - 200 + 500 - 100 =
    // 1200.123456, shown rounded to five decimals.
    EXPECT_EQ(FormatNumber(book.openingStock, 0, 0), u"1.200,12346"_s);
    // Only the first-day and last-day movements fall in the range; the 1 March unload is left out.
    ASSERT_EQ(book.rows.size(), 2u);
    EXPECT_EQ(book.rows[0].RegistrationNumber, 7);
    // Rows come back trimmed although the stored records are padded.
    EXPECT_EQ(book.rows[0].ProductCode, Malt); // trimmed
    EXPECT_EQ(book.rows[1].Amount, 250.5);
}

TEST(MaterialRegisterBookTest, DaysOfTheDailyRegisterHoldEveryMaterialInFileOrder)
{
    const std::vector<MovementRecord> stored = {
        load(QDate(2016, 2, 3), Malt, 10),   unload(QDate(2016, 2, 1), Hops, 1), load(QDate(2016, 2, 3), Hops, 2),
        load(QDate(2016, 1, 31), Malt, 5),   load(QDate(2016, 2, 10), Malt, 3),
    };
    // The 31 January and 10 February movements fall outside the range.
    const auto days = collectMaterialDays(stored, {QDate(2016, 2, 1), QDate(2016, 2, 9)});
    ASSERT_EQ(days.size(), 2u);
    // Days are ordered by date although the 3 February movements come first in the list.
    EXPECT_EQ(days[0].day, QDate(2016, 2, 1));
    EXPECT_EQ(days[1].day, QDate(2016, 2, 3));
    // Within a day the movements keep their list order and every material is included.
    ASSERT_EQ(days[1].movements.size(), 2u);
    EXPECT_EQ(days[1].movements[0].ProductCode, Malt);
    EXPECT_EQ(days[1].movements[1].ProductCode, Hops);
}

TEST(MaterialRegisterBookTest, ReadsTheYearsFrom2014AndCreatesMissingFiles)
{
    // The 2015 file is not written, to check that reading creates it.
    TempProgramFolder folder;
    writeYear(folder.folders(), 2014, u"MPR"_s, {load(QDate(2014, 6, 1), Malt, 40)});
    writeYear(folder.folders(), 2016, u"MPR"_s, {unload(QDate(2016, 4, 1), Malt, 15, 3)});
    // Reading runs from 2014 to the range's year, so the 2014 load of 40 becomes the opening
    // stock.
    const MaterialRegisterBook book = loadMaterialRegister(folder.folders(), Malt, {QDate(2016, 4, 1), QDate(2016, 4, 30)});
    EXPECT_EQ(book.openingStock, 40);
    ASSERT_EQ(book.rows.size(), 1u);
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2015, u"MPR"_s)));
    // A year before 2014 yields no year files.
    EXPECT_TRUE(readMaterialYears(folder.folders(), 2013).empty());
}

TEST(MaterialRegisterBookTest, ProtocolLinesKeepTheirLinesInWindows1252)
{
    // With no protocol file the reading fails and the office text falls back to the trimmed office
    // code passed in.
    TempProgramFolder folder;
    EXPECT_FALSE(readMaterialProtocol(folder.folders()));
    EXPECT_EQ(materialRegisterOfficeText(folder.folders(), u"RMA001  "_s), u"RMA001"_s);

    // The text holds a degree sign and a dash, both encodable in Windows-1252.
    writeMaterialProtocol(folder.folders(), u"Dogana di Roma\nProt. n° 12 – 2016"_s);
    // The file is written as Windows-1252 with CR LF line endings, including after the last line.
    EXPECT_EQ(TempProgramFolder::readBytes(materialProtocolPath(folder.folders())),
              cp1252::encode(u"Dogana di Roma\r\nProt. n° 12 – 2016\r\n"_s));
    // Once the protocol exists, its text replaces the office code, read back with plain newlines
    // and no trailing one.
    EXPECT_EQ(materialRegisterOfficeText(folder.folders(), u"RMA001"_s), u"Dogana di Roma\nProt. n° 12 – 2016"_s);
}

TEST(MaterialRegisterBookTest, MaterialMustBeARowOfTheRawMaterialTable)
{
    // In an empty folder the raw-material table file is missing.
    TempProgramFolder folder;
    ScriptedOperator op;
    // The check fails and the operator is shown a single message.
    EXPECT_FALSE(isKnownMaterial(folder.folders(), Malt, op));
    EXPECT_EQ(op.texts(), QStringList{u"STRUTTURA DEL FILE MANCANTE"_s});
}

// --- Raw-material register layout --------------------------------------------------------------

RecordingCanvas drawRegister(const MaterialSheet &sheet, const MaterialRegisterBook &book)
{
    // Draws into a fresh canvas and returns it, so each test inspects a complete drawing.
    RecordingCanvas canvas(MaterialRegisterOrientation);
    drawMaterialRegister(canvas, sheet, book);
    return canvas;
}

// Takes the record by value and trims the copy, giving rows in the trimmed form the book produces.
MovementRecord trimmed(MovementRecord m)
{
    TrimMovement(m);
    return m;
}

TEST(MaterialRegisterLayoutTest, CarriedTotalsRowsTotalsAndRemainderStandInTheirColumns)
{
    MaterialRegisterBook book;
    book.openingStock = 1200;
    // Load of 300 with registration 7 and a note.
    MovementRecord first = trimmed(load(QDate(2016, 2, 1), Malt, 300, 7));
    first.Note = u"sacchi da 25 kg"_s;
    // The unload has registration 0, so its registration cell stays empty.
    book.rows = {first, trimmed(unload(QDate(2016, 2, 29), Malt, 250.5, 0))};
    const RecordingCanvas canvas = drawRegister(sheetOf(RegisterMode::Complete, QDate(2016, 2, 1), QDate(2016, 2, 29)), book);
    ASSERT_EQ(canvas.pageCount(), 1);

    // On the first page the carried row holds the opening stock in the loads column and 0 in the
    // unloads column.
    EXPECT_EQ(textAt(canvas, 1, CarriedY, xAt(9), TextAlign::Centre), u"RIPORTI"_s);
    EXPECT_EQ(textAt(canvas, 1, CarriedY, xAt(44.5), TextAlign::Right), u"1.200"_s);
    EXPECT_EQ(textAt(canvas, 1, CarriedY, xAt(54.5), TextAlign::Right), u"0"_s);

    const double row1 = CarriedY + LH;
    // Each row follows one line below the previous, starting just under the carried row.
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(2), TextAlign::Centre), u"7"_s);
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(9), TextAlign::Centre), u"01/02/2016"_s);
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(24.5), TextAlign::Centre), Malt);
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(44.5), TextAlign::Right), u"300"_s);
    // The document column joins the document date and number.
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(65), TextAlign::Centre), u"01/02/2016 DDT 7"_s);
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(90), TextAlign::Centre), u"MALTERIA ITALIANA SPA"_s);
    EXPECT_EQ(textAt(canvas, 1, row1, xAt(132), TextAlign::Centre), u"sacchi da 25 kg"_s);

    const double row2 = row1 + LH;
    EXPECT_EQ(textAt(canvas, 1, row2, xAt(54.5), TextAlign::Right), u"250,5"_s);
    // A registration of 0 prints nothing.
    EXPECT_EQ(textAt(canvas, 1, row2, xAt(2), TextAlign::Centre), u"<nothing>"_s); // registration 0
    // An unload leaves the loads column empty and a load leaves the unloads column empty.
    EXPECT_EQ(textAt(canvas, 1, row2, xAt(44.5), TextAlign::Right), u"<nothing>"_s);

    const double totals = row2 + LH;
    EXPECT_EQ(textAt(canvas, 1, totals, xAt(34), TextAlign::Right), u"Totali"_s);
    // Totals include the carried amounts: loads 1200 + 300 = 1500, unloads 0 + 250.5.
    EXPECT_EQ(textAt(canvas, 1, totals, xAt(44.5), TextAlign::Right), u"1.500"_s);
    EXPECT_EQ(textAt(canvas, 1, totals, xAt(54.5), TextAlign::Right), u"250,5"_s);
    // The remainder stands a fifth of a line plus one line below the totals.
    const double remainder = totals + LH / 5 + LH;
    EXPECT_EQ(textAt(canvas, 1, remainder, xAt(34), TextAlign::Right), u"Rimanenza"_s);
    // 1500 - 250.5 = 1249.5.
    EXPECT_EQ(textAt(canvas, 1, remainder, xAt(44.5), TextAlign::Right), u"1.249,5"_s);
    EXPECT_TRUE(canvas.findText(u"Rimanenza"_s)->font.bold);

    // Grid: top at 18 LH, heading band to 20.1 LH, the column boundaries down to the last row.
    const double lastRowBottom = row2 + LH / 5;
    // Counts vertical lines that run from the grid top at 18 LH to a fifth of a line under the
    // last row.
    int verticals = 0;
    for (const RecordedLine &line : canvas.lines()) {
        if (line.x1 == line.x2 && line.y1 == 18 * LH && line.y2 == lastRowBottom)
            ++verticals;
    }
    // Nine column boundaries including both table edges.
    EXPECT_EQ(verticals, 9);
    // Heading texts sit 1.5 lines below the grid top.
    EXPECT_EQ(textAt(canvas, 1, 18 * LH + 1.5 * LH, xAt(132.5), TextAlign::Centre), u"Note"_s);
    EXPECT_EQ(textAt(canvas, 1, 18 * LH + 1.5 * LH, xAt(65), TextAlign::Centre), u"Data e n° documento"_s);
    bool rightEdge = false;
    for (const RecordedLine &line : canvas.lines())
        rightEdge = rightEdge || (line.x1 == R && line.x2 == R);
    // At least one vertical line lies on the table's right edge R.
    EXPECT_TRUE(rightEdge);
}

TEST(MaterialRegisterLayoutTest, SheetHeadingNamesTheRegisterTheOfficeAndTheCompany)
{
    MaterialSheet sheet = sheetOf(RegisterMode::Complete, QDate(2016, 2, 1), QDate(2016, 2, 29));
    // PageCounter 11 prints as page 12.
    sheet.PageCounter = 11;
    sheet.sheetsText = u" di 50 Es. Fin. 2016"_s;
    const RecordingCanvas canvas = drawRegister(sheet, {});
    // 14-point line height 14, 10-point 10, E10 5.
    const RecordedText *title = canvas.findText(u"DEPOSITI FISCALI - MICROBIRRIFICI"_s);
    ASSERT_TRUE(title);
    // The title is centred on the page's middle, 421, on the second 14-point line.
    EXPECT_EQ(title->y, 28);
    EXPECT_EQ(title->x, 421);
    EXPECT_TRUE(title->font.bold);
    // The page text is right-aligned 5 points inside R and ends with sheetsText as given.
    EXPECT_EQ(textAt(canvas, 1, 28, R - 5, TextAlign::Right), u"Pagina 12 di 50 Es. Fin. 2016"_s);
    const RecordedText *name = canvas.findText(u"REGISTRO DELLE MATERIE PRIME"_s);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->y, 43);
    EXPECT_EQ(name->font.pointSize, 10);
    // The office heading and its lines step by 10 points, each in 10-point type.
    EXPECT_EQ(textAt(canvas, 1, 63, L + 5, TextAlign::Left), u"RILASCIATO DALL'UFFICIO:"_s);
    EXPECT_EQ(textAt(canvas, 1, 73, L + 2.5, TextAlign::Left), u"UFFICIO DELLE DOGANE DI ROMA 1"_s);
    EXPECT_EQ(textAt(canvas, 1, 83, L + 2.5, TextAlign::Left), u"Prot. 1234 del 02/01/2016"_s);
    // The excise code starts just right of the page's middle.
    EXPECT_EQ(textAt(canvas, 1, 103, 421 + 6.5, TextAlign::Left), u"CODICE ACCISA: IT00RMA00123X"_s);
    // The product family line is not printed on the raw-material register.
    EXPECT_FALSE(canvas.findText(u"DENOMINAZIONE E FAMIGLIA / PRODOTTO: Birra"_s));
}

TEST(MaterialRegisterLayoutTest, ARangeWithoutMovementsShowsTheOpeningStockAsTotalAndRemainder)
{
    MaterialRegisterBook book;
    book.openingStock = 80.25;
    const RecordingCanvas canvas = drawRegister(sheetOf(RegisterMode::Complete, QDate(2016, 2, 1), QDate(2016, 2, 29)), book);
    // With no rows the register still takes one page.
    ASSERT_EQ(canvas.pageCount(), 1);
    // The carried row is left out, so the totals take its place at 21 LH.
    EXPECT_FALSE(canvas.findText(u"RIPORTI"_s));
    const double totals = 20 * LH + LH;
    EXPECT_EQ(textAt(canvas, 1, totals, xAt(34), TextAlign::Right), u"Totali"_s);
    // The opening stock is the whole loads total; unloads are 0 and the remainder equals the
    // opening stock.
    EXPECT_EQ(textAt(canvas, 1, totals, xAt(44.5), TextAlign::Right), u"80,25"_s);
    EXPECT_EQ(textAt(canvas, 1, totals, xAt(54.5), TextAlign::Right), u"0"_s);
    EXPECT_EQ(textAt(canvas, 1, totals + LH / 5 + LH, xAt(44.5), TextAlign::Right), u"80,25"_s);
}

TEST(MaterialRegisterLayoutTest, APageBreakRepeatsTheCarriedTotalsWithTheRunningSums)
{
    MaterialRegisterBook book;
    book.openingStock = 1000;
    // Odd i loads 10 and even i unloads 1, with registration i, so each row shows its index.
    for (int i = 1; i <= 50; ++i)
        book.rows.push_back(trimmed(i % 2 ? load(QDate(2016, 2, 1), Malt, 10, i) : unload(QDate(2016, 2, 1), Malt, 1, i)));
    const RecordingCanvas canvas = drawRegister(sheetOf(RegisterMode::Complete, QDate(2016, 2, 1), QDate(2016, 2, 29)), book);
    // 50 rows need two pages.
    ASSERT_EQ(canvas.pageCount(), 2);
    // 46 rows fit under the carried totals of a page (the last at 168 + 46 LH = 536 > 531).
    EXPECT_EQ(textAt(canvas, 1, CarriedY + 46 * LH, xAt(2), TextAlign::Centre), u"46"_s);
    // Page 2 repeats the carried row with the sums of page 1's 46 rows: 23 loads of 10 and 23
    // unloads of 1, plus the opening stock in the loads column.
    EXPECT_EQ(textAt(canvas, 2, CarriedY, xAt(9), TextAlign::Centre), u"RIPORTI"_s);
    EXPECT_EQ(textAt(canvas, 2, CarriedY, xAt(44.5), TextAlign::Right), u"1.230"_s); // 1000 + 23 loads
    EXPECT_EQ(textAt(canvas, 2, CarriedY, xAt(54.5), TextAlign::Right), u"23"_s);
    EXPECT_EQ(textAt(canvas, 2, CarriedY + LH, xAt(2), TextAlign::Centre), u"47"_s);
    // Both pages carry the sheet heading and the grid.
    EXPECT_TRUE(canvas.findText(u"REGISTRO DELLE MATERIE PRIME"_s, 1));
    EXPECT_TRUE(canvas.findText(u"REGISTRO DELLE MATERIE PRIME"_s, 2));
    EXPECT_TRUE(canvas.findText(u"Fornitore"_s, 2));
    // Rows 47 to 50 fill four lines, so the totals stand five lines below the carried row: 1000 +
    // 25 × 10 = 1250 and 25 × 1 = 25.
    EXPECT_EQ(textAt(canvas, 2, CarriedY + 5 * LH, xAt(44.5), TextAlign::Right), u"1.250"_s);
    EXPECT_EQ(textAt(canvas, 2, CarriedY + 5 * LH, xAt(54.5), TextAlign::Right), u"25"_s);
}

TEST(MaterialRegisterLayoutTest, ModesLeaveOutTheHeadingOrTheMovements)
{
    MaterialRegisterBook book;
    book.rows = {trimmed(load(QDate(2016, 2, 1), Malt, 300, 7))};

    // MovementsOnly leaves out the sheet heading but keeps the carried row, rows, totals and
    // remainder.
    const RecordingCanvas movements =
        drawRegister(sheetOf(RegisterMode::MovementsOnly, QDate(2016, 2, 1), QDate(2016, 2, 29)), book);
    EXPECT_FALSE(movements.findText(u"REGISTRO DELLE MATERIE PRIME"_s));
    EXPECT_TRUE(movements.findText(u"RIPORTI"_s));
    EXPECT_TRUE(movements.findText(u"Rimanenza"_s));

    // HeadingsOnly prints SheetCount pages of heading and nothing from the book.
    MaterialSheet headings = sheetOf(RegisterMode::HeadingsOnly, QDate(2016, 2, 1), QDate(2016, 2, 29));
    headings.SheetCount = 3;
    headings.PageCounter = 4;
    const RecordingCanvas sheets = drawRegister(headings, book);
    ASSERT_EQ(sheets.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        // Page numbers continue from PageCounter: pages 5, 6 and 7 for a counter of 4.
        EXPECT_EQ(textAt(sheets, page, 28, R - 5, TextAlign::Right), u"Pagina "_s + QString::number(4 + page));
        EXPECT_FALSE(sheets.findText(u"RIPORTI"_s, page));
        EXPECT_FALSE(sheets.findText(u"Materia Prima"_s, page));
    }
}

// --- Daily register layout -------------------------------------------------------------------

TEST(DailyMaterialRegisterLayoutTest, EveryDayOnItsOwnPageWithItsTitleAndRowNumbers)
{
    // Three days, the first with a malt load and a hops unload.
    const std::vector<MaterialDay> days = {
        {QDate(2016, 2, 1), {trimmed(load(QDate(2016, 2, 1), Malt, 300, 7)), trimmed(unload(QDate(2016, 2, 1), Hops, 2, 8))}},
        {QDate(2016, 2, 3), {trimmed(unload(QDate(2016, 2, 3), Malt, 30, 9))}},
        {QDate(2016, 2, 9), {trimmed(load(QDate(2016, 2, 9), Hops, 5, 10))}},
    };
    MaterialSheet sheet = sheetOf(RegisterMode::Complete, QDate(2016, 2, 1), QDate(2016, 2, 29));
    RecordingCanvas canvas(MaterialRegisterOrientation);
    drawDailyMaterialRegister(canvas, sheet, days);
    // Each day starts on its own page.
    ASSERT_EQ(canvas.pageCount(), 3);

    // L = 421 - 77 E = 113; day title at 18 LH10 = 180, grid top 180 + 2 LH = 196; first row at
    // 26.4 LH + LH = 219.2.
    const double l = 113;
    // 26.4 × 8 + 8 = 219.2, with the table's left margin here at 113.
    const double firstRow = 26.4 * LH + LH;
    const QString titles[] = {u"Movimenti materie prime del 01/02/2016"_s, u"Movimenti materie prime del 03/02/2016"_s,
                              u"Movimenti materie prime del 09/02/2016"_s};
    // Every page carries the day's title, the register name and the heading line.
    for (int page = 1; page <= 3; ++page) {
        const RecordedText *title = canvas.findText(titles[page - 1], page);
        ASSERT_TRUE(title) << page;
        EXPECT_EQ(title->y, 180);
        EXPECT_EQ(title->font.pointSize, 14);
        EXPECT_TRUE(canvas.findText(u"Registro dei movimenti giornalieri delle materie prime"_s, page));
        EXPECT_TRUE(canvas.findText(u"DEPOSITI FISCALI DI BIRRA - MICROBIRRIFICI"_s, page));
        // Row numbering restarts at 1 on each day's page.
        EXPECT_EQ(textAt(canvas, page, firstRow, l + 2 * E, TextAlign::Centre), u"1"_s);
        EXPECT_FALSE(canvas.findText(u"RIPORTI"_s, page));
        // The daily register prints neither carried rows nor totals.
        EXPECT_FALSE(canvas.findText(u"Totali"_s, page));
    }
    EXPECT_EQ(textAt(canvas, 1, firstRow + LH, l + 2 * E, TextAlign::Centre), u"2"_s);
    // The hops unload of 2 stands in the unloads column of the second row.
    EXPECT_EQ(textAt(canvas, 1, firstRow + LH, l + 54.5 * E, TextAlign::Right), u"2"_s);
    EXPECT_EQ(textAt(canvas, 1, firstRow + LH, l + 24.5 * E, TextAlign::Centre), Hops);
    // The note heading sits 1.5 lines below the grid top at 196.
    EXPECT_EQ(textAt(canvas, 1, 196 + 1.5 * LH, l + 124.5 * E, TextAlign::Centre), u"Note"_s);
    // The grid's last boundary is the table's right edge, 151 E.
    bool rightEdge = false;
    // A vertical line starting at the grid top and lying at 113 + 151 × 4 = 717 is the table's
    // right edge.
    for (const RecordedLine &line : canvas.lines())
        rightEdge = rightEdge || (line.page == 1 && line.x1 == l + 151 * E && line.x2 == line.x1 && line.y1 == 196);
    EXPECT_TRUE(rightEdge);
}

TEST(DailyMaterialRegisterLayoutTest, ALongDayContinuesOnANewPageWithItsHeading)
{
    MaterialDay day{QDate(2016, 2, 1), {}};
    // Sixty loads on one day, each with amount and registration equal to its index.
    for (int i = 1; i <= 60; ++i)
        day.movements.push_back(trimmed(load(QDate(2016, 2, 1), Malt, i, i)));
    RecordingCanvas canvas(MaterialRegisterOrientation);
    drawDailyMaterialRegister(canvas, sheetOf(RegisterMode::Complete, QDate(2016, 2, 1), QDate(2016, 2, 1)), {day});
    // Sixty rows overflow one page, so the day continues on a second one.
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_TRUE(canvas.findText(u"Movimenti materie prime del 01/02/2016"_s, 1));
    EXPECT_TRUE(canvas.findText(u"Movimenti materie prime del 01/02/2016"_s, 2));
    // The day's title is repeated on the continuation page, and the sixtieth movement's line
    // starts with 60.
    const auto secondPage = canvas.pageLines(2);
    EXPECT_TRUE(std::any_of(secondPage.begin(), secondPage.end(), [](const QString &line) { return line.startsWith(u"60 "_s); }))
        << secondPage.join(u'\n').toStdString();
}

} // namespace
