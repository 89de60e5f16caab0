#pragma once

// "Riepilogo produzioni per periodo tributo": the bulk beer loaded between two dates (litres,
// hectolitre-degrees, excise) on one landscape sheet, in the preview. The two dates may lie in
// different years; the year of the first selects the file.
//
// Controls: `MDADA` "Dalla data", `MDAAL` "Alla data", `BCONF`, `BABBANDONA`.

#include "reports/production_register_range.h"
#include "ui/entry_screen.h"

struct AppContext;
class DateField;

class TFRIEPMESE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFRIEPMESE(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    AppContext &m_context;
    DateField *MDADA;
    DateField *MDAAL;
    RegisterRange m_range;
};
