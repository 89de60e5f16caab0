/*
 * Lets the operator pick one raw-material movement of a year. A show that the program triggers
 * starts the base screen's showing, which calls rebuildList. rebuildList reads the MPR file of
 * SelectedYear, writes its selection rows to the list file, reads them back and loads them into
 * the list. done writes the picked RecordNumber and the listed year into the run state, or -1 when
 * nothing was picked.
 */
#include "movements/USCEGLICARSCAMP.h"

#include "movements/movement_file.h"
#include "movements/raw_materials.h"
#include "movements/tax_records.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"

#include <QShowEvent>

using namespace Qt::StringLiterals;

TFSCEGLICARSCAMP::TFSCEGLICARSCAMP(AppContext &context, QWidget *parent)
    : YearListScreen(context, u"FSCEGLICARSCAMP"_s, parent)
{
}

void TFSCEGLICARSCAMP::showEvent(QShowEvent *event)
{
    YearListScreen::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore, and must not rebuild
    // the list.
    if (event->spontaneous())
        return;
    startShowing();
}

void TFSCEGLICARSCAMP::rebuildList()
{
    const QString year = m_context.run.SelectedYear;
    std::vector<ListRow> rows;
    // A list file that cannot be written shows its error and leaves the list empty.
    guarded(this, [&] {
        const QString listFile = listFilePath(m_context.folders);
        writeListFile(listFile, MaterialSelectionRows(ReadMovements(m_context.folders.yearFile(year, u"MPR"_s))));
        rows = readListFile(listFile);
    });
    const TableListing listing = MaterialSelectionListing(rows);
    loadList(listing, std::move(rows));
    listLoaded(year);
}

void TFSCEGLICARSCAMP::done(int result)
{
    m_closing = true;
    // A rejected dialog or a missing pick stores -1 and leaves SelectedYear as it was.
    if (result == QDialog::Accepted && pickedCode() >= 0) {
        m_context.run.SelectedRecordNumber = pickedCode();
        m_context.run.SelectedYear = m_listedYear;
    } else {
        m_context.run.SelectedRecordNumber = -1;
    }
    YearListScreen::done(result);
}
