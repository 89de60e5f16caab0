#pragma once

// "Crea il flusso - Firma - Invia le richieste per i Registri Telematici": the unsent requests of
// PROTRETE.DAT, a flow date and number, and the REGTEL flow written into the DAFIRMARE folder.
// The chosen requests are stamped with the flow at once, whether or not it is then signed.
//
// Controls in tab order: CELENCO (check list, entry i = record i of APPOGGIO.DAT), DATFLU,
// NUMFLU, CFIRMA "Esegue Firma e Verifica ", BCONF, BTUTTI, BNESSUNO, BABBANDONA; LFLUSSO shows
// the DAFIRMARE folder.

#include "telematic/flow_screen_parts.h"
#include "ui/entry_screen.h"

#include <functional>

struct AppContext;
class QListWidget;

class TFCREAFIRMAINVIARE_TE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCREAFIRMAINVIARE_TE(AppContext &context, QWidget *parent = nullptr);

    // Opens the transmission screen modally once the signing program was started.
    void setTransmissionOpener(std::function<void()> opener) { m_openTransmission = std::move(opener); }

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    void fillList();

    AppContext &m_context;
    QListWidget *m_list;
    FlowFields m_flow; // named when BCONF is reached
    std::function<void()> m_openTransmission;
};
