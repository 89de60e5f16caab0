/*
 * Shows a summary of the productions between two dates in the report preview. formShow sets the
 * range from the first of the current month to today. confirmChecks validates both date texts
 * through checkSummaryRange and keeps the result in m_range. save relies on that stored range: it
 * loads the summary from the folders and draws it together with the current company record.
 */
#include "reports/URIEPMESE.h"

#include "reports/period_summary.h"
#include "ui/app_context.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFRIEPMESE::TFRIEPMESE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent), m_context(context), MDADA(new DateField(this)), MDAAL(new DateField(this))
{
    setObjectName(u"FRIEPMESE"_s);
    setWindowTitle(u"Riepilogo produzioni per periodo tributo"_s);
    MDADA->setObjectName(u"MDADA"_s);
    MDAAL->setObjectName(u"MDAAL"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Dalla data"_s, MDADA);
    form->addRow(u"Alla data"_s, MDAAL);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow());
    addField(MDADA);
    addField(MDAAL);
}

void TFRIEPMESE::formShow()
{
    const QDate today = m_context.clock.today();
    MDAAL->setDate(today);
    // The range opens on day 1 of today's month, so on 17 March it runs from 1 March to 17 March.
    MDADA->setDate(QDate(today.year(), today.month(), 1));
    MDADA->setFocus(Qt::OtherFocusReason);
}

bool TFRIEPMESE::confirmChecks()
{
    // A fault returns the focus to the field it names; only with no fault is check.range
    // dereferenced.
    const RangeCheck check = checkSummaryRange(MDADA->text(), MDAAL->text());
    if (check.fault == RangeFault::Start)
        return present(CheckResult::failed(), MDADA);
    if (check.fault == RangeFault::End)
        return present(CheckResult::failed(), MDAAL);
    m_range = *check.range;
    return true;
}

bool TFRIEPMESE::save()
{
    // The range, the summary and the company are copied into locals so the drawing closure
    // captures them by value rather than through this.
    const RegisterRange range = m_range;
    const PeriodSummary summary = loadPeriodSummary(m_context.folders, range);
    const CompanyRecord company = m_context.gate.CurrentCompany;
    showReportPreview(this, windowTitle(), SummaryOrientation,
                      [range, summary, company](ReportCanvas &canvas) { drawPeriodSummary(canvas, range, summary, company); });
    MDADA->setFocus(Qt::OtherFocusReason);
    return false;
}
