/*
 * Tests list printing by printing onto a RecordingCanvas and checking where each text and rule
 * landed. It covers the choice of orientation from the column widths, the page heading, column
 * titles and rules, page breaks, row order and trimming, and shrinking the type when a list is too
 * wide.
 */
#include "reports/list_print_layout.h"
#include "reports/recording_canvas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// On the recording canvas (A4 in points, 595 x 842) Courier New 12 is 6 units a letter and
// 12 units a line: a page has 842 / 12 = 70 lines, so 60 rows per page plus one.

namespace {

// Every listing shares this title; the titles are optional so that untitled columns can be tested.
TableListing listing(std::vector<int> widths, QStringList titles = {})
{
    return {u"Tipi di birra prodotti"_s, std::move(titles), std::move(widths)};
}

// The second cell is padded with spaces to show that printed cells are trimmed.
std::vector<ListRow> numberedRows(int count)
{
    std::vector<ListRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{u"RIGA %1"_s.arg(i), u"  valore %1  "_s.arg(i)}, i});
    return rows;
}

// The canvas orientation comes from the same widths that printList receives.
RecordingCanvas printed(const TableListing &list, const std::vector<ListRow> &rows)
{
    RecordingCanvas canvas(listPrintOrientation(list.widths));
    printList(canvas, list, rows);
    return canvas;
}

TEST(ListPrintLayoutTest, TotalWidthDecidesTheOrientation)
{
    struct Case {
        std::vector<int> widths;
        int total;
        PageOrientation orientation;
    };
    // A used column counts its width, at least 5, plus one for its rule, and a zero-width column
    // counts nothing. For example, {85, 4} gives 86 + 6 = 92, which is over 90 and so landscape.
    const Case cases[] = {
        {{29, 29, 29}, 90, PageOrientation::Portrait},
        {{30, 29, 29}, 91, PageOrientation::Landscape},
        {{3, 0, 4}, 12, PageOrientation::Portrait},          // narrow columns count 5, unused none
        {{89, 0, 0, 0}, 90, PageOrientation::Portrait},
        {{85, 4}, 92, PageOrientation::Landscape},
        {{}, 0, PageOrientation::Portrait},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(listPrintWidth(c.widths), c.total) << c.total;
        EXPECT_EQ(listPrintOrientation(c.widths), c.orientation) << c.total;
    }
}

TEST(ListPrintLayoutTest, PortraitListAtNinetyCharactersPlacesHeadingAndColumns)
{
    const auto list = listing({29, 29, 29}, {u" Tipo "_s, u"Coeff."_s, u"Codice"_s});
    const std::vector<ListRow> rows{{{u"  ROSSA "_s, u"1,2"_s, u"2203"_s}, 7}};
    const RecordingCanvas canvas = printed(list, rows);

    EXPECT_EQ(canvas.orientation(), PageOrientation::Portrait);
    EXPECT_EQ(canvas.pageCount(), 1);
    // Block of 90 letters of 6 units centred on 595: from 27.5 to 567.5.
    const double left = 297.5 - 270;
    // The block is 90 letters × 6 = 540 units wide.
    const double right = left + 540;

    const RecordedText *page = canvas.findText(u"Pagina 1"_s);
    ASSERT_NE(page, nullptr);
    // The page number sits ten letters in from the right edge, one line down.
    EXPECT_EQ(page->x, 595 - 60);
    EXPECT_EQ(page->y, 12);
    EXPECT_EQ(page->anchor, TextAnchor::Top);
    EXPECT_EQ(page->font, (ReportFont{courierNew(), 12, false, false}));

    const RecordedText *title = canvas.findText(u"Tipi di birra prodotti"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->align, TextAlign::Centre);
    EXPECT_EQ(title->x, 297.5);
    EXPECT_EQ(title->y, 36);

    // Column titles, trimmed, one letter after each column's rule; values on the first row line.
    struct Expected {
        QString text;
        double x;
        double y;
    };
    // Each column takes one letter for its rule and then 29 letters, so column k starts at left +
    // k × 180. Text starts one letter further in, on the title line at 5.5 lines (66) and the
    // first row line at 8 lines (96).
    const Expected expected[] = {
        {u"Tipo"_s, left + 6, 66},
        {u"Coeff."_s, left + 6 + 29 * 6 + 6, 66},
        {u"Codice"_s, left + 2 * (6 + 29 * 6) + 6, 66},
        {u"ROSSA"_s, left + 6, 96},
        {u"1,2"_s, left + 6 + 29 * 6 + 6, 96},
        {u"2203"_s, left + 2 * (6 + 29 * 6) + 6, 96},
    };
    for (const Expected &e : expected) {
        const RecordedText *text = canvas.findText(e.text);
        ASSERT_NE(text, nullptr) << e.text.toStdString();
        EXPECT_EQ(text->x, e.x) << e.text.toStdString();
        EXPECT_EQ(text->y, e.y) << e.text.toStdString();
    }

    // Two rules across the block, one closing on the right, one opening each column.
    const auto &lines = canvas.lines();
    ASSERT_EQ(lines.size(), 6u);
    // The rules lie 5 and 7 lines down, bracketing the title line at 66.
    const double ruleTop = 60, ruleBottom = 84;
    EXPECT_EQ(lines[0].x1, left);
    EXPECT_EQ(lines[0].x2, right);
    EXPECT_EQ(lines[0].y1, ruleTop);
    EXPECT_EQ(lines[1].y1, ruleBottom);
    EXPECT_EQ(lines[2].x1, right);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[3 + i].x1, left + i * 30 * 6);
        EXPECT_EQ(lines[3 + i].y1, ruleTop);
        EXPECT_EQ(lines[3 + i].y2, ruleBottom);
    }
    for (const RecordedLine &line : lines)
        EXPECT_EQ(line.penWidth, 4);
}

TEST(ListPrintLayoutTest, LandscapeListAtNinetyOneCharactersCentresOnTheWidePage)
{
    const RecordingCanvas canvas = printed(listing({30, 29, 29}), {{{u"A"_s}, 1}});
    EXPECT_EQ(canvas.orientation(), PageOrientation::Landscape);
    const RecordedText *first = canvas.findText(u"A"_s);
    ASSERT_NE(first, nullptr);
    // The landscape centre is 421 and half of 91 × 6 is 273, so the first cell is at 421 − 273 + 6
    // = 154.
    EXPECT_EQ(first->x, 421 - 91 * 6 / 2.0 + 6);
    EXPECT_EQ(canvas.findText(u"Pagina 1"_s)->x, 842 - 60);
}

TEST(ListPrintLayoutTest, APageHoldsOneRowMoreThanRowsPerPage)
{
    const auto list = listing({20, 20}, {u"Nome"_s, u"Valore"_s});

    const RecordingCanvas full = printed(list, numberedRows(61));
    EXPECT_EQ(full.pageCount(), 1);
    EXPECT_EQ(full.findText(u"RIGA 61"_s)->y, 8 * 12 + 60 * 12);

    const RecordingCanvas broken = printed(list, numberedRows(62));
    ASSERT_EQ(broken.pageCount(), 2);
    const RecordedText *moved = broken.findText(u"RIGA 62"_s);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->page, 2);
    EXPECT_EQ(moved->y, 8 * 12);
    EXPECT_EQ(broken.findText(u"valore 62"_s)->page, 2);

    // Every page carries the whole heading, numbered.
    EXPECT_NE(broken.findText(u"Pagina 2"_s, 2), nullptr);
    EXPECT_EQ(broken.findText(u"Pagina 2"_s, 1), nullptr);
    for (int page = 1; page <= 2; ++page) {
        EXPECT_NE(broken.findText(u"Tipi di birra prodotti"_s, page), nullptr) << page;
        EXPECT_NE(broken.findText(u"Nome"_s, page), nullptr) << page;
        EXPECT_NE(broken.findText(u"Valore"_s, page), nullptr) << page;
        const auto rules = std::count_if(broken.lines().begin(), broken.lines().end(),
                                         [page](const RecordedLine &l) { return l.page == page; });
        // Two columns give two horizontal rules, the right closing rule and two column openers.
        EXPECT_EQ(rules, 5) << page;
    }
}

TEST(ListPrintLayoutTest, RowsPrintInTheOrderGivenTrimmed)
{
    std::vector<ListRow> rows{{{u"9"_s, u" nove "_s}, 2}, {{u"10"_s, u"dieci"_s}, 1}};
    const RecordingCanvas canvas = printed(listing({5, 10}), rows);
    // Rows keep the given order, whatever their numbers (2, then 1). The first two lines of page 1
    // are dropped before comparing.
    EXPECT_EQ(canvas.pageLines(1).mid(2), (QStringList{u"9 nove"_s, u"10 dieci"_s}));
}

TEST(ListPrintLayoutTest, FewerTitlesThanColumnsLeaveTheLastUntitled)
{
    // With no rows, only the one title appears on the title line at 66. Three columns of 10 total
    // 33, so "Uno" sits at 297.5 − 99 + 6.
    const RecordingCanvas canvas = printed(listing({10, 10, 10}, {u"Uno"_s}), {});
    const auto onTitleLine = std::count_if(canvas.texts().begin(), canvas.texts().end(),
                                           [](const RecordedText &t) { return t.y == 5.5 * 12; });
    EXPECT_EQ(onTitleLine, 1);
    EXPECT_EQ(canvas.findText(u"Uno"_s)->x, 297.5 - 33 * 3 + 6);
}

TEST(ListPrintLayoutTest, TooWideListsShrinkTheTypeUntilTheyFit)
{
    // Letter width is size / 2 on the recording canvas; the landscape page is 842 wide.
    struct Case {
        int total;
        double pointSize;
    };
    const Case cases[] = {
        {100, 12}, // 600 fits at 12
        {140, 12}, // 840 fits at 12
        {150, 11}, // 900 too wide; 13 and 12 fail, 11 gives 825
        {200, 8},  // 8 gives 800
        {600, 3},  // nothing fits: the smallest size tried
    };
    for (const Case &c : cases) {
        // A single column of total − 1 letters plus its rule prints exactly total letters wide.
        const auto list = listing({c.total - 1}, {u"Colonna"_s});
        const RecordingCanvas canvas = printed(list, {{{u"X"_s}, 1}});
        const RecordedText *value = canvas.findText(u"X"_s);
        ASSERT_NE(value, nullptr) << c.total;
        EXPECT_EQ(value->font.pointSize, c.pointSize) << c.total;
        EXPECT_EQ(value->font.family, courierNew()) << c.total;
        // The block is as wide as the letters of the type used, centred on the page.
        const double cw = c.pointSize / 2;
        EXPECT_EQ(value->x, 421 - cw * c.total / 2 + cw) << c.total;
        // The first row line is 8 lines of the type used; at 11 points that is y 88.
        EXPECT_EQ(value->y, 8 * c.pointSize) << c.total;
    }
}

} // namespace
