#pragma once

// The raw-material selection ("MODIFICA UN MOVIMENTO DI MATERIA PRIMA"): every movement of one
// year's MPR file, in file order, in a list the operator sorts by clicking a column title. It
// behaves as the movement selection does (see year_list_screen.h).
//
// Results, in the run state: SelectedRecordNumber (the chosen RecordNumber, -1 when nothing was
// chosen) and SelectedYear (the year of the listed file).

#include "movements/year_list_screen.h"

#include <QString>

class TFSCEGLICARSCAMP final : public YearListScreen {
    Q_OBJECT

public:
    explicit TFSCEGLICARSCAMP(AppContext &context, QWidget *parent = nullptr);

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

    void rebuildList() override;
};
