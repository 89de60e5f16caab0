#pragma once

// The searches over a range of days: productions (TFRICREGC), washings (TFRICREGL),
// productions and washings (TFRICTUTTO) and raw-material movements (TFRICCARSCAMP).
//
// Controls in tab order: `MDADA` "Dalla data", `MDAAL` "Alla data", for the raw materials
// `PRODDO` "Materia Prima" (with `BPRODDO`, the list of MATPRIME), `BCONF`; `BABBANDONA`,
// `lfile`, `BAPRI` "apri il file". The range opens on 1 January of this year up to today;
// the two days may lie in different years. A material not found in MATPRIME becomes "TUTTE",
// every material, and the field is emptied after each run.

#include "reports/search_range.h"
#include "reports/search_screen.h"

class DateField;
class UpperTextField;

class DaySearchScreen : public SearchScreen {
    Q_OBJECT

public:
    DaySearchScreen(SearchKind kind, AppContext &context, QWidget *parent);

    SearchKind kind() const { return m_kind; }

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    // The typed material when MATPRIME knows it, "TUTTE" otherwise (the field shows it).
    void settleMaterial();
    void pickMaterial();

    SearchKind m_kind;
    DateField *MDADA;
    DateField *MDAAL;
    UpperTextField *PRODDO = nullptr;
    SearchDays m_days;
};
