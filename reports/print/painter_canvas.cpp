/*
 * Implements the report canvas on a Qt paged device. Report fonts are mapped to installed families
 * through a process-wide cache of lookups. Each distinct ReportFont set on the canvas is resolved
 * and measured once and kept in m_fonts. m_current indexes the active entry, which textWidth and
 * lineHeight read and which setFont and startNextPage reapply to the painter. Text is placed by
 * computing its left edge and baseline from the measured width and ascent.
 */
#include "reports/print/painter_canvas.h"

#include "recordstore/io_error.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

QString findInstalledFamily(const QString &family)
{
    struct Substitute {
        const char16_t *named;
        const char16_t *replacement;
    };
    static constexpr Substitute substitutes[] = {
        {u"TIMES NEW ROMAN", u"Liberation Serif"},
        {u"COURIER NEW", u"Liberation Mono"},
        {u"ARIAL", u"Liberation Sans"},
    };
    // An installed family is used as named even when a substitute is listed; the match ignores
    // case.
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return family;
    for (const Substitute &s : substitutes) {
        if (family.compare(QStringView(s.named), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(s.replacement);
    }
    // A family that is neither installed nor listed is passed on unchanged, so QFont's own
    // matching chooses a font.
    return family;
}

// Listing the installed families is slow, and reports ask for the same two or three all the time.
QString installedFamily(const QString &family)
{
    // Static, so it is shared by every canvas in the process. Names are keyed exactly as given, so
    // different capitalisations are cached separately.
    static QHash<QString, QString> known;
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    const QString installed = findInstalledFamily(family);
    known.insert(family, installed);
    return installed;
}

} // namespace

QFont resolveReportFont(const ReportFont &font)
{
    QFont resolved(installedFamily(font.family));
    resolved.setPointSizeF(font.pointSize);
    resolved.setBold(font.bold);
    resolved.setStrikeOut(font.strikeOut);
    // Positions are computed from measured widths: the same outlines at every resolution.
    resolved.setHintingPreference(QFont::PreferNoHinting);
    return resolved;
}

PainterCanvas::PainterCanvas(QPainter &painter, QPagedPaintDevice &device, PageOrientation orientation)
    : m_painter(painter),
      m_device(device),
      m_orientation(orientation)
{
    // The default m_font becomes entry 0, so m_current = 0 is valid from construction and
    // current() always has an entry.
    const QFont font = resolveReportFont(m_font);
    // The metrics are built for the device, so widths and heights come out in its units at its
    // resolution.
    m_fonts.push_back(ResolvedFont{m_font, font, QFontMetricsF(font, &device), {}});
    m_painter.setFont(font);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    applyPen();
}

QSizeF PainterCanvas::pageSize() const
{
    return QSizeF(m_device.width(), m_device.height());
}

void PainterCanvas::setFont(const ReportFont &font)
{
    m_font = font;
    if (current().report == font)
        return;
    // Entries are never removed, so the list grows by one for each distinct font set on this
    // canvas.
    auto known = std::find_if(m_fonts.begin(), m_fonts.end(),
                              [&](const ResolvedFont &resolved) { return resolved.report == font; });
    if (known == m_fonts.end()) {
        const QFont resolved = resolveReportFont(font);
        m_fonts.push_back(ResolvedFont{font, resolved, QFontMetricsF(resolved, &m_device), {}});
        // push_back may reallocate. Only the index is kept, never a pointer or iterator, so
        // m_current stays valid.
        known = m_fonts.end() - 1;
    }
    m_current = std::size_t(known - m_fonts.begin());
    m_painter.setFont(current().font);
}

void PainterCanvas::setPenWidth(double width)
{
    m_penWidth = width;
    applyPen();
}

void PainterCanvas::applyPen()
{
    // Width 0 is Qt's cosmetic pen, the thinnest line the device draws. Square caps extend each
    // end by half the width, so rules that meet at a corner close it.
    QPen pen(Qt::black, m_penWidth, Qt::SolidLine);
    pen.setCapStyle(Qt::SquareCap);
    m_painter.setPen(pen);
}

double PainterCanvas::textWidth(const QString &text) const
{
    // widths is mutable, so this const method can fill the cache. The cache is kept per font
    // because a text's width depends on the font.
    QHash<QString, double> &widths = current().widths;
    const auto found = widths.constFind(text);
    if (found != widths.constEnd())
        return *found;
    const double width = current().metrics.horizontalAdvance(text);
    widths.insert(text, width);
    return width;
}

double PainterCanvas::lineHeight() const
{
    return current().metrics.lineSpacing();
}

void PainterCanvas::paintText(double x, double y, const QString &text, TextAlign align,
                              TextAnchor anchor)
{
    double left = x;
    // For example, text 300 wide at x = 1000 starts at 850 when centred and at 700 when
    // right-aligned.
    if (align == TextAlign::Centre)
        left -= textWidth(text) / 2;
    else if (align == TextAlign::Right)
        left -= textWidth(text);
    // With the Top anchor, y is the top of the text; adding the ascent gives the baseline that
    // QPainter::drawText expects.
    const double baseline = anchor == TextAnchor::Top ? y + current().metrics.ascent() : y;
    m_painter.drawText(QPointF(left, baseline), text);
}

void PainterCanvas::drawLine(double x1, double y1, double x2, double y2)
{
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterCanvas::drawRect(double x1, double y1, double x2, double y2)
{
    // Normalised, so corners given in either order produce the same rectangle.
    m_painter.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
}

bool PainterCanvas::drawImage(const QRectF &target, const QString &path)
{
    const QImage image(path);
    // An unreadable or missing image draws nothing and returns false, leaving the response to the
    // caller.
    if (image.isNull())
        return false;
    m_painter.drawImage(target, image);
    return true;
}

bool PainterCanvas::drawImage(const QRectF &target, const QByteArray &bytes)
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return false;
    m_painter.drawImage(target, image);
    return true;
}

std::optional<QSizeF> PainterCanvas::imageSize(const QString &path) const
{
    // reader.size() reads only the image header, not the whole picture.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return std::nullopt;
    return QSizeF(size);
}

std::optional<QSizeF> PainterCanvas::imageSize(const QByteArray &bytes) const
{
    // QBuffer needs a non-const byte array, so a local copy is wrapped and `bytes` stays
    // untouched.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return std::nullopt;
    return QSizeF(size);
}

void PainterCanvas::startNextPage()
{
    // A failed page break raises IoError and abandons the report.
    if (!m_device.newPage())
        throw IoError(QStringLiteral("Impossibile iniziare una nuova pagina della stampa"));
    // Some devices reset the painter's state on a new page: keep the report's font and pen.
    m_painter.setFont(current().font);
    m_painter.setBrush(Qt::NoBrush);
    applyPen();
}
