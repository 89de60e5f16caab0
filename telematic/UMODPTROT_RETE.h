#pragma once

// "Modiifca Registro Telematico ": a new validity start, title or product family for the
// register in SelectedRecord; the register takes the edited values and a modification request
// is appended to PROTRETE.DAT. Controls in tab order: ANNOTA, DATMOV, INTER1, BCONF, CINVIA,
// BABBANDONA; shown read-only: DATFLU (protocol date), PROTOC (protocol number).

#include "movements/movement_record.h"
#include "ui/entry_screen.h"

#include <functional>

struct AppContext;
class DateField;
class IntegerField;
class QCheckBox;
class QLineEdit;

class TFMODPROT_RETE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFMODPROT_RETE(AppContext &context, QWidget *parent = nullptr);

    void setRequestFlowOpener(std::function<void()> opener) { m_openRequestFlow = std::move(opener); }

protected:
    void formShow() override;
    bool save() override;

private:
    AppContext &m_context;
    QLineEdit *m_title;
    DateField *m_validFrom;
    IntegerField *m_family;
    DateField *m_protocolDate;
    QLineEdit *m_protocolNumber;
    QCheckBox *m_sendAfterwards;
    std::function<void()> m_openRequestFlow;
};
