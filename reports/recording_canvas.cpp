/*
 * Records each drawing call with the page number, font and pen width in force, instead of
 * painting. Tests can then query what was drawn by page, by text or as joined lines. Widths and
 * heights come from the point size alone. An image is drawable only after declareImage; otherwise
 * drawImage records nothing and returns false.
 */
#include "reports/recording_canvas.h"

#include <algorithm>
#include <map>

double RecordedText::left() const
{
    // Centre at x 100 with width 40 starts at 80; Right starts at 60.
    switch (align) {
    case TextAlign::Left:
        return x;
    case TextAlign::Centre:
        return x - width / 2;
    case TextAlign::Right:
        return x - width;
    }
    return x;
}

RecordingCanvas::RecordingCanvas(PageOrientation orientation, QSizeF portraitSize)
    : m_orientation(orientation), m_portraitSize(portraitSize)
{
}

QSizeF RecordingCanvas::pageSize() const
{
    return m_orientation == PageOrientation::Portrait ? m_portraitSize : m_portraitSize.transposed();
}

double RecordingCanvas::textWidth(const QString &text) const
{
    // "ABC" at 10 points is 3 × 10 × 0.5 = 15 units wide.
    return text.size() * m_font.pointSize * kLetterWidthPerPoint;
}

double RecordingCanvas::lineHeight() const
{
    return m_font.pointSize * kLineHeightPerPoint;
}

void RecordingCanvas::paintText(double x, double y, const QString &text, TextAlign align,
                                TextAnchor anchor)
{
    // The width is measured with the font in force at drawing time and stored with the text.
    m_texts.push_back({pageNumber(), x, y, text, align, anchor, m_font, textWidth(text)});
}

void RecordingCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    m_lines.push_back({pageNumber(), x1, y1, x2, y2, m_penWidth});
}

void RecordingCanvas::drawRect(double x1, double y1, double x2, double y2)
{
    m_rects.push_back({pageNumber(), x1, y1, x2, y2, m_penWidth});
}

bool RecordingCanvas::drawImage(const QRectF &target, const QString &path)
{
    if (!imageSize(path))
        return false;
    m_images.push_back({pageNumber(), target, path, {}});
    return true;
}

bool RecordingCanvas::drawImage(const QRectF &target, const QByteArray &bytes)
{
    if (!imageSize(bytes))
        return false;
    m_images.push_back({pageNumber(), target, {}, bytes});
    return true;
}

std::optional<QSizeF> RecordingCanvas::imageSize(const QString &path) const
{
    const auto found = m_imagesByPath.constFind(path);
    if (found == m_imagesByPath.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QSizeF> RecordingCanvas::imageSize(const QByteArray &bytes) const
{
    const auto found = m_imagesByBytes.constFind(bytes);
    if (found == m_imagesByBytes.constEnd())
        return std::nullopt;
    return *found;
}

std::vector<RecordedText> RecordingCanvas::textsOnPage(int page) const
{
    std::vector<RecordedText> result;
    std::copy_if(m_texts.begin(), m_texts.end(), std::back_inserter(result),
                 [page](const RecordedText &t) { return t.page == page; });
    return result;
}

const RecordedText *RecordingCanvas::findText(const QString &text, int page) const
{
    const auto found = std::find_if(m_texts.begin(), m_texts.end(), [&](const RecordedText &t) {
        // A page of 0 or below searches every page.
        return t.text == text && (page <= 0 || t.page == page);
    });
    return found == m_texts.end() ? nullptr : &*found;
}

QStringList RecordingCanvas::pageLines(int page) const
{
    // Texts share a line only when their y values are exactly equal. The map's key order gives top
    // to bottom. The stable sort keeps drawing order for texts with the same left.
    std::map<double, std::vector<const RecordedText *>> byLine;
    for (const RecordedText &t : m_texts) {
        if (t.page == page)
            byLine[t.y].push_back(&t);
    }
    QStringList lines;
    for (auto &[y, texts] : byLine) {
        std::stable_sort(texts.begin(), texts.end(),
                         [](const RecordedText *a, const RecordedText *b) { return a->left() < b->left(); });
        QStringList parts;
        for (const RecordedText *t : texts)
            parts.append(t->text);
        lines.append(parts.join(u' '));
    }
    return lines;
}
