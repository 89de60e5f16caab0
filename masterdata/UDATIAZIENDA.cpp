/*
 * Builds the company data screen from the profile field table: one line edit per entry, kept in
 * m_fields under its control name, placed either in the identity grid or, for the telematic user
 * name and password, in a credentials group. formShow reads the profile into m_loaded and copies
 * each field into its edit. Each edit is registered with its own check through addField, and
 * confirmChecks runs the important checks again, in a fixed order, before save writes the edited
 * profile and runs the command gate. The office field is tied to table TA03: its check looks up
 * the office's description and section, and two buttons pick a row from that table or add one to
 * it. The meter type decides whether the rounding field and its label are shown.
 */
#include "masterdata/UDATIAZIENDA.h"

#include "masterdata/company_rules.h"
#include "masterdata/new_code.h"
#include "masterdata/table_picker.h"
#include "recordstore/code_table.h"
#include "recordstore/command_gate.h"
#include "recordstore/company_profile.h"
#include "recordstore/validations.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace company_rules;
using namespace Qt::StringLiterals;

namespace {

// The code table where customs office codes are looked up, picked from and added to.
const QString OfficeTable = QStringLiteral("TA03");

} // namespace

TFDATIAZIENDA::TFDATIAZIENDA(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_officeDescription(new QLineEdit(this)),
      m_showOffices(new QPushButton(QStringLiteral("mostra la &tabella"), this)),
      m_newOffice(new QPushButton(QStringLiteral("Inserisce &Nuovo Codice"), this))
{
    setObjectName(QStringLiteral("FDATIAZIENDA"));
    setWindowTitle(QStringLiteral("Dati dell'Azienda"));

    auto *identity = new QGridLayout;
    auto *credentials = new QGridLayout;
    // One row counter serves both grids, so each grid keeps the profile's order; a row index used
    // in the other grid holds no widgets here.
    int row = 0;
    for (const ProfileField &profileField : profileFields()) {
        // Upper-case fields get an UpperTextField built with the same length; setMaxLength below
        // applies that length to both kinds.
        QLineEdit *edit = profileField.upperCase ? new UpperTextField(profileField.maxLength, this) : new QLineEdit(this);
        edit->setObjectName(profileField.control);
        edit->setMaxLength(profileField.maxLength);
        m_fields[profileField.control] = edit;

        auto *label = new QLabel(profileField.label, this);
        label->setBuddy(edit);
        const bool credential = profileField.field == &CompanyRecord::TelematicUserName
            || profileField.field == &CompanyRecord::TelematicPassword;
        QGridLayout *grid = credential ? credentials : identity;
        // The rounding label is kept so that setRoundingShown can hide it together with its field.
        if (profileField.field == &CompanyRecord::LitreRounding) {
            label->setWordWrap(true);
            m_roundingLabel = label;
        }
        grid->addWidget(label, row, 0);
        // The office row holds the code, the two buttons and the read-only description, and the
        // description takes all the spare width.
        if (profileField.field == &CompanyRecord::CustomsOfficeCode) {
            auto *office = new QHBoxLayout;
            office->addWidget(edit);
            office->addWidget(m_showOffices);
            office->addWidget(m_newOffice);
            office->addWidget(m_officeDescription, 1);
            grid->addLayout(office, row, 1);
        } else {
            grid->addWidget(edit, row, 1, Qt::AlignLeft);
        }
        ++row;
    }

    // Each of these control names must be among the profile fields: field() gives nullptr for an
    // unknown name, and these members are dereferenced without a test.
    m_exciseCode = field(u"CACCI1"_s);
    m_companyName = field(u"DENOM1"_s);
    m_taxCode = field(u"CODFIS"_s);
    m_office = field(u"UFFDO1"_s);
    m_section = field(u"SEZDOG"_s);
    m_meterType = field(u"CAUESO"_s);
    m_rounding = field(u"TIPOIN"_s);
    m_userName = field(u"INDIR2"_s);
    m_password = field(u"CITTA2"_s);
    m_password->setEchoMode(QLineEdit::Password);
    field(u"CODUTE"_s)->setToolTip(QStringLiteral("Digitare il codice attribuito dal Sistema Telematico Doganale"));

    m_officeDescription->setObjectName(QStringLiteral("DUFFDOG"));
    m_officeDescription->setReadOnly(true);
    m_officeDescription->setFocusPolicy(Qt::NoFocus);
    m_showOffices->setObjectName(QStringLiteral("BUFFDOG"));
    m_showOffices->setToolTip(QStringLiteral("mostra la tabella"));
    m_newOffice->setObjectName(QStringLiteral("BNUFFDOG"));
    m_newOffice->setToolTip(QStringLiteral("Inserisce Nuovo Codice"));
    // They act on the office field without leaving it, so the keyboard reaches them through
    // their accelerators (Alt+T, Alt+N): a caption of dots alone has no letter to underline,
    // and their hints are the words the raw-material screen shows on its own pair.
    for (QPushButton *button : {m_showOffices, m_newOffice}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
    }
    connect(m_showOffices, &QPushButton::clicked, this, &TFDATIAZIENDA::pickOffice);
    connect(m_newOffice, &QPushButton::clicked, this, &TFDATIAZIENDA::insertNewOffice);

    // Second pass: each edit is registered with its check. The VAT and tax code checks run only
    // when the operator leaves the field and return warnings, not failures. Edits without a match
    // get no check, and checkUserName is never registered here, so it runs only at confirmation.
    for (const ProfileField &profileField : profileFields()) {
        QLineEdit *edit = field(profileField.control);
        if (edit == m_exciseCode)
            addField(edit, [this] { return checkExciseCode(); });
        else if (edit == m_companyName)
            addField(edit, [this] { return checkCompanyName(); });
        else if (profileField.field == &CompanyRecord::VatNumber)
            addField(edit, [this] { return checkVatNumber(); }, CheckWhen::LeavingOnly);
        else if (edit == m_taxCode)
            addField(edit, [this] { return checkTaxCode(); }, CheckWhen::LeavingOnly);
        else if (edit == m_office)
            addField(edit, [this] { return checkOffice(); });
        else if (edit == m_meterType)
            addField(edit, [this] { return checkMeterType(Moment::Leaving); });
        else if (edit == m_rounding)
            addField(edit, [this] { return checkRounding(); });
        else
            addField(edit);
    }

    auto *credentialsBox = new QGroupBox(QStringLiteral("Credenziali di accesso all'ambiente EDI dell'Agenzia delle Dogane"), this);
    credentialsBox->setLayout(credentials);

    QHBoxLayout *buttons = makeButtonRow();

    auto *main = new QVBoxLayout(this);
    main->addLayout(identity);
    main->addWidget(credentialsBox);
    main->addLayout(buttons);
    resize(900, sizeHint().height());
}

// Looks the name up in m_fields and returns nullptr when no profile field has that control.
QLineEdit *TFDATIAZIENDA::field(const QString &control) const
{
    const auto found = m_fields.find(control);
    return found == m_fields.end() ? nullptr : found->second;
}

void TFDATIAZIENDA::formShow()
{
    // A plain test that the profile file can be opened; nothing is read here.
    QFile profile(companyProfilePath(m_context.folders));
    if (!profile.open(QIODevice::ReadOnly)) {
        // Closed once the opening is over: a dialog cannot end while it is being shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    profile.close();

    // guarded reports whether loading succeeded; on failure the dialog is closed the same way.
    bool loaded = guarded(this, [this] { m_loaded = loadCompanyProfile(m_context.folders); });
    if (!loaded) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    for (const ProfileField &profileField : profileFields())
        field(profileField.control)->setText(m_loaded.*profileField.field);
    m_officeDescription->clear();
    // An empty meter type starts as LitreCounter, which also keeps the rounding field hidden on
    // the next line.
    if (m_meterType->text().isEmpty())
        m_meterType->setText(LitreCounter);
    setRoundingShown(m_meterType->text() == EnergyMeter);
    m_exciseCode->setFocus(Qt::OtherFocusReason);
}

void TFDATIAZIENDA::setRoundingShown(bool shown)
{
    m_rounding->setVisible(shown);
    m_roundingLabel->setVisible(shown);
}

CheckResult TFDATIAZIENDA::checkExciseCode() const
{
    return IsValidExciseCode(m_exciseCode->text()) ? CheckResult::ok() : CheckResult::failed(ExciseCodeWrong);
}

CheckResult TFDATIAZIENDA::checkCompanyName()
{
    // The name is rewritten with a capital initial first, so the check tests the same text the
    // screen then shows.
    m_companyName->setText(withCapitalInitial(m_companyName->text()));
    return isAcceptableCompanyName(m_companyName->text()) ? CheckResult::ok() : CheckResult::failed(NameMissing);
}

CheckResult TFDATIAZIENDA::checkVatNumber() const
{
    const QString vat = field(u"PARIVA"_s)->text();
    // An empty VAT number is accepted, and an invalid one only produces a warning.
    return vat.isEmpty() || IsValidVatNumber(vat) ? CheckResult::ok() : CheckResult::warning(VatNumberWrong);
}

CheckResult TFDATIAZIENDA::checkTaxCode()
{
    const QString code = m_taxCode->text();
    if (code.isEmpty())
        return CheckResult::ok();
    if (!IsValidTaxCode(code))
        return CheckResult::warning(TaxCodeWrong);
    // A valid tax code fills in the user name only when that field is empty, so a user name the
    // operator typed is kept.
    if (m_userName->text().isEmpty())
        m_userName->setText(userNameForTaxCode(code));
    return CheckResult::ok();
}

CheckResult TFDATIAZIENDA::checkOffice()
{
    // A blank record carrying only the key in Text[0] is enough to search TA03; on a match,
    // Text[1] supplies the description and the section is derived from the code itself.
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = m_office->text();
    if (const auto office = CodeTable(m_context.folders, OfficeTable).findByKey(probe, m_context.op)) {
        m_officeDescription->setText(office->Text[1]);
        m_section->setText(sectionOfOffice(m_office->text()));
        return CheckResult::ok();
    }
    // Unknown code: the description shows OfficeUnknown and the picker opens. A picked code goes
    // into the field, but the check still returns failed.
    m_officeDescription->setText(OfficeUnknown);
    // The table code is set before the picker opens, as pickOffice also does.
    m_context.run.CurrentTableCode = OfficeTable;
    if (const auto picked = pickTableRow(m_context, OfficeTable, this))
        m_office->setText(picked->Text[0]);
    return CheckResult::failed();
}

CheckResult TFDATIAZIENDA::checkMeterType(Moment moment)
{
    const QString meter = m_meterType->text();
    if (!isValidMeterType(meter))
        return CheckResult::failed(MeterTypeWrong);
    if (meter == EnergyMeter) {
        setRoundingShown(true);
        // When leaving, an energy meter also needs a valid rounding; the failure passes m_rounding
        // so that field is the one reported.
        if (moment == Moment::Leaving && !isValidLitreRounding(m_rounding->text()))
            return CheckResult::failed(RoundingWrong, m_rounding);
        return CheckResult::ok();
    }
    // Any other meter type hides and clears the rounding. When leaving, focus jumps to the user
    // name, past the hidden field.
    setRoundingShown(false);
    m_rounding->clear();
    if (moment == Moment::Leaving)
        m_userName->setFocus(Qt::OtherFocusReason);
    return CheckResult::ok();
}

CheckResult TFDATIAZIENDA::checkRounding() const
{
    return isValidLitreRounding(m_rounding->text()) ? CheckResult::ok() : CheckResult::failed(RoundingWrong);
}

CheckResult TFDATIAZIENDA::checkUserName()
{
    // An empty user name also clears the password, so a password is never saved without its user
    // name.
    if (m_userName->text().isEmpty()) {
        m_password->clear();
        return CheckResult::ok();
    }
    return userNameNamesSite(m_userName->text()) ? CheckResult::ok() : CheckResult::failed(UserNameWithoutSite);
}

// Runs the checks in order and stops at the first one present() rejects. The address fields get
// their capital initials before the name check. The office comes last because its check can open
// the picker.
bool TFDATIAZIENDA::confirmChecks()
{
    if (!present(checkExciseCode(), m_exciseCode))
        return false;
    if (!present(checkMeterType(Moment::Confirming), m_meterType))
        return false;
    // Rounding is checked here only when the meter type left it visible.
    if (m_rounding->isVisibleTo(this) && !present(checkRounding(), m_rounding))
        return false;
    for (const char16_t *control : {u"INDIR1", u"NUMCI1", u"C_A_P1", u"CITTA1"}) {
        QLineEdit *edit = field(QString::fromUtf16(control));
        edit->setText(withCapitalInitial(edit->text()));
    }
    if (!present(checkCompanyName(), m_companyName))
        return false;
    if (!present(checkUserName(), m_userName))
        return false;
    return present(checkOffice(), m_office);
}

CompanyRecord TFDATIAZIENDA::screenValues() const
{
    // Starts from a blank record, so only the profile fields carry screen values.
    CompanyRecord values = CompanyRecord::blank();
    for (const ProfileField &profileField : profileFields())
        values.*profileField.field = field(profileField.control)->text();
    return values;
}

bool TFDATIAZIENDA::save()
{
    // editedProfile combines the screen values with the profile as loaded. The command gate then
    // runs again with the new profile in place; save always reports success.
    saveCompanyProfile(m_context.folders, editedProfile(screenValues(), m_loaded));
    RunCommandGate(m_context.folders, m_context.settings, m_context.clock, m_context.op, m_context.gate);
    return true;
}

void TFDATIAZIENDA::pickOffice()
{
    m_context.run.CurrentTableCode = OfficeTable;
    // The picker runs under guarded. Focus goes back to the office field whether or not a row is
    // picked.
    guarded(this, [this] {
        if (const auto picked = pickTableRow(m_context, OfficeTable, this))
            m_office->setText(picked->Text[0]);
    });
    m_office->setFocus(Qt::OtherFocusReason);
}

void TFDATIAZIENDA::insertNewOffice()
{
    // The field takes whatever insertNewCode returns; markKeyPressed follows, as if the operator
    // had typed it.
    m_office->setText(insertNewCode(m_context, OfficeTable, this));
    markKeyPressed();
    m_office->setFocus(Qt::OtherFocusReason);
}
