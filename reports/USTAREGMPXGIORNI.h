#pragma once

// "Registro movimenti giornalieri delle Materie Prime": prints, day by day, every raw-material
// movement of a range (a new page for each day with movements, no totals), the movements alone,
// or a run of numbered sheet headings, into the preview.
//
// Controls as the production register's: `MDADA`, `MDAAL`, `MFOGLI`, `IDAPAG`, `DIFOGLI`,
// `Memo1` "Riferimenti doganali da stampare" (the last four shown only for the headings),
// `BCONF`, `RTIPO`, `BABBANDONA`. The range check also looks up the production register's
// protocol and tells the operator when none is in force; the protocol is not printed.

#include "reports/sheet_register_screen.h"

class TFSTAREGMPXGIORNI : public SheetRegisterScreen {
    Q_OBJECT

public:
    explicit TFSTAREGMPXGIORNI(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;
    CheckResult rangeCheck() override;
};
