/*
 * Opens the day-range search over productions as FRICREGC.
 */
#include "reports/URICREGC.h"

TFRICREGC::TFRICREGC(AppContext &context, QWidget *parent) : DaySearchScreen(SearchKind::Productions, context, parent)
{
    setObjectName(QStringLiteral("FRICREGC"));
}
