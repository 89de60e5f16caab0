/*
 * An editor for the product codes of table TA20. Each row holds the code in Text[0] and the
 * description in Text[1]. Its validity dates are kept as stored values in Value1[0] (from) and
 * Value1[1] (until). A new entry starts valid from today until DefaultUntil. The until date must
 * be present and not earlier than the from date, and the description is cut to the table's text
 * width as it is typed.
 */
#include "masterdata/UCODICI_NC.h"

#include "masterdata/code_editor_rules.h"
#include "masterdata/product_code_field.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace {

// This is the end date a new code gets in clearFields.
const QDate DefaultUntil(2050, 1, 1);

} // namespace

TFCODICI_NC::TFCODICI_NC(AppContext &context, QWidget *parent)
    : CodeEditorScreen(context, QStringLiteral("TA20"), AfterSave::CloseInSingleInsertMode, parent),
      m_key(new ProductCodeField(this)),
      m_description(new QPlainTextEdit(this)),
      m_from(new DateField(this)),
      m_until(new DateField(this))
{
    setObjectName(QStringLiteral("FCODICI_NC"));
    setWindowTitle(QStringLiteral("Codici doganali identificativi dei prodotti (TA20)"));
    m_key->setObjectName(QStringLiteral("ME0"));
    m_description->setObjectName(QStringLiteral("Memo1"));
    // Tab moves to the next field instead of inserting a tab character.
    m_description->setTabChangesFocus(true);
    // The box is four text lines high plus 12 px.
    m_description->setFixedHeight(4 * m_description->fontMetrics().lineSpacing() + 12);
    m_from->setObjectName(QStringLiteral("MDALLA"));
    m_until->setObjectName(QStringLiteral("MALLA"));

    // The description holds what its table column holds; a key beyond it beeps.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_description->toPlainText();
        if (text.size() <= TableRecord::TextWidth)
            return;
        // Blocking signals stops setPlainText from firing textChanged again and re-entering this
        // handler.
        const QSignalBlocker blocker(m_description);
        // Only the first TextWidth characters are kept, so a paste running 5 characters over loses
        // those 5, and the cursor goes to the end.
        m_description->setPlainText(text.left(TableRecord::TextWidth));
        m_description->moveCursor(QTextCursor::End);
        QApplication::beep();
    });

    setKeyField(m_key);
    addField(m_description);
    addField(m_from, [this] { return m_from->date() ? CheckResult::ok() : CheckResult::failed(); });
    addField(m_until, [this] { return checkUntil(); });

    // This heading sits in the key field's column, above the product code field.
    auto *heading = new QLabel(QStringLiteral("CPA            NC           Taric   Cadd"), this);
    heading->setObjectName(QStringLiteral("LINTESTA"));
    auto *fields = new QGridLayout;
    fields->addWidget(heading, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Codice doganale"), this), 1, 0);
    fields->addLayout(keyWithListButton(), 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 2, 0, Qt::AlignTop);
    fields->addWidget(m_description, 2, 1);
    auto *datesRow = new QHBoxLayout;
    datesRow->addWidget(m_from);
    datesRow->addWidget(new QLabel(QStringLiteral("al"), this));
    datesRow->addWidget(m_until);
    datesRow->addStretch();
    fields->addWidget(new QLabel(QStringLiteral("Codice valido dal"), this), 3, 0);
    fields->addLayout(datesRow, 3, 1);
    finishLayout(fields);
    resize(640, sizeHint().height());
}

CheckResult TFCODICI_NC::checkUntil() const
{
    const auto until = m_until->date();
    // An empty or invalid until date always fails.
    if (!until)
        return CheckResult::failed();
    const auto from = m_from->date();
    // Only a strictly earlier end fails: from and until on the same day pass. When the from date
    // is missing, only the until date is checked here, and the from field's own check rejects it.
    if (from && *until < *from)
        return CheckResult::failed();
    return CheckResult::ok();
}

QString TFCODICI_NC::keyText() const
{
    return m_key->code();
}

bool TFCODICI_NC::keyEntered() const
{
    // Whether a key counts as entered is decided by isProductCodeEntered on the field's code, not
    // on raw text.
    return code_editor::isProductCodeEntered(m_key->code());
}

void TFCODICI_NC::setKeyText(const QString &key)
{
    m_key->setCode(key);
}

void TFCODICI_NC::clearFields()
{
    m_key->setCode(QString());
    m_description->clear();
    // A new entry starts valid from the clock's today until DefaultUntil.
    m_from->setDate(context().clock.today());
    m_until->setDate(DefaultUntil);
}

void TFCODICI_NC::showRow(const TableRecord &row)
{
    m_key->setCode(row.Text[0]);
    m_description->setPlainText(row.Text[1]);
    // The dates are set from their stored numeric values, and copyFields writes them back the same
    // way.
    m_from->setValue(row.Value1[0]);
    m_until->setValue(row.Value1[1]);
}

void TFCODICI_NC::copyFields(TableRecord &record) const
{
    record.Text[0] = m_key->code();
    record.Text[1] = m_description->toPlainText();
    record.Value1[0] = m_from->value();
    record.Value1[1] = m_until->value();
}
