/*
 * Drives the preventive communication screen from the keyboard, against a program folder holding a
 * company, beer types, three stored communications and one production record. The fixture opens
 * the screen, types and tabs between named controls, and reads the stored communications back as
 * (identifier, annual number) pairs to check where a saved record lands. The tests cover the
 * values proposed on opening, the brew-date warning and number proposal, and validation on
 * reaching the confirm button. They also cover the beer-type picker and editor, modifying a
 * communication already sent, and the one-line MemoField.
 */
#include "masterdata/UListView.h"
#include "masterdata/UPRODAZ.h"
#include "pec/UPREVENTIVA.h"
#include "pec/memo_field.h"
#include "pec/pec_message.h"
#include "ui/fields.h"

#include "modal_driver.h"
#include "pec_screen_fixture.h"
#include "qt_printers.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// The only message these tests expect from the screen; op collects the texts of messages shown.
const QString NotAfterToday = u"ATTENZIONE, la data di produzione dovrebbe essere successiva alla data odierna"_s;

class PreventiveScreenTest : public PecScreenTest {
protected:
    // Built once per test with the fixture's context; tests that change context.run do so before
    // open().
    TFPREVENTIVA screen{context};
    // The 2024 file of communications. order() reads it back, and one test compares it byte for
    // byte to show nothing was written.
    QString prvPath = folder.folders().yearFile(2024, u"PRV"_s);

    void SetUp() override
    {
        writeCompany();
        writeBeerTypes();
        // Numbers 1, 2 and 4 (identifiers out of step after earlier modifications); a
        // production read 4500 on 01/03.
        TempProgramFolder::writeBytes(prvPath, bytesOf({communication(4, 1, day(2024, 2, 1)),
                                                        communication(1, 2, day(2024, 2, 20)),
                                                        communication(3, 4, day(2024, 3, 20))}));
        // The production's end reading, 4500, is what the screen proposes as the meter reading.
        MovementRecord production;
        ClearMovement(production);
        production.MovementDate = day(2024, 3, 1);
        production.RequestType = u"I"_s;
        production.MeterStart = 4100;
        production.MeterEnd = 4500;
        TempProgramFolder::writeBytes(folder.folders().yearFile(2024, u"RGM"_s), bytesOf({production}));
    }

    void open()
    {
        screen.show();
        screen.activateWindow();
        // Waiting for activation lets later key presses reach the screen; the date field must hold
        // the focus from the start.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_EQ(focused(), child(&screen, "DATMOV"));
    }

    QString text(const char *name) { return child<QLineEdit>(&screen, name)->text(); }
    QString memo(const char *name) { return child<MemoField>(&screen, name)->text(); }

    void typeDate(const QString &digits)
    {
        auto *date = child<DateField>(&screen, "DATMOV");
        // Clearing and putting the cursor at 0 lets the digits fill the date from its first
        // position, with no separators typed.
        date->clear();
        date->setCursorPosition(0);
        type(digits);
    }

    // Tabs until the named control has the focus (at most a screenful of controls).
    void tabTo(const char *name)
    {
        QWidget *target = child(&screen, name);
        // Twelve tabs bound the loop, so a control that can never be reached fails the assertion
        // instead of looping forever.
        for (int i = 0; i < 12 && focused() != target; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(focused(), target);
    }

    // (identifier, annual number) of each stored communication, in file order.
    std::vector<std::pair<qint32, qint32>> order()
    {
        std::vector<std::pair<qint32, qint32>> pairs;
        for (const MovementRecord &record : storedCommunications(2024))
            pairs.emplace_back(record.RecordNumber, record.MeterEnd);
        return pairs;
    }
};

} // namespace

TEST_F(PreventiveScreenTest, NewCommunicationTypedAtTheKeyboardIsNumberedOrderedAndPrinted)
{
    // Each test here that confirms a communication unchecks this box before opening.
    child<QCheckBox>(&screen, "CINVIA")->setChecked(false);
    open();

    // Tomorrow, the next number after the last communication before it, the last reading.
    EXPECT_EQ(text("DATMOV"), u"05/03/2024");
    // Of the stored numbers, 1 (01/02) and 2 (20/02) fall before 05/03 and 4 (20/03) after, so 3
    // is proposed. 4500 is the production's last reading.
    EXPECT_EQ(text("INTER2"), u"3");
    EXPECT_EQ(text("INTER1"), u"4500");
    EXPECT_EQ(memo("PRODAZ"), u"");

    // Nothing is checked before a key is pressed: the confirm button sends the operator back.
    for (int i = 0; i < 7; ++i)
        press(Qt::Key_Tab);
    // Seven tabs reach the confirm button, and the focus ends on the date field again without any
    // message.
    EXPECT_EQ(focused(), child(&screen, "DATMOV"));
    EXPECT_TRUE(op.texts().isEmpty());

    // From the date, two tabs pass the number and land on the beer type.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), child(&screen, "PRODAZ"));
    type(u"ROSSA DOPPIO MALTO"_s);
    // Return moves forward like Tab; the litres field follows the document number.
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), child(&screen, "NUMDOC"));
    type(u"F2 / M3"_s);
    press(Qt::Key_Return);
    type(u"1234,5"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), child(&screen, "INTER1"));
    // Return on the meter reading keeps the proposed 4500 and moves to the note.
    press(Qt::Key_Return);
    type(u"Cotta del mattino"_s);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen.confirmButton());
    press(Qt::Key_Return);

    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(op.texts().isEmpty()) << op.texts().join(u" | ").toStdString();
    // Inserted between numbers 2 and 4, with the largest identifier + 1.
    EXPECT_EQ(order(), (std::vector<std::pair<qint32, qint32>>{{4, 1}, {1, 2}, {5, 3}, {3, 4}}));
    // Index 2 is the new record, third in file order.
    const MovementRecord saved = storedCommunications(2024).at(2);
    EXPECT_EQ(saved.MovementDate, day(2024, 3, 5));
    EXPECT_EQ(saved.DocumentDate, day(2024, 3, 5));
    EXPECT_EQ(saved.Description, u"ROSSA DOPPIO MALTO");
    // The plato degree was never typed, so 14.5 comes with the chosen beer type.
    EXPECT_EQ(saved.DegreesPlato, 14.5);
    EXPECT_EQ(saved.DocumentNumber, u"F2 / M3");
    EXPECT_EQ(saved.Litres, 1234.5);
    EXPECT_EQ(saved.MeterStart, 4500);
    EXPECT_EQ(saved.Note, u"Cotta del mattino");
    EXPECT_EQ(saved.PecDate, 0);
    // No file with a trailing $ is left beside the PRV file once saving is done.
    EXPECT_FALSE(QFile::exists(prvPath + u'$'));

    const QString pdf = pec::communicationPdfPath(folder.folders(), 2024, 3);
    // The PDF is named after the annual number, 3.
    EXPECT_TRUE(pdf.endsWith(u"/PREVENTIVE/2024/3.PDF"));
    EXPECT_TRUE(TempProgramFolder::readBytes(pdf).startsWith("%PDF"));
}

TEST_F(PreventiveScreenTest, BrewDateWarnsUnlessAfterTodayAndProposesForEachNewDate)
{
    open();
    struct Case {
        QString typed;
        bool warns;
        QString number;
    };
    // Today and earlier warn; the number follows the communications before each date.
    const Case cases[] = {
        {u"04032024"_s, true, u"3"_s},
        {u"05032024"_s, false, u"3"_s},
        {u"25032024"_s, false, u"5"_s},
        {u"15022024"_s, true, u"2"_s},
    };
    // Before 04/03 lie numbers 1 and 2, so 3 is proposed; before 25/03 lie 1, 2 and 4, so 5;
    // before 15/02 only 1, so 2. 04/03 warns while 05/03 does not, which places the fixture's
    // today at 04/03.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        op.clear();
        typeDate(c.typed);
        press(Qt::Key_Tab);
        EXPECT_EQ(op.texts(), c.warns ? QStringList{NotAfterToday} : QStringList());
        EXPECT_EQ(focused(), child(&screen, "INTER2")) << "a warning leaves the operator free to go on";
        EXPECT_EQ(text("INTER2"), c.number);
        // Shift+Tab returns to the date for the next case.
        press(Qt::Key_Tab, Qt::ShiftModifier);
    }

    // A number typed by the operator stays while the date does not change.
    press(Qt::Key_Tab);
    // 9 replaces INTER2's content. Going back to the date and forward again without changing it
    // keeps 9.
    retype(u"9"_s);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab);
    EXPECT_EQ(text("INTER2"), u"9");

    // Not a date: back to the field, silently.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    op.clear();
    // 31/02 is no date: the focus stays on the date field and no message is shown.
    typeDate(u"31022024"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), child(&screen, "DATMOV"));
    EXPECT_TRUE(op.texts().isEmpty());
}

TEST_F(PreventiveScreenTest, ValidationsStopAtTheFirstWrongFieldAndAnUnknownBeerTypeOpensTheList)
{
    child<QCheckBox>(&screen, "CINVIA")->setChecked(false);
    open();
    // Kept to prove that the failed confirmations below write nothing.
    const QByteArray before = TempProgramFolder::readBytes(prvPath);

    // The list opens on the unknown beer type; the operator picks the second row.
    int pickerShown = 0;
    // Answers the list as soon as it opens modally: checks it holds two rows, selects the second
    // and presses OK.
    ModalDriver<TFLISTVIEW> picker([&](TFLISTVIEW *list) {
        ++pickerShown;
        auto *grid = list->findChild<QTableWidget *>(u"ListView1"_s);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), 2);
        grid->selectRow(1);
        list->findChild<QPushButton *>(u"BOK"_s)->click();
    });
    tabTo("PRODAZ");
    type(u"AMBRATA"_s);
    // Leaving the field with a beer type not in the table opens the list, and the chosen row's
    // name replaces AMBRATA.
    press(Qt::Key_Tab);
    ASSERT_TRUE(backTo(screen));
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(focused(), child(&screen, "PRODAZ")) << "the focus stays on the beer type";
    EXPECT_EQ(memo("PRODAZ"), u"ROSSA DOPPIO MALTO");

    // Each wrong field in turn takes the operator back when the confirm button is reached.
    struct Case {
        const char *field;
        QString wrong;
        QString right;
    };
    const Case cases[] = {
        {"INTER2", u"0"_s, u"3"_s},
        {"NUMDOC", u"   "_s, u"F1"_s},
        {"DOUBL3", u"0,000001"_s, u"10"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Each case puts a wrong value in one field with the others right, then moves the focus
        // onto the confirm button, which sends it back to that field. Restoring the right value
        // makes the next case test only its own field.
        child(&screen, c.field)->setFocus(Qt::OtherFocusReason);
        retype(c.wrong);
        screen.confirmButton()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(focused(), child(&screen, c.field));
        retype(c.right);
    }
    EXPECT_TRUE(op.texts().isEmpty()) << "these checks say nothing";
    EXPECT_EQ(TempProgramFolder::readBytes(prvPath), before);

    tabTo("BCONF");
    press(Qt::Key_Space);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(order(), (std::vector<std::pair<qint32, qint32>>{{4, 1}, {1, 2}, {5, 3}, {3, 4}}));
    // Litres 10 is from the last case. The confirmed record takes identifier 5 and number 3, as in
    // the keyboard test.
    EXPECT_EQ(storedCommunications(2024).at(2).Litres, 10);
    // The valid beer type does not open the list again.
    EXPECT_EQ(pickerShown, 1);
}

TEST_F(PreventiveScreenTest, ModifyingReplacesTheCommunicationAndKeepsWhenItWasSent)
{
    MovementRecord sent = communication(1, 2, day(2024, 2, 20));
    sent.PecDate = day(2024, 2, 19);
    sent.PecTime = u"18:05"_s;
    sent.Note = u"prima versione"_s;
    std::vector<MovementRecord> records{communication(4, 1, day(2024, 2, 1)), sent, communication(3, 4, day(2024, 3, 20))};
    TempProgramFolder::writeBytes(prvPath, bytesOf(records));
    // With ModifyFlag, ScreenMode 'C' and SelectedRecord set, the screen opens on the stored
    // record instead of proposing values.
    context.run.ModifyFlag = true;
    context.run.ScreenMode = u'C';
    context.run.SelectedRecord = layout::trimmed(layout::padded(sent));
    child<QCheckBox>(&screen, "CINVIA")->setChecked(false);
    open();

    // The stored values, nothing proposed.
    EXPECT_EQ(text("DATMOV"), u"20/02/2024");
    EXPECT_EQ(text("INTER2"), u"2");
    EXPECT_EQ(memo("PRODAZ"), u"BIONDA");
    EXPECT_EQ(text("NUMDOC"), u"T1");
    EXPECT_EQ(text("DOUBL3"), u"800");
    EXPECT_EQ(text("INTER1"), u"4000");
    EXPECT_EQ(memo("ANNOTA"), u"prima versione");

    // Only the litres change; the date stays at the past 20/02, which warns when it is left.
    tabTo("DOUBL3");
    retype(u"950,25"_s);
    tabTo("BCONF");
    EXPECT_EQ(op.texts(), QStringList{NotAfterToday}) << "leaving the past brew date warned";
    press(Qt::Key_Return);

    EXPECT_FALSE(screen.isVisible());
    // The old record left; the new one has the largest identifier + 1 and keeps its place.
    EXPECT_EQ(order(), (std::vector<std::pair<qint32, qint32>>{{4, 1}, {5, 2}, {3, 4}}));
    // Identifier 1 is gone and 5 sits in its place, second in file order. The sending date, time
    // and note carry over from the replaced record.
    const MovementRecord saved = storedCommunications(2024).at(1);
    EXPECT_EQ(saved.Litres, 950.25);
    EXPECT_EQ(saved.PecDate, day(2024, 2, 19));
    EXPECT_EQ(saved.PecTime, u"18:05");
    EXPECT_EQ(saved.Note, u"prima versione");
    // The PDF is rewritten under annual number 2.
    EXPECT_TRUE(QFile::exists(pec::communicationPdfPath(folder.folders(), 2024, 2)));
}

TEST_F(PreventiveScreenTest, NewBeerTypeOpensTheBeerTypeEditorForOneInsertionFromItsAccelerator)
{
    open();
    tabTo("PRODAZ");
    type(u"BIO"_s);
    bool singleInsert = false;
    QString table;
    // Records the run flags as the editor opens, then closes it without saving.
    ModalDriver<TFPRODAZ> editor([&](TFPRODAZ *screen) {
        singleInsert = context.run.SingleInsertMode;
        table = context.run.CurrentTableCode;
        screen->reject();
    });
    // The button takes no focus: the keyboard reaches it by its accelerator.
    EXPECT_EQ(child<QPushButton>(&screen, "BNPRODAZ")->focusPolicy(), Qt::NoFocus);
    // Alt+N goes to whichever widget has the focus, here the beer-type field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.seen() == 1; }, 5000));

    EXPECT_EQ(editor.seen(), 1);
    EXPECT_TRUE(singleInsert);
    EXPECT_EQ(table, u"PRAZ");
    // SingleInsertMode is set only while the editor is open and is cleared once it closes.
    EXPECT_FALSE(context.run.SingleInsertMode);
    EXPECT_EQ(memo("PRODAZ"), u"BIO") << "nothing added, nothing changed";
    EXPECT_TRUE(screen.isVisible());
}

TEST(MemoFieldTest, HoldsOneLineOfItsLength)
{
    QWidget window;
    // 10 is the maximum length in characters.
    auto *memo = new MemoField(10, &window);
    window.show();
    memo->setFocus();
    QTest::keyClicks(memo, u"ABCDEFGHIJKLM"_s);
    EXPECT_EQ(memo->text(), u"ABCDEFGHIJ") << "10 characters at most";

    memo->clear();
    // CRLF gives one blank and LF another, so the result is "ab cd ef".
    QApplication::clipboard()->setText(u"ab\r\ncd\nef"_s);
    memo->paste();
    EXPECT_EQ(memo->text(), u"ab cd ef") << "a pasted line break becomes a blank";
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->text(), u"ab cd ef") << "Enter breaks no line";
    // setText follows the same rules: the newline becomes a blank, then the text is cut to 10
    // characters.
    memo->setText(u"uno\ndue tre quattro"_s);
    EXPECT_EQ(memo->text(), u"uno due tr");
}
