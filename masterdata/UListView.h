#pragma once

// The list picker: the rows of a code table (or any list built in the TABELLA.TXT form) in a
// grid the operator sorts by clicking a column title; OK, a double click or Enter picks the
// selected row and its code comes back in pickedCode(); Abbandona or Esc gives -1. "&Stampa"
// prints the list as shown.
//
// Controls: grid `ListView1`, buttons `BOK` ("&OK"), `BSTAMPA` ("&Stampa"), `BABBANDONA`
// ("&Abbandona").

#include "recordstore/folders.h"
#include "recordstore/list_file.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTableWidget;

class TFLISTVIEW : public QDialog {
    Q_OBJECT

public:
    // The window never grows beyond the screen's work area (0 = no limit).
    TFLISTVIEW(int screenWorkWidth, int screenWorkHeight, QWidget *parent = nullptr);

    // Rebuilds TABELLA.TXT in the temp folder from the code table and fills the grid from it.
    // IoError when the list file cannot be built or read.
    void loadTable(const Folders &folders, const QString &tableName);
    // Fills the grid with a list built elsewhere (caption, column titles, widths, rows).
    void loadList(const TableListing &listing, std::vector<ListRow> rows);

    // loadTable() then the modal picker; the code picked, -1 when none.
    qint32 pickFromTable(const Folders &folders, const QString &tableName);

    // The code of the row picked; -1 until one is picked.
    qint32 pickedCode() const { return m_pickedCode; }
    // The rows in the order shown.
    const std::vector<ListRow> &rows() const { return m_rows; }
    const TableListing &listing() const { return m_listing; }

    // Sorts the rows by grid column `column`, ascending, comparing texts character by character
    // with case; what a click on the column's title does.
    void sortByColumn(int column);

public Q_SLOTS:
    void reject() override;

private:
    void pickSelected();
    void printShownList();
    void fillGrid();
    // Makes `row` the selected and current row and scrolls it into view.
    void goToRow(int row);
    void fitWindow();
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_maxWidth;
    int m_maxHeight;
    qint32 m_pickedCode = -1;
    TableListing m_listing;
    std::vector<ListRow> m_rows;
    std::vector<int> m_gridColumns; // for each grid column, its column in the rows
    QTableWidget *m_grid;
    QPushButton *m_ok;
    QPushButton *m_print;
    QPushButton *m_cancel;
};
