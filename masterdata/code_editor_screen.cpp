/*
 * Implements the base of every code-table editor. Subclasses supply the key field, the other
 * fields and the hooks that move data between widgets and TableRecord. formShow resolves the
 * table, checks that its structure exists, then calls reset and opened. Leaving the key loads an
 * existing row into m_loaded and switches to modify mode: the modify label and delete button show
 * and the list button hides. confirmChecks builds m_insert and rejects duplicate keys, and save
 * replaces m_loaded's row or inserts a new one, then closes or resets according to m_afterSave.
 */
#include "masterdata/code_editor_screen.h"

#include "masterdata/code_editor_rules.h"
#include "masterdata/table_picker.h"
#include "recordstore/operator.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

CodeEditorScreen::CodeEditorScreen(AppContext &context, QString tableName, AfterSave afterSave, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_fixedTable(std::move(tableName)),
      m_afterSave(afterSave),
      m_list(new QPushButton(QStringLiteral("&Elenca"), this)),
      m_clear(new QPushButton(QStringLiteral("&Svuota"), this)),
      m_delete(new QPushButton(QStringLiteral("Cance&lla"), this)),
      m_modifyLabel(new QLabel(QStringLiteral("MODIFICA o CANCELLA"), this))
{
    m_list->setObjectName(QStringLiteral("BELENCA"));
    m_clear->setObjectName(QStringLiteral("BSVUOTA"));
    m_delete->setObjectName(QStringLiteral("BCANCELLA"));
    m_modifyLabel->setObjectName(QStringLiteral("LMODIFICA"));
    QFont bold = m_modifyLabel->font();
    bold.setBold(true);
    m_modifyLabel->setFont(bold);
    m_modifyLabel->setStyleSheet(QStringLiteral("color: #b00000;"));

    // Pressing them (or their accelerators) is not leaving the field being typed into.
    for (QPushButton *button : {m_list, m_clear, m_delete}) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
    }

    connect(m_list, &QPushButton::clicked, this, &CodeEditorScreen::listClicked);
    connect(m_clear, &QPushButton::clicked, this, [this] { reset(); });
    connect(m_delete, &QPushButton::clicked, this, &CodeEditorScreen::deleteClicked);
}

CodeTable CodeEditorScreen::table() const
{
    // A fresh CodeTable is built from the current m_tableName on every call, so it follows the
    // name that formShow resolves.
    return CodeTable(m_context.folders, m_tableName);
}

void CodeEditorScreen::setKeyField(QWidget *keyField)
{
    m_keyField = keyField;
    // The key is checked only when it is left, and setFirstField makes it the first field.
    addField(keyField, [this] { return keyLeft(); }, CheckWhen::LeavingOnly);
    setFirstField(keyField);
}

QHBoxLayout *CodeEditorScreen::keyWithListButton()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    // Relies on setKeyField having been called first, because m_keyField is placed here.
    row->addWidget(m_keyField);
    row->addWidget(m_list);
    row->addStretch();
    return row;
}

void CodeEditorScreen::finishLayout(QLayout *fields)
{
    QHBoxLayout *buttons = makeButtonRow({m_clear, m_delete});

    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addWidget(m_modifyLabel);
    main->addStretch();
    main->addLayout(buttons);
}

bool CodeEditorScreen::keyEntered() const
{
    // By default a key is entered when its first character is not a blank.
    return code_editor::isKeyEntered(keyText());
}

std::optional<TableRecord> CodeEditorScreen::findRowWithKey() const
{
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = keyText();
    return table().findByKey(probe, m_context.op);
}

bool CodeEditorScreen::keyChangedFrom(const TableRecord &loaded) const
{
    // Blanks at either end do not make a key different.
    return keyText().trimmed() != loaded.Text[0].trimmed();
}

QString CodeEditorScreen::duplicateKeyMessage() const
{
    return code_editor::DuplicateKey;
}

void CodeEditorScreen::listPicked(const TableRecord &row)
{
    // Only copies the key into the field. The row is loaded when the key is left.
    setKeyText(row.Text[0].trimmed());
}

void CodeEditorScreen::formShow()
{
    // An empty fixed name means the table the run names as current. The resolved name and path are
    // then written back as the run's current table.
    m_tableName = m_fixedTable.isEmpty() ? m_context.run.CurrentTableCode : m_fixedTable;
    m_context.run.CurrentTableCode = m_tableName;
    m_context.run.CurrentTablePath = table().tablePath();
    m_saved.reset();

    const auto structure = table().structure();
    if (!structure) {
        m_context.op.info(code_editor::StructureMissing);
        // Closed once the opening is over: a dialog cannot end while it is being shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    structureLoaded(*structure);
    reset();
    opened();
}

void CodeEditorScreen::reset()
{
    // The pending record starts blank, tagged with the table name in Extra[0].
    m_insert = TableRecord::blank();
    m_insert.Extra[0] = m_tableName;
    // With nothing loaded, the next save inserts a new row.
    m_loaded.reset();
    clearFields();
    m_modifyLabel->hide();
    m_delete->hide();
    m_list->show();
    focusKey();
}

void CodeEditorScreen::focusKey()
{
    if (!m_keyField)
        return;
    m_keyField->setFocus(Qt::OtherFocusReason);
    // What the operator types next replaces the key (a masked key is typed from its start).
    if (auto *edit = qobject_cast<QLineEdit *>(m_keyField))
        edit->selectAll();
}

void CodeEditorScreen::load(const TableRecord &row)
{
    m_loaded = row;
    showRow(row);
    m_modifyLabel->show();
    m_delete->show();
    m_list->hide();
}

CheckResult CodeEditorScreen::keyLeft()
{
    if (!keyEntered())
        return CheckResult::failed();
    // Once a row is loaded, changing its key does not load another row. confirmChecks reports the
    // clash instead.
    if (!m_loaded) {
        if (const auto row = findRowWithKey())
            load(*row);
    }
    return CheckResult::ok();
}

bool CodeEditorScreen::confirmChecks()
{
    if (!keyEntered())
        return present(CheckResult::failed(), m_keyField);
    if (!EntryScreen::confirmChecks())
        return false;

    // The record is built from a blank one, so fields that copyFields does not set stay blank.
    TableRecord record = TableRecord::blank();
    record.Extra[0] = m_tableName;
    copyFields(record);
    m_insert = record;

    // A key already used by another row: a loaded row whose key was changed to it, or a new
    // row confirmed without leaving the key field (which would have loaded that row).
    if (!m_loaded || keyChangedFrom(*m_loaded)) {
        if (findRowWithKey())
            return present(CheckResult::failed(duplicateKeyMessage(), m_keyField), m_keyField);
    }
    return true;
}

bool CodeEditorScreen::save()
{
    const CodeTable codes = table();
    TableRecord record = m_insert;
    // The code is set to 0 before saving and then set to the code that the table returns.
    record.Code = 0;
    if (m_loaded) {
        const auto code = codes.replaceRow(*m_loaded, record, m_context.op);
        // No code back means the stored row no longer matched m_loaded. The operator is told, the
        // screen resets and stays open.
        if (!code) {
            m_context.op.info(RowChangedMeanwhile);
            reset();
            return false;
        }
        record.Code = *code;
    } else {
        record.Code = codes.insertInOrder(record, m_context.op);
    }
    m_insert = layout::trimmed(record);
    m_saved = m_insert;

    // CloseInSingleInsertMode closes only when the run is in single-insert mode. Otherwise the
    // screen resets and stays open.
    const bool closes = m_afterSave == AfterSave::Close
        || (m_afterSave == AfterSave::CloseInSingleInsertMode && m_context.run.SingleInsertMode);
    if (closes)
        return true;
    reset();
    return false;
}

void CodeEditorScreen::listClicked()
{
    guarded(this, [this] {
        if (const auto row = pickTableRow(m_context, m_tableName, this))
            listPicked(*row);
    });
    // The key gets the focus back whether or not a row was picked.
    focusKey();
}

void CodeEditorScreen::deleteClicked()
{
    const bool deleted = guarded(this, [this] {
        // Nothing is deleted when no row is loaded. The screen resets only if guarded reports
        // success.
        if (m_loaded)
            table().deleteByCode(m_loaded->Code, m_context.op);
    });
    if (deleted)
        reset();
}
