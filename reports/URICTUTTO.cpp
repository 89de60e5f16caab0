/*
 * Opens the day-range search over productions and washings as FRICTUTTO.
 */
#include "reports/URICTUTTO.h"

TFRICTUTTO::TFRICTUTTO(AppContext &context, QWidget *parent) : DaySearchScreen(SearchKind::ProductionsAndWashings, context, parent)
{
    setObjectName(QStringLiteral("FRICTUTTO"));
}
