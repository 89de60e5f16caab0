#pragma once

// "Richiesta rilascio Registro Telematico": a request for a new telematic register, appended to
// PROTRETE.DAT. Controls in tab order: DATMOV "Data inizio validità del Registro Telematico",
// INTER1 "Codice famiglia prodotto" (500 to 9999), ANNOTA "Titolo del Registro", BCONF, CINVIA
// (afterwards open the request-flow screen), BABBANDONA.

#include "ui/entry_screen.h"

#include <functional>

struct AppContext;
class DateField;
class IntegerField;
class QCheckBox;
class QLineEdit;

class TFRICRETE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFRICRETE(AppContext &context, QWidget *parent = nullptr);

    // Opens the request-flow screen modally after a confirmation with CINVIA checked.
    void setRequestFlowOpener(std::function<void()> opener) { m_openRequestFlow = std::move(opener); }

protected:
    void formShow() override;
    bool save() override;

private:
    AppContext &m_context;
    DateField *m_validFrom;
    IntegerField *m_family;
    QLineEdit *m_title;
    QCheckBox *m_sendAfterwards;
    std::function<void()> m_openRequestFlow;
};
