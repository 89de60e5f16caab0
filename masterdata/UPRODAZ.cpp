/*
 * Implements the beer-type editor on top of CodeEditorScreen, which drives loading, checking,
 * saving and resetting through the overrides here. A row keeps the key in Text[0], the customs
 * product code in Text[1], the yield coefficient in Value1[0] and the Plato degree in Value1[1].
 * The product code is looked up in TA20, whose Text[1] fills the read-only description box.
 * Whether the coefficient is shown and stored depends on the current company's meter type, which
 * opened reads each time the screen opens.
 */
#include "masterdata/UPRODAZ.h"

#include "masterdata/code_editor_rules.h"
#include "masterdata/company_rules.h"
#include "masterdata/product_code_field.h"
#include "masterdata/table_picker.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int BeerTypeLength = 100;
// The code table whose Text[0] is the customs product code and whose Text[1] is its description.
const QString ProductTable = QStringLiteral("TA20");

// The coefficient a litre counter works with: the litres it reads are the litres produced.
constexpr double LitreCounterCoefficient = 1;

} // namespace

TFPRODAZ::TFPRODAZ(AppContext &context, QWidget *parent)
    : CodeEditorScreen(context, QStringLiteral("PRAZ"), AfterSave::CloseInSingleInsertMode, parent),
      m_key(new UpperTextField(BeerTypeLength, this)),
      m_product(new ProductCodeField(this)),
      m_productDescription(new QPlainTextEdit(this)),
      m_coefficient(new AmountField(this)),
      m_coefficientLabel(new QLabel(QStringLiteral("Coefficiente di resa per la produzione "), this)),
      m_plato(new AmountField(this))
{
    setObjectName(QStringLiteral("FPRODAZ"));
    setWindowTitle(QStringLiteral("Tipi di birra prodotti"));
    m_key->setObjectName(QStringLiteral("LE0"));
    m_product->setObjectName(QStringLiteral("LE1"));
    m_productDescription->setObjectName(QStringLiteral("MTA20"));
    m_productDescription->setReadOnly(true);
    m_productDescription->setFocusPolicy(Qt::NoFocus);
    // Tall enough for three lines of text plus 12 pixels of frame.
    m_productDescription->setFixedHeight(3 * m_productDescription->fontMetrics().lineSpacing() + 12);
    m_coefficient->setObjectName(QStringLiteral("R10"));
    m_coefficientLabel->setObjectName(QStringLiteral("LR10"));
    m_plato->setObjectName(QStringLiteral("R11"));

    // The key is checked only when it is left, and it becomes the first field.
    setKeyField(m_key);
    // Leaving the product code looks it up, and an unknown code opens the TA20 picker.
    addField(m_product, [this] { return checkProductCode(); });
    addField(m_coefficient, [this] { return checkCoefficient(); });
    addField(m_plato);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Tipo di birra in produzione"), this), 0, 0);
    fields->addLayout(keyWithListButton(), 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Codice doganale del prodotto"), this), 1, 0);
    fields->addWidget(m_product, 1, 1, Qt::AlignLeft);
    fields->addWidget(m_productDescription, 2, 1);
    fields->addWidget(m_coefficientLabel, 3, 0);
    fields->addWidget(m_coefficient, 3, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("Grado Plato"), this), 4, 0);
    fields->addWidget(m_plato, 4, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("Valorizza il campo solo se il Grado Plato è sempre lo stesso "), this),
                      5, 1);
    finishLayout(fields);
    resize(760, sizeHint().height());
}

bool TFPRODAZ::energyMeter() const
{
    // The meter type is trimmed before the comparison, so trailing blanks in the company record do
    // not matter.
    return context().gate.CurrentCompany.MeterType.trimmed() == company_rules::EnergyMeter;
}

void TFPRODAZ::opened()
{
    // The coefficient matters only where litres are computed from an energy meter.
    m_coefficient->setVisible(energyMeter());
    // The label is hidden or shown together with its field.
    m_coefficientLabel->setVisible(energyMeter());
}

// A found code shows its description and passes. An unknown code clears the description and offers
// the picker. Even after a pick this returns failed, because the picked code is only written into
// the field and must pass the check again.
CheckResult TFPRODAZ::checkProductCode()
{
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = m_product->code();
    if (const auto product = CodeTable(context().folders, ProductTable).findByKey(probe, context().op)) {
        m_productDescription->setPlainText(product->Text[1]);
        return CheckResult::ok();
    }
    m_productDescription->clear();
    if (const auto picked = pickTableRow(context(), ProductTable, this)) {
        m_product->setCode(picked->Text[0]);
        m_productDescription->setPlainText(picked->Text[1]);
    }
    return CheckResult::failed();
}

CheckResult TFPRODAZ::checkCoefficient() const
{
    // Reads the amount at 5 decimals, so 0.000009 passes and 0.000004 fails.
    return m_coefficient->value(code_editor::AmountDecimals) >= code_editor::SmallestAmount ? CheckResult::ok()
                                                                                           : CheckResult::failed();
}

void TFPRODAZ::showProductDescription()
{
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = m_product->code();
    const auto product = CodeTable(context().folders, ProductTable).findByKey(probe, context().op);
    // A code that is not in TA20 leaves the description empty.
    m_productDescription->setPlainText(product ? product->Text[1] : QString());
}

QString TFPRODAZ::keyText() const
{
    return m_key->text();
}

void TFPRODAZ::setKeyText(const QString &key)
{
    m_key->setText(key);
}

void TFPRODAZ::clearFields()
{
    m_key->clear();
    m_product->setCode(QString());
    m_productDescription->clear();
    m_coefficient->clear();
    m_plato->clear();
}

void TFPRODAZ::showRow(const TableRecord &row)
{
    m_key->setText(row.Text[0]);
    m_product->setCode(row.Text[1]);
    showProductDescription();
    m_coefficient->setValue(row.Value1[0], 0);
    // A Plato degree of 0 is shown as an empty field rather than as zero.
    if (row.Value1[1] == 0)
        m_plato->clear();
    else
        m_plato->setValue(row.Value1[1], 0);
}

void TFPRODAZ::copyFields(TableRecord &record) const
{
    record.Text[0] = m_key->text();
    record.Text[1] = m_product->code();
    // Without an energy meter the hidden field is ignored and 1 is stored, so litres read count as
    // litres produced.
    record.Value1[0] = energyMeter() ? m_coefficient->value(code_editor::AmountDecimals) : LitreCounterCoefficient;
    record.Value1[1] = m_plato->value(code_editor::AmountDecimals);
}
