#pragma once

// "Comunicazione preventiva": records the preventive communication of a brew in the year's PRV
// file, writes its letter as a PDF and, when CINVIA is checked, opens the certified-mail
// screen on it.
//
// New communication (ModifyFlag clear): the brew date proposes tomorrow, and each brew date
// proposes the meter reading and the annual number. Modification (ModifyFlag set, the
// communication in SelectedRecord): the stored values, nothing proposed; the saved record
// replaces the old one and keeps when it was sent.
//
// Controls: DATMOV, INTER2, PRODAZ (BPRODAZ "Elenco", BNPRODAZ "Nuovo"), NUMDOC, DOUBL3, INTER1,
// ANNOTA, BCONF, CINVIA, BABBANDONA.

#include "movements/movement_record.h"
#include "ui/entry_screen.h"

#include <QDate>

#include <optional>

struct AppContext;
class AmountField;
class DateField;
class IntegerField;
class MemoField;
class QCheckBox;
class QLineEdit;
class TFINVIA_PEC;
class TFLISTVIEW;

class TFPREVENTIVA : public EntryScreen {
    Q_OBJECT

public:
    explicit TFPREVENTIVA(AppContext &context, QWidget *parent = nullptr);
    ~TFPREVENTIVA() override;

    // The sending screen opened after a save (built at its first use).
    TFINVIA_PEC *sendingScreen();

public Q_SLOTS:
    void done(int result) override;

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    bool modifying() const;
    CheckResult brewDateLeft();
    CheckResult brewDateValid() const;
    CheckResult annualNumberValid() const;
    CheckResult beerTypeValid();
    CheckResult tanksValid() const;
    CheckResult litresValid() const;
    void proposeDefaults(const QDate &brewDate);
    void pickBeerType();
    void addBeerType();
    void afterSave(const MovementRecord &saved);

    AppContext &m_context;
    DateField *m_date;
    IntegerField *m_number;
    MemoField *m_beerType;
    QPushButton *m_list;
    QPushButton *m_newBeerType;
    QLineEdit *m_tanks;
    AmountField *m_litres;
    IntegerField *m_meter;
    MemoField *m_note;
    QCheckBox *m_openSending;

    TFLISTVIEW *m_picker = nullptr;
    TFINVIA_PEC *m_sending = nullptr;
    double m_platoDegrees = 0;               // of the beer type found by the last check
    std::optional<QDate> m_defaultsDate;     // the brew date the defaults were proposed for
    std::optional<MovementRecord> m_saved;   // stored by save(), handled once the screen closes
};
