#pragma once

// "Registro delle Materie Prime": prints the register of one raw material over a range of days
// (the stock carried since 2014, the material's movements, the totals and the remaining
// stock), the movements alone, or a run of numbered sheet headings, into the preview.
//
// Controls in tab order: `PRODDO` "Materia Prima" (with `BPRODDO`, the list of MATPRIME),
// `MDADA`, `MDAAL`, the sheet fields `MFOGLI`, `IDAPAG`, `DIFOGLI` (shown only for the
// headings), `Memo1` "Estremi del protocollo della Dogana" (kept in PROTMP.TXT), `BCONF`,
// `RTIPO`, `BABBANDONA`.

#include "reports/sheet_register_screen.h"

class UpperTextField;

class TFSTAREGCARSCAMP : public SheetRegisterScreen {
    Q_OBJECT

public:
    explicit TFSTAREGCARSCAMP(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    void pickMaterial();

    UpperTextField *PRODDO;
    QString ChosenMaterial;
};
