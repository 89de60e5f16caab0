/*
 * Picks the editor class for a table code and runs it modally for one insertion, using the run
 * settings to tell it which table and mode, then reads back the key of the row it saved.
 */
#include "masterdata/new_code.h"

#include "masterdata/UCODICI.h"
#include "masterdata/UCODICI_NC.h"
#include "masterdata/UMATPRI.h"
#include "masterdata/UPRODAZ.h"
#include "ui/app_context.h"

#include <memory>

namespace {

// Exact, case-sensitive match; every other code gets TFCODICI.
std::unique_ptr<CodeEditorScreen> editorFor(AppContext &context, const QString &tableCode, QWidget *parent)
{
    if (tableCode == u"PRAZ")
        return std::make_unique<TFPRODAZ>(context, parent);
    if (tableCode == u"MATPRIME")
        return std::make_unique<TFMATPRI>(context, parent);
    if (tableCode == u"TA20")
        return std::make_unique<TFCODICI_NC>(context, parent);
    return std::make_unique<TFCODICI>(context, parent);
}

} // namespace

QString insertNewCode(AppContext &context, const QString &tableCode, QWidget *parent)
{
    context.run.CurrentTableCode = tableCode;
    context.run.SingleInsertMode = true;
    const auto editor = editorFor(context, tableCode, parent);
    editor->exec();
    context.run.SingleInsertMode = false;
    // Empty when the editor closed without saving.
    return editor->savedRow() ? editor->savedRow()->Text[0].trimmed() : QString();
}
