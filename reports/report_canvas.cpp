/*
 * Implements the canvas helpers that need no device: page counting around the subclass's page
 * break, setters that change one attribute of the current font, word wrapping measured in the
 * current font, and proportional scaling of a size into a box.
 */
#include "reports/report_canvas.h"

#include <QRegularExpression>

void ReportCanvas::newPage()
{
    // The subclass breaks the page before the counter moves, so during startNextPage()
    // pageNumber() still gives the page being ended.
    startNextPage();
    ++m_pageNumber;
}

void ReportCanvas::setFontFamily(const QString &family)
{
    // Each setter reads the whole current font, changes one field and sets it back, so the other
    // three attributes stay as they were.
    ReportFont changed = font();
    changed.family = family;
    setFont(changed);
}

void ReportCanvas::setFontSize(double pointSize)
{
    ReportFont changed = font();
    changed.pointSize = pointSize;
    setFont(changed);
}

void ReportCanvas::setBold(bool bold)
{
    ReportFont changed = font();
    changed.bold = bold;
    setFont(changed);
}

void ReportCanvas::setStrikeOut(bool strikeOut)
{
    ReportFont changed = font();
    changed.strikeOut = strikeOut;
    setFont(changed);
}

QStringList wrapText(const ReportCanvas &canvas, const QString &text, double width)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    const QStringList paragraphs = text.split(lineBreak);
    for (const QString &paragraph : paragraphs) {
        const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
        QString line;
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // An empty line always takes the next word, so a word wider than `width` still lands
            // alone on its own line.
            if (line.isEmpty() || canvas.textWidth(candidate) <= width) {
                line = candidate;
            } else {
                lines.append(line);
                line = word;
            }
        }
        // Appended even when empty, so "a\n\nb" gives "a", "", "b" and blank lines in the text
        // survive.
        lines.append(line);
    }
    return lines;
}

QSizeF fitWithin(QSizeF size, double maxWidth, double maxHeight)
{
    // Width is fitted first, then height: 400x200 into 100x100 becomes 100x50, which already fits.
    // The > 0 tests keep a zero side from being divided by.
    if (size.width() > maxWidth && size.width() > 0)
        size = QSizeF(maxWidth, size.height() * maxWidth / size.width());
    if (size.height() > maxHeight && size.height() > 0)
        size = QSizeF(size.width() * maxHeight / size.height(), maxHeight);
    return size;
}
