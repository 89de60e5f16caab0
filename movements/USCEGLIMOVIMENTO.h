#pragma once

// The movement selection ("SCEGLI_MOVIMENTO"): the records of one year's file that a command may
// work on, in a list the operator sorts by clicking a column title. The mode letter says which
// file, which records and which columns (see selection_modes.h).
//
// The screen is the list picker with a year field above its list: LANNO (the year, 2008 to
// 2060; Enter goes to the list), LISTA (the list, rebuilt from the file every time it receives
// the focus), BABBANDONA ("&Abbandona"). Enter or a double click on a row chooses it and closes
// the screen; Esc or "&Abbandona" closes it without a choice.
//
// Results, in the run state: SelectedRecordNumber (the chosen row's RecordNumber, -1 when
// nothing was chosen) and SelectedYear (the year of the listed file).
//
// Use from the menu: the registry shows it with exec() in the run state's ScreenMode; the
// dispatcher then reads SelectedRecordNumber and SelectedYear.
// Use from another screen: `choose(mode)` shows it in that mode and returns the chosen
// RecordNumber; `chosenRecord()` then reads the chosen record from its file. The run state
// (ScreenMode, SelectedRecordNumber, SelectedYear) is left as the calling screen had it.

#include "masterdata/UListView.h"
#include "movements/movement_record.h"
#include "movements/selection_modes.h"

#include <QChar>
#include <QString>

#include <optional>

struct AppContext;
class IntegerField;
class QTableWidget;

class TFSCEGLIMOVIMENTO : public TFLISTVIEW {
    Q_OBJECT

public:
    explicit TFSCEGLIMOVIMENTO(AppContext &context, QWidget *parent = nullptr);

    // Shows the selection modally in `mode` and returns the chosen RecordNumber, negative when
    // the operator chose nothing. The run state is restored afterwards.
    qint32 choose(QChar mode);

    // The record chosen in the last showing, read (trimmed) from its file; nullopt when nothing
    // was chosen or the file no longer holds it.
    std::optional<MovementRecord> chosenRecord() const;
    // The RecordNumber chosen in the last showing (negative: none) and the year of its file.
    qint32 chosenNumber() const { return m_chosenNumber; }
    const QString &chosenYear() const { return m_chosenYear; }

    // The mode of the current (or last) showing.
    QChar mode() const { return m_mode; }
    // The year whose file the list shows.
    const QString &listedYear() const { return m_listedYear; }

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildList();
    void yearLeft();
    // What the year field and the list do besides what the picker does; true eats the event.
    bool filter(QObject *watched, QEvent *event);
    std::optional<SelectionMode> currentMode() const;

    AppContext &m_context;
    IntegerField *m_year;
    QTableWidget *m_list;
    std::optional<QChar> m_requestedMode;
    QChar m_mode;
    QString m_listedYear;
    qint32 m_chosenNumber = -1;
    QString m_chosenYear;
    int m_sortColumn = -1;
    bool m_closing = false;
};
