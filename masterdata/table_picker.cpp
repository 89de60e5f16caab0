/*
 * Runs the list picker modally, then reads the picked row back from the table by its code.
 */
#include "masterdata/table_picker.h"

#include "masterdata/UListView.h"
#include "recordstore/code_table.h"
#include "ui/app_context.h"

std::optional<TableRecord> pickTableRow(AppContext &context, const QString &tableName, QWidget *parent)
{
    TFLISTVIEW picker(context.run.ScreenWorkWidth, context.run.ScreenWorkHeight, parent);
    context.run.PickedCode = -1;
    context.run.PickedCode = picker.pickFromTable(context.folders, tableName);
    // A negative code means nothing was picked.
    if (context.run.PickedCode < 0)
        return std::nullopt;
    if (auto row = CodeTable(context.folders, tableName).findByCode(context.run.PickedCode))
        return row;
    // The picked code is no longer in the table.
    return layout::trimmed(TableRecord::blank());
}
