#pragma once

// "Bilancio annuo di materia e di energia": computes from the year files the raw materials
// brought into the deposit and their stock at the end of the year, the readings of the litre
// counter and of the energy meter with their washing advances, the brews of each beer type and
// the year's beer, shows them for checking and completion, and prints the balance.
//
// Controls in tab order: `LANNO` "Anno di riferimento"; `INICON`, `FINCON`, `LAVCON` (litre
// counter); `INIENE`, `FINENE`, `LAVENE` (energy meter); `DOUBL3` "Birra prodotta in litri",
// `VENDUTA`, `GIACENZA`; `BCONF`, `BABBANDONA`. The read-only lists `RMATPRIME` and `RTIPIBIRRA`
// show the materials and the beer types. The figures are computed again whenever the year
// changes; the operator's corrections stand until then.

#include "reports/material_balance_layout.h"
#include "ui/entry_screen.h"

struct AppContext;
class AmountField;
class IntegerField;
class QPlainTextEdit;

class TFBILANCIO : public EntryScreen {
    Q_OBJECT

public:
    explicit TFBILANCIO(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool save() override;

private:
    // Computes the figures for the year in LANNO unless they are those of that year already.
    void compute();
    CheckResult yearCheck();

    AppContext &m_context;
    IntegerField *LANNO;
    IntegerField *INICON;
    IntegerField *FINCON;
    IntegerField *LAVCON;
    IntegerField *INIENE;
    IntegerField *FINENE;
    IntegerField *LAVENE;
    AmountField *DOUBL3;
    AmountField *VENDUTA;
    AmountField *GIACENZA;
    QPlainTextEdit *RMATPRIME;
    QPlainTextEdit *RTIPIBIRRA;

    QString LastComputedYear;
    std::vector<MovementRecord> m_materials; // TOTALI.MP
    std::vector<MovementRecord> m_beerTypes; // COTTE.DAT
};
