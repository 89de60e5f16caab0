/*
 * Raw-material table editor: a single upper-case key of up to MaterialLength characters, stored in
 * Text[0] of MATPRIME records. CodeEditorScreen drives the editing and calls these overrides to
 * read, set, clear and copy the key. AfterSave::CloseInSingleInsertMode is passed to it.
 */
#include "masterdata/UMATPRI.h"

#include "ui/fields.h"

#include <QFormLayout>
#include <QLabel>

namespace {

constexpr int MaterialLength = 21;

} // namespace

TFMATPRI::TFMATPRI(AppContext &context, QWidget *parent)
    : CodeEditorScreen(context, QStringLiteral("MATPRIME"), AfterSave::CloseInSingleInsertMode, parent),
      m_key(new UpperTextField(MaterialLength, this))
{
    setObjectName(QStringLiteral("FMATPRI"));
    setWindowTitle(QStringLiteral("Tabella Materie Prime"));
    m_key->setObjectName(QStringLiteral("LE1"));
    setKeyField(m_key);

    auto *fields = new QFormLayout;
    // The key sits beside its list button, which keyWithListButton provides.
    fields->addRow(QStringLiteral("Materia Prima"), keyWithListButton());
    finishLayout(fields);
    resize(520, sizeHint().height());
}

QString TFMATPRI::keyText() const
{
    return m_key->text();
}

void TFMATPRI::setKeyText(const QString &key)
{
    m_key->setText(key);
}

void TFMATPRI::clearFields()
{
    m_key->clear();
}

void TFMATPRI::showRow(const TableRecord &row)
{
    m_key->setText(row.Text[0]);
}

void TFMATPRI::copyFields(TableRecord &record) const
{
    record.Text[0] = m_key->text();
}
