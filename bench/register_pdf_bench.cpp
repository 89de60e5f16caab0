// The production register of a full year of 10,000 movements written as a PDF, the whole way
// the program goes (layout on the painter canvas, measured fonts, QPdfWriter), against its floor:
// the same drawing calls, recorded once with their final positions, replayed straight into a
// QPdfWriter with every font resolved beforehand. What the floor leaves is the cost of the PDF
// itself (text shaping, glyph embedding, page compression); the ratio shows what the canvas and
// the layout add to it.

#include "demo_year.h"
#include "ratio_reporter.h"

#include "reports/print/painter_canvas.h"
#include "reports/print/report_output.h"
#include "reports/production_register_files.h"
#include "reports/production_register_layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <variant>

namespace {

const RegisterRange WholeYear{QDate(DemoYear::Year, 1, 1), QDate(DemoYear::Year, 12, 31)};

// Built once. Both benchmarks draw this same sheet and book, and loading it is kept out of their
// timing.
struct Register {
    RegisterSheet sheet;
    RegisterBook book;

    Register()
    {
        const DemoYear &year = DemoYear::instance();
        sheet.range = WholeYear;
        // The page counter starts at 0 for this drawing.
        sheet.PageCounter = 0;
        sheet.officeText = QStringLiteral("UFFICIO DELLE DOGANE DI MILANO 1");
        sheet.AuthorisedCodes = rebuildAuthorisedCodes(year.folders);
        book = loadRegisterBook(year.folders, WholeYear);
    }

    void draw(ReportCanvas &canvas) const { drawProductionRegister(canvas, sheet, book); }

    static const Register &instance()
    {
        static Register r;
        return r;
    }
};

QString pdfPath(const char *name)
{
    // The PDFs go into the demo year's temporary folder, so they disappear with it.
    return QDir(DemoYear::instance().dir.path()).absoluteFilePath(QString::fromLatin1(name));
}

void setUpWriter(QPdfWriter &writer)
{
    // Both the tap's measuring writer and the replay writer are set up here the same way. The
    // positions measured on one page therefore fit the page the replay draws on.
    writer.setResolution(kReportResolution);
    writer.setCreator(QStringLiteral("VELARDO"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(kReportMarginMillimetres, kReportMarginMillimetres,
                                               kReportMarginMillimetres, kReportMarginMillimetres),
                                     QPageLayout::Millimeter));
}

// --- The floor: drawing calls with their final positions ------------------------------------

struct FontChange { int font; };
struct PenChange { double width; };
struct Text { QPointF at; QString text; };
struct Line { QPointF from, to; };
struct Rect { QRectF rect; };
struct NextPage {};
using Call = std::variant<FontChange, PenChange, Text, Line, Rect, NextPage>;

// Measures like the painter canvas on a PDF page and keeps, instead of drawing, every call as
// the painter would receive it (alignment resolved to a left end, anchors to a baseline).
class TapCanvas final : public ReportCanvas {
public:
    // The writer exists only to give the font metrics a PDF device. Setting a default font at once
    // makes index 0 and its metrics exist before any text is measured.
    TapCanvas() : m_file(pdfPath("tap.pdf")), m_writer(&m_file)
    {
        setUpWriter(m_writer);
        setFont(ReportFont{});
    }

    // The recorded calls, in drawing order; FontChange values index `fonts`.
    std::vector<Call> calls;
    std::vector<QFont> fonts;

    QSizeF pageSize() const override { return QSizeF(m_writer.width(), m_writer.height()); }
    PageOrientation orientation() const override { return PageOrientation::Landscape; }
    // Fonts are kept without duplicates. A known font gets its existing index. A new one gets end
    // minus begin taken before the push, which is its index after the push: with two fonts known,
    // a new one gets 2. Every call records a FontChange, even for a repeated font.
    void setFont(const ReportFont &font) override
    {
        m_font = font;
        const auto known = std::find(m_reportFonts.begin(), m_reportFonts.end(), font);
        int index = int(known - m_reportFonts.begin());
        if (known == m_reportFonts.end()) {
            m_reportFonts.push_back(font);
            fonts.push_back(resolveReportFont(font));
            m_metrics.emplace_back(fonts.back(), &m_writer);
        }
        m_current = index;
        calls.push_back(FontChange{index});
    }
    ReportFont font() const override { return m_font; }
    void setPenWidth(double width) override
    {
        m_pen = width;
        calls.push_back(PenChange{width});
    }
    double penWidth() const override { return m_pen; }
    // Width and line height come from the current font's metrics on the PDF writer, as the painter
    // canvas measures.
    double textWidth(const QString &text) const override { return m_metrics[m_current].horizontalAdvance(text); }
    double lineHeight() const override { return m_metrics[m_current].lineSpacing(); }
    void drawLine(double x1, double y1, double x2, double y2) override { calls.push_back(Line{{x1, y1}, {x2, y2}}); }
    void drawRect(double x1, double y1, double x2, double y2) override
    {
        // Normalized so the recorded rectangle has positive size, whatever order its corners came
        // in.
        calls.push_back(Rect{QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized()});
    }
    // No image is drawn or sized, so images play no part in the recorded calls.
    bool drawImage(const QRectF &, const QString &) override { return false; }
    bool drawImage(const QRectF &, const QByteArray &) override { return false; }
    std::optional<QSizeF> imageSize(const QString &) const override { return std::nullopt; }
    std::optional<QSizeF> imageSize(const QByteArray &) const override { return std::nullopt; }

protected:
    // Alignment becomes a left end and a Top anchor becomes a baseline, by adding the font's
    // ascent. Example: right-aligned at x 500 with width 120 starts at 380.
    void paintText(double x, double y, const QString &text, TextAlign align, TextAnchor anchor) override
    {
        double left = x;
        if (align == TextAlign::Centre)
            left -= textWidth(text) / 2;
        else if (align == TextAlign::Right)
            left -= textWidth(text);
        const double baseline = anchor == TextAnchor::Top ? y + m_metrics[m_current].ascent() : y;
        calls.push_back(Text{{left, baseline}, text});
    }
    void startNextPage() override { calls.push_back(NextPage{}); }

private:
    // The file is declared before the writer because the writer is built on its address, and
    // members are built in declaration order.
    QFile m_file;
    QPdfWriter m_writer;
    ReportFont m_font;
    double m_pen = 0;
    int m_current = 0;
    std::vector<ReportFont> m_reportFonts;
    // Kept in step with m_reportFonts and `fonts`, one entry per distinct font.
    std::vector<QFontMetricsF> m_metrics;
};

const TapCanvas &recordedCalls()
{
    // Both locals are static, so the register is drawn into the tap only on the first call. main's
    // call does the recording before any timing.
    static TapCanvas tap;
    static const bool drawn = (Register::instance().draw(tap), true);
    Q_UNUSED(drawn);
    return tap;
}

void replay(const TapCanvas &tap, const QString &path)
{
    QFile file(path);
    // Truncate makes each replay overwrite the previous PDF.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QPdfWriter writer(&file);
    setUpWriter(writer);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    // No brush, so rectangles are outlines only.
    painter.setBrush(Qt::NoBrush);
    // Each call is applied in recorded order. Font indexes refer to fonts resolved during
    // recording. A pen change builds a black solid pen with square caps. Anything else is a
    // NextPage and starts a page.
    for (const Call &call : tap.calls) {
        if (const auto *text = std::get_if<Text>(&call)) {
            painter.drawText(text->at, text->text);
        } else if (const auto *font = std::get_if<FontChange>(&call)) {
            painter.setFont(tap.fonts[std::size_t(font->font)]);
        } else if (const auto *line = std::get_if<Line>(&call)) {
            painter.drawLine(line->from, line->to);
        } else if (const auto *rect = std::get_if<Rect>(&call)) {
            painter.drawRect(rect->rect);
        } else if (const auto *pen = std::get_if<PenChange>(&call)) {
            QPen p(Qt::black, pen->width, Qt::SolidLine);
            p.setCapStyle(Qt::SquareCap);
            painter.setPen(p);
        } else {
            writer.newPage();
        }
    }
    // Ending the painter finishes the PDF while the file is still open.
    painter.end();
}

void RegisterToPdf(benchmark::State &state)
{
    const Register &r = Register::instance();
    for (auto _ : state)
        writePdf(pdfPath("register.pdf"), RegisterOrientation, [&](ReportCanvas &canvas) { r.draw(canvas); });
}

void FloorReplayIntoPdfWriter(benchmark::State &state)
{
    const TapCanvas &tap = recordedCalls();
    for (auto _ : state)
        replay(tap, pdfPath("floor.pdf"));
}

BENCHMARK(RegisterToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FloorReplayIntoPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is chosen unless one is already set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is built before benchmark::Initialize. QGuiApplication removes the options
    // it recognises from argc and argv, so Qt options are not reported as unrecognised.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Recording here, before the runs, keeps it out of the floor's timing.
    const TapCanvas &tap = recordedCalls();
    std::printf("%d movements, %d pages, %zu drawing calls\n", DemoYear::Movements, tap.pageNumber(),
                tap.calls.size());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double whole = reporter.time("RegisterToPdf");
    const double floor = reporter.time("FloorReplayIntoPdfWriter");
    // This ratio is whole time over floor time, the reverse of printRatio's direction.
    if (whole > 0 && floor > 0)
        std::printf("register to PDF: %.0f ms, floor %.0f ms: %.2f x the floor (goal: at most 1.30); CPU time %.0f ms, "
                    "floor %.0f ms: %.2f x\n",
                    whole, floor, whole / floor, reporter.cpuTime("RegisterToPdf"),
                    reporter.cpuTime("FloorReplayIntoPdfWriter"),
                    reporter.cpuTime("RegisterToPdf") / reporter.cpuTime("FloorReplayIntoPdfWriter"));
    benchmark::Shutdown();
    return 0;
}
