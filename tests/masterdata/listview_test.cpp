/*
 * Tests TFLISTVIEW, a dialog that lists rows in a QTableWidget named ListView1 and reports the
 * code of the row the operator accepts. Rows come either from a code table through loadTable,
 * which rebuilds the list file TABELLA.TXT in the temp folder, or directly through loadList with a
 * TableListing and ListRow values. Each test gets a fresh fixture, so it starts from an empty
 * program folder and a new picker. Tests drive the dialog with real key and mouse events, then
 * check pickedCode, which stays -1 until a row is accepted, and the dialog result. The keyboard
 * tests build their own smaller pickers so that scroll bars appear.
 */
#include "masterdata/UListView.h"
#include "recordstore/code_table.h"
#include "recordstore/default_tables.h"
#include "recordstore/io_error.h"
#include "support/qt_printers.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// gtest builds a new fixture object for every TEST_F, so the folder, the operator and the picker
// never carry state from one test to the next.
class ListViewTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    // The two numbers bound the window's width and height; the sizing test below checks that the
    // dialog never grows past them.
    TFLISTVIEW picker{1000, 700};

    // The grid is found by object name on every call; if the name changes, this returns null and
    // every helper dereferences it.
    QTableWidget *grid() { return picker.findChild<QTableWidget *>(u"ListView1"_s); }
    QPushButton *button(const QString &name) { return picker.findChild<QPushButton *>(name); }

    // Text[0] is the key and Text[1] the description. insertInOrder keeps the table in key order,
    // so the rows are listed by key, not in the order they were added.
    void addTableRow(const QString &table, const QString &key, const QString &description = {})
    {
        TableRecord row;
        row.Text[0] = key;
        row.Text[1] = description;
        CodeTable(folder.folders(), table).insertInOrder(row, op);
    }

    // Reads the column in the grid's current visual order, top to bottom, so it reflects any
    // sorting; every cell must hold an item.
    QStringList shownColumn(int column)
    {
        QStringList texts;
        for (int r = 0; r < grid()->rowCount(); ++r)
            texts << grid()->item(r, column)->text();
        return texts;
    }

    QStringList headerTitles()
    {
        QStringList titles;
        for (int c = 0; c < grid()->columnCount(); ++c)
            titles << grid()->horizontalHeaderItem(c)->text();
        return titles;
    }

    // Clicks the middle of the section in viewport coordinates, which accounts for horizontal
    // scrolling. For example, a section drawn at x 120 and 80 wide is clicked at x 160, half the
    // header height down.
    void clickHeader(int column)
    {
        QHeaderView *header = grid()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // An ASSERT in a void helper only returns from the helper; the calling test goes on after a
    // failure.
    void showPicker()
    {
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }
};

TEST_F(ListViewTest, EmptyTableOpensEmptyOkDoesNothingAndEscapeGivesMinusOne)
{
    installDefaultTableFiles(folder.folders());
    // The file starts with content, so the empty bytes checked after loading prove that loadTable
    // rewrote it.
    TempProgramFolder::writeBytes(folder.folders().tempFile(u"TABELLA.TXT"_s), "OLD\r\n@5\r\n");

    picker.loadTable(folder.folders(), u"MATPRIME"_s);
    showPicker();
    EXPECT_EQ(picker.windowTitle(), u"Tabella Materie Prime"_s);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(TempProgramFolder::readBytes(folder.folders().tempFile(u"TABELLA.TXT"_s)), QByteArray());

    // With no rows, OK neither closes the dialog nor sets a code.
    QTest::mouseClick(button(u"BOK"_s), Qt::LeftButton);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.pickedCode(), -1);

    // Escape rejects the dialog and leaves the code at -1.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.pickedCode(), -1);
}

TEST_F(ListViewTest, TableRowsAreListedFromTheRebuiltListFileAndEnterPicksTheSelectedCode)
{
    installDefaultTableFiles(folder.folders());
    // Rows are added out of key order and get codes 1, 2 and 3 in the order they are added.
    addTableRow(u"TA03"_s, u"ITBGU100"_s, u"BERGAMO"_s);
    addTableRow(u"TA03"_s, u"ITAQU100"_s, u"L'AQUILA"_s);
    addTableRow(u"TA03"_s, u"ITMIU200"_s, u"MILANO 2"_s);

    picker.loadTable(folder.folders(), u"TA03"_s);
    showPicker();
    EXPECT_EQ(picker.windowTitle(), u"Uffici doganali (TA03)"_s);
    EXPECT_EQ(headerTitles(), (QStringList{u"Codice ufficio"_s, u"Descrizione"_s}));
    // Stored order: by office code.
    EXPECT_EQ(shownColumn(0), (QStringList{u"ITAQU100"_s, u"ITBGU100"_s, u"ITMIU200"_s}));
    EXPECT_EQ(shownColumn(1), (QStringList{u"L'AQUILA"_s, u"BERGAMO"_s, u"MILANO 2"_s}));
    // Loading selects the first row, so Down then Return picks the second row.
    EXPECT_EQ(grid()->selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_TRUE(QFile::exists(folder.folders().tempFile(u"TABELLA.TXT"_s)));

    QTest::keyClick(grid(), Qt::Key_Down);
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    // BERGAMO was inserted first: code 1.
    EXPECT_EQ(picker.pickedCode(), 1);

    // Every display starts again from -1.
    picker.loadTable(folder.folders(), u"TA03"_s);
    EXPECT_EQ(picker.pickedCode(), -1);
}

TEST_F(ListViewTest, OkAndDoubleClickPickAbbandonaGivesMinusOne)
{
    // Title, column titles and column widths; each row holds its texts and the code returned when
    // it is picked.
    const TableListing listing{u"Scelta"_s, {u"Voce"_s}, {10}};
    const std::vector<ListRow> rows{{{u"PRIMA"_s}, 41}, {{u"SECONDA"_s}, 42}};

    picker.loadList(listing, rows);
    showPicker();
    // OK with the default selection picks the first row, code 41.
    QTest::mouseClick(button(u"BOK"_s), Qt::LeftButton);
    EXPECT_EQ(picker.pickedCode(), 41);

    picker.loadList(listing, rows);
    showPicker();
    const QRect second = grid()->visualItemRect(grid()->item(1, 0));
    // An item view takes a double click as one only after a press on the same row.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.pickedCode(), 42);

    picker.loadList(listing, rows);
    showPicker();
    // The cancel button closes the dialog without a code.
    QTest::mouseClick(button(u"BABBANDONA"_s), Qt::LeftButton);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.pickedCode(), -1);
}

TEST_F(ListViewTest, FewerTitlesThanColumnsLeaveTheOthersEmptyAndNarrowColumnsWidenToFive)
{
    // The widths are 10, 3, 0 and 8 with only one title, so the zero-width column is dropped and
    // the other two untitled columns get empty headers.
    const TableListing listing{u"Elenco"_s, {u"Uno"_s}, {10, 3, 0, 8}};
    picker.loadList(listing, {{{u"a"_s, u"b"_s, u"nascosta"_s, u"d"_s}, 1}});

    EXPECT_EQ(headerTitles(), (QStringList{u"Uno"_s, u""_s, u""_s}));
    // The unused column is not shown: the third grid column is the rows' fourth.
    EXPECT_EQ(shownColumn(2), QStringList{u"d"_s});
    // Widths in letters plus two: 12, 7 (3 widened to 5) and 10.
    const int w1 = grid()->columnWidth(0), w2 = grid()->columnWidth(1), w3 = grid()->columnWidth(2);
    // Ratios are compared instead of pixels because the letter width depends on the font. 7/12 is
    // about 0.583, allowed to differ by 0.02.
    EXPECT_NEAR(double(w2) / w1, 7.0 / 12, 0.02);
    EXPECT_NEAR(double(w3) / w1, 10.0 / 12, 0.02);
}

TEST_F(ListViewTest, ClickOnATitleSortsAscendingAsTextCharacterByCharacter)
{
    // Text order compares character codes, so "10" < "100" < "9" < "B" < "a", and upper case
    // letters come before lower case ones.
    const TableListing listing{u"Numeri"_s, {u"Numero"_s, u"Nome"_s}, {6, 6}};
    picker.loadList(listing, {{{u"9"_s, u"nove"_s}, 9},
                              {{u"10"_s, u"dieci"_s}, 10},
                              {{u"a"_s, u"zeta"_s}, 1},
                              {{u"B"_s, u"Beta"_s}, 2},
                              {{u"100"_s, u"cento"_s}, 100}});
    showPicker();

    const QStringList ascending{u"10"_s, u"100"_s, u"9"_s, u"B"_s, u"a"_s};
    clickHeader(0);
    EXPECT_EQ(shownColumn(0), ascending);
    EXPECT_EQ(shownColumn(1), (QStringList{u"dieci"_s, u"cento"_s, u"nove"_s, u"Beta"_s, u"zeta"_s}));
    clickHeader(0); // again ascending, not reversed
    EXPECT_EQ(shownColumn(0), ascending);

    clickHeader(1); // upper case before lower case
    EXPECT_EQ(shownColumn(1), (QStringList{u"Beta"_s, u"cento"_s, u"dieci"_s, u"nove"_s, u"zeta"_s}));

    // The rows printed and picked follow the order shown.
    EXPECT_EQ(picker.rows().front().code, 2);
    // After sorting by the second column the order is Beta, cento, dieci, so row 2 is dieci with
    // code 10.
    grid()->selectRow(2);
    QTest::keyClick(grid(), Qt::Key_Enter);
    EXPECT_EQ(picker.pickedCode(), 10);
}

// 200 rows and 160 letters of width cannot fit in 400 by 300, so the window must be clamped.
TEST_F(ListViewTest, TheWindowFitsItsColumnsButNeverExceedsTheScreenWorkArea)
{
    std::vector<ListRow> many;
    for (int i = 0; i < 200; ++i)
        many.push_back({{u"RIGA %1"_s.arg(i), u"X"_s}, i});

    TFLISTVIEW small(400, 300);
    small.loadList({u"Molte righe"_s, {}, {120, 40}}, many);
    EXPECT_LE(small.width(), 400);
    EXPECT_LE(small.height(), 300);

    TFLISTVIEW roomy(3000, 3000);
    roomy.loadList({u"Poche righe"_s, {}, {10}}, {{{u"A"_s}, 1}});
    auto *roomyGrid = roomy.findChild<QTableWidget *>(u"ListView1"_s);
    // With a single short row, the expected width is the column's width plus 50, unless the
    // dialog's minimum size hint is wider.
    EXPECT_EQ(roomy.width(), std::max(roomyGrid->columnWidth(0) + 50, roomy.minimumSizeHint().width()));
}

TEST(ListViewKeysTest, HomeAndEndGoToTheFirstAndLastRowWhichStaysInViewAndEnterPicksIt)
{
    // Wider and taller than the window, so that both scroll bars are in play.
    std::vector<ListRow> many;
    for (int i = 0; i < 120; ++i)
        many.push_back({{u"RIGA %1"_s.arg(i, 3, 10, QLatin1Char('0')), u"X"_s, u"Y"_s}, 1000 + i});
    TFLISTVIEW picker(500, 300);
    picker.loadList({u"Molte righe"_s, {}, {30, 30, 30}}, many);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto *grid = picker.findChild<QTableWidget *>(u"ListView1"_s);
    // Keyboard focus must be on the grid for the key clicks to move its current row.
    grid->setFocus(Qt::TabFocusReason);

    // Checks overlap, not containment, so a row that is only partly visible still counts as in
    // view.
    const auto rowInView = [grid](int row) {
        return grid->viewport()->rect().intersects(grid->visualItemRect(grid->item(row, 0)));
    };
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    };
    // The steps alternate between the two ends, so each key really moves the row; the Ctrl
    // variants must behave the same as the plain keys.
    const Step steps[] = {
        {Qt::Key_End, Qt::NoModifier, 119},
        {Qt::Key_Home, Qt::NoModifier, 0},
        {Qt::Key_End, Qt::ControlModifier, 119},
        {Qt::Key_Home, Qt::ControlModifier, 0},
        {Qt::Key_End, Qt::NoModifier, 119},
    };
    for (const Step &step : steps) {
        QTest::keyClick(grid, step.key, step.modifiers);
        EXPECT_EQ(grid->currentRow(), step.row);
        // ASSERT stops the loop before first() is called on an empty selection.
        ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(grid->selectionModel()->selectedRows().first().row(), step.row);
        EXPECT_TRUE(rowInView(step.row)) << step.row;
    }
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(picker.pickedCode(), 1119);
}

TEST(ListViewKeysTest, TheChosenRowStaysInViewWhenTheListIsSorted)
{
    std::vector<ListRow> many;
    for (int i = 0; i < 120; ++i)
        many.push_back({{u"RIGA %1"_s.arg(i, 3, 10, QLatin1Char('0')), u"%1"_s.arg(999 - i)}, i});
    TFLISTVIEW picker(500, 300);
    picker.loadList({u"Molte righe"_s, {u"Nome"_s, u"Numero"_s}, {20, 6}}, many);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto *grid = picker.findChild<QTableWidget *>(u"ListView1"_s);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Home); // RIGA 000, number 999: the last once sorted by number

    // sortByColumn is called directly, without a header click; the current row must follow its row
    // to its new position.
    picker.sortByColumn(1);
    ASSERT_EQ(grid->item(119, 0)->text(), u"RIGA 000"_s);
    EXPECT_EQ(grid->currentRow(), 119);
    EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualItemRect(grid->item(119, 0))));
    QTest::keyClick(grid, Qt::Key_Enter);
    // RIGA 000 was built with i = 0, so its code is 0.
    EXPECT_EQ(picker.pickedCode(), 0);
}

TEST_F(ListViewTest, AnUnreadableListFileAbortsTheDisplay)
{
    installDefaultTableFiles(folder.folders());
    // A folder where the list file should be: it can be neither written nor read.
    ASSERT_TRUE(QDir().mkpath(folder.folders().tempFile(u"TABELLA.TXT"_s)));
    // loadTable reports the failure as an IoError exception instead of showing an empty list.
    EXPECT_THROW(picker.loadTable(folder.folders(), u"MATPRIME"_s), IoError);
}

} // namespace
