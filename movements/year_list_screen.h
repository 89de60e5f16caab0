#pragma once

// What the selection screens share: the list picker with a year field above its list.
// LANNO (the year, 2008 to 2060; Enter goes to the list), LISTA (rebuilt from the year's file
// every time it receives the focus), BABBANDONA ("&Abbandona"). Enter or a double click on a row
// chooses it and closes the screen; Esc or "&Abbandona" closes it without a choice. A subclass
// says which file and rows the list shows (rebuildList) and what a choice leaves in the run
// state (done).

#include "masterdata/UListView.h"

#include <QString>

struct AppContext;
class IntegerField;
class QTableWidget;

class YearListScreen : public TFLISTVIEW {
    Q_OBJECT

public:
    ~YearListScreen() override;

    // The year whose file the list shows.
    const QString &listedYear() const { return m_listedYear; }

protected:
    YearListScreen(AppContext &context, const QString &objectName, QWidget *parent);

    // Fills the list from the file of the run state's SelectedYear.
    virtual void rebuildList() = 0;

    // A new showing: the current year in LANNO, the list rebuilt, the focus on the year.
    void startShowing();
    // After loadList(): the sort the operator chose stays in force.
    void listLoaded(const QString &year);

    AppContext &m_context;
    IntegerField *m_year;
    QTableWidget *m_list;
    QString m_listedYear;
    int m_sortColumn = -1;
    bool m_closing = false;

private:
    void yearLeft();
    // What the year field and the list do besides what the picker does; true eats the event.
    bool filter(QObject *watched, QEvent *event);

    QObject *m_hook; // hands the year field's and the list's events to filter()
};
