/*
 * Implements the editor for the production-register protocols on top of CodeEditorScreen. A row
 * keeps the protocol number in Text[0], the protocol date in Value1[0], the valid-from date in
 * Value1[1] and the heading in Text[2]. Leaving either date while the heading is empty writes a
 * heading built from the company's customs office and its TA03 description. confirmChecks raises
 * m_confirming while the base checks run again, so confirming never proposes a heading.
 */
#include "masterdata/UPROTREGISTRI.h"

#include "masterdata/code_editor_rules.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

constexpr int ProtocolLength = 10;
constexpr int HeadingLength = 200;

} // namespace

TFPROTREGISTRI::TFPROTREGISTRI(AppContext &context, QWidget *parent)
    : CodeEditorScreen(context, QStringLiteral("PROTOCOLLI"), AfterSave::Close, parent),
      m_key(new QLineEdit(this)),
      m_protocolDate(new DateField(this)),
      m_validFrom(new DateField(this)),
      m_heading(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FPROTREGISTRI"));
    setWindowTitle(QStringLiteral("Protocollo dei Registri delle produzioni proprie"));
    m_key->setObjectName(QStringLiteral("LE0"));
    m_key->setMaxLength(ProtocolLength);
    m_protocolDate->setObjectName(QStringLiteral("R10"));
    m_validFrom->setObjectName(QStringLiteral("R11"));
    m_heading->setObjectName(QStringLiteral("LE2"));
    m_heading->setMaxLength(HeadingLength);

    setKeyField(m_key);
    // Both dates share the same check, so leaving either one can propose the heading.
    addField(m_protocolDate, [this] { return dateLeft(m_protocolDate); });
    addField(m_validFrom, [this] { return dateLeft(m_validFrom); });
    addField(m_heading);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("N. del Protocollo"), keyWithListButton());
    fields->addRow(QStringLiteral("Data del Protocollo"), m_protocolDate);
    fields->addRow(QStringLiteral("Registro delle produzioni valido dalla data:"), m_validFrom);
    fields->addRow(QStringLiteral("Dati dell'ufficio vidimante il registro delle produzioni (max 200)"), m_heading);
    finishLayout(fields);
    resize(900, sizeHint().height());
}

CheckResult TFPROTREGISTRI::dateLeft(DateField *field)
{
    // A field without a valid date fails and proposes nothing.
    if (!field->date())
        return CheckResult::failed();
    // Only an empty heading is filled, so a heading the operator typed is never overwritten.
    if (!m_confirming && m_heading->text().isEmpty())
        fillOfficeHeading();
    return CheckResult::ok();
}

void TFPROTREGISTRI::fillOfficeHeading()
{
    // The office code comes from the current company, trimmed, and is looked up as the Text[0] key
    // of TA03.
    const QString office = context().gate.CurrentCompany.CustomsOfficeCode.trimmed();
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = office;
    std::optional<QString> description;
    if (const auto found = CodeTable(context().folders, QStringLiteral("TA03")).findByKey(probe, context().op))
        description = found->Text[1];
    // Built from the key and the protocol date as currently typed. If the office is missing from
    // TA03, a single blank takes the place of its description.
    m_heading->setText(
        code_editor::protocolOfficeText(office, description, m_key->text(), m_protocolDate->text()));
}

bool TFPROTREGISTRI::confirmChecks()
{
    // The heading is proposed when a date is left, not when the record is confirmed.
    QScopedValueRollback confirming(m_confirming, true);
    return CodeEditorScreen::confirmChecks();
}

QString TFPROTREGISTRI::keyText() const
{
    return m_key->text();
}

void TFPROTREGISTRI::setKeyText(const QString &key)
{
    m_key->setText(key);
}

void TFPROTREGISTRI::clearFields()
{
    m_key->clear();
    // A cleared screen proposes today for both dates.
    m_protocolDate->setDate(context().clock.today());
    m_validFrom->setDate(context().clock.today());
    m_heading->clear();
}

void TFPROTREGISTRI::showRow(const TableRecord &row)
{
    m_key->setText(row.Text[0]);
    m_protocolDate->setValue(row.Value1[0]);
    m_validFrom->setValue(row.Value1[1]);
    m_heading->setText(row.Text[2]);
}

void TFPROTREGISTRI::copyFields(TableRecord &record) const
{
    record.Text[0] = m_key->text();
    record.Value1[0] = m_protocolDate->value();
    record.Value1[1] = m_validFrom->value();
    record.Text[2] = m_heading->text();
}
