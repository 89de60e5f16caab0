#pragma once

// "Ricerca nei registri tributi": the records E or the records R of a range of excise periods
// of one year, printed and saved as CSV (RICERCA_E.CSV or RICERCA_R.CSV).
//
// Controls in tab order: the radio group `RREGISTRI` ("Registro accise", "Registro
// ravvedimenti"), `MDADA` "Dal mese/anno" (MM/YYYY, opens on "01/" + this year), `MDAAL`
// "Al mese" (a period number up to 22, opens on "22"), `BCONF`; `BABBANDONA`, `lfile`, `BAPRI`.
// The year typed becomes the run state's SelectedYear.

#include "reports/search_range.h"
#include "reports/search_screen.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

class TFRICREGDER final : public SearchScreen {
    Q_OBJECT

public:
    explicit TFRICREGDER(AppContext &context, QWidget *parent = nullptr);

    TaxRegister chosenRegister() const;

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    QGroupBox *RREGISTRI;
    QButtonGroup *m_registers;
    QLineEdit *MDADA;
    QLineEdit *MDAAL;
    SearchPeriods m_periods;
};
