#include "pec/memo_field.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

QString oneLogicalLine(const QString &text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QString line = text;
    return line.replace(lineBreaks, QStringLiteral(" "));
}

} // namespace

MemoField::MemoField(int maxLength, QWidget *parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoField::keepWithinLength);
}

void MemoField::setText(const QString &text)
{
    setPlainText(oneLogicalLine(text).left(m_maxLength));
}

void MemoField::keyPressEvent(QKeyEvent *event)
{
    // Line breaks are no part of a memo's value; the screen moves on with Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoField::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(oneLogicalLine(source->text()));
}

void MemoField::keepWithinLength()
{
    const QString text = toPlainText();
    if (text.size() <= m_maxLength)
        return;
    // What goes beyond the limit is cut where it was typed, as a line edit refuses it.
    QTextCursor cursor = textCursor();
    const int position = cursor.position();
    const int excess = int(text.size()) - m_maxLength;
    const int from = std::max(0, position - excess);
    const QSignalBlocker blocker(this);
    cursor.setPosition(from);
    cursor.setPosition(from + excess, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}
