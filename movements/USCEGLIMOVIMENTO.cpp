/*
 * Lets the operator pick one record from a year's file, in the mode's file, records and columns.
 * showEvent resets the choice and takes the mode from choose() or the run state's ScreenMode;
 * rebuildList loads the list and keeps the current row across a reload of the same year. done
 * stores the choice in both the members and the run state; choose() then puts back the caller's
 * run state, so other screens read the result through chosenNumber, chosenYear and chosenRecord.
 */
#include "movements/USCEGLIMOVIMENTO.h"

#include "ui/app_context.h"
#include "ui/error_handler.h"

#include <QShowEvent>
#include <QTableWidget>

TFSCEGLIMOVIMENTO::TFSCEGLIMOVIMENTO(AppContext &context, QWidget *parent)
    : YearListScreen(context, QStringLiteral("FSCEGLIMOVIMENTO"), parent)
{
}

qint32 TFSCEGLIMOVIMENTO::choose(QChar mode)
{
    // The calling screen works on the record the menu's selection chose (a modification
    // removes it from the file of SelectedYear): its choice must survive this one.
    const qint32 callersNumber = m_context.run.SelectedRecordNumber;
    const QString callersYear = m_context.run.SelectedYear;
    m_requestedMode = mode;
    // done writes the choice into the run state during exec(); the two lines below overwrite it,
    // while m_chosenNumber keeps the result.
    exec();
    // Reset so that a later showing from the menu falls back to ScreenMode.
    m_requestedMode.reset();
    m_context.run.SelectedRecordNumber = callersNumber;
    m_context.run.SelectedYear = callersYear;
    return m_chosenNumber;
}

std::optional<MovementRecord> TFSCEGLIMOVIMENTO::chosenRecord() const
{
    const auto selection = selectionMode(m_mode);
    // An unknown mode letter or no choice gives nullopt without reading any file.
    if (!selection || m_chosenNumber < 0)
        return std::nullopt;
    return findSelectedRecord(*selection, m_context.folders, m_chosenYear, m_chosenNumber);
}

std::optional<SelectionMode> TFSCEGLIMOVIMENTO::currentMode() const
{
    return selectionMode(m_mode);
}

void TFSCEGLIMOVIMENTO::showEvent(QShowEvent *event)
{
    YearListScreen::showEvent(event);
    if (event->spontaneous())
        return; // restored, not opened
    // Cleared so that a showing closed without a pick never reports the previous choice.
    m_chosenNumber = -1;
    m_mode = m_requestedMode.value_or(m_context.run.ScreenMode);
    startShowing();
}

void TFSCEGLIMOVIMENTO::rebuildList()
{
    const auto selection = currentMode();
    const QString year = m_context.run.SelectedYear;

    qint32 keptCode = 0;
    bool keep = false;
    // The current row is kept only when the same year is listed again, for example a refresh of
    // 2023; a different year starts unselected.
    if (const int row = m_list->currentRow(); row >= 0 && row < int(rows().size()) && year == m_listedYear) {
        keptCode = rows()[std::size_t(row)].code;
        keep = true;
    }

    SelectionList list;
    if (selection) {
        // A list file that cannot be written shows its error and leaves the list empty.
        if (!guarded(this, [&] { list = buildSelectionListFile(*selection, m_context.folders, year); }))
            list = buildSelectionList(*selection, {});
    }
    loadList(list.listing, std::move(list.rows));
    listLoaded(year);

    // When the kept code is no longer listed, no row is selected.
    if (keep) {
        for (int row = 0; row < int(rows().size()); ++row) {
            if (rows()[std::size_t(row)].code == keptCode) {
                m_list->selectRow(row);
                m_list->setCurrentCell(row, 0);
                break;
            }
        }
    }
}

void TFSCEGLIMOVIMENTO::done(int result)
{
    m_closing = true;
    m_chosenNumber = result == QDialog::Accepted && pickedCode() >= 0 ? pickedCode() : -1;
    m_chosenYear = m_listedYear;
    m_context.run.SelectedRecordNumber = m_chosenNumber;
    // SelectedYear changes only when something was chosen.
    if (m_chosenNumber >= 0)
        m_context.run.SelectedYear = m_chosenYear;
    YearListScreen::done(result);
}
