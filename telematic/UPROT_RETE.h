#pragma once

// "Protocollo rilasciato per il Registro Telematico": the protocol number and date the agency
// gave the register in the run state's SelectedRecord; saving rewrites the register in
// PROTRETE.DAT and keeps PROTOCOLLI.TAB in step. Controls in tab order: DATFLU "Data del rilascio
// del protocollo", PROTOC "N. del Protocollo", BCONF, BABBANDONA; shown read-only: DATMOV,
// INTER1, ANNOTA.
//
// Opened from the menu on a chosen register, and by the transmission screen on each register
// the agency released (SelectedRecord = ReleaseRequestFor(...), see register_requests.h).

#include "movements/movement_record.h"
#include "ui/entry_screen.h"

struct AppContext;
class DateField;
class QLineEdit;

class TFPROT_RETE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFPROT_RETE(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool save() override;

private:
    CheckResult protocolDateLeft();

    AppContext &m_context;
    MovementRecord m_register;
    DateField *m_protocolDate;
    QLineEdit *m_protocolNumber;
    DateField *m_validFrom;
    QLineEdit *m_family;
    QLineEdit *m_title;
};
