#pragma once

// Whether entry fields show what they hold, read from the widget as it draws: with the cursor
// after the last character and then before the first, a text that fits never scrolls.

#include "ui/field_width.h"
#include "ui/fields.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>

namespace field_view {

// Where the field draws its text cursor (what an input method is told).
inline int cursorX(const QLineEdit &field)
{
    return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

// The field shows `text` whole (the field must be visible).
inline bool showsWhole(QLineEdit &field, const QString &text)
{
    field.setText(text);
    const QString shown = field.displayText();
    field.setCursorPosition(int(shown.size()));
    field.repaint(); // the line edit works out its scrolling when it paints
    const int end = cursorX(field);
    field.setCursorPosition(0);
    field.repaint();
    const int start = cursorX(field);
    // A pixel for the rounding of fractional advances.
    return end - start + 1 >= QFontMetrics(field.font()).horizontalAdvance(shown);
}

inline bool isNumeric(const QLineEdit &field)
{
    return qobject_cast<const AmountField *>(&field) || qobject_cast<const IntegerField *>(&field)
        || qobject_cast<const DateField *>(&field) || qobject_cast<const TimeField *>(&field);
}

// The names of the visible bounded fields of a shown screen that cannot show their capacity
// (up to LongestShownField characters) written in one of the characters they may hold: any
// digit, and any capital letter unless the field is numeric. Each field gets its text back.
inline QStringList fieldsCuttingTheirContent(QWidget &screen)
{
    QString candidates;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        candidates += QChar(c);
    const qsizetype digits = candidates.size();
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        candidates += QChar(c);

    QStringList cut;
    for (QLineEdit *field : screen.findChildren<QLineEdit *>()) {
        QWidget *owner = field->parentWidget();
        const int capacity = fieldCapacity(*field);
        if (capacity <= 0 || !field->isVisible() || qobject_cast<QAbstractSpinBox *>(owner)
            || qobject_cast<QComboBox *>(owner))
            continue;
        const int characters = std::min(capacity, LongestShownField);
        const QString kept = field->text();
        const qsizetype tried = isNumeric(*field) ? digits : candidates.size();
        for (qsizetype i = 0; i < tried; ++i) {
            if (!showsWhole(*field, QString(characters, candidates[i]))) {
                cut << field->objectName();
                break;
            }
        }
        field->setText(kept);
    }
    return cut;
}

} // namespace field_view
