#pragma once

// A canvas that draws nothing and keeps every call, for tests of report layouts.
//
// Its metrics are fixed so that a test can compute where a text must stand:
// - every character, in every family, bold or not, is pointSize / 2 units wide
//   (letterWidth of any letter at 10 points = 5), so textWidth = length * pointSize / 2;
// - the line height is pointSize units (10 points -> 10);
// - the page is 595 x 842 units in portrait (A4 in points) and 842 x 595 in landscape,
//   unless another portrait size is given;
// - an image has the size declared for it with declareImage(); any other image is unreadable.

#include "reports/report_canvas.h"

#include <QHash>

#include <vector>

struct RecordedText {
    int page = 1;
    double x = 0; // as given; see left()
    double y = 0;
    QString text;
    TextAlign align = TextAlign::Left;
    TextAnchor anchor = TextAnchor::Baseline;
    ReportFont font;
    double width = 0; // the text's width in its font

    // Where the text starts and ends once its alignment is applied.
    double left() const;
    double right() const { return left() + width; }
};

struct RecordedLine {
    int page = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double penWidth = 0;
};

struct RecordedRect {
    int page = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double penWidth = 0;
};

struct RecordedImage {
    int page = 1;
    QRectF target;
    QString path;     // empty when drawn from bytes
    QByteArray bytes; // empty when drawn from a file
};

class RecordingCanvas final : public ReportCanvas {
public:
    static constexpr double kLetterWidthPerPoint = 0.5;
    static constexpr double kLineHeightPerPoint = 1.0;
    static constexpr QSizeF kA4PortraitPoints{595, 842};

    explicit RecordingCanvas(PageOrientation orientation = PageOrientation::Portrait,
                             QSizeF portraitSize = kA4PortraitPoints);

    QSizeF pageSize() const override;
    PageOrientation orientation() const override { return m_orientation; }

    void setFont(const ReportFont &font) override { m_font = font; }
    ReportFont font() const override { return m_font; }
    void setPenWidth(double width) override { m_penWidth = width; }
    double penWidth() const override { return m_penWidth; }

    double textWidth(const QString &text) const override;
    double lineHeight() const override;

    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRect(double x1, double y1, double x2, double y2) override;
    bool drawImage(const QRectF &target, const QString &path) override;
    bool drawImage(const QRectF &target, const QByteArray &bytes) override;
    std::optional<QSizeF> imageSize(const QString &path) const override;
    std::optional<QSizeF> imageSize(const QByteArray &bytes) const override;

    // Images the test makes readable, with their pixel size.
    void declareImage(const QString &path, QSizeF size) { m_imagesByPath.insert(path, size); }
    void declareImage(const QByteArray &bytes, QSizeF size) { m_imagesByBytes.insert(bytes, size); }

    // What was drawn, in drawing order.
    int pageCount() const { return pageNumber(); }
    const std::vector<RecordedText> &texts() const { return m_texts; }
    const std::vector<RecordedLine> &lines() const { return m_lines; }
    const std::vector<RecordedRect> &rects() const { return m_rects; }
    const std::vector<RecordedImage> &images() const { return m_images; }

    std::vector<RecordedText> textsOnPage(int page) const;
    // The first text equal to `text` (on `page` when it is above 0); nullptr when none.
    const RecordedText *findText(const QString &text, int page = 0) const;
    // The texts of `page` from top to bottom and, on one line, from left to right, each line
    // joined with single blanks: a quick view of a page for assertions and failure messages.
    QStringList pageLines(int page) const;

protected:
    void paintText(double x, double y, const QString &text, TextAlign align,
                   TextAnchor anchor) override;
    void startNextPage() override {}

private:
    PageOrientation m_orientation;
    QSizeF m_portraitSize;
    ReportFont m_font;
    double m_penWidth = 0;
    std::vector<RecordedText> m_texts;
    std::vector<RecordedLine> m_lines;
    std::vector<RecordedRect> m_rects;
    std::vector<RecordedImage> m_images;
    QHash<QString, QSizeF> m_imagesByPath;
    QHash<QByteArray, QSizeF> m_imagesByBytes;
};
