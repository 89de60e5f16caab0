#pragma once

// "Produzione Propria": one brew of the brewery's own production, entered new, modified while
// unsent, or rectified once sent (cancelled, or replaced by a new version). The mode comes from
// the run state's flags and SelectedRecord when the screen opens.
//
// Controls in tab order: DATMOV, NUMDOC, DOUBL6, MITDES, PRODAZ, DOUBL2 (energy meter only),
// INTER1, INTER2, DOUBL3, DOUBL5, DOUBL4 (read-only), DOUBL7 (typed only in province "AO"),
// ANNOTA, BCONF, BABBANDONA. Besides them: BPREVENTIVA (recalls a preventive communication),
// BPRODAZ ("Elenco"), BNPRODAZ ("Nuovo Tipo"), BCALCOLA ("Calcola", province "AO"), PRODDO
// (the customs product code), labels LTIPOREGISTRO and LACCISA.

#include "movements/production_entry.h"
#include "movements/production_rules.h"
#include "ui/entry_screen.h"

#include <functional>
#include <optional>

struct AppContext;
class AmountField;
class DateField;
class IntegerField;
class QLabel;
class QLineEdit;
class QPushButton;
class TFSCEGLIMOVIMENTO;
class TimeField;

class TFPRODUZIONE : public EntryScreen {
    Q_OBJECT

public:
    explicit TFPRODUZIONE(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void registerFields();
    void fillFromSelected();
    void setDataFieldsReadOnly(bool readOnly);

    // Field checks. `leaving`: the operator left the field (the date then also prefills the meter
    // and moves the PEC date); otherwise the confirmation runs it.
    CheckResult checkProductionDate(bool leaving);
    CheckResult checkBrewNumber();
    CheckResult checkPecDate();
    CheckResult checkPecTime();
    CheckResult checkBeerType();
    CheckResult checkCoefficient();
    CheckResult checkMeterLeaving();
    CheckResult checkLitres();
    CheckResult checkDegreesPlato(bool leaving);
    CheckResult checkNote();
    // The check of a data field, which a cancellation does not run: its fields are read-only.
    Check dataCheck(std::function<CheckResult()> check);

    void showRegisterLookups(double date);
    void prefillMeter(double date);
    void computeAmounts();
    void proposeExcise();
    // Province "AO": an excise the operator typed is taken to cents when its field is left and
    // at the confirmation, so what is stored (and summed into record E) is what the field shows.
    void roundTypedExcise();
    void showExcise(double excise, int decimals);
    void showCoefficient(double coefficient);
    // With an energy meter, litres computed from the readings follow the coefficient in DOUBL2.
    void refreshLitresFromMeter();
    void litresEntered();
    void pickBeerType();
    void addBeerType();
    void recallPreventiveCommunication();

    ProductionEntry entry() const;

    AppContext &m_context;
    EntryMode m_mode = EntryMode::New;
    MovementRecord m_selected;
    MovementRecord m_work;
    bool m_energyMeter = false;
    ExciseRules m_rules;
    std::optional<double> m_lastPrefillDate;
    std::optional<RegisterProtocol> m_protocol;
    BrewAmounts m_amounts;
    QString m_productCode;
    // The operator typed into DOUBL2 since the beer-type lookup (or the screen) last filled it:
    // the lookup run again by the confirmation keeps that coefficient.
    bool m_coefficientTyped = false;
    // The beer type whose lookup last dealt with DOUBL2.
    QString m_coefficientBeerType;
    // DOUBL3 holds the litres the meter readings gave (not typed, not loaded).
    bool m_litresFromMeter = false;
    // The operator typed into DOUBL7 since the screen last filled it.
    bool m_exciseTyped = false;
    TFSCEGLIMOVIMENTO *m_selection = nullptr;

    QLabel *m_title;
    QLabel *LTIPOREGISTRO;
    DateField *DATMOV;
    QLineEdit *NUMDOC;
    QPushButton *BPREVENTIVA;
    DateField *DOUBL6;
    TimeField *MITDES;
    QLineEdit *PRODAZ;
    QPushButton *BPRODAZ;
    QPushButton *BNPRODAZ;
    QLineEdit *PRODDO;
    QLabel *LDOUBL2;
    AmountField *DOUBL2;
    IntegerField *INTER1;
    IntegerField *INTER2;
    AmountField *DOUBL3;
    AmountField *DOUBL5;
    AmountField *DOUBL4;
    QLabel *LACCISA;
    AmountField *DOUBL7;
    QPushButton *BCALCOLA;
    QLineEdit *ANNOTA;
};
