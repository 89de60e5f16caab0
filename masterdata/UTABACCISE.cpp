/*
 * Implements the excise rate editor, where the key is a date instead of a text code. It overrides
 * CodeEditorScreen's key hooks: a key counts as entered when the date parses, rows are found
 * through exciseRateByDate at exactly that date, and two keys are compared as rounded date values.
 * A row keeps the date in Value1[0], the rate in Value1[1] and the chapter in Text[0]. Because of
 * AfterSave::Reset, each save returns to an empty screen instead of closing.
 */
#include "masterdata/UTABACCISE.h"

#include "masterdata/code_editor_rules.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QFormLayout>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int ChapterLength = 5;

} // namespace

TFTABACCISE::TFTABACCISE(AppContext &context, QWidget *parent)
    : CodeEditorScreen(context, QStringLiteral("ACCISE"), AfterSave::Reset, parent),
      m_date(new DateField(this)),
      m_amount(new AmountField(this)),
      m_chapter(new UpperTextField(ChapterLength, this))
{
    setObjectName(QStringLiteral("FTABACCISE"));
    setWindowTitle(QStringLiteral("Tabella delle Accise"));
    listButton()->setText(QStringLiteral("Mostra / Richiama"));
    m_date->setObjectName(QStringLiteral("R10"));
    m_amount->setObjectName(QStringLiteral("R11"));
    m_chapter->setObjectName(QStringLiteral("LE0"));

    setKeyField(m_date);
    addField(m_amount, [this] {
        // The rate, read at 5 decimals, must reach 0.000009, so an empty or zero amount fails.
        return m_amount->value(code_editor::AmountDecimals) >= code_editor::SmallestAmount ? CheckResult::ok()
                                                                                          : CheckResult::failed();
    });
    addField(m_chapter);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Dalla data"), keyWithListButton());
    fields->addRow(QStringLiteral("Importo dell'accisa su Hlg"), m_amount);
    fields->addRow(QStringLiteral("Capitolo"), m_chapter);
    finishLayout(fields);
    resize(560, sizeHint().height());
}

QString TFTABACCISE::keyText() const
{
    return m_date->text();
}

bool TFTABACCISE::keyEntered() const
{
    // The date key counts as entered only when it parses as a date.
    return m_date->date().has_value();
}

std::optional<TableRecord> TFTABACCISE::findRowWithKey() const
{
    return exciseRateByDate(context().folders, RateMode::Exact, m_date->value());
}

bool TFTABACCISE::keyChangedFrom(const TableRecord &loaded) const
{
    // Both date values are rounded before they are compared, so a difference below half a unit
    // does not count as a new key.
    return std::round(m_date->value()) != std::round(loaded.Value1[0]);
}

QString TFTABACCISE::duplicateKeyMessage() const
{
    return code_editor::DuplicateRateDate;
}

void TFTABACCISE::setKeyText(const QString &key)
{
    m_date->setText(key);
}

void TFTABACCISE::listPicked(const TableRecord &row)
{
    // The rate picked is recalled for editing at once.
    if (row.Code == 0) {
        m_date->clear();
        return;
    }
    // Unlike the base class, which only copies the key, this shows the row and switches to modify
    // mode.
    load(row);
}

void TFTABACCISE::clearFields()
{
    m_date->setDate(context().clock.today());
    m_amount->clear();
    m_chapter->setText(code_editor::DefaultChapter);
}

void TFTABACCISE::showRow(const TableRecord &row)
{
    m_date->setValue(row.Value1[0]);
    // Shows every decimal the stored rate holds, so confirming does not shorten it.
    m_amount->setText(code_editor::exciseAmountText(row.Value1[1]));
    m_chapter->setText(row.Text[0]);
}

void TFTABACCISE::copyFields(TableRecord &record) const
{
    record.Value1[0] = m_date->value();
    record.Value1[1] = m_amount->value(code_editor::AmountDecimals);
    record.Text[0] = m_chapter->text();
}
