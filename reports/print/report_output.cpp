/*
 * Connects a report's render function to Qt output devices. printReport sets up a printer's page
 * and hands it to renderReport, and writePdf does the same with a PDF writer on a save file.
 * renderReport begins a painter and wraps it in a PainterCanvas, using the orientation read from
 * the device. It then runs the render function and ends the painter, raising IoError if beginning
 * or ending fails.
 */
#include "reports/print/report_output.h"

#include "recordstore/io_error.h"
#include "reports/print/painter_canvas.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace {

QPageLayout::Orientation qtOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QMarginsF reportMargins()
{
    return {kReportMarginMillimetres, kReportMarginMillimetres, kReportMarginMillimetres,
            kReportMarginMillimetres};
}

} // namespace

void setUpReportPage(QPrinter &printer, PageOrientation orientation)
{
    // The paper stays the one chosen for the printer (A4 unless the operator picked another).
    printer.setResolution(kReportResolution);
    // Without full page, coordinates start at the margin corner, which is the origin the canvas
    // draws from.
    printer.setFullPage(false);
    printer.setPageOrientation(qtOrientation(orientation));
    // A printer that cannot print so close to the edge keeps its own minimum margins.
    printer.setPageMargins(reportMargins(), QPageLayout::Millimeter);
}

void renderReport(QPagedPaintDevice &device, const ReportRender &render)
{
    // Read from the device rather than passed in, so the canvas reports the orientation the page
    // has.
    const PageOrientation orientation = device.pageLayout().orientation() == QPageLayout::Landscape
                                            ? PageOrientation::Landscape
                                            : PageOrientation::Portrait;
    QPainter painter;
    if (!painter.begin(&device))
        throw IoError(QStringLiteral("Impossibile iniziare la stampa del documento"));
    PainterCanvas canvas(painter, device, orientation);
    render(canvas);
    // Ending the painter completes the document, so a failure here means the output is not
    // complete.
    if (!painter.end())
        throw IoError(QStringLiteral("Impossibile completare la stampa del documento"));
}

void printReport(QPrinter &printer, PageOrientation orientation, const ReportRender &render)
{
    setUpReportPage(printer, orientation);
    renderReport(printer, render);
}

void writePdf(const QString &path, PageOrientation orientation, const ReportRender &render)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit. Any exception
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(QStringLiteral("Impossibile creare il file %1: %2").arg(path, file.errorString()));
    {
        // The writer lives in an inner block, so it is gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setResolution(kReportResolution);
        writer.setCreator(QStringLiteral("VELARDO"));
        // completeBaseName drops only the last suffix, so "a.b.pdf" gets the title "a.b".
        writer.setTitle(QFileInfo(path).completeBaseName());
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), qtOrientation(orientation),
                                         reportMargins(), QPageLayout::Millimeter));
        renderReport(writer, render);
    }
    if (!file.commit())
        throw IoError(QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, file.errorString()));
}
