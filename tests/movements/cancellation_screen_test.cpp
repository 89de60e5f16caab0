/*
 * Exercises TFCANCMOVIM, which removes movements not yet sent, in the mode context.run.ScreenMode
 * holds before showing. Each test writes records with the movement helpers, ticks rows in the
 * ELENCO list and confirms through ECONF. Only the exact text "SI" followed by Tab deletes, and
 * the file is then compared byte for byte with what should remain. The screen is built in SetUp
 * after the work area size is set, and opening leaves the focus on ECONF.
 */
#include "movements/UCANCMOVIM.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "selection_fixtures.h"
#include "ui/app_context.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "ui/fields.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

class CancellationScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2015, 6, 10)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    // Held by pointer and created in SetUp so the run dimensions are already in the context when
    // the screen is constructed.
    std::unique_ptr<TFCANCMOVIM> screen;

    void SetUp() override
    {
        context.run.ScreenWorkWidth = 1400;
        context.run.ScreenWorkHeight = 900;
        screen = std::make_unique<TFCANCMOVIM>(context);
    }

    QString rgm(int year = 2015) const { return folder.folders().yearFile(year, u"RGM"_s); }

    IntegerField *year() { return screen->findChild<IntegerField *>(u"LANNO"_s); }
    QListWidget *list() { return screen->findChild<QListWidget *>(u"ELENCO"_s); }
    ConfirmField *confirmation() { return screen->findChild<ConfirmField *>(u"ECONF"_s); }
    QPushButton *button(const QString &name) { return screen->findChild<QPushButton *>(name); }
    static QWidget *focused() { return QApplication::focusWidget(); }

    // The mode is stored in the context before show, so the screen sees it when it loads its list
    // on showing.
    void open(QChar mode)
    {
        context.run.ScreenMode = mode;
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        ASSERT_EQ(focused(), confirmation());
    }

    QStringList rows()
    {
        QStringList texts;
        for (int r = 0; r < list()->count(); ++r)
            texts << list()->item(r)->text();
        return texts;
    }

    std::vector<int> ticked()
    {
        std::vector<int> rows;
        for (int r = 0; r < list()->count(); ++r)
            if (list()->item(r)->checkState() == Qt::Checked)
                rows.push_back(r);
        return rows;
    }

    // The operator moves to a row of the list and ticks it with the space bar.
    void tick(int row)
    {
        list()->setFocus(Qt::TabFocusReason);
        list()->setCurrentRow(row);
        // Space toggles the current row's check state, so ticking the same row twice unticks it.
        QTest::keyClick(list(), Qt::Key_Space);
    }

    // Types into ECONF and leaves it with Tab.
    void confirmWith(const QString &text)
    {
        confirmation()->setFocus(Qt::TabFocusReason);
        confirmation()->selectAll();
        QTest::keyClicks(confirmation(), text);
        QTest::keyClick(confirmation(), Qt::Key_Tab);
    }

    void typeYear(const QString &text)
    {
        year()->setFocus(Qt::TabFocusReason);
        year()->selectAll();
        QTest::keyClicks(year(), text);
    }

    // Looks a record up by RecordNumber rather than position, since rectification adds records; a
    // missing one fails the test and yields a blank record.
    MovementRecord stored(const QString &path, qint32 number)
    {
        for (const MovementRecord &r : ReadMovements(path))
            if (r.RecordNumber == number)
                return r;
        ADD_FAILURE() << "no record " << number;
        return {};
    }

    // 1 production sent; 2 washing and 3 production unsent.
    void writeMovements()
    {
        InsertMovement(rgm(), production(day(1), 100, 200), nullptr, op);
        // sendAll runs after the first insert only, so record 1 is sent and the later two stay
        // removable.
        sendAll(rgm());
        InsertMovement(rgm(), washing(day(2), 200, 210), nullptr, op);
        InsertMovement(rgm(), production(day(3), 210, 300), nullptr, op);
    }
};

TEST_F(CancellationScreenTest, TypingSiRemovesTheTickedUnsentRecordsAndCloses)
{
    writeMovements();
    const std::vector<MovementRecord> before = TypedRecordFile<MovementRecord>(rgm()).readAll();
    open(u'C');
    EXPECT_EQ(screen->windowTitle(), u"Cancella produzioni e lavaggi non ancora inviati al servizio telematico"_s);
    EXPECT_EQ(year()->text(), u"2015"_s);
    EXPECT_EQ(context.run.CurrentYear, u"2015"_s);
    EXPECT_EQ(confirmation()->text(), QString());
    // Only unsent records are listed: the washing from 200 to 210, and the production from 210 to
    // 300 shown as 300 − 210 = 90 litres.
    EXPECT_EQ(rows(), (QStringList{u" LAVAGGIO del 02/03/2015 - iniziale 200  finale 210"_s,
                                   u" PRODUZIONE del 03/03/2015 litri 90 | grado 12,5  - BIONDA"_s}));

    tick(0);
    EXPECT_EQ(ticked(), std::vector<int>{0});
    confirmWith(u"SI"_s);
    EXPECT_FALSE(screen->isVisible());
    // The records not removed keep their exact bytes: the file holds records 1 and 3 as written,
    // with 2 gone.
    QByteArray expected = layout::toBytes(before[0]) + layout::toBytes(before[2]);
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), expected);
    // SelectedRecord is left holding number 2, the removed record.
    EXPECT_EQ(context.run.SelectedRecord.RecordNumber, 2);
    EXPECT_TRUE(op.texts().isEmpty());
}

TEST_F(CancellationScreenTest, AnythingButSiCancelsNothingAndSendsTheOperatorBackToTheList)
{
    writeMovements();
    const QByteArray before = TempProgramFolder::readBytes(rgm());
    open(u'C');
    tick(1);
    // The comparison is exact and case-sensitive: "si", "Si", "NO" and a bare "S" all send the
    // focus back to the list.
    for (const QString &typed : {u"si"_s, u"Si"_s, u"NO"_s, u"S"_s}) {
        confirmWith(typed);
        EXPECT_TRUE(screen->isVisible()) << typed.toStdString();
        EXPECT_EQ(focused(), list()) << typed.toStdString();
        EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before) << typed.toStdString();
    }

    // Closing with "SI" typed but never confirmed removes nothing either.
    confirmation()->setFocus(Qt::TabFocusReason);
    confirmation()->selectAll();
    QTest::keyClicks(confirmation(), u"SI"_s);
    // BABBANDONA closes the screen without the Tab that would check ECONF.
    QTest::mouseClick(button(u"BABBANDONA"_s), Qt::LeftButton);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
}

TEST_F(CancellationScreenTest, TuttiTicksEveryRowNessunoClearsThem)
{
    writeMovements();
    const MovementRecord sent = TypedRecordFile<MovementRecord>(rgm()).readAll().front();
    open(u'C');
    QTest::mouseClick(button(u"BTUTTI"_s), Qt::LeftButton);
    // The sent record is not listed, so two rows cover every unsent record.
    EXPECT_EQ(ticked(), (std::vector<int>{0, 1}));
    QTest::mouseClick(button(u"BNESSUNO"_s), Qt::LeftButton);
    EXPECT_TRUE(ticked().empty());

    QTest::mouseClick(button(u"BTUTTI"_s), Qt::LeftButton);
    confirmWith(u"SI"_s);
    EXPECT_FALSE(screen->isVisible());
    // Only the sent production stays.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), layout::toBytes(sent));
}

TEST_F(CancellationScreenTest, NoTickAndSiClosesWithoutChanges)
{
    writeMovements();
    const QByteArray before = TempProgramFolder::readBytes(rgm());
    open(u'C');
    // "SI" with nothing ticked closes the screen and leaves the file as it was.
    confirmWith(u"SI"_s);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
}

TEST_F(CancellationScreenTest, CancellingAnUnsentRectificationRestoresTheSentProduction)
{
    MovementRecord brew = production(day(1), 100, 200);
    brew.Note = u"COTTA 12"_s;
    InsertMovement(rgm(), brew, nullptr, op);
    sendAll(rgm());
    const MovementRecord sent = TypedRecordFile<MovementRecord>(rgm()).readAll().front();
    // Rectifying the sent record 1 adds records 2 and 3, as the next assert shows.
    ASSERT_TRUE(RectifyMovement(rgm(), stored(rgm(), 1), production(day(1), 100, 260), RectifyKind::Modify,
                                u"LITRI ERRATI"_s, op));
    ASSERT_EQ(numbersOf(ReadMovements(rgm())), (std::vector<qint32>{1, 2, 3}));

    // Lower-case 'c' gives the same list as 'C'.
    open(u'c');
    // A single row shows the original 200 − 100 = 100 litres, not the rectified 160.
    EXPECT_EQ(rows(), QStringList{u" PRODUZIONE del 01/03/2015 litri 100 | grado 12,5  - BIONDA"_s});
    tick(0);
    confirmWith(u"SI"_s);
    EXPECT_FALSE(screen->isVisible());

    // The copy and the new version are gone; the production is active again, with the
    // rectification's note.
    MovementRecord restored = sent;
    // The restored note is compared padded with spaces to 250 characters, the form in which it is
    // stored.
    restored.Note = u"LITRI ERRATI"_s.leftJustified(250, u' ');
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), layout::toBytes(restored));
}

TEST_F(CancellationScreenTest, AnotherYearRebuildsTheListTheSameYearKeepsTheTicks)
{
    writeMovements();
    InsertMovement(rgm(2014), production(day(5, 5, 2014), 10, 910), nullptr, op);
    open(u'C');
    tick(1);

    // Leaving the year unchanged rebuilds nothing.
    year()->setFocus(Qt::TabFocusReason);
    // Return on an unchanged year rebuilds nothing: the tick on row 1 stays and the focus moves to
    // the list.
    QTest::keyClick(year(), Qt::Key_Return);
    EXPECT_EQ(focused(), list());
    EXPECT_EQ(ticked(), std::vector<int>{1});

    typeYear(u"2007"_s);
    QTest::keyClick(year(), Qt::Key_Tab);
    // For a year with no movements written, the focus stays on the year and the 2015 rows remain.
    EXPECT_EQ(focused(), year());
    EXPECT_EQ(rows().size(), 2);

    typeYear(u"2014"_s);
    QTest::keyClick(year(), Qt::Key_Return);
    EXPECT_EQ(context.run.CurrentYear, u"2014"_s);
    // 2014 is accepted: CurrentYear changes, the row shows 910 − 10 = 900 litres, the ticks are
    // gone and the focus moves to an empty ECONF.
    EXPECT_EQ(rows(), QStringList{u" PRODUZIONE del 05/05/2014 litri 900 | grado 12,5  - BIONDA"_s});
    EXPECT_TRUE(ticked().empty());
    EXPECT_EQ(focused(), confirmation());
    EXPECT_EQ(confirmation()->text(), QString());

    // The ticks of 2014 reach the 2014 file only.
    const QByteArray current = TempProgramFolder::readBytes(rgm());
    tick(0);
    confirmWith(u"SI"_s);
    // Removing the only 2014 record leaves that file empty, while the 2015 file keeps its bytes.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm(2014)), QByteArray());
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), current);
}

TEST_F(CancellationScreenTest, ARecordSentMeanwhileStaysAndTheOperatorIsTold)
{
    writeMovements();
    open(u'C');
    tick(0);
    // Record 2, ticked as row 0, is marked sent after the screen has loaded its list.
    sendRecords(rgm(), 2, day(20), [](const MovementRecord &r) { return r.RecordNumber == 2; });
    const QByteArray sent = TempProgramFolder::readBytes(rgm());
    confirmWith(u"SI"_s);
    EXPECT_FALSE(screen->isVisible());
    // The file stays as it was after that send: the record is kept, and the single message below
    // reports it.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), sent);
    EXPECT_EQ(op.texts(),
              QStringList{u"ALCUNI MOVIMENTI NON SONO STATI CANCELLATI PERCHE' MODIFICATI O INVIATI NEL FRATTEMPO"_s});
}

TEST_F(CancellationScreenTest, RegisterRequestsComeFromTheGeneralDataFolderWhateverTheYear)
{
    // Mode 'R' reads PROTRETE.DAT from the general data folder rather than a year file.
    const QString protrete = folder.folders().generalDataFile(u"PROTRETE.DAT"_s);
    writeRecords(protrete, {request(1, u"R", 1), request(2, u"M", 0)});
    const MovementRecord first = TypedRecordFile<MovementRecord>(protrete).readAll().front();
    open(u'R');
    EXPECT_EQ(screen->windowTitle(), u"Cancella le richieste dei Registri Telematici"_s);
    EXPECT_EQ(rows().size(), 2);
    tick(1);
    confirmWith(u"SI"_s);
    EXPECT_EQ(TempProgramFolder::readBytes(protrete), layout::toBytes(first));
}

} // namespace
