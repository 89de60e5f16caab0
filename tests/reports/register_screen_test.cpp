/*
 * Drives the production register screen TFSTAREGCARSCA through Qt Test key and mouse events,
 * against a temporary folder holding one beer type and three 2015 movements. The clock is fixed at
 * 20 March 2015, and a scripted operator records every message. Each test writes the protocols
 * table it needs before open() builds the screen, because the office text and the missing-protocol
 * message appear as soon as the screen opens. Helpers find controls by object name. typeRange
 * moves the focus from the first date to the last so that leaving each field runs its check.
 * PreviewCloser and MessageBoxCloser catch the preview and error dialogs the screen raises.
 */
#include "recordstore/clock.h"
#include "recordstore/record_file.h"
#include "reports/USTAREGCARSCA.h"
#include "reports/production_register_files.h"
#include "ui/app_context.h"
#include "support/qt_printers.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "ui/fields.h"
#include "ui/message_box_closer.h"

#include "support/preview_closer.h"
#include "register_fixtures.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace register_fixtures;

namespace {

// Compared as the whole text of a message, so it must match the screen's wording exactly.
const QString MissingProtocol = u"Manca il protocollo del Registro delle Produzioni"_s;

// Each test gets a fresh folder, operator and clock. screen stays null until open() builds it, so
// control lookups must come after open().
class RegisterScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    // Fixes the opening range at 01/03/2015 to 20/03/2015 and the year of the movements file at
    // 2015.
    FixedClock clock{QDate(2015, 3, 20)};
    // Built from the members declared above it, so folder, op and clock must stay declared before
    // context.
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    std::unique_ptr<TFSTAREGCARSCA> screen;

    void SetUp() override
    {
        context.gate.CurrentCompany = company();
        // One beer type whose second text is the product code the production fixtures use;
        // MissingBeerTypesStopTheOpening deletes this file to make opening fail.
        TableRecord beer = TableRecord::blank();
        beer.Code = 1;
        beer.Text[0] = u"IPA"_s;
        beer.Text[1] = u"B000-22030001-00-0000"_s;
        TypedRecordFile<TableRecord>(folder.folders().generalDataFile(u"PRAZ.TAB"_s)).writeAll({beer});

        // Brews on 2 and 18 March give the two preview pages counted in the no-protocol test.
        std::vector<MovementRecord> year = {production(QDate(2015, 3, 2), 1000, 50, 150),
                                            washing(QDate(2015, 3, 2), 1, 2),
                                            production(QDate(2015, 3, 18), 500, 25, 75)};
        for (MovementRecord &m : year)
            PadMovement(m);
        // Year 2015 with extension RGM, the clock's year.
        TypedRecordFile<MovementRecord>(folder.folders().yearFile(2015, u"RGM"_s)).writeAll(year);
    }

    // Writes PROTOCOLLI.TAB with one record per row: Text[2] holds the office text and Value1[1]
    // the day from which the row applies.
    void writeProtocols(const std::vector<std::pair<QDate, QString>> &rows)
    {
        std::vector<TableRecord> records;
        for (const auto &[validFrom, office] : rows) {
            TableRecord r = TableRecord::blank();
            // records.size() is read before push_back, so codes run 1, 2, ... in row order.
            r.Code = int(records.size()) + 1;
            r.Text[0] = QString::number(r.Code);
            r.Text[2] = office;
            r.Value1[1] = dates::fromDate(validFrom);
            records.push_back(r);
        }
        TypedRecordFile<TableRecord>(folder.folders().generalDataFile(u"PROTOCOLLI.TAB"_s)).writeAll(records);
    }

    // The key helpers send events to QApplication::focusWidget(), so the window must be active
    // before anything is typed.
    void open()
    {
        screen = std::make_unique<TFSTAREGCARSCA>(context);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // Throws std::runtime_error naming the control when no child has that object name, so a
    // renamed control fails loudly instead of yielding null.
    template <class W = QWidget>
    W *control(const QString &name) const
    {
        W *found = screen->findChild<W *>(name);
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }

    DateField *from() const { return control<DateField>(u"MDADA"_s); }
    DateField *to() const { return control<DateField>(u"MDAAL"_s); }
    // Memo1 is the text box that shows the office text of the protocol covering the range.
    QPlainTextEdit *office() const { return control<QPlainTextEdit>(u"Memo1"_s); }
    static QWidget *focused() { return QApplication::focusWidget(); }

    void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    // The operator retypes the date of the field that has the focus.
    void typeDate(const QString &digits)
    {
        // Fails, ending this helper, when the focus is not on a line edit.
        auto *field = qobject_cast<QLineEdit *>(focused());
        ASSERT_TRUE(field);
        // Clearing and putting the cursor at 0 lets the digits fill the date from its start;
        // "01022015" reads as 01/02/2015.
        field->clear();
        field->setCursorPosition(0);
        QTest::keyClicks(field, digits);
    }
    // Dates typed into both fields, starting from "Dalla data"; the focus is left where the range
    // check sends it.
    void typeRange(const QString &first, const QString &last)
    {
        // The focus is moved only when it is elsewhere, so a field that already has it is not
        // left.
        if (focused() != from())
            from()->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focused(), from());
        typeDate(first);
        // Tab leaves the first date; its check must accept it for the focus to reach the last
        // date.
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), to());
        typeDate(last);
        // Leaving the last date runs the range check, and a refused range puts the focus back on a
        // date field.
        press(Qt::Key_Tab);
    }
    // Buttons are named RTIPO plus a number: 0 gives the complete register and 2 headings only.
    void chooseMode(int id) { QTest::mouseClick(control<QRadioButton>(u"RTIPO"_s + QString::number(id)), Qt::LeftButton); }
};

TEST_F(RegisterScreenTest, OpensOnTheMonthSoFarWithTheProtocolsOfficeTextAndBuildsTheCodes)
{
    writeProtocols({{QDate(2015, 1, 2), u"UFFICIO DELLE DOGANE DI ROMA"_s}});
    open();
    EXPECT_EQ(screen->windowTitle(), u"Registro delle Produzioni"_s);
    EXPECT_EQ(from()->text(), u"01/03/2015"_s);
    EXPECT_EQ(to()->text(), u"20/03/2015"_s);
    EXPECT_EQ(office()->toPlainText(), u"UFFICIO DELLE DOGANE DI ROMA"_s);
    EXPECT_EQ(focused(), from());
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(screen->mode(), RegisterMode::Complete);
    // Memo1 is hidden too in complete mode, though it already holds the office text checked above.
    for (const QString &name : {u"MFOGLI"_s, u"IDAPAG"_s, u"DIFOGLI"_s, u"Memo1"_s})
        EXPECT_FALSE(control(name)->isVisible()) << name.toStdString();
    // One record, matching the one beer type written in SetUp.
    EXPECT_EQ(TypedRecordFile<TableRecord>(authorisedCodesPath(folder.folders())).count(), 1);
}

TEST_F(RegisterScreenTest, RefusedRangesSendTheOperatorBackSilentlyAndANewRangeTakesItsProtocol)
{
    writeProtocols({{QDate(2015, 1, 2), u"UFFICIO A"_s}, {QDate(2015, 3, 15), u"UFFICIO B"_s}});
    open();

    // 01/02/2015 to 10/01/2016 spans two years: the focus stays on the last date.
    typeRange(u"01022015"_s, u"10012016"_s);
    EXPECT_EQ(focused(), to()) << "two years";
    // 31/01/2015 comes before the first day 01/02/2015, so the range is refused again.
    typeDate(u"31012015"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), to()) << "before the first day";
    typeDate(u"28022015"_s);
    press(Qt::Key_Tab);
    EXPECT_NE(focused(), to());

    // A 1999 range sends the focus back to the first date. No refusal adds a message, and the
    // office text is still the one valid from 2 January.
    typeRange(u"01031999"_s, u"10031999"_s);
    EXPECT_EQ(focused(), from()) << "before 2000";
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(office()->toPlainText(), u"UFFICIO A"_s);

    // The focus is on the first date after the 1999 refusal. A range from 16 March comes after 15
    // March, so it takes UFFICIO B.
    typeDate(u"16032015"_s);
    press(Qt::Key_Tab);
    typeDate(u"20032015"_s);
    press(Qt::Key_Tab);
    EXPECT_NE(focused(), to());
    EXPECT_EQ(office()->toPlainText(), u"UFFICIO B"_s);
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(RegisterScreenTest, WithoutAProtocolTheOperatorIsToldAndTheRegisterStillPrints)
{
    // No protocols are written, so opening alone tells the operator once.
    open();
    EXPECT_EQ(op.texts(), QStringList{MissingProtocol});
    op.clear();

    // Leaving the last day checks the range: the operator is told again.
    typeRange(u"01032015"_s, u"31032015"_s);
    ASSERT_FALSE(op.messages().empty());
    EXPECT_EQ(op.texts().front(), MissingProtocol);
    op.clear();

    // Created before the press so that it is already waiting when the preview opens.
    PreviewCloser closer;
    auto *confirm = control<QPushButton>(u"BCONF"_s);
    // Moving the focus from the first date to the confirm button runs the range check again, which
    // repeats the message.
    from()->setFocus(Qt::OtherFocusReason);
    confirm->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(op.texts(), QStringList{MissingProtocol});
    QTest::keyClick(confirm, Qt::Key_Space);
    EXPECT_TRUE(closer.seen());
    EXPECT_TRUE(closer.landscape());
    EXPECT_EQ(closer.pages(), 2); // 2 and 18 March, one page each
    // After the preview the screen stays open and gives the focus back to the first date.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->focusWidget(), from());
}

TEST_F(RegisterScreenTest, HeadingsModeShowsTheSheetFieldsAndPrintsTheNumberOfSheetsAsked)
{
    writeProtocols({{QDate(2015, 1, 2), u"UFFICIO A"_s}});
    open();
    // Headings-only mode shows the sheet count, the first page, the sheets text and the office
    // memo.
    chooseMode(2);
    EXPECT_EQ(screen->mode(), RegisterMode::HeadingsOnly);
    EXPECT_EQ(focused(), from());
    for (const QString &name : {u"MFOGLI"_s, u"IDAPAG"_s, u"DIFOGLI"_s, u"Memo1"_s})
        EXPECT_TRUE(control(name)->isVisible()) << name.toStdString();

    auto *sheets = control<IntegerField>(u"MFOGLI"_s);
    auto *firstPage = control<IntegerField>(u"IDAPAG"_s);
    auto *sheetsText = control<QLineEdit>(u"DIFOGLI"_s);
    sheets->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(sheets, u"3"_s);
    press(Qt::Key_Tab);
    // Leaving a count of 3 fills the sheets text with that count and the clock's year 2015.
    EXPECT_EQ(sheetsText->text(), u" di 3 Es. Fin. 2015"_s);
    EXPECT_EQ(focused(), firstPage);
    // The x is refused, so only the digit reaches the first page field.
    QTest::keyClicks(firstPage, u"5x"_s);
    EXPECT_EQ(firstPage->text(), u"5"_s);

    // No sheets: refused at the confirm button, back to the number of sheets.
    sheets->clear();
    {
        PreviewCloser closer;
        // With the count empty, reaching confirm sends the focus back to the count, and even a
        // Space sent straight to the button prints nothing.
        control<QPushButton>(u"BCONF"_s)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(focused(), sheets);
        QTest::keyClick(control<QPushButton>(u"BCONF"_s), Qt::Key_Space);
        EXPECT_FALSE(closer.seen());
    }

    sheets->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(sheets, u"3"_s);
    PreviewCloser closer;
    control<QPushButton>(u"BCONF"_s)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), control<QPushButton>(u"BCONF"_s));
    QTest::keyClick(control<QPushButton>(u"BCONF"_s), Qt::Key_Space);
    EXPECT_TRUE(closer.seen());
    // One page per sheet asked, whatever the number of brew days.
    EXPECT_EQ(closer.pages(), 3);

    // Back to the complete register: the sheet fields hide and keep their values.
    chooseMode(0);
    EXPECT_FALSE(sheets->isVisible());
    EXPECT_EQ(sheets->text(), u"3"_s);
}

// The screen is built here rather than through open(), because it closes instead of staying
// active. QTRY_VERIFY polls, since the error box and the closing come after show() returns.
TEST_F(RegisterScreenTest, MissingBeerTypesStopTheOpening)
{
    QFile::remove(folder.folders().generalDataFile(u"PRAZ.TAB"_s));
    MessageBoxCloser errorBox;
    screen = std::make_unique<TFSTAREGCARSCA>(context);
    screen->show();
    QTRY_VERIFY(errorBox.seen());
    EXPECT_TRUE(errorBox.text().contains(u"PRAZ.TAB"_s));
    QTRY_VERIFY(!screen->isVisible());
}

} // namespace
