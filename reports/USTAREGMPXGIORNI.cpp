/*
 * Prints the daily raw-material movements over a date range, or only sheet headings, on the shared
 * SheetRegisterScreen. Its rangeCheck adds to the base date check a lookup of the register
 * protocol on the range's first day, and warns when there is none. confirmChecks needs that check
 * and the sheet numbers to pass. save loads the days unless only headings print, then shows the
 * preview.
 */
#include "reports/USTAREGMPXGIORNI.h"

#include "reports/material_register_book.h"
#include "reports/production_register_files.h"
#include "ui/app_context.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QButtonGroup>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"Registro movimenti giornalieri delle Materie Prime"_s;

} // namespace

TFSTAREGMPXGIORNI::TFSTAREGMPXGIORNI(AppContext &context, QWidget *parent)
    : SheetRegisterScreen(context, Caption, u"Riferimenti doganali da stampare"_s, false, parent)
{
    setObjectName(u"FSTAREGMPXGIORNI"_s);
    addSheetFields();
    buildLayout(nullptr, QString());
    connect(m_modes, &QButtonGroup::idClicked, this, [this] {
        applyModeVisibility();
        MDADA->setFocus(Qt::OtherFocusReason);
    });
}

void TFSTAREGMPXGIORNI::formShow()
{
    // Each opening resets the office box to the company's customs office code, trimmed.
    Memo1->setPlainText(m_context.gate.CurrentCompany.CustomsOfficeCode.trimmed());
    resetForOpening(Caption);
    present(rangeCheck(), MDADA);
    MDADA->setFocus(Qt::OtherFocusReason);
}

CheckResult TFSTAREGMPXGIORNI::rangeCheck()
{
    const CheckResult dates = SheetRegisterScreen::rangeCheck();
    if (dates.isFailure())
        return dates;
    // The protocol found is not kept; only its absence matters here, and it gives a warning rather
    // than a failure.
    if (!findRegisterProtocol(m_context.folders, m_range.RangeStart))
        return CheckResult::warning(missingRegisterProtocolMessage());
    return CheckResult::ok();
}

bool TFSTAREGMPXGIORNI::confirmChecks()
{
    // Because of the short circuit, readSheetNumbers runs only when the range check passes.
    return present(rangeCheck(), MDAAL) && readSheetNumbers();
}

bool TFSTAREGMPXGIORNI::save()
{
    const MaterialSheet printed = sheet();
    std::vector<MaterialDay> days;
    // In headings mode the days vector stays empty and no files are read.
    if (printed.mode != RegisterMode::HeadingsOnly)
        days = loadMaterialDays(m_context.folders, printed.range);
    showReportPreview(this, windowTitle(), MaterialRegisterOrientation,
                      [printed, days](ReportCanvas &canvas) { drawDailyMaterialRegister(canvas, printed, days); });
    MDADA->setFocus(Qt::OtherFocusReason);
    return false;
}
