#pragma once

// The movement selection ("SCEGLI_MOVIMENTO"): the records of one year's file that a command may
// work on, in a list the operator sorts by clicking a column title. The mode letter says which
// file, which records and which columns (see selection_modes.h).
//
// The screen is the list picker with a year field above its list (see year_list_screen.h).
//
// Results, in the run state: SelectedRecordNumber (the chosen row's RecordNumber, -1 when
// nothing was chosen) and SelectedYear (the year of the listed file).
//
// Use from the menu: the registry shows it with exec() in the run state's ScreenMode; the
// dispatcher then reads SelectedRecordNumber and SelectedYear.
// Use from another screen: `choose(mode)` shows it in that mode and returns the chosen
// RecordNumber; `chosenRecord()` then reads the chosen record from its file. The run state
// (ScreenMode, SelectedRecordNumber, SelectedYear) is left as the calling screen had it.

#include "movements/movement_record.h"
#include "movements/selection_modes.h"
#include "movements/year_list_screen.h"

#include <QChar>
#include <QString>

#include <optional>

class TFSCEGLIMOVIMENTO : public YearListScreen {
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

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

    void rebuildList() override;

private:
    std::optional<SelectionMode> currentMode() const;

    std::optional<QChar> m_requestedMode;
    QChar m_mode;
    qint32 m_chosenNumber = -1;
    QString m_chosenYear;
};
