#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Operator;
class QHBoxLayout;
class QPushButton;

// What a field check concluded. A failure keeps the operator on a field (its own, or the one
// named) and stops a confirmation; a warning is shown and the operator goes on. Messages are
// shown in order; a failure without messages is silent (an invalid date keeps the focus).
class CheckResult {
public:
    enum class Outcome { Passed, Failed, Warned };

    static CheckResult ok() { return CheckResult(Outcome::Passed, {}, nullptr); }
    static CheckResult failed(const QString &message = {}, QWidget *focus = nullptr)
    {
        return failed(message.isEmpty() ? QStringList() : QStringList{message}, focus);
    }
    static CheckResult failed(const QStringList &messages, QWidget *focus = nullptr)
    {
        return CheckResult(Outcome::Failed, messages, focus);
    }
    static CheckResult warning(const QString &message) { return warning(QStringList{message}); }
    static CheckResult warning(const QStringList &messages)
    {
        return CheckResult(Outcome::Warned, messages, nullptr);
    }

    Outcome outcome() const { return m_outcome; }
    bool isFailure() const { return m_outcome == Outcome::Failed; }
    const QStringList &messages() const { return m_messages; }
    // Where a failure sends the operator; null means the field that was checked.
    QWidget *focus() const { return m_focus; }

private:
    CheckResult(Outcome outcome, QStringList messages, QWidget *focus)
        : m_outcome(outcome), m_messages(std::move(messages)), m_focus(focus) {}

    Outcome m_outcome;
    QStringList m_messages;
    QPointer<QWidget> m_focus;
};

// The base of every entry screen. A screen registers its fields in tab order, each with the
// check that runs when the operator leaves it; the base then gives every screen the same
// behaviour:
// - leaving a field runs its check; a failure shows its messages and puts the focus back;
// - Enter moves to the next control;
// - when the confirm button ("BCONF") receives the focus, or is pressed without having passed,
//   every check runs again in order and the first failure takes the focus back to its field;
// - until a key has been pressed in a field since the screen opened, reaching the confirm
//   button only moves the focus to the first field;
// - save() runs only when the confirm button is pressed after every check passed;
// - the close button ("BABBANDONA") and Escape close the screen without saving.
// Messages go through the Operator; an IoError thrown by a check or by save() is shown in the
// standard error dialog and aborts that action, leaving the screen open.
//
// Focus changes caused by a message box, a popup or window activation are not the operator
// leaving a field, and nothing runs while a check is being handled, so a message box shown by
// a check cannot set off further checks.
class EntryScreen : public QDialog {
    Q_OBJECT

public:
    using Check = std::function<CheckResult()>;

    enum class CheckWhen {
        LeavingAndConfirming, // the usual case
        LeavingOnly,          // a remark made once, not repeated at confirmation
        ConfirmingOnly,
    };

    explicit EntryScreen(Operator &op, QWidget *parent = nullptr);
    ~EntryScreen() override;

    QPushButton *confirmButton() const;
    QPushButton *closeButton() const { return m_close; }

    bool keyPressedSinceOpening() const { return m_keyPressed; }

    // The row every entry screen ends with: the given widgets on the left, then the confirm
    // and close buttons on the right. The caller adds the row to its layout.
    QHBoxLayout *makeButtonRow(std::initializer_list<QWidget *> leading = {});

protected:
    // Registers the next field in tab order (before the confirm button), with its check.
    // A field that is hidden or disabled is never checked.
    void addField(QWidget *field, Check check = {}, CheckWhen when = CheckWhen::LeavingAndConfirming);
    // Controls reached with Tab after the confirm button and before the close button, in this
    // order (buttons and boxes that are not checked fields). Call after the last addField().
    void placeAfterConfirm(const QList<QWidget *> &controls);
    // The field the focus returns to before any key was pressed; the first registered one
    // unless set.
    void setFirstField(QWidget *field) { m_firstField = field; }
    // Leaving a field runs no check until a key has been pressed (a new record not yet touched).
    void setExitChecksWaitForKey(bool wait) { m_exitChecksWaitForKey = wait; }
    // Counts as a key press: a screen that opens on a record already worth confirming.
    void markKeyPressed() { m_keyPressed = true; }

    // Called each time the screen opens, after the per-opening state was reset: fill the fields
    // and put the focus where the screen starts.
    virtual void formShow() {}

    // The checks run when the confirm button is reached; true when all passed. By default the
    // checks of every registered field in tab order (those not LeavingOnly), stopping at the
    // first failure. Screens with another order or further steps override it and use
    // runCheck() and present().
    virtual bool confirmChecks();

    // Stores the record; called only after every check passed. Returns true when the screen is
    // done and closes.
    virtual bool save() = 0;

    // Runs the check of a registered field (when it has one, visible and enabled) and presents
    // its result. False when it failed; the focus is then on the field the check named.
    bool runCheck(QWidget *field);
    // Presents a result the screen worked out itself; a failure puts the focus on `field`
    // (or on the field the result names). False when it failed.
    bool present(const CheckResult &result, QWidget *field);

    Operator &op() const { return m_op; }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void done(int result) override;

private:
    struct Field {
        QWidget *widget;
        Check check;
        CheckWhen when;
    };

    class ConfirmButton;

    const Field *fieldOf(QObject *watched) const;
    bool isCheckable(const QWidget *widget) const;
    void fieldLeft(const Field &field);
    void confirmReached();
    void confirmClicked();
    bool runConfirmChain();
    void focusFirstField();
    bool isQuiet() const;

    Operator &m_op;
    ConfirmButton *m_confirm;
    QPushButton *m_close;
    std::vector<Field> m_fields;
    QPointer<QWidget> m_firstField;
    bool m_exitChecksWaitForKey = false;
    bool m_keyPressed = false;
    bool m_chainPassed = false;
    bool m_busy = false;
    bool m_closing = false;
};
