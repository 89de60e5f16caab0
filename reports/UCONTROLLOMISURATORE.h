#pragma once

// "Controllo continuità del misuratore": the readings of the production meter over one year
// checked as the agency reads them, one unbroken sequence from the last reading of the
// previous year; every break is listed in a report shown in the preview (print, PDF).
//
// Controls in tab order: `LANNO` "Anno" (opens on this year; 2000-2100), `BCONF`; `BABBANDONA`.
// The meter kind is the company's (CurrentCompany's MeterType, "C" a litre counter).

#include "ui/entry_screen.h"

struct AppContext;
class IntegerField;

class TFCONTROLLOMISURATORE final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCONTROLLOMISURATORE(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool save() override;

private:
    CheckResult yearCheck() const;

    AppContext &m_context;
    IntegerField *LANNO;
};
