/*
 * Opens the day-range search over raw-material movements as FRICCARSCAMP.
 */
#include "reports/URICCARSCAMP.h"

TFRICCARSCAMP::TFRICCARSCAMP(AppContext &context, QWidget *parent) : DaySearchScreen(SearchKind::RawMaterials, context, parent)
{
    setObjectName(QStringLiteral("FRICCARSCAMP"));
}
