/*
 * List picker dialog. loadTable builds the list file from a code table and reads it back, then
 * loadList stores the listing and rows, chooses which listing columns appear, fills the grid and
 * sizes the window. m_gridColumns maps each grid column to its column in the rows. Sorting
 * reorders m_rows itself and refills the grid, so a grid row index is always an index into m_rows,
 * which pickSelected relies on. m_pickedCode holds -1 until a row is accepted and is reset to -1
 * on reject.
 */
#include "masterdata/UListView.h"

#include "recordstore/cp1252.h"
#include "reports/list_print_layout.h"
#include "reports/print/painter_canvas.h"
#include "ui/error_handler.h"
#include "ui/report_preview.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Column widths are measured in this type, whatever font the grid uses.
QFont measuringFont()
{
    // Courier New at 9 points, resolved through the report font lookup.
    return resolveReportFont({courierNew(), 9, false, false});
}

// The grid's extra room beyond its columns.
constexpr int kWindowMargin = 50;

} // namespace

TFLISTVIEW::TFLISTVIEW(int screenWorkWidth, int screenWorkHeight, QWidget *parent)
    : QDialog(parent),
      m_maxWidth(screenWorkWidth),
      m_maxHeight(screenWorkHeight),
      m_grid(new QTableWidget(this)),
      m_ok(new QPushButton(QStringLiteral("&OK"), this)),
      m_print(new QPushButton(QStringLiteral("&Stampa"), this)),
      m_cancel(new QPushButton(QStringLiteral("&Abbandona"), this))
{
    setObjectName(QStringLiteral("FLISTVIEW"));
    m_grid->setObjectName(QStringLiteral("ListView1"));
    m_ok->setObjectName(QStringLiteral("BOK"));
    m_print->setObjectName(QStringLiteral("BSTAMPA"));
    m_cancel->setObjectName(QStringLiteral("BABBANDONA"));

    if (m_maxWidth > 0 && m_maxHeight > 0)
        setMaximumSize(m_maxWidth, m_maxHeight);

    m_grid->setFont(measuringFont());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSortingEnabled(false); // sorted here, by the texts' characters
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setWordWrap(false);
    m_grid->installEventFilter(this);

    m_ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_print);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFLISTVIEW::pickSelected);
    connect(m_cancel, &QPushButton::clicked, this, &TFLISTVIEW::reject);
    connect(m_print, &QPushButton::clicked, this, &TFLISTVIEW::printShownList);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        m_grid->selectRow(row);
        pickSelected();
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFLISTVIEW::sortByColumn);
}

void TFLISTVIEW::loadTable(const Folders &folders, const QString &tableName)
{
    // Reset first, so a listing that fails to build leaves no earlier pick behind.
    m_pickedCode = -1;
    TableListing listing = buildTableListFile(folders, tableName);
    loadList(listing, readListFile(listFilePath(folders)));
}

void TFLISTVIEW::loadList(const TableListing &listing, std::vector<ListRow> rows)
{
    m_pickedCode = -1;
    m_listing = listing;
    m_rows = std::move(rows);
    setWindowTitle(m_listing.title);

    m_gridColumns.clear();
    // Only columns whose width passes isUsedListColumn are shown; each one's source index is
    // recorded.
    for (std::size_t i = 0; i < m_listing.widths.size(); ++i) {
        if (isUsedListColumn(m_listing.widths[i]))
            m_gridColumns.push_back(int(i));
    }
    fillGrid();
    fitWindow();
}

qint32 TFLISTVIEW::pickFromTable(const Folders &folders, const QString &tableName)
{
    loadTable(folders, tableName);
    exec();
    return m_pickedCode;
}

void TFLISTVIEW::fillGrid()
{
    const QFontMetricsF metrics(measuringFont());
    // Column width is the width of 'W' times the column's characters plus two. For example, with
    // 'W' at 7.2 px and a width of 10, ceil(7.2 × 12) gives 87 px.
    const double letter = metrics.horizontalAdvance(u'W');

    m_grid->clear();
    m_grid->setColumnCount(int(m_gridColumns.size()));
    m_grid->setRowCount(int(m_rows.size()));
    for (int c = 0; c < int(m_gridColumns.size()); ++c) {
        const int width = shownListColumnWidth(m_listing.widths[m_gridColumns[c]]);
        // Titles are taken by grid column, while widths and cell texts are taken by source column.
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(m_listing.columnTitles.value(c)));
        m_grid->setColumnWidth(c, int(std::ceil(letter * (width + 2))));
    }
    for (int r = 0; r < int(m_rows.size()); ++r) {
        for (int c = 0; c < int(m_gridColumns.size()); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(m_rows[r].columns.value(m_gridColumns[c])));
    }
    if (!m_rows.empty())
        goToRow(0);
}

void TFLISTVIEW::goToRow(int row)
{
    if (row < 0 || row >= m_grid->rowCount())
        return;
    // The current cell stays in its column (the first one when there is none yet), the row is
    // the one chosen, and it is scrolled into view.
    const int column = std::max(0, m_grid->currentColumn());
    // The column is clamped to the grid's last column, or to 0 when there are no columns.
    m_grid->setCurrentCell(row, std::min(column, std::max(0, m_grid->columnCount() - 1)));
    m_grid->selectRow(row);
    if (QTableWidgetItem *item = m_grid->item(row, 0))
        m_grid->scrollToItem(item, QAbstractItemView::EnsureVisible);
}

void TFLISTVIEW::fitWindow()
{
    // Window width is the columns' total plus the margin. Height allows two default row heights
    // per row: 10 rows of 30 px give 600. Each value is capped by the work area when that limit is
    // above 0.
    int width = kWindowMargin;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        width += m_grid->columnWidth(c);
    const int height = 2 * m_grid->verticalHeader()->defaultSectionSize() * m_grid->rowCount();
    if (m_maxWidth > 0)
        width = std::min(width, m_maxWidth);
    const int limitedHeight = m_maxHeight > 0 ? std::min(height, m_maxHeight) : height;
    // The layout keeps room for the buttons when the list is short or empty.
    resize(std::max(width, minimumSizeHint().width()), std::max(limitedHeight, minimumSizeHint().height()));
}

void TFLISTVIEW::sortByColumn(int column)
{
    if (column < 0 || column >= int(m_gridColumns.size()))
        return;
    const int source = m_gridColumns[column];
    // The selected row's code and texts are copied before sorting, because the sort moves the rows
    // that the pointer refers to.
    const qsizetype selected = m_grid->currentRow();
    const ListRow *kept = selected >= 0 && selected < qsizetype(m_rows.size()) ? &m_rows[selected] : nullptr;
    const qint32 keptCode = kept ? kept->code : 0;
    const QStringList keptColumns = kept ? kept->columns : QStringList();

    // The data files' own character set decides the order, character by character.
    std::stable_sort(m_rows.begin(), m_rows.end(), [source](const ListRow &a, const ListRow &b) {
        // Rows are compared by their bytes in the data files' encoding, so upper-case letters come
        // before lower-case ones. Because the sort is stable, rows with equal keys keep their
        // previous order, so one column click after another sorts by several keys.
        return cp1252::encode(a.columns.value(source)) < cp1252::encode(b.columns.value(source));
    });
    fillGrid();

    if (kept) {
        // The selection follows the first row with the same code and texts.
        const auto again = std::find_if(m_rows.begin(), m_rows.end(), [&](const ListRow &row) {
            return row.code == keptCode && row.columns == keptColumns;
        });
        if (again != m_rows.end())
            goToRow(int(again - m_rows.begin()));
    }
}

void TFLISTVIEW::pickSelected()
{
    // Only the first selected row counts, and a row outside m_rows does nothing.
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_pickedCode = m_rows[row].code;
    accept();
}

void TFLISTVIEW::reject()
{
    // Both the Abbandona button and Esc come here, so either one leaves -1.
    m_pickedCode = -1;
    QDialog::reject();
}

void TFLISTVIEW::printShownList()
{
    // The listing and rows are copied before printing, and guarded reports any failure to the
    // operator.
    const TableListing listing = m_listing;
    const std::vector<ListRow> rows = m_rows;
    guarded(this, [&] {
        printReportWithDialog(this, listPrintOrientation(listing.widths),
                              [&](ReportCanvas &canvas) { printList(canvas, listing, rows); });
    });
}

bool TFLISTVIEW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent *>(event)->key();
        // In the grid, Enter picks the row instead of moving to the next cell.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickSelected();
            return true;
        }
        // A list of rows: Home and End go to the first and the last row, not to the first and
        // last column of the row the operator is on.
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            goToRow(key == Qt::Key_Home ? 0 : m_grid->rowCount() - 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
