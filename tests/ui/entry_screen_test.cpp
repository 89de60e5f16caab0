/*
 * Drives a sample EntryScreen with simulated keys, clicks and focus events. It checks where the
 * focus goes, which messages the scripted operator receives, how often each field check runs and
 * whether save is called. SampleScreen provides six fields, checks that count their runs in
 * checksRun, and save and formShow hooks that count their calls and can throw IoError. The fixture
 * opens the screen, waits until it is active with the focus on the date, and types into whichever
 * widget has the focus. Each step therefore depends on where the previous step left the focus.
 */
#include "recordstore/io_error.h"
#include "support/scripted_operator.h"
#include "ui/entry_screen.h"
#include "ui/fields.h"

#include "message_box_closer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Message texts compared with what the operator was shown; they must match the texts the checks
// below produce word for word.
const QString MustBePositive = u"IL VALORE DEVE ESSERE MAGGIORE DI ZERO"_s;
const QString FinalAboveInitial = u"IL VALORE FINALE DEL MISURATORE DEVE ESSERE MAGGIORE DI QUELLO INIZIALE"_s;
const QString PlatoMaximum = u"valore MASSIMO: 99,99999"_s;
const QString PlatoLow = u"CONTROLLA IL VALORE DEL GRADO PLATO"_s;
const QString VatWrong = u"ATTENZIONE PARTITA I.V.A. ERRATA"_s;

// A washing-like screen: a date that must be one, two meter readings checked together (a
// failure sends the operator back to the first), a degree with a limit and a warning, a VAT
// number remarked upon only when it is left, and a note.
class SampleScreen final : public EntryScreen {
public:
    // The field widgets are member initialisers, so they already exist when this body names them
    // and lays them out.
    explicit SampleScreen(Operator &op) : EntryScreen(op)
    {
        auto *form = new QFormLayout(this);
        date->setObjectName(u"DATMOV"_s);
        start->setObjectName(u"INTER1"_s);
        end->setObjectName(u"INTER2"_s);
        plato->setObjectName(u"DOUBL5"_s);
        vat->setObjectName(u"PARIVA"_s);
        note->setObjectName(u"ANNOTA"_s);
        form->addRow(u"Data"_s, date);
        form->addRow(u"Lettura iniziale "_s, start);
        form->addRow(u"Lettura finale"_s, end);
        form->addRow(u"Grado plato"_s, plato);
        form->addRow(u"Partita I.V.A."_s, vat);
        form->addRow(u"Nota"_s, note);
        form->addRow(confirmButton(), closeButton());

        // The date check fails without a message, so an impossible day such as 31022015 just keeps
        // the focus; when failDateWithIoError is set it throws IoError instead, to test how errors
        // are displayed.
        addField(date, counted(u"DATMOV"_s, [this] {
            if (failDateWithIoError)
                throw IoError(u"PROTOCOLLI.TAB: Input/output error"_s);
            return date->date() ? CheckResult::ok() : CheckResult::failed();
        }));
        addField(start);
        // Collects every failing message before deciding: 0 and 0 yields both messages, while 1200
        // and 1200 yields only the second. On failure the focus goes to start, not end.
        addField(end, counted(u"INTER2"_s, [this] {
            QStringList messages;
            if (end->value() <= 0)
                messages << MustBePositive;
            if (start->value() >= end->value())
                messages << FinalAboveInitial;
            return messages.isEmpty() ? CheckResult::ok() : CheckResult::failed(messages, start);
        }));
        // 123 is a failure that keeps the focus; 6,5 is below 7 and only warns, letting the
        // operator move on.
        addField(plato, counted(u"DOUBL5"_s, [this] {
            if (plato->value() > 99.99999)
                return CheckResult::failed(PlatoMaximum);
            if (plato->value() < 7)
                return CheckResult::warning(PlatoLow);
            return CheckResult::ok();
        }));
        // Passes when empty or exactly 11 characters long, so 123 warns. It runs only when the
        // field is left, so confirmation does not repeat the remark.
        addField(vat, counted(u"PARIVA"_s, [this] {
            return vat->text().isEmpty() || vat->text().size() == 11 ? CheckResult::ok()
                                                                     : CheckResult::warning(VatWrong);
        }), CheckWhen::LeavingOnly);
        addField(note);
    }

    // Fills a record that passes every check, as a modify mode would.
    void fillValidRecord()
    {
        // Values that pass every check: 600 is above 500, and 12 lies between 7 and 99.99999.
        date->setDate(QDate(2015, 3, 1));
        start->setValue(500);
        end->setValue(600);
        plato->setValue(12);
    }

    using EntryScreen::markKeyPressed;
    using EntryScreen::setExitChecksWaitForKey;

    DateField *date = new DateField(this);
    IntegerField *start = new IntegerField(this);
    IntegerField *end = new IntegerField(this);
    AmountField *plato = new AmountField(this);
    UpperTextField *vat = new UpperTextField(11, this);
    QLineEdit *note = new QLineEdit(this);

    // A std::map, so a check that never ran reads as 0 through operator[].
    std::map<QString, int> checksRun;
    int saves = 0;
    int shows = 0;
    // These flags make the date check or save throw, or make each opening fill in a valid record.
    bool failDateWithIoError = false;
    bool failSaveWithIoError = false;
    bool prefill = false;

protected:
    // Counts openings; open() asserts that the focus it sets lands on the date.
    void formShow() override
    {
        ++shows;
        if (prefill)
            fillValidRecord();
        date->setFocus();
    }

    // Counts every attempt, including the one that throws, so a failed save still raises saves.
    bool save() override
    {
        ++saves;
        if (failSaveWithIoError)
            throw IoError(u"REGISTRI/2015.RGM: No space left on device"_s);
        return true;
    }

private:
    // Wraps a check so that each run increments checksRun under the given name before the real
    // check runs; the closure keeps this, so it must not outlive the screen.
    template <class F>
    Check counted(const QString &name, F check)
    {
        return [this, name, check] {
            ++checksRun[name];
            return check();
        };
    }
};

class EntryScreenTest : public ::testing::Test {
protected:
    // Declared before screen, which holds a reference to it, so it is constructed first and
    // destroyed last.
    ScriptedOperator op;
    SampleScreen screen{op};

    void open()
    {
        screen.show();
        screen.activateWindow();
        // On failure these ASSERTs end only this helper; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        ASSERT_EQ(focused(), screen.date);
    }

    static QWidget *focused() { return QApplication::focusWidget(); }

    // The operator types into the field that has the focus.
    void type(const QString &keys) { QTest::keyClicks(focused(), keys); }
    void press(Qt::Key key) { QTest::keyClick(focused(), key); }
    void typeDate(const QString &digits)
    {
        screen.date->clear();
        // Cleared, with the cursor at the start, so the digits fill the date from its first
        // position.
        screen.date->setCursorPosition(0);
        type(digits);
    }

    // Types a complete, valid record and stops in the note.
    void typeValidRecord()
    {
        typeDate(u"01032015"_s);
        press(Qt::Key_Tab);
        type(u"500"_s);
        press(Qt::Key_Tab);
        type(u"600"_s);
        press(Qt::Key_Tab);
        type(u"12"_s);
        // Leaves plato, then the empty VAT field, which passes, to land on the note.
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), screen.note);
    }
};

} // namespace

TEST_F(EntryScreenTest, AFailedCheckKeepsTheOperatorOnTheFieldAndNothingIsStored)
{
    open();
    typeDate(u"31022015"_s);
    press(Qt::Key_Tab);
    // No message appears, because the date check fails without one.
    EXPECT_EQ(focused(), screen.date) << "no such day: the focus stays, silently";
    EXPECT_TRUE(op.messages().empty());

    typeDate(u"01032015"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.start);
    type(u"1200"_s);
    press(Qt::Key_Tab);
    type(u"1200"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.start) << "a failed reading check goes back to the first reading";
    EXPECT_EQ(op.texts(), QStringList{FinalAboveInitial});

    // Going straight to the confirm button runs every check again and stops at the failure.
    op.clear();
    // Focus with a Tab reason stands for reaching the button from the keyboard, which runs the
    // checks again.
    screen.confirmButton()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), screen.start);
    EXPECT_EQ(op.texts(), QStringList{FinalAboveInitial});
    screen.confirmButton()->click();
    // The click after the failure stores nothing and the dialog stays open.
    EXPECT_EQ(screen.saves, 0);
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(EntryScreenTest, OneFailingCheckMayHaveSeveralMessagesShownInTurn)
{
    open();
    typeDate(u"01032015"_s);
    press(Qt::Key_Tab);
    type(u"0"_s);
    press(Qt::Key_Tab);
    type(u"0"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), (QStringList{MustBePositive, FinalAboveInitial}));
    EXPECT_EQ(focused(), screen.start);
}

TEST_F(EntryScreenTest, AWarningIsShownButDoesNotStopTheOperatorOrTheConfirmation)
{
    open();
    typeValidRecord();
    screen.plato->clear();
    // Focus with a mouse reason jumps to the field without passing through the others.
    screen.plato->setFocus(Qt::MouseFocusReason);
    type(u"6,5"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.vat) << "a warning lets the focus move on";
    EXPECT_EQ(op.texts(), QStringList{PlatoLow});

    op.clear();
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.confirmButton());
    // Reaching the button runs the checks again and repeats the warning.
    EXPECT_EQ(op.texts(), QStringList{PlatoLow}) << "the confirmation checks again and warns again";
    EXPECT_EQ(screen.saves, 0) << "reaching the button stores nothing";

    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 1);
    // Still only one message: a click right after reaching the button does not check again.
    EXPECT_EQ(op.texts(), QStringList{PlatoLow}) << "checks that just passed are not repeated";
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
}

TEST_F(EntryScreenTest, ARemarkMadeWhenLeavingAFieldIsNotRepeatedAtConfirmation)
{
    open();
    typeValidRecord();
    screen.vat->setFocus(Qt::MouseFocusReason);
    type(u"123"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{VatWrong});
    EXPECT_EQ(focused(), screen.note);

    press(Qt::Key_Tab);
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 1);
    EXPECT_EQ(op.texts(), QStringList{VatWrong});
}

TEST_F(EntryScreenTest, EnterMovesToTheNextControlAndPressesTheConfirmButtonOnlyThere)
{
    open();
    typeDate(u"01032015"_s);
    const QList<QWidget *> order{screen.start, screen.end, screen.plato, screen.vat, screen.note};
    // VAT and note are left empty; both pass.
    const QStringList values{u"500"_s, u"600"_s, u"12"_s, {}, {}};
    for (int i = 0; i < order.size(); ++i) {
        press(Qt::Key_Return);
        ASSERT_EQ(focused(), order[i]) << i;
        type(values[i]);
    }
    EXPECT_EQ(screen.saves, 0);
    // On the last field, Enter moves to the button instead of saving.
    press(Qt::Key_Enter); // the keypad's
    EXPECT_EQ(focused(), screen.confirmButton());
    EXPECT_EQ(screen.saves, 0);
    press(Qt::Key_Return);
    EXPECT_EQ(screen.saves, 1);
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(EntryScreenTest, BeforeAnyKeyReachingTheConfirmButtonOnlyReturnsToTheFirstField)
{
    screen.prefill = true; // a record that would pass every check
    open();
    // With no key pressed, six tabs go through start, end, plato, VAT, note and the button;
    // reaching the button sends the focus back to the date.
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.date);
    screen.confirmButton()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), screen.date);
    screen.confirmButton()->click();
    EXPECT_EQ(focused(), screen.date);
    EXPECT_EQ(screen.saves, 0);
    EXPECT_TRUE(op.messages().empty());

    // Moving around and Enter are not keys that change anything; a digit is.
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 0);
    screen.note->setFocus(Qt::MouseFocusReason);
    // A printable key counts as a change, so the next click saves the prefilled record.
    type(u"x"_s);
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 1);
}

TEST_F(EntryScreenTest, AScreenMayOpenAsIfAKeyHadBeenPressedAndEachOpeningStartsAfresh)
{
    screen.prefill = true;
    open();
    // Makes the screen act as if the operator had already typed, so the prefilled record saves at
    // once.
    screen.markKeyPressed();
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 1);

    // Opened again: no key pressed in this opening.
    open();
    // formShow ran again, and the key flag was reset for this opening.
    EXPECT_EQ(screen.shows, 2);
    EXPECT_FALSE(screen.keyPressedSinceOpening());
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 1);
}

TEST_F(EntryScreenTest, ExitChecksCanWaitForTheFirstKey)
{
    // With this set, leaving a field of an untouched record runs no check.
    screen.setExitChecksWaitForKey(true);
    open();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.start) << "an untouched new record is not checked on the way";
    EXPECT_EQ(screen.checksRun[u"DATMOV"_s], 0);

    screen.date->setFocus(Qt::BacktabFocusReason);
    // Backspace counts as a key; the emptied date then fails when left, so the focus stays and the
    // check has run once.
    press(Qt::Key_Backspace);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen.date);
    EXPECT_EQ(screen.checksRun[u"DATMOV"_s], 1);
}

TEST_F(EntryScreenTest, AMouseClickRefusedByTheFieldBeingLeftTellsTheOperatorOnce)
{
    open();
    typeValidRecord();
    screen.plato->setFocus(Qt::MouseFocusReason);
    screen.plato->clear();
    type(u"123"_s);
    // A mouse click on the button first leaves plato, whose value 123 fails; the message appears
    // once and the click does nothing else.
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_EQ(op.texts(), QStringList{PlatoMaximum});
    EXPECT_EQ(focused(), screen.plato);
    EXPECT_EQ(screen.saves, 0);

    // Corrected, the same click confirms.
    op.clear();
    // Backspace turns 123 into 12, which passes, so the same click saves.
    press(Qt::Key_Backspace);
    QTest::mouseClick(screen.confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(screen.saves, 1);
}

TEST_F(EntryScreenTest, AHiddenOrDisabledFieldIsNeverChecked)
{
    open();
    typeValidRecord();
    screen.plato->setText(u"123"_s); // would fail
    // The first pass hides plato while it is enabled; the second shows it but disabled. In neither
    // pass does its check run, while the reading check runs once.
    for (const bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        screen.plato->setVisible(!hide);
        screen.plato->setEnabled(hide);
        screen.checksRun.clear();
        screen.note->setFocus(Qt::MouseFocusReason);
        // A key in the note, so that reaching the button runs the checks.
        type(u"x"_s);
        screen.confirmButton()->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(focused(), screen.confirmButton());
        EXPECT_EQ(screen.checksRun[u"DOUBL5"_s], 0);
        EXPECT_EQ(screen.checksRun[u"INTER2"_s], 1);
    }
    // Saves even though plato still holds 123, because a disabled field is skipped.
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 1);
}

TEST_F(EntryScreenTest, FocusLostToAWindowOrAPopupIsNotLeavingTheField)
{
    open();
    typeDate(u"3102"_s); // incomplete
    // Focus lost to another window or to a popup must not count as leaving the field.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(screen.date, &out);
    }
    EXPECT_EQ(screen.checksRun[u"DATMOV"_s], 0);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(screen.date, &out);
    EXPECT_EQ(screen.checksRun[u"DATMOV"_s], 1);
}

TEST_F(EntryScreenTest, FocusMovedWhileAMessageIsShownSetsOffNoFurtherCheck)
{
    // An operator whose message takes the focus elsewhere, as a message box does.
    struct FocusStealingOperator : Operator {
        // The widget that info moves the focus to.
        QWidget *thief = nullptr;
        int messages = 0;
        void info(const QString &) override
        {
            ++messages;
            thief->setFocus(Qt::OtherFocusReason);
        }
        // Fixed answers; only info moves the focus.
        bool warning(const QString &) override { return true; }
        bool question(const QString &) override { return false; }
    } stealing;
    // Built after stealing, which it holds by reference; thief is set before any message can be
    // shown.
    SampleScreen other(stealing);
    stealing.thief = other.note;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.date->setDate(QDate(2015, 3, 1));
    other.plato->setText(u"123"_s); // fails when left
    other.start->setFocus(Qt::MouseFocusReason);
    // 9 then 5: the end reading is not above the start, so leaving end fails and info is called
    // once.
    QTest::keyClicks(other.start, u"9"_s);
    other.end->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(other.end, u"5"_s);
    QTest::keyClick(other.end, Qt::Key_Tab); // towards DOUBL5, which the message then leaves
    EXPECT_EQ(stealing.messages, 1);
    EXPECT_EQ(other.checksRun[u"INTER2"_s], 1);
    EXPECT_EQ(other.checksRun[u"DOUBL5"_s], 0) << "the field the message left was not being left by the operator";
    // The failed reading check puts the focus on start, overriding where the message sent it.
    EXPECT_EQ(QApplication::focusWidget(), other.start);
}

TEST_F(EntryScreenTest, AnIoErrorInACheckIsShownAndKeepsTheFocus)
{
    open();
    typeDate(u"01032015"_s);
    // Set just before the Tab that leaves the date, so the check throws on that exit.
    screen.failDateWithIoError = true;
    // Created before the key press; the test reads back through it whether a box appeared, with
    // its icon and text.
    MessageBoxCloser closer;
    press(Qt::Key_Tab);
    ASSERT_TRUE(closer.seen());
    EXPECT_EQ(closer.icon(), QMessageBox::Critical);
    EXPECT_EQ(closer.text(), u"PROTOCOLLI.TAB: Input/output error");
    // The screen gets the focus back with its window; the field is the one that will have it.
    EXPECT_EQ(screen.focusWidget(), screen.date);
}

TEST_F(EntryScreenTest, AnIoErrorWhileSavingAbortsTheSaveAndTheScreenStaysOpen)
{
    open();
    typeValidRecord();
    screen.failSaveWithIoError = true;
    MessageBoxCloser closer;
    screen.confirmButton()->click();
    // save ran and threw; the screen stays open so the operator can try again.
    EXPECT_EQ(screen.saves, 1);
    ASSERT_TRUE(closer.seen());
    EXPECT_EQ(closer.text(), u"REGISTRI/2015.RGM: No space left on device");
    EXPECT_TRUE(screen.isVisible());

    screen.failSaveWithIoError = false;
    screen.confirmButton()->click();
    EXPECT_EQ(screen.saves, 2);
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(EntryScreenTest, TheCloseButtonAndEscapeCloseWithoutCheckingOrSaving)
{
    open();
    // Typed into the date, which has the focus after open.
    type(u"3"_s); // an incomplete date that would be refused
    QTest::mouseClick(screen.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Rejected);

    open();
    type(u"3"_s);
    press(Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    // Escape left without running the date check, saving or showing a message.
    EXPECT_EQ(screen.checksRun[u"DATMOV"_s], 0);
    EXPECT_EQ(screen.saves, 0);
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(EntryScreenTest, ControlsCarryTheirNamesAndTheFieldsTheirTabOrder)
{
    EXPECT_EQ(screen.confirmButton()->objectName(), u"BCONF");
    EXPECT_EQ(screen.closeButton()->objectName(), u"BABBANDONA");
    EXPECT_EQ(screen.confirmButton()->text(), u"&CONFERMA");
    EXPECT_EQ(screen.closeButton()->text(), u"&Abbandona");
    QStringList order;
    // Walks the focus chain from the date, keeping only widgets that take tab focus, until eight
    // names are collected.
    for (QWidget *w = screen.date; order.size() < 8; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    EXPECT_EQ(order, (QStringList{u"DATMOV"_s, u"INTER1"_s, u"INTER2"_s, u"DOUBL5"_s, u"PARIVA"_s,
                                  u"ANNOTA"_s, u"BCONF"_s, u"BABBANDONA"_s}));
}
