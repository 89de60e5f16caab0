/*
 * Copies the selected record and the company's telematic user code into a drawing callback, so the
 * preview draws that record's details on a landscape page fitted whole in view.
 */
#include "movements/UMOSTRADETT.h"

#include "movements/movement_details.h"
#include "ui/app_context.h"
#include "ui/report_preview.h"

void showMovementDetails(AppContext &context, QWidget *parent)
{
    const MovementRecord record = context.run.SelectedRecord;
    const QString userCode = context.gate.CurrentCompany.TelematicUserCode;
    showReportPreview(parent, QStringLiteral("MOSTRA I DETTAGLI DI UN MOVIMENTO"), PageOrientation::Landscape,
                      [record, userCode](ReportCanvas &canvas) { drawMovementDetails(canvas, record, userCode); },
                      PreviewZoom::FitPage);
}
