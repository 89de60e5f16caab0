#pragma once

// The company data screen: edits the company profile of UTENTE.001 (identity, address,
// customs office, production meter, customs telematic credentials), checks each field as the
// operator leaves it and the whole profile again at confirmation, then replaces UTENTE.001 and
// runs the command gate again so that CurrentCompany follows.
//
// Controls, in tab order: `CACCI1`, `DENOM1`, `PARIVA`, `CODFIS`, `INDIR1`, `NUMCI1`, `C_A_P1`,
// `CITTA1`, `CODUTE`, `UFFDO1`, `SEZDOG`, `CAUESO`, `TIPOIN`, `INDIR2`, `CITTA2` (see
// company_rules.h for their labels, lengths and profile fields); beside the office: `DUFFDOG`
// (its description), `BUFFDOG` ("...", the TA03 list) and `BNUFFDOG` ("...", a new office).

#include "recordstore/company_record.h"
#include "ui/entry_screen.h"

#include <map>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

class TFDATIAZIENDA final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFDATIAZIENDA(AppContext &context, QWidget *parent = nullptr);

    // The control named `control` (one of the profile fields).
    QLineEdit *field(const QString &control) const;

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    enum class Moment { Leaving, Confirming };

    CheckResult checkExciseCode() const;
    CheckResult checkCompanyName();
    CheckResult checkVatNumber() const;
    CheckResult checkTaxCode();
    CheckResult checkOffice();
    CheckResult checkMeterType(Moment moment);
    CheckResult checkRounding() const;
    CheckResult checkUserName();
    void setRoundingShown(bool shown);
    void pickOffice();
    void insertNewOffice();
    CompanyRecord screenValues() const;

    AppContext &m_context;
    std::map<QString, QLineEdit *> m_fields;
    QLineEdit *m_exciseCode;
    QLineEdit *m_companyName;
    QLineEdit *m_taxCode;
    QLineEdit *m_office;
    QLineEdit *m_section;
    QLineEdit *m_meterType;
    QLineEdit *m_rounding;
    QLineEdit *m_userName;
    QLineEdit *m_password;
    QLabel *m_roundingLabel = nullptr;
    QLineEdit *m_officeDescription;
    QPushButton *m_showOffices;
    QPushButton *m_newOffice;
    CompanyRecord m_loaded;
};
