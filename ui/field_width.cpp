#include "ui/field_width.h"

#include "ui/fields.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// QLineEdit keeps this much room between its contents rectangle and the text on either side.
constexpr int TextSideMargin = 2;
// What QLineEdit adds to the text before it scrolls: one pixel and the text cursor after the
// last character.
constexpr int AfterText = 2;
// A line edit that never gets a maximum length reports this one.
constexpr int UnboundedLength = 32767;

bool holdsDigitsOnly(const QLineEdit &field)
{
    return qobject_cast<const AmountField *>(&field) || qobject_cast<const IntegerField *>(&field)
        || qobject_cast<const DateField *>(&field) || qobject_cast<const TimeField *>(&field);
}

// The widest character the field can hold, in its font.
int widestCharacter(const QLineEdit &field)
{
    const QFontMetrics metrics(field.font());
    int widest = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    if (!holdsDigitsOnly(field)) {
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
    }
    // A password shows one mask character for each character typed.
    if (field.echoMode() == QLineEdit::Password || field.echoMode() == QLineEdit::PasswordEchoOnEdit) {
        const auto mask = char32_t(field.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &field));
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUcs4(&mask, 1)));
    }
    return widest;
}

} // namespace

int fieldCapacity(const QLineEdit &field)
{
    // An amount field keeps its own limit (its text is also set by the program, which a
    // maximum length would cut).
    if (qobject_cast<const AmountField *>(&field))
        return AmountField::MaxLength;
    // With a mask the maximum length is the mask's number of positions.
    const int length = field.maxLength();
    return length >= UnboundedLength ? 0 : length;
}

int widthForCharacters(const QLineEdit &field, int characters)
{
    field.ensurePolished(); // the style may still set the font
    const QMargins margins = field.textMargins();
    const int text = widestCharacter(field) * characters + 2 * TextSideMargin + AfterText
        + margins.left() + margins.right();
    // The frame around the text, as the style draws it (what QLineEdit's own size hint adds).
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.contentsRect();
    option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QSize contents(text, field.fontMetrics().height());
    return field.style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, &field).width();
}

void fitToCapacity(QLineEdit &field)
{
    const int capacity = fieldCapacity(field);
    if (capacity <= 0)
        return;
    if (capacity <= LongestShownField) {
        const int needed = widthForCharacters(field, capacity);
        // A width the screen fixed itself stands when it is wide enough (a layout given in
        // letters, say); otherwise the field is exactly as wide as what it holds.
        const bool fixedWideEnough = field.minimumWidth() == field.maximumWidth() && field.minimumWidth() >= needed;
        if (!fixedWideEnough)
            field.setFixedWidth(needed);
        return;
    }
    const int least = widthForCharacters(field, LongestShownField);
    field.setMinimumWidth(std::max(field.minimumWidth(), least));
    if (field.maximumWidth() < least)
        field.setMaximumWidth(least);
}

void fitFieldsToCapacity(QWidget &screen)
{
    for (QLineEdit *field : screen.findChildren<QLineEdit *>()) {
        QWidget *owner = field->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner))
            continue;
        fitToCapacity(*field);
    }
}
