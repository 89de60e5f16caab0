#pragma once

// The report canvas on a real page: a printer, the preview's printer or a PDF writer. It draws
// with the painter it is given and measures every font on the device it draws on, so the
// letter widths and line heights a layout computes are those of the printed page.

#include "reports/report_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <vector>

class QPainter;
class QPagedPaintDevice;

// The font a report names, ready for `device`. "TIMES NEW ROMAN", "COURIER NEW" and "ARIAL"
// become Liberation Serif, Mono and Sans (same letter widths) when the machine lacks them.
QFont resolveReportFont(const ReportFont &font);

class PainterCanvas final : public ReportCanvas {
public:
    // `painter` must be active on `device`; the canvas draws in device units from the top-left
    // corner of the device's drawing area. Starts with Times New Roman 10 and the thinnest pen.
    PainterCanvas(QPainter &painter, QPagedPaintDevice &device, PageOrientation orientation);

    QSizeF pageSize() const override;
    PageOrientation orientation() const override { return m_orientation; }

    void setFont(const ReportFont &font) override;
    ReportFont font() const override { return m_font; }
    void setPenWidth(double width) override;
    double penWidth() const override { return m_penWidth; }

    double textWidth(const QString &text) const override;
    double lineHeight() const override;

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x1, double y1, double x2, double y2) override;
    bool drawImage(const QRectF &target, const QString &path) override;
    bool drawImage(const QRectF &target, const QByteArray &bytes) override;
    std::optional<QSizeF> imageSize(const QString &path) const override;
    std::optional<QSizeF> imageSize(const QByteArray &bytes) const override;

protected:
    void paintText(double x, double y, const QString &text, TextAlign align,
                   TextAnchor anchor) override;
    void startNextPage() override;

private:
    // A report font resolved and measured once per canvas: reports switch between a handful of
    // fonts on every row, and resolving a font, building its metrics and shaping a text to
    // measure it cost more than drawing it. Widths are kept per text, as the same headings,
    // dates and numbers are measured again on every page.
    struct ResolvedFont {
        ReportFont report;
        QFont font;
        QFontMetricsF metrics;
        mutable QHash<QString, double> widths; // a memo of a pure measure
    };

    void applyPen();
    const ResolvedFont &current() const { return m_fonts[m_current]; }

    QPainter &m_painter;
    QPagedPaintDevice &m_device;
    PageOrientation m_orientation;
    ReportFont m_font;
    std::vector<ResolvedFont> m_fonts;
    std::size_t m_current = 0;
    double m_penWidth = 0;
};
