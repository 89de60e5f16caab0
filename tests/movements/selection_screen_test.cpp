/*
 * Drives the TFSCEGLIMOVIMENTO selection screen with real key and mouse events. It uses the year
 * field LANNO and the table LISTA, both found by object name. When the screen is opened by showing
 * it, the result goes into context.run (SelectedYear and SelectedRecordNumber, with ScreenMode
 * picking the list). choose(mode) instead runs the screen modally in the given mode and returns
 * the record number, leaving the run state as it was. The list is rebuilt from the file each time
 * it gets the focus, and the chosen record is available through chosenRecord and chosenYear. The
 * last test opens the details preview through showMovementDetails.
 */
#include "movements/UMOSTRADETT.h"
#include "movements/USCEGLIMOVIMENTO.h"

#include "movements/movement_file.h"
#include "selection_fixtures.h"
#include "ui/app_context.h"
#include "support/preview_closer.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "ui/fields.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

class SelectionScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    // The clock fixes the current year at 2015, which the year field shows on opening.
    FixedClock clock{QDate(2015, 6, 10)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    std::unique_ptr<TFSCEGLIMOVIMENTO> screen;

    void SetUp() override
    {
        // The screen reads the work area when it is built, so the End/Home test rebuilds it after
        // changing the height.
        context.run.ScreenWorkWidth = 1400;
        context.run.ScreenWorkHeight = 900;
        screen = std::make_unique<TFSCEGLIMOVIMENTO>(context);
    }

    QString rgm(int year = 2015) const { return folder.folders().yearFile(year, u"RGM"_s); }

    // Both helpers look widgets up by object name; renaming LANNO or LISTA breaks every test here.
    IntegerField *year() { return screen->findChild<IntegerField *>(u"LANNO"_s); }
    QTableWidget *list() { return screen->findChild<QTableWidget *>(u"LISTA"_s); }
    static QWidget *focused() { return QApplication::focusWidget(); }

    void open(QChar mode)
    {
        context.run.ScreenMode = mode;
        // A leftover number, so tests can see the screen reset it to -1 on opening.
        context.run.SelectedRecordNumber = 77; // what an earlier command left
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        // Every test starts with the focus on the year field.
        ASSERT_EQ(focused(), year());
    }

    // Cell texts in the order shown, so after a header click this reflects the sort.
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < list()->rowCount(); ++r)
            texts << list()->item(r, c)->text();
        return texts;
    }

    QStringList titles()
    {
        QStringList texts;
        for (int c = 0; c < list()->columnCount(); ++c)
            texts << list()->horizontalHeaderItem(c)->text();
        return texts;
    }

    void typeYear(const QString &text)
    {
        year()->setFocus(Qt::TabFocusReason);
        // Selecting first makes the typed keys replace the year instead of adding to it.
        year()->selectAll();
        QTest::keyClicks(year(), text);
    }

    void clickTitle(int c)
    {
        QHeaderView *header = list()->horizontalHeader();
        // Clicks the middle of section c, in header viewport coordinates, which take scrolling
        // into account.
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    void writeTwoYears()
    {
        InsertMovement(rgm(), production(day(1), 100, 1000), nullptr, op);
        InsertMovement(rgm(), washing(day(2), 1000, 1010), nullptr, op);
        InsertMovement(rgm(), production(day(3), 1010, 2010), nullptr, op);
        // The single 2014 record makes the second year distinguishable from 2015.
        InsertMovement(rgm(2014), production(day(5, 5, 2014), 10, 910), nullptr, op);
    }
};

TEST_F(SelectionScreenTest, OpensOnTheCurrentYearAndEnterOnTheListChoosesTheRow)
{
    writeTwoYears();
    open(u'M');
    EXPECT_EQ(screen->windowTitle(), u"MODIFICA UNA PRODUZIONE O UN LAVAGGIO NON INVIATO"_s);
    EXPECT_EQ(year()->text(), u"2015"_s);
    EXPECT_EQ(context.run.SelectedYear, u"2015"_s);
    // Opening clears the earlier choice to -1 before anything is picked.
    EXPECT_EQ(context.run.SelectedRecordNumber, -1);
    EXPECT_EQ(titles(), (QStringList{u"DATA MOV."_s, u"CAUSALE"_s, u"N. e DATA DOCUMENTO"_s, u"DATA e ORA PEC "_s,
                                     u"LITRI"_s, u"GRADO"_s, u"MISURATORE"_s, u"Tipo di birra"_s, u"NOTA"_s}));
    // Latest record first: record 3 (day 3) heads the list.
    EXPECT_EQ(column(0), (QStringList{u"03/03/2015"_s, u"02/03/2015"_s, u"01/03/2015"_s}));
    // The picker's own buttons are not part of this screen.
    EXPECT_FALSE(screen->findChild<QPushButton *>(u"BOK"_s)->isVisible());
    EXPECT_FALSE(screen->findChild<QPushButton *>(u"BSTAMPA"_s)->isVisible());

    // Return in the year field moves the focus to the list. Down then goes from row 0 to row 1,
    // which is record 2, the washing.
    QTest::keyClick(year(), Qt::Key_Return);
    EXPECT_EQ(focused(), list());
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(context.run.SelectedRecordNumber, 2); // the washing
    EXPECT_EQ(context.run.SelectedYear, u"2015"_s);
    EXPECT_EQ(context.run.ScreenMode, u'M');
}

TEST_F(SelectionScreenTest, EndAndHomeChooseTheLastAndFirstRowsAndKeepThemInView)
{
    // At 300 pixels of height, 60 rows cannot all fit, so End and Home have to scroll.
    context.run.ScreenWorkHeight = 300; // a list longer than the window
    screen = std::make_unique<TFSCEGLIMOVIMENTO>(context);
    for (int i = 0; i < 60; ++i)
        InsertMovement(rgm(), production(day(1 + i % 28), 100 * i, 100 * i + 50), nullptr, op);
    open(u'M');
    QTest::keyClick(year(), Qt::Key_Return);
    ASSERT_EQ(focused(), list());
    ASSERT_EQ(list()->rowCount(), 60);

    // The last record comes first: the last row is record 1.
    QTest::keyClick(list(), Qt::Key_End);
    EXPECT_EQ(list()->currentRow(), 59);
    // End must scroll the last row into the viewport, not just make it current.
    EXPECT_TRUE(list()->viewport()->rect().intersects(list()->visualItemRect(list()->item(59, 0))));
    QTest::keyClick(list(), Qt::Key_Home);
    EXPECT_EQ(list()->currentRow(), 0);
    QTest::keyClick(list(), Qt::Key_End);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(context.run.SelectedRecordNumber, 1);
}

TEST_F(SelectionScreenTest, AnotherYearIsListedWhenTheListIsReachedAndTheYearComesBackWithTheChoice)
{
    writeTwoYears();
    open(u'D');
    typeYear(u"2014"_s);
    // Tab leaves the year field, lists 2014 and records the year in the run state before any row
    // is chosen.
    QTest::keyClick(year(), Qt::Key_Tab);
    EXPECT_EQ(focused(), list());
    EXPECT_EQ(context.run.SelectedYear, u"2014"_s);
    EXPECT_EQ(column(0), QStringList{u"05/05/2014"_s});

    const QRect row = list()->visualItemRect(list()->item(0, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row.center());
    // A double-click on a row chooses it just as Enter does.
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(context.run.SelectedRecordNumber, 1);
    EXPECT_EQ(context.run.SelectedYear, u"2014"_s);
    ASSERT_TRUE(screen->chosenRecord().has_value());
    // chosenRecord carries the whole record read from the 2014 file, not just its number.
    EXPECT_EQ(screen->chosenRecord()->MeterEnd, 910);
}

TEST_F(SelectionScreenTest, AYearOutOfBoundsKeepsTheFocusAndTheListOfThePreviousYear)
{
    writeTwoYears();
    open(u'M');
    // Out-of-range and too-short years keep the focus on the year field for both Return and Tab,
    // and leave the 2015 list and SelectedYear untouched.
    for (const QString &wrong : {u"2007"_s, u"2061"_s, u"20"_s}) {
        typeYear(wrong);
        QTest::keyClick(year(), Qt::Key_Return);
        EXPECT_EQ(focused(), year()) << wrong.toStdString();
        QTest::keyClick(year(), Qt::Key_Tab);
        EXPECT_EQ(focused(), year()) << wrong.toStdString();
        EXPECT_EQ(list()->rowCount(), 3);
        EXPECT_EQ(context.run.SelectedYear, u"2015"_s);
    }
    for (const QString &bound : {u"2008"_s, u"2060"_s}) {
        typeYear(bound);
        QTest::keyClick(year(), Qt::Key_Return);
        EXPECT_EQ(focused(), list()) << bound.toStdString();
        // Both boundary years are accepted but have no file, so the list is empty.
        EXPECT_EQ(list()->rowCount(), 0);
        EXPECT_EQ(context.run.SelectedYear, bound);
    }
    // With no file for the year the list is empty and Enter chooses nothing.
    QTest::keyClick(list(), Qt::Key_Return);
    // Enter on an empty list chooses nothing and leaves the screen open; Escape then closes it
    // with -1.
    EXPECT_TRUE(screen->isVisible());
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(context.run.SelectedRecordNumber, -1);
}

TEST_F(SelectionScreenTest, TheListIsRebuiltFromTheFileEachTimeItReceivesTheFocus)
{
    writeTwoYears();
    open(u'M');
    EXPECT_EQ(list()->rowCount(), 3);
    // Another workstation sends the first two and records a new production.
    sendRecords(rgm(), 1, day(31), [](const MovementRecord &r) { return r.RecordNumber <= 2; });
    InsertMovement(rgm(), production(day(4), 2010, 2500), nullptr, op);
    // Writing to the file does not refresh a list that already has the focus.
    EXPECT_EQ(list()->rowCount(), 3);
    QTest::keyClick(year(), Qt::Key_Tab);
    // Records 1 and 2, now sent, are gone, and the new production, record 4, comes first.
    EXPECT_EQ(column(0), (QStringList{u"04/03/2015"_s, u"03/03/2015"_s}));
}

// The sort compares texts, so "1.000" comes before "900", which comes before "950".
TEST_F(SelectionScreenTest, ATitleClickSortsAscendingByTextAndTheOrderSurvivesARebuild)
{
    InsertMovement(rgm(), production(day(1), 100, 1000), nullptr, op); // 900 litres
    InsertMovement(rgm(), production(day(2), 1000, 2000), nullptr, op); // 1.000 litres
    InsertMovement(rgm(), production(day(3), 2000, 2950), nullptr, op); // 950 litres
    open(u'M');
    EXPECT_EQ(column(4), (QStringList{u"950"_s, u"1.000"_s, u"900"_s}));
    clickTitle(4);
    EXPECT_EQ(column(4), (QStringList{u"1.000"_s, u"900"_s, u"950"_s}));

    const QRect second = list()->visualItemRect(list()->item(1, 0));
    // After the sort, row 1 holds 900 litres, which is record 1.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, second.center()); // 900, record 1
    year()->setFocus(Qt::TabFocusReason);
    // Tabbing back into the list rebuilds it from the file and keeps the sort by column 4.
    QTest::keyClick(year(), Qt::Key_Tab);
    EXPECT_EQ(focused(), list());
    EXPECT_EQ(column(4), (QStringList{u"1.000"_s, u"900"_s, u"950"_s}));
    // The keypad Enter chooses as Return does.
    QTest::keyClick(list(), Qt::Key_Enter);
    EXPECT_EQ(context.run.SelectedRecordNumber, 1);
}

TEST_F(SelectionScreenTest, AbbandonaAndEscapeChooseNothing)
{
    writeTwoYears();
    open(u'D');
    // The BABBANDONA button closes the screen without choosing.
    QTest::mouseClick(screen->findChild<QPushButton *>(u"BABBANDONA"_s), Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(context.run.SelectedRecordNumber, -1);

    open(u'D');
    QTest::keyClick(year(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(context.run.SelectedRecordNumber, -1);
}

TEST_F(SelectionScreenTest, AnotherScreenChoosesInItsOwnModeWithoutChangingTheRunStateMode)
{
    writeRecords(folder.folders().yearFile(2015, u"PRV"_s),
                 {preventive(1, day(1), 1, 1000, day(1)), preventive(2, day(4), 2, 1200, 0)});
    // The production screen modifying record 5 of 2014, as the menu's selection left it.
    context.run.ScreenMode = u'M';
    context.run.SelectedRecordNumber = 5;
    context.run.SelectedYear = u"2014"_s;
    bool sawList = false;
    // The timer fires inside the modal loop that choose starts, so the keys reach the open screen.
    QTimer::singleShot(0, screen.get(), [&] {
        sawList = screen->windowTitle() == u"ARCHIVIO COMUNICAZIONI PREVENTIVE"_s && list()->rowCount() == 2;
        QTest::keyClick(year(), Qt::Key_Return);
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Return);
    });
    // Mode C lists latest first (2, 1), so Down picks record 1 and choose returns it.
    EXPECT_EQ(screen->choose(u'C'), 1);
    EXPECT_TRUE(sawList);
    // choose leaves ScreenMode, SelectedRecordNumber and SelectedYear as they were. Its own year,
    // 2015 from the clock, is read through chosenYear.
    EXPECT_EQ(context.run.ScreenMode, u'M');
    EXPECT_EQ(context.run.SelectedRecordNumber, 5);
    EXPECT_EQ(context.run.SelectedYear, u"2014"_s);
    EXPECT_EQ(screen->chosenYear(), u"2015"_s);
    const auto chosen = screen->chosenRecord();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->Litres, 1000);

    QTimer::singleShot(0, screen.get(), [&] { QTest::keyClick(year(), Qt::Key_Escape); });
    // Escape makes choose return a negative number and clears the chosen record.
    EXPECT_LT(screen->choose(u'I'), 0);
    EXPECT_FALSE(screen->chosenRecord().has_value());
}

TEST_F(SelectionScreenTest, TheDetailsOfTheSelectedRecordOpenInALandscapePreview)
{
    // The preview takes its record from context.run.SelectedRecord.
    context.run.SelectedRecord = production(day(3), 100, 200);
    context.gate.CurrentCompany.TelematicUserCode = u"ABCD"_s;
    // PreviewCloser watches for the preview and reports its title, orientation and page count.
    PreviewCloser closer;
    showMovementDetails(context, nullptr);
    EXPECT_TRUE(closer.seen());
    // Unlike the mode D caption, the preview title has no trailing space.
    EXPECT_EQ(closer.title(), u"MOSTRA I DETTAGLI DI UN MOVIMENTO"_s);
    EXPECT_TRUE(closer.landscape());
    EXPECT_EQ(closer.pages(), 1);
}

} // namespace
