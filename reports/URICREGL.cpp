/*
 * Opens the day-range search over washings as FRICREGL.
 */
#include "reports/URICREGL.h"

TFRICREGL::TFRICREGL(AppContext &context, QWidget *parent) : DaySearchScreen(SearchKind::Washings, context, parent)
{
    setObjectName(QStringLiteral("FRICREGL"));
}
