/*
 * Builds the raw-material totals screen: a single date field, defaulted to today and checked only
 * when confirming. On confirm, save() computes the totals for that date's year up to that day,
 * which also rewrites TOTALI.MP, and hands them to the report preview for drawing.
 */
#include "reports/UTOTALIMP.h"

#include "reports/material_balance.h"
#include "reports/material_totals_layout.h"
#include "reports/production_register_range.h"
#include "ui/app_context.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QFormLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFTOTALIMP::TFTOTALIMP(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent), m_context(context), MDAAL(new DateField(this))
{
    setObjectName(u"FTOTALIMP"_s);
    setWindowTitle(u"Totali materie prime"_s);
    MDAAL->setObjectName(u"MDAAL"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Alla data"_s, MDAAL);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeButtonRow());
    // Fails on an empty date as well as on a year outside FirstRegisterYear..LastRegisterYear, so
    // save() can rely on a valid date being present.
    addField(MDAAL, [this] {
        const std::optional<QDate> date = MDAAL->date();
        if (!date || date->year() < FirstRegisterYear || date->year() > LastRegisterYear)
            return CheckResult::failed();
        return CheckResult::ok();
    }, CheckWhen::ConfirmingOnly);
}

void TFTOTALIMP::formShow()
{
    MDAAL->setDate(m_context.clock.today());
    MDAAL->setFocus(Qt::OtherFocusReason);
}

bool TFTOTALIMP::save()
{
    // Dereferenced without a test because the confirm check above has already rejected an empty
    // date.
    const QDate date = *MDAAL->date();
    // Both the year and the cut-off day come from the one date. For 15/03/2024, the earlier years
    // supply the carried stock, and 2024 contributes only movements up to 15 March.
    const std::vector<MovementRecord> totals = loadMaterialTotals(m_context.folders, date.year(), date);
    showReportPreview(this, windowTitle(), TotalsOrientation,
                      [date, totals](ReportCanvas &canvas) { drawMaterialTotals(canvas, date, totals); });
    // Returns true, unlike the day searches, which return false and take the next range.
    return true;
}
