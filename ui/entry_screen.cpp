/*
 * Base dialog for entry screens: each registered field carries a check that runs when the field is
 * left, when confirming, or both. Reaching CONFERMA by keyboard or mouse runs every confirm-time
 * check in order and records in m_chainPassed whether they all passed; a click then saves without
 * checking again, and any edit clears the flag. m_busy, m_closing and an invisible dialog make the
 * screen quiet, so focus moves caused by its own checks, messages or closing start no further
 * checks. Enter moves to the next control instead of pressing a default button.
 */
#include "ui/entry_screen.h"

#include "recordstore/operator.h"
#include "ui/error_handler.h"
#include "ui/field_width.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>

#include <utility>

// The confirm button remembers whether the click it is emitting comes from the mouse: a mouse
// press moves the focus first, and when the field being left refuses, the click that follows
// must not run the checks (and show their messages) a second time.
class EntryScreen::ConfirmButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

    bool clickingWithMouse() const { return m_mouse; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The flag is true only while the base class handles the release, which is when clicked is
        // emitted. It drops back afterwards, even when no click follows.
        QScopedValueRollback mouse(m_mouse, true);
        QPushButton::mouseReleaseEvent(event);
    }

private:
    bool m_mouse = false;
};

namespace {

// Focus changes that are not the operator moving between controls.
bool isIncidental(Qt::FocusReason reason)
{
    // Window activation, popups, the menu bar and focus set with no reason do not count as leaving
    // a field, so switching to another window runs no check.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason || reason == Qt::NoFocusReason;
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A key that can change a field's content, as opposed to moving around or leaving.
bool isEditingKey(const QKeyEvent *event)
{
    // Backspace and Delete count by their key. Other keys count when they produce text other than
    // tab, carriage return, newline or Escape, so arrows and function keys, which produce no text,
    // leave the edit flag alone.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const char16_t first = text.front().unicode();
    return first != u'\t' && first != u'\r' && first != u'\n' && first != u'\x1b';
}

} // namespace

EntryScreen::EntryScreen(Operator &op, QWidget *parent)
    : QDialog(parent),
      m_op(op),
      m_confirm(new ConfirmButton(tr("&CONFERMA"), this)),
      m_close(new QPushButton(tr("&Abbandona"), this))
{
    m_confirm->setObjectName(QStringLiteral("BCONF"));
    m_close->setObjectName(QStringLiteral("BABBANDONA"));
    // A click on the close button must not first run the check of the field being left.
    m_close->setFocusPolicy(Qt::TabFocus);
    // The tab order starts as confirm then close; addField and placeAfterConfirm keep close last.
    setTabOrder(m_confirm, m_close);

    // Focus arriving at and leaving the confirm button drives the confirm chain, through
    // eventFilter.
    m_confirm->installEventFilter(this);
    connect(m_confirm, &QPushButton::clicked, this, &EntryScreen::confirmClicked);
    connect(m_close, &QPushButton::clicked, this, &EntryScreen::reject);
}

EntryScreen::~EntryScreen() = default;

QHBoxLayout *EntryScreen::makeButtonRow(std::initializer_list<QWidget *> leading)
{
    auto *row = new QHBoxLayout;
    for (QWidget *widget : leading)
        row->addWidget(widget);
    // The stretch pushes confirm and close to the right edge, after the leading widgets.
    row->addStretch();
    row->addWidget(confirmButton());
    row->addWidget(closeButton());
    return row;
}

void EntryScreen::placeAfterConfirm(const QList<QWidget *> &controls)
{
    // The given controls go between confirm and close in tab order, in the order given.
    QWidget *previous = m_confirm;
    for (QWidget *control : controls) {
        setTabOrder(previous, control);
        previous = control;
    }
    setTabOrder(previous, m_close);
}

QPushButton *EntryScreen::confirmButton() const
{
    return m_confirm;
}

void EntryScreen::addField(QWidget *field, Check check, CheckWhen when)
{
    Q_ASSERT(field && isAncestorOf(field));
    // Each new field is chained after the previous one and before confirm, so the tab order
    // follows registration order, with confirm and close at the end.
    if (!m_fields.empty())
        setTabOrder(m_fields.back().widget, field);
    setTabOrder(field, m_confirm);
    setTabOrder(m_confirm, m_close);
    field->installEventFilter(this);
    // When a field hands its focus to a proxy, key presses and focus changes arrive at the proxy,
    // so the proxy is watched too; fieldOf maps it back to its field.
    if (QWidget *proxy = field->focusProxy())
        proxy->installEventFilter(this);
    m_fields.push_back({field, std::move(check), when});
}

bool EntryScreen::confirmChecks()
{
    // Checks run in registration order and stop at the first failure, which has already moved the
    // focus through present.
    for (const Field &field : m_fields) {
        if (field.when == CheckWhen::LeavingOnly)
            continue;
        if (!runCheck(field.widget))
            return false;
    }
    return true;
}

bool EntryScreen::runCheck(QWidget *widget)
{
    const Field *field = fieldOf(widget);
    Q_ASSERT_X(field, "EntryScreen::runCheck", "not a registered field");
    // A field with no check, or one hidden relative to this dialog or disabled, passes.
    if (!field || !field->check || !isCheckable(widget))
        return true;
    // m_busy stays set during the check, so focus moves the check causes start no check of their
    // own.
    QScopedValueRollback busy(m_busy, true);
    CheckResult result = CheckResult::ok();
    // A check that throws counts as a failure.
    if (!guarded(this, [&] { result = field->check(); }))
        result = CheckResult::failed();
    return present(result, widget);
}

bool EntryScreen::present(const CheckResult &result, QWidget *field)
{
    // Messages and the focus move after a failure happen while busy, so neither starts another
    // check.
    QScopedValueRollback busy(m_busy, true);
    for (const QString &message : result.messages())
        m_op.info(message);
    if (!result.isFailure())
        return true;
    // A failure clears a chain that had passed, so the next confirm checks again.
    m_chainPassed = false;
    // Focus goes to the control the result names, or else to the field that was checked.
    if (QWidget *target = result.focus() ? result.focus() : field)
        target->setFocus(Qt::OtherFocusReason);
    return false;
}

void EntryScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // restored from the taskbar, not opened
    // Each real opening resets the edit, chain and closing flags, so a dialog shown again starts
    // fresh.
    m_keyPressed = false;
    m_chainPassed = false;
    m_closing = false;
    QScopedValueRollback busy(m_busy, true);
    formShow();
    // After formShow(), which may change what a field holds (a mask, a maximum length).
    fitFieldsToCapacity(*this);
}

void EntryScreen::keyPressEvent(QKeyEvent *event)
{
    // Enter that no control used moves on, never presses a default button behind the
    // operator's back.
    if (isEnter(event) && !(event->modifiers() & ~Qt::KeypadModifier)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EntryScreen::done(int result)
{
    // Closing is marked before QDialog::done hides the dialog, so the focus losses of closing run
    // no field check.
    m_closing = true;
    QDialog::done(result);
}

bool EntryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_confirm) {
        if (event->type() == QEvent::FocusIn) {
            // On the confirm button, focus that the operator brings runs the chain. Focus the
            // operator takes away clears the result, unless the screen's own busy work moved it.
            if (!isIncidental(static_cast<QFocusEvent *>(event)->reason()))
                confirmReached();
        } else if (event->type() == QEvent::FocusOut) {
            if (!m_busy && !isIncidental(static_cast<QFocusEvent *>(event)->reason()))
                m_chainPassed = false;
        }
        return QDialog::eventFilter(watched, event);
    }

    const Field *field = fieldOf(watched);
    if (!field)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter in a field is caught here, before the field can use it, and moves to the next
        // control.
        if (isEnter(key) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            focusNextChild();
            return true;
        }
        // An edit marks the screen as touched and clears a chain that had already passed.
        if (isEditingKey(key)) {
            m_keyPressed = true;
            m_chainPassed = false;
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (!isIncidental(reason) && !isQuiet())
            fieldLeft(*field);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

const EntryScreen::Field *EntryScreen::fieldOf(QObject *watched) const
{
    for (const Field &field : m_fields)
        if (field.widget == watched || field.widget->focusProxy() == watched)
            return &field;
    return nullptr;
}

bool EntryScreen::isCheckable(const QWidget *widget) const
{
    return widget->isVisibleTo(this) && widget->isEnabled();
}

bool EntryScreen::isQuiet() const
{
    return m_busy || m_closing || !isVisible();
}

void EntryScreen::fieldLeft(const Field &field)
{
    // Only checks that run on leaving the field apply here. When m_exitChecksWaitForKey is set,
    // none of them runs before the first edit on the screen.
    if (!field.check || field.when == CheckWhen::ConfirmingOnly)
        return;
    if (m_exitChecksWaitForKey && !m_keyPressed)
        return;
    runCheck(field.widget);
}

void EntryScreen::confirmReached()
{
    if (isQuiet())
        return;
    // The chain counts as passed only when confirm still has the focus afterwards; a failed check
    // has moved it away.
    m_chainPassed = runConfirmChain() && m_confirm->hasFocus();
}

void EntryScreen::confirmClicked()
{
    if (isQuiet())
        return;
    if (!m_chainPassed) {
        // A mouse click whose focus change was refused by the field being left: the operator
        // has just been told why, and stays there.
        if (m_confirm->clickingWithMouse() && !m_confirm->hasFocus())
            return;
        // Without a recorded pass, the chain runs now and must pass before saving.
        if (!runConfirmChain())
            return;
    }
    // The pass is used up before saving, so a save that returns false needs the chain again on the
    // next confirm.
    m_chainPassed = false;
    bool finished = false;
    {
        QScopedValueRollback busy(m_busy, true);
        // save() runs while busy and guarded; if it throws, finished stays false and the dialog
        // stays open.
        guarded(this, [&] { finished = save(); });
    }
    if (finished)
        accept();
}

bool EntryScreen::runConfirmChain()
{
    // With no edit yet, confirming sends the operator to the first field instead of checking an
    // untouched form, and counts as not passed.
    if (!m_keyPressed) {
        focusFirstField();
        return false;
    }
    QScopedValueRollback busy(m_busy, true);
    bool passed = false;
    if (!guarded(this, [&] { passed = confirmChecks(); }))
        return false;
    return passed;
}

void EntryScreen::focusFirstField()
{
    // m_firstField is used when set; otherwise the first registered field that is checkable and
    // can take focus.
    QWidget *first = m_firstField;
    if (!first) {
        for (const Field &field : m_fields) {
            if (isCheckable(field.widget) && field.widget->focusPolicy() != Qt::NoFocus) {
                first = field.widget;
                break;
            }
        }
    }
    if (first) {
        // Moving focus away from confirm while busy keeps eventFilter from clearing the chain and
        // fieldLeft from running checks.
        QScopedValueRollback busy(m_busy, true);
        first->setFocus(Qt::OtherFocusReason);
    }
}
