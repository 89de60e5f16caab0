/*
 * Builds the report preview dialog and a print path that goes through the system print dialog.
 * createReportPreview sets the dialog's own printer to A4 in the requested orientation and
 * connects paintRequested to the render function, so every redraw passes through guarded. It then
 * adds to the dialog's toolbar a PDF action and a Ctrl+P shortcut on the print button, and sets
 * the starting zoom. The helpers find the dialog's children by object name, caption or type, and
 * each does nothing when its child is absent. showReportPreview runs the dialog modally, and the
 * unique_ptr deletes it when exec returns.
 */
#include "ui/report_preview.h"

#include "ui/error_handler.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>

namespace {

PageOrientation orientationOf(const QPrinter &printer)
{
    return printer.pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                        : PageOrientation::Portrait;
}

void applyZoom(QPrintPreviewDialog &dialog, PreviewZoom zoom)
{
    // Through the dialog's own action, so its toolbar shows the zoom in use.
    const QString actionName = zoom == PreviewZoom::FitPage ? QStringLiteral("fitPageAction")
                                                            : QStringLiteral("fitWidthAction");
    // Triggering the named action lets the dialog run its own handler. Only when no action has
    // that name is the widget's zoom mode set directly. If neither is found, the dialog's default
    // zoom stays.
    if (auto *action = dialog.findChild<QAction *>(actionName)) {
        action->trigger();
        return;
    }
    if (auto *preview = dialog.findChild<QPrintPreviewWidget *>()) {
        preview->setZoomMode(zoom == PreviewZoom::FitPage ? QPrintPreviewWidget::FitInView
                                                          : QPrintPreviewWidget::FitToWidth);
    }
}

void addSaveAsPdf(QPrintPreviewDialog &dialog, const QString &title, const ReportRender &render)
{
    // Without a toolbar child the PDF action is not added, and the dialog still works without it.
    auto *toolbar = dialog.findChild<QToolBar *>();
    if (!toolbar)
        return;
    QAction *save = toolbar->addAction(QStringLiteral("Salva PDF"));
    save->setObjectName(QStringLiteral("BSALVAPDF"));
    // QKeySequence::Save is the platform's standard save key. The tooltip below shows it in native
    // text, e.g. "Ctrl+S".
    save->setShortcut(QKeySequence::Save);
    save->setToolTip(QStringLiteral("Salva PDF (%1)").arg(save->shortcut().toString(QKeySequence::NativeText)));
    QPrintPreviewDialog *owner = &dialog;
    // title and render are captured by value, so the action still works after the caller's
    // arguments are gone. The dialog is the connection's context, so the connection ends when the
    // dialog is destroyed.
    QObject::connect(save, &QAction::triggered, owner, [owner, title, render] {
        const QString path = QFileDialog::getSaveFileName(owner, QStringLiteral("Salva PDF"),
                                                          title + QStringLiteral(".pdf"),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty())
            return;
        // The orientation is read from the dialog's printer when the button is clicked, so a page
        // setup change made in the preview carries into the PDF. Failures go through guarded with
        // the dialog as parent.
        guarded(owner, [&] { writePdf(path, orientationOf(*owner->printer()), render); });
    });
}

// The preview's own print button, known by its caption (the dialog names only some actions).
QAction *printAction(QPrintPreviewDialog &dialog)
{
    // tr with the dialog's context gives the caption in the running language, so it matches the
    // button's text.
    const QString caption = QPrintPreviewDialog::tr("Print");
    for (QAction *action : dialog.findChildren<QAction *>()) {
        // Matching on either the object name or the caption lets later calls find the action after
        // addPrintShortcut has named it.
        if (action->objectName() == u"printAction" || action->text() == caption)
            return action;
    }
    return nullptr;
}

// The print button answers Ctrl+P, as printing does everywhere.
void addPrintShortcut(QPrintPreviewDialog &dialog)
{
    if (QAction *print = printAction(dialog)) {
        print->setObjectName(QStringLiteral("printAction"));
        print->setShortcut(QKeySequence::Print);
        print->setToolTip(print->toolTip() + QStringLiteral(" (%1)").arg(print->shortcut().toString(QKeySequence::NativeText)));
    }
}

} // namespace

std::unique_ptr<QPrintPreviewDialog> createReportPreview(QWidget *parent, const QString &title,
                                                         PageOrientation orientation, ReportRender render,
                                                         PreviewZoom zoom)
{
    auto dialog = std::make_unique<QPrintPreviewDialog>(parent);
    // The dialog owns this printer. The page set here is the one the preview draws on and its
    // print button uses.
    QPrinter &printer = *dialog->printer();
    printer.setPageSize(QPageSize(QPageSize::A4));
    setUpReportPage(printer, orientation);
    dialog->setWindowTitle(title);

    QPrintPreviewDialog *owner = dialog.get();
    // paintRequested fires on opening, on each zoom and on printing from the preview. Each time,
    // render draws every page again on the printer it is given.
    QObject::connect(owner, &QPrintPreviewDialog::paintRequested, owner, [owner, render](QPrinter *target) {
        guarded(owner, [&] { renderReport(*target, render); });
    });
    addSaveAsPdf(*dialog, title, render);
    addPrintShortcut(*dialog);
    applyZoom(*dialog, zoom);
    return dialog;
}

void showReportPreview(QWidget *parent, const QString &title, PageOrientation orientation,
                       ReportRender render, PreviewZoom zoom)
{
    const auto dialog = createReportPreview(parent, title, orientation, std::move(render), zoom);
    dialog->exec();
}

bool printReportWithDialog(QWidget *parent, PageOrientation orientation, const ReportRender &render)
{
    // This is a fresh high-resolution printer, separate from any preview's printer.
    QPrinter printer(QPrinter::HighResolution);
    setUpReportPage(printer, orientation);
    QPrintDialog dialog(&printer, parent);
    // Cancelling returns false without drawing anything.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The report keeps its own orientation, whatever was chosen in the dialog.
    printReport(printer, orientation, render);
    return true;
}
