/*
 * Drives the raw-material report screens as an operator would, on a brewery fixture with a fixed
 * clock. SetUp gives the company a customs office code and a meter type, adds the malt to the
 * MATPRIME code table, and writes MPR movements for two years and RGM productions for the later
 * one. Each test opens one screen through open, types with typeInto and presses confirm while a
 * PreviewCloser is alive. It then checks the preview's pages and orientation, the screen's fields
 * and the files the screen left. Controls are found by object name, so a renamed control makes
 * these tests throw.
 */
#include "recordstore/clock.h"
#include "recordstore/code_table.h"
#include "recordstore/default_tables.h"
#include "recordstore/record_file.h"
#include "reports/UBILANCIO.h"
#include "reports/URIEPMESE.h"
#include "reports/USTAREGCARSCAMP.h"
#include "reports/USTAREGMPXGIORNI.h"
#include "reports/UTOTALIMP.h"
#include "reports/material_register_book.h"
#include "support/qt_printers.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include "material_fixtures.h"
#include "support/preview_closer.h"
#include "register_fixtures.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace material_fixtures;
using register_fixtures::company;
using register_fixtures::production;

namespace {

// SetUp inserts only Malt into MATPRIME; Hops appears only in the later year's movements.
const QString Malt = u"MALTO PILS"_s;
const QString Hops = u"LUPPOLO CASCADE"_s;

// A brewery on 20 February 2016 with raw materials since 2015 and two brews of 2016.
class MaterialScreensTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2016, 2, 20)};
    // The context is built from folder, clock and op, so those members must stay declared above
    // it, since members are initialized in declaration order.
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    std::unique_ptr<EntryScreen> screen;

    void SetUp() override
    {
        context.gate.CurrentCompany = company();
        context.gate.CurrentCompany.CustomsOfficeCode = u"RMD001"_s;
        context.gate.CurrentCompany.MeterType = u"C"_s;
        installDefaultTableFiles(folder.folders());
        TableRecord material = TableRecord::blank();
        material.Text[0] = Malt;
        CodeTable(folder.folders(), u"MATPRIME"_s).insertInOrder(material, op);

        // The earlier year loads 1000 of malt, and the later year has loads on the first of
        // February and an unload on the third. The daily register therefore finds exactly two days
        // with movements.
        writeYear(folder.folders(), 2015, u"MPR"_s, {load(QDate(2015, 10, 1), Malt, 1000, 1)});
        writeYear(folder.folders(), 2016, u"MPR"_s,
                  {load(QDate(2016, 2, 1), Malt, 300, 2), load(QDate(2016, 2, 1), Hops, 12.5, 3),
                   unload(QDate(2016, 2, 3), Malt, 250.5, 4)});
        // The second production carries a yield coefficient and meter readings from 100 to 1300,
        // which the balance shows as its initial and final energy readings.
        MovementRecord energy = production(QDate(2016, 2, 10), 1500, 75, 225, u"ROSSA"_s);
        energy.YieldCoefficient = 1.25;
        energy.MeterStart = 100;
        energy.MeterEnd = 1300;
        // The earlier year gets no RGM file, which the balance's view of that year relies on when
        // it leaves FINCON empty.
        writeYear(folder.folders(), 2016, u"RGM"_s, {production(QDate(2016, 1, 10), 1000, 50, 150), energy});
    }

    template <class Screen>
    Screen *open()
    {
        auto *opened = new Screen(context);
        // Resetting deletes the screen from the previous open, so a test can close and reopen the
        // same screen.
        screen.reset(opened);
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return opened;
    }

    template <class W = QWidget>
    W *control(const QString &name) const
    {
        W *found = screen->findChild<W *>(name);
        // A missing control throws with its name, so the test fails with a message instead of
        // dereferencing null.
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }

    static QWidget *focused() { return QApplication::focusWidget(); }

    // The operator reaches the confirm button and presses it; the preview (if any) is closed.
    void confirm(PreviewCloser &closer)
    {
        auto *button = control<QPushButton>(u"BCONF"_s);
        button->setFocus(Qt::TabFocusReason);
        // Space is pressed only if the button actually took the focus, so a button the operator
        // could not reach stays unpressed.
        if (focused() == button)
            QTest::keyClick(button, Qt::Key_Space);
        // Pending events are delivered before the test reads the screen. A preview shown by the
        // press is closed by the closer's poll, which reschedules itself until a modal preview
        // dialog is active.
        QApplication::processEvents();
        (void)closer;
    }

    void typeInto(const QString &name, const QString &keys)
    {
        auto *field = control<QLineEdit>(name);
        field->setFocus(Qt::OtherFocusReason);
        // Clearing and moving the cursor to 0 makes the keys replace the whole value from its
        // first position, as the date fields need when digits such as "29022016" are typed without
        // separators.
        field->clear();
        field->setCursorPosition(0);
        QTest::keyClicks(field, keys);
    }
};

TEST_F(MaterialScreensTest, RawMaterialRegisterKeepsTheProtocolLinesAndPrintsAKnownMaterialOnly)
{
    open<TFSTAREGCARSCAMP>();
    EXPECT_EQ(screen->windowTitle(), u"Registro delle Materie Prime"_s);
    EXPECT_EQ(control<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), u"RMD001"_s); // no PROTMP.TXT yet
    EXPECT_TRUE(control(u"Memo1"_s)->isVisible());
    EXPECT_FALSE(control(u"MFOGLI"_s)->isVisible());
    // The start date defaults to the first day of the clock's month.
    EXPECT_EQ(control<QLineEdit>(u"MDADA"_s)->text(), u"01/02/2016"_s);
    EXPECT_EQ(focused(), control(u"PRODDO"_s));

    control<QPlainTextEdit>(u"Memo1"_s)->setPlainText(u"Dogana di Roma\nProt. 55"_s);
    // The field turns the typed "orzo" into upper case. ORZO is not in MATPRIME, so the press
    // below opens no preview and sends focus back to PRODDO.
    typeInto(u"PRODDO"_s, u"orzo"_s);
    EXPECT_EQ(control<QLineEdit>(u"PRODDO"_s)->text(), u"ORZO"_s);
    {
        PreviewCloser closer;
        confirm(closer);
        EXPECT_FALSE(closer.seen());
        EXPECT_EQ(focused(), control(u"PRODDO"_s));
    }

    typeInto(u"PRODDO"_s, Malt);
    PreviewCloser closer;
    confirm(closer);
    EXPECT_TRUE(closer.seen());
    EXPECT_TRUE(closer.landscape());
    EXPECT_EQ(closer.pages(), 1);
    // Confirming with a known material saves the memo's lines as the material protocol, which the
    // reopened screen shows again.
    EXPECT_EQ(readMaterialProtocol(folder.folders()), u"Dogana di Roma\nProt. 55"_s);
    EXPECT_TRUE(control<QLineEdit>(u"PRODDO"_s)->text().isEmpty());
    EXPECT_TRUE(screen->isVisible());

    // The next opening shows the saved lines.
    screen->close();
    open<TFSTAREGCARSCAMP>();
    EXPECT_EQ(control<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), u"Dogana di Roma\nProt. 55"_s);
}

TEST_F(MaterialScreensTest, DailyRegisterTellsOfTheMissingProtocolAndPrintsOnePagePerDay)
{
    open<TFSTAREGMPXGIORNI>();
    EXPECT_EQ(screen->windowTitle(), u"Registro movimenti giornalieri delle Materie Prime"_s);
    // The missing production register protocol is reported through the operator as soon as the
    // screen opens, before any key is pressed.
    EXPECT_EQ(op.texts(), QStringList{u"Manca il protocollo del Registro delle Produzioni"_s});
    EXPECT_FALSE(control(u"Memo1"_s)->isVisible());
    // The protocol memo is shown only while RTIPO2 is chosen.
    QTest::mouseClick(control<QRadioButton>(u"RTIPO2"_s), Qt::LeftButton);
    EXPECT_TRUE(control(u"Memo1"_s)->isVisible());
    EXPECT_EQ(control<QPlainTextEdit>(u"Memo1"_s)->toPlainText(), u"RMD001"_s);
    QTest::mouseClick(control<QRadioButton>(u"RTIPO0"_s), Qt::LeftButton);
    typeInto(u"MDAAL"_s, u"29022016"_s);

    PreviewCloser closer;
    confirm(closer);
    EXPECT_TRUE(closer.seen());
    EXPECT_EQ(closer.pages(), 2); // 1 and 3 February
}

TEST_F(MaterialScreensTest, BalanceComputesTheYearShowsItsListsAndPrintsPortrait)
{
    context.run.CurrentYear = u"2016"_s;
    open<TFBILANCIO>();
    EXPECT_EQ(screen->windowTitle(), u"Bilancio annuo di materia e di energia"_s);
    // For the current year, Malt and Hops give two lines, each name padded to 21 columns before
    // its balance. The earlier year, with only Malt, gives one line.
    const QStringList materials = control<QPlainTextEdit>(u"RMATPRIME"_s)->toPlainText().split(u'\n');
    ASSERT_EQ(materials.size(), 2);
    EXPECT_TRUE(materials[0].startsWith(Malt.leftJustified(21) + u"     "_s));
    EXPECT_TRUE(materials[0].endsWith(u"1.049,5"_s)) << materials[0].toStdString(); // 1000 + 300 - 250,5
    EXPECT_EQ(control<QLineEdit>(u"INICON"_s)->text(), u"100"_s);
    EXPECT_EQ(control<QLineEdit>(u"FINCON"_s)->text(), u"1100"_s);
    EXPECT_EQ(control<QLineEdit>(u"INIENE"_s)->text(), u"100"_s);
    EXPECT_EQ(control<QLineEdit>(u"FINENE"_s)->text(), u"1300"_s);
    EXPECT_EQ(control<QLineEdit>(u"DOUBL3"_s)->text(), u"2.500"_s);
    EXPECT_EQ(control<QPlainTextEdit>(u"RTIPIBIRRA"_s)->toPlainText().split(u'\n').size(), 2);

    // Another year: computed as the keys are typed, the typed quantities stay.
    typeInto(u"VENDUTA"_s, u"1200,5"_s);
    // The balance recomputes as each key of the year arrives and also sets the run's current year.
    // The quantity sold, typed before, is kept and reformatted as 1.200,5.
    typeInto(u"LANNO"_s, u"2015"_s);
    EXPECT_EQ(context.run.CurrentYear, u"2015"_s);
    EXPECT_EQ(control<QPlainTextEdit>(u"RMATPRIME"_s)->toPlainText().split(u'\n').size(), 1);
    EXPECT_TRUE(control<QLineEdit>(u"FINCON"_s)->text().isEmpty());
    EXPECT_EQ(control<QLineEdit>(u"VENDUTA"_s)->text(), u"1.200,5"_s);
    // The partial year "201" passed through while typing must leave no year file behind.
    EXPECT_FALSE(QFile::exists(folder.folders().yearFile(u"201"_s, u"RGM"_s)));

    PreviewCloser closer;
    confirm(closer);
    EXPECT_TRUE(closer.seen());
    EXPECT_FALSE(closer.landscape());
    EXPECT_EQ(closer.pages(), 1);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(MaterialScreensTest, SummaryAcceptsADecemberToJanuaryRangeAndStaysOpen)
{
    open<TFRIEPMESE>();
    EXPECT_EQ(control<QLineEdit>(u"MDADA"_s)->text(), u"01/02/2016"_s);
    EXPECT_EQ(control<QLineEdit>(u"MDAAL"_s)->text(), u"20/02/2016"_s);
    typeInto(u"MDAAL"_s, u"31012016"_s);
    {
        PreviewCloser closer;
        confirm(closer); // the second date precedes the first
        EXPECT_FALSE(closer.seen());
        EXPECT_EQ(focused(), control(u"MDAAL"_s));
    }
    // Moving the start back into December makes the range valid across the year end. The screen
    // then prints and stays open, with no message to the operator.
    typeInto(u"MDADA"_s, u"01122015"_s);
    PreviewCloser closer;
    confirm(closer);
    EXPECT_TRUE(closer.seen());
    EXPECT_TRUE(closer.landscape());
    EXPECT_EQ(closer.pages(), 1);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(MaterialScreensTest, TotalsPrintAtTheDateAndClose)
{
    open<TFTOTALIMP>();
    EXPECT_EQ(control<QLineEdit>(u"MDAAL"_s)->text(), u"20/02/2016"_s);
    typeInto(u"MDAAL"_s, u"03022016"_s);
    PreviewCloser closer;
    confirm(closer);
    EXPECT_TRUE(closer.seen());
    EXPECT_FALSE(closer.landscape());
    EXPECT_FALSE(screen->isVisible());
    // After the portrait print the totals screen closes and leaves TOTALI.MP in the temp folder.
    EXPECT_TRUE(QFile::exists(folder.folders().tempFile(u"TOTALI.MP"_s)));
}

} // namespace
