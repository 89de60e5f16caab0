/*
 * Lets the operator pick a year and shows the meter-continuity report for that year in the
 * preview. The constructor lays out the single year field and registers its check. formShow opens
 * on the current year from the context clock. save reads the company's meter kind, loads the
 * continuity result for the typed year from the folders and hands a drawing closure to the
 * preview.
 */
#include "reports/UCONTROLLOMISURATORE.h"

#include "reports/meter_continuity_layout.h"
#include "reports/production_register_range.h"
#include "ui/app_context.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFCONTROLLOMISURATORE::TFCONTROLLOMISURATORE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent), m_context(context), LANNO(new IntegerField(this))
{
    setObjectName(u"FCONTROLLOMISURATORE"_s);
    setWindowTitle(meterContinuityCaption());
    LANNO->setObjectName(u"LANNO"_s);
    LANNO->setNegativeAllowed(false);
    LANNO->setMaxLength(4);
    // The field gets room for six digit widths plus a margin, whatever width the form layout would
    // give it.
    LANNO->setFixedWidth(LANNO->fontMetrics().horizontalAdvance(u"000000"_s) + 16);

    auto *form = new QFormLayout;
    form->addRow(u"Anno"_s, LANNO);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow());
    addField(LANNO, [this] { return yearCheck(); });
}

void TFCONTROLLOMISURATORE::formShow()
{
    LANNO->setValue(m_context.clock.today().year());
    LANNO->setFocus(Qt::OtherFocusReason);
}

// Both bounds are inclusive, so only a year outside FirstRegisterYear..LastRegisterYear fails.
CheckResult TFCONTROLLOMISURATORE::yearCheck() const
{
    const int year = LANNO->value();
    if (year < FirstRegisterYear || year > LastRegisterYear)
        return CheckResult::failed();
    return CheckResult::ok();
}

bool TFCONTROLLOMISURATORE::save()
{
    // Only "C" after trimming counts as a litre counter; any other value, a blank one included,
    // passes false.
    const bool litreMeter = m_context.gate.CurrentCompany.MeterType.trimmed() == u"C";
    const MeterContinuity result = loadMeterContinuity(m_context.folders, LANNO->value(), litreMeter);
    // The closure captures the loaded result by value, so the drawing does not read this screen's
    // fields.
    showReportPreview(this, meterContinuityTitle(result.year), MeterContinuityOrientation,
                      [result](ReportCanvas &canvas) { drawMeterContinuity(canvas, result); });
    LANNO->setFocus(Qt::OtherFocusReason);
    return false;
}
