#pragma once

// The surface every printed report and PDF is drawn on. Layouts are written once against this
// interface: the painter canvas draws them on a printer, the preview or a PDF file, the
// recording canvas keeps them for tests.
//
// Units are the device units of the page drawn on, as doubles: positions, widths and line
// heights all come from the canvas, so a layout expressed in measured letter widths and line
// heights keeps its proportions on any device. The origin is the top-left corner of the page's
// drawing area; y grows downwards.

#include <QByteArray>
#include <QChar>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

enum class PageOrientation { Portrait, Landscape };

// Horizontal placement of a text relative to its x: its left end, its centre or its right end.
enum class TextAlign { Left, Centre, Right };

// What the y of a text is: its baseline (report pages) or the top of its line (printed lists).
enum class TextAnchor { Baseline, Top };

// The font families the reports name. A family missing on the machine resolves to its
// metric-compatible substitute (see the painter canvas).
inline QString timesNewRoman() { return QStringLiteral("TIMES NEW ROMAN"); }
inline QString courierNew() { return QStringLiteral("COURIER NEW"); }

struct ReportFont {
    QString family = timesNewRoman();
    double pointSize = 10;
    bool bold = false;
    bool strikeOut = false;

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    // --- Page -------------------------------------------------------------------------------
    virtual QSizeF pageSize() const = 0;
    virtual PageOrientation orientation() const = 0;
    double pageWidth() const { return pageSize().width(); }
    double pageHeight() const { return pageSize().height(); }
    double pageCentre() const { return pageWidth() / 2; }

    // Ends the current page and starts the next one; the font and the pen carry over.
    void newPage();
    // 1 on the first page, one more after each newPage().
    int pageNumber() const { return m_pageNumber; }

    // --- Font and pen -----------------------------------------------------------------------
    virtual void setFont(const ReportFont &font) = 0;
    virtual ReportFont font() const = 0;
    void setFontFamily(const QString &family);
    void setFontSize(double pointSize);
    void setBold(bool bold);
    void setStrikeOut(bool strikeOut);

    // Black, solid. 0 is the thinnest line the device draws.
    virtual void setPenWidth(double width) = 0;
    virtual double penWidth() const = 0;

    // --- Measures in the current font -------------------------------------------------------
    virtual double textWidth(const QString &text) const = 0;
    double letterWidth(QChar letter) const { return textWidth(QString(letter)); }
    // The distance from one printed line to the next.
    virtual double lineHeight() const = 0;

    // --- Drawing ----------------------------------------------------------------------------
    void drawText(double x, double y, const QString &text, TextAlign align = TextAlign::Left,
                  TextAnchor anchor = TextAnchor::Baseline)
    {
        paintText(x, y, text, align, anchor);
    }
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    // The outline of the rectangle between two corners, with the current pen; not filled.
    virtual void drawRect(double x1, double y1, double x2, double y2) = 0;

    // An image scaled into `target`. False (and nothing drawn) when it cannot be read.
    virtual bool drawImage(const QRectF &target, const QString &path) = 0;
    virtual bool drawImage(const QRectF &target, const QByteArray &bytes) = 0;
    // The image's size in pixels; nullopt when it cannot be read.
    virtual std::optional<QSizeF> imageSize(const QString &path) const = 0;
    virtual std::optional<QSizeF> imageSize(const QByteArray &bytes) const = 0;

protected:
    virtual void paintText(double x, double y, const QString &text, TextAlign align,
                           TextAnchor anchor) = 0;
    virtual void startNextPage() = 0;

private:
    int m_pageNumber = 1;
};

// The words of `text` broken into lines no wider than `width` in the canvas' current font.
// Line breaks in the text are kept; a word wider than the line stands alone on its line.
QStringList wrapText(const ReportCanvas &canvas, const QString &text, double width);

// The largest size that fits: `size` scaled down, proportions kept, so that it is at most
// `maxWidth` wide and then at most `maxHeight` high. Never enlarged.
QSizeF fitWithin(QSizeF size, double maxWidth, double maxHeight);
