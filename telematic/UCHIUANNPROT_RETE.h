#pragma once

// "Registro Telematico ": the request to close (ScreenMode "F") or cancel ("A") the register in
// SelectedRecord, appended to PROTRETE.DAT; the register itself does not change. Every value is
// shown read-only; BCONF comes first in tab order, then CINVIA (focused on opening), BABBANDONA.

#include "ui/entry_screen.h"

#include <functional>

struct AppContext;
class QCheckBox;
class QLabel;
class QLineEdit;

class TFCHIUANNPROT_RETE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCHIUANNPROT_RETE(AppContext &context, QWidget *parent = nullptr);

    void setRequestFlowOpener(std::function<void()> opener) { m_openRequestFlow = std::move(opener); }

protected:
    void formShow() override;
    bool save() override;

private:
    AppContext &m_context;
    QLabel *m_heading;
    QLineEdit *m_validFrom;
    QLineEdit *m_family;
    QLineEdit *m_title;
    QLineEdit *m_protocolDate;
    QLineEdit *m_protocolNumber;
    QCheckBox *m_sendAfterwards;
    std::function<void()> m_openRequestFlow;
};
