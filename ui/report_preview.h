#pragma once

// The screens' way to show, print and save a report. The render function draws every page; the
// preview calls it each time it needs the pages again (opening, zoom, printing from the preview).

#include "reports/print/report_output.h"

#include <QString>

#include <memory>

class QPrintPreviewDialog;
class QWidget;

enum class PreviewZoom { FitWidth, FitPage };

// The preview dialog of a report, not yet shown: A4 in `orientation`, titled `title`, with a
// "Salva PDF" button beside the print button. A failure while drawing is shown in the standard
// error dialog.
std::unique_ptr<QPrintPreviewDialog> createReportPreview(QWidget *parent, const QString &title,
                                                         PageOrientation orientation, ReportRender render,
                                                         PreviewZoom zoom = PreviewZoom::FitWidth);

// Shows the report in the modal preview, from which the operator prints it or saves it as PDF.
void showReportPreview(QWidget *parent, const QString &title, PageOrientation orientation,
                       ReportRender render, PreviewZoom zoom = PreviewZoom::FitWidth);

// The system print dialog, then the report on the chosen printer in `orientation`. False when
// the operator cancels; IoError when printing fails.
bool printReportWithDialog(QWidget *parent, PageOrientation orientation, const ReportRender &render);
