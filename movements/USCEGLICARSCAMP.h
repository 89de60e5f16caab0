#pragma once

// The raw-material selection ("MODIFICA UN MOVIMENTO DI MATERIA PRIMA"): every movement of one
// year's MPR file, in file order, in a list the operator sorts by clicking a column title. It
// behaves as the movement selection does: LANNO (the year, 2008 to 2060; Enter goes to the
// list), LISTA (rebuilt from the file every time it receives the focus), Enter or a double click
// chooses a row and closes, Esc or BABBANDONA ("&Abbandona") closes without a choice.
//
// Results, in the run state: SelectedRecordNumber (the chosen RecordNumber, -1 when nothing was
// chosen) and SelectedYear (the year of the listed file).

#include "masterdata/UListView.h"

#include <QString>

struct AppContext;
class IntegerField;
class QTableWidget;

class TFSCEGLICARSCAMP final : public TFLISTVIEW {
    Q_OBJECT

public:
    explicit TFSCEGLICARSCAMP(AppContext &context, QWidget *parent = nullptr);

    // The year whose file the list shows.
    const QString &listedYear() const { return m_listedYear; }

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildList();
    void yearLeft();
    bool filter(QObject *watched, QEvent *event);

    AppContext &m_context;
    IntegerField *m_year;
    QTableWidget *m_list;
    QString m_listedYear;
    int m_sortColumn = -1;
    bool m_closing = false;
};
