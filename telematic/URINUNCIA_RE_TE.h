#pragma once

// "Rinuncia al Registro Telematico - crea il flusso - Firma - Invia la Rinuncia": the company
// renounces telematic registers from a date. Typing "SI" in ECONF and leaving it writes the
// renunciation flow into the DAFIRMARE folder (and, with CFIRMA, hands it to the signing
// program); no stored data changes.
//
// Controls in tab order: DATRIN (renunciation date), DATFLU, NUMFLU, CFIRMA, ECONF
// ('Digita "SI" per Rinunciare al Registro Telematico'), BABBANDONA; LFLUSSO shows the DAFIRMARE
// folder.

#include "telematic/flow_screen_parts.h"
#include "ui/entry_screen.h"

#include <functional>

struct AppContext;
class ConfirmField;
class DateField;

class TFRINUNCIA_RE_TE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFRINUNCIA_RE_TE(AppContext &context, QWidget *parent = nullptr);

    void setTransmissionOpener(std::function<void()> opener) { m_openTransmission = std::move(opener); }

protected:
    void formShow() override;
    bool save() override { return false; } // confirmed by ECONF, never by a button

private:
    CheckResult confirmationLeft();
    bool writeRenunciation();

    AppContext &m_context;
    DateField *m_renunciationDate;
    FlowFields m_flow;
    ConfirmField *m_confirmation;
    std::function<void()> m_openTransmission;
};
