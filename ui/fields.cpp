#include "ui/fields.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Keys that type nothing (moving, Enter, Escape) and the harmless shortcuts: the line edit
// handles them as usual.
bool isPassThrough(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        return true;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab
        || key == Qt::Key_Backtab)
        return true;
    return event->text().isEmpty();
}

// The one character a key types; null for anything else (a control character, a shortcut, an
// input method composing several characters).
QChar typedCharacter(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !text.front().isPrint())
        return {};
    return text.front();
}

// The field's text once the selection (if any) is removed, and where the cursor then stands.
struct Remaining {
    QString text;
    int cursor;
};

Remaining withoutSelection(const QLineEdit &edit)
{
    Remaining remaining{edit.text(), edit.cursorPosition()};
    if (edit.hasSelectedText()) {
        remaining.cursor = edit.selectionStart();
        remaining.text.remove(remaining.cursor, edit.selectionLength());
    }
    return remaining;
}

// Characters that survive regrouping: the leading sign, the integer digits, and everything from
// the comma on. Counting them before the cursor keeps the cursor beside the same digit.
int keptBefore(QStringView text, int cursor)
{
    int kept = 0;
    bool inFraction = false;
    for (int i = 0; i < cursor && i < text.size(); ++i) {
        const QChar c = text[i];
        if (inFraction || c == u',' || isDigit(c) || (c == u'-' && i == 0))
            ++kept;
        inFraction = inFraction || c == u',';
    }
    return kept;
}

int positionOfKept(QStringView text, int kept)
{
    bool inFraction = false;
    for (int i = 0; i < text.size(); ++i) {
        if (kept == 0)
            return i;
        const QChar c = text[i];
        if (inFraction || c == u',' || isDigit(c) || (c == u'-' && i == 0))
            --kept;
        inFraction = inFraction || c == u',';
    }
    return int(text.size());
}

class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        // Character by character, so the text keeps its length (and the cursor its place).
        for (QChar &c : input)
            c = c.toUpper();
        return Acceptable;
    }
};

// Amount and integer fields take their text from keys only: a paste or a drop would bypass
// the rules.
void acceptKeysOnly(QLineEdit &edit)
{
    edit.setContextMenuPolicy(Qt::NoContextMenu);
    edit.setAcceptDrops(false);
}

} // namespace

// --- DateField ---------------------------------------------------------------------------------

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
}

std::optional<QDate> DateField::date() const
{
    return dates::parse(text());
}

double DateField::value() const
{
    return dates::parseValue(text());
}

void DateField::setDate(const QDate &date)
{
    if (date.isValid())
        setText(dates::format(date));
    else
        clear();
}

void DateField::setValue(double stored)
{
    const QString text = dates::format(stored);
    if (text.isEmpty())
        clear();
    else
        setText(text);
}

// --- TimeField ---------------------------------------------------------------------------------

TimeField::TimeField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99:99;_"));
}

std::optional<QTime> TimeField::time() const
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2}):(\\d{2})$"));
    const auto match = pattern.match(text());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QTime(hours, minutes);
}

void TimeField::setTime(const QTime &time)
{
    if (time.isValid())
        setText(time.toString(QStringLiteral("HH:mm")));
    else
        clear();
}

// --- AmountField -------------------------------------------------------------------------------

AmountField::AmountField(QWidget *parent) : QLineEdit(parent)
{
    acceptKeysOnly(*this);
}

double AmountField::value(int decimals) const
{
    return ParseDecimal(text(), decimals);
}

void AmountField::setValue(double value, int decimals)
{
    setText(FormatNumber(value, 0, decimals));
}

void AmountField::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (hasSelectedText()) {
            const Remaining remaining = withoutSelection(*this);
            replaceText(remaining.text, remaining.cursor);
            return;
        }
        // A thousands point is not the operator's: deleting next to one deletes the digit
        // beyond it.
        QString raw = text();
        int at = cursorPosition();
        if (key == Qt::Key_Backspace) {
            do
                --at;
            while (at >= 0 && raw[at] == u'.');
            if (at < 0)
                return;
        } else {
            while (at < raw.size() && raw[at] == u'.')
                ++at;
            if (at >= raw.size())
                return;
        }
        raw.remove(at, 1);
        replaceText(raw, at);
        return;
    }
    if (isPassThrough(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    QChar typed = typedCharacter(event);
    if (typed == u'.')
        typed = u',';
    Remaining remaining = withoutSelection(*this);
    // Nothing goes in front of the sign.
    if (remaining.text.startsWith(u'-') && remaining.cursor == 0)
        remaining.cursor = 1;
    const bool accepted = isDigit(typed) || (typed == u',' && !remaining.text.contains(u','))
        || (typed == u'-' && remaining.text.isEmpty());
    if (!accepted) {
        QApplication::beep();
        return;
    }
    QString raw = remaining.text;
    raw.insert(remaining.cursor, typed);
    // Only the first 20 characters of the text are read: a longer one would lose digits.
    if (GroupAmountText(raw).size() > MaxLength) {
        QApplication::beep();
        return;
    }
    replaceText(raw, remaining.cursor + 1);
}

void AmountField::replaceText(const QString &raw, int cursor)
{
    const QString grouped = GroupAmountText(raw);
    const int kept = keptBefore(raw, cursor);
    setText(grouped);
    setCursorPosition(positionOfKept(grouped, kept));
    Q_EMIT textEdited(grouped);
}

// --- IntegerField ------------------------------------------------------------------------------

IntegerField::IntegerField(QWidget *parent) : QLineEdit(parent)
{
    acceptKeysOnly(*this);
    setMaxLength(11); // a sign and the ten digits of a 32-bit value
}

qint32 IntegerField::value() const
{
    return ParseInteger(text());
}

void IntegerField::setValue(qint32 value)
{
    setText(QString::number(value));
}

void IntegerField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isReadOnly() || isPassThrough(event) || key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = typedCharacter(event);
    const Remaining remaining = withoutSelection(*this);
    const bool beforeSign = remaining.text.startsWith(u'-') && remaining.cursor == 0;
    const bool accepted = (isDigit(typed) && !beforeSign)
        || (typed == u'-' && m_negativeAllowed && remaining.text.isEmpty());
    if (!accepted) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- UpperTextField ----------------------------------------------------------------------------

UpperTextField::UpperTextField(int maxLength, QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(maxLength);
    setValidator(new UpperCaseValidator(this));
}

// --- ConfirmField ------------------------------------------------------------------------------

ConfirmField::ConfirmField(LetterCase letterCase, QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(2);
    if (letterCase == LetterCase::Upper)
        setValidator(new UpperCaseValidator(this));
}

bool ConfirmField::isConfirmed() const
{
    return text() == u"SI";
}
