#pragma once

// "Lavaggio / sanificazione": a washing or sanitisation of the production meter, which turns
// without producing beer, entered new, modified while unsent, or rectified once sent. The mode
// comes from the run state's flags and SelectedRecord when the screen opens.
//
// Controls in tab order: DATMOV, INTER1, INTER2, ANNOTA, BCONF, BABBANDONA; MTOTALE shows the
// difference of the readings; LTIPOREGISTRO the register in force.

#include "movements/production_entry.h"
#include "ui/entry_screen.h"

#include <optional>

struct AppContext;
class DateField;
class IntegerField;
class QLabel;
class QLineEdit;

class TFLAVAGGIO : public EntryScreen {
    Q_OBJECT

public:
    explicit TFLAVAGGIO(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    void buildControls();
    CheckResult checkWashingDate(bool leaving);
    CheckResult checkMeter();
    CheckResult checkNote();
    void prefillMeter(double date);

    AppContext &m_context;
    EntryMode m_mode = EntryMode::New;
    MovementRecord m_selected;
    MovementRecord m_work;
    std::optional<double> m_lastPrefillDate;
    std::optional<RegisterProtocol> m_protocol;
    QString m_washingCode;

    QLabel *m_title;
    QLabel *LTIPOREGISTRO;
    DateField *DATMOV;
    IntegerField *INTER1;
    IntegerField *INTER2;
    QLineEdit *MTOTALE;
    QLineEdit *ANNOTA;
};
