#pragma once

// What every code-table editor does, once. An editor is empty (confirm inserts a new row) or
// has a row loaded (confirm replaces it, "Cance&lla" removes it):
// - at opening the table's structure must exist, else "STRUTTURA DELLA TABELLA MANCANTE" and
//   the editor closes; then it resets;
// - reset ("&Svuota", after a save or a delete, at opening): a blank insert record named after
//   the table, empty fields, nothing loaded, the focus on the key; the label
//   "MODIFICA o CANCELLA" and the delete button hidden, the list button shown;
// - leaving the key: an empty key keeps the focus; otherwise, with nothing loaded, a row with
//   that key is loaded (and the label and delete button appear, the list button goes);
// - "&Elenca": the list picker on the table; the key of the picked row goes into the key field;
// - confirm, when the button is reached: the key must be there, every field's check passes,
//   the fields are copied into the insert record, and a key that belongs to another row is
//   refused with the duplicate-key message;
// - confirm, pressed: the loaded row is replaced by the insert record with code 0 in one rewrite
//   under the table's lock, so a modified row gets a new code and moves to its sorted place; then
//   the editor closes or resets, as the editor says. A loaded row changed or deleted on another
//   workstation meanwhile is not replaced: the operator is told and the editor resets.
//
// Controls shared by the family: `BELENCA` ("&Elenca"), `BSVUOTA` ("&Svuota"), `BCANCELLA`
// ("Cance&lla"), `LMODIFICA` ("MODIFICA o CANCELLA"), with `BCONF` and `BABBANDONA`.

#include "recordstore/code_table.h"
#include "recordstore/table_record.h"
#include "ui/entry_screen.h"

#include <QString>

#include <optional>

struct AppContext;
class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;

// Not a message of the original program: the row loaded for a modification changed on another
// workstation before the confirmation, and nothing was stored.
inline const QString RowChangedMeanwhile =
    QStringLiteral("LA RIGA SCELTA È STATA CAMBIATA DA UN'ALTRA POSTAZIONE: NESSUNA MODIFICA REGISTRATA");

class CodeEditorScreen : public EntryScreen {
    Q_OBJECT

public:
    // The record the editor fills; after a save that closed the editor (SingleInsertMode) it
    // still holds the saved row, trimmed, with its code.
    const TableRecord &insertRecord() const { return m_insert; }
    // The row saved last since the editor opened; nullopt when nothing was saved.
    const std::optional<TableRecord> &savedRow() const { return m_saved; }
    // The table being edited (known once the editor has opened).
    const QString &tableName() const { return m_tableName; }
    bool isLoaded() const { return m_loaded.has_value(); }

protected:
    enum class AfterSave {
        CloseInSingleInsertMode, // close when SingleInsertMode is on, otherwise reset
        Close,
        Reset,
    };

    // `tableName` empty: the table named by CurrentTableCode when the editor opens.
    CodeEditorScreen(AppContext &context, QString tableName, AfterSave afterSave, QWidget *parent);

    AppContext &context() const { return m_context; }
    CodeTable table() const;

    // Subclasses build their fields, then register the key field (the first field, whose check
    // looks the row up) and the others with addField, and place the controls with
    // keyWithListButton() and finishLayout().
    void setKeyField(QWidget *keyField);
    QWidget *keyField() const { return m_keyField; }
    // The key field with the list button 5 pixels to its right.
    QHBoxLayout *keyWithListButton();
    // Fields first, then the "MODIFICA o CANCELLA" label and the buttons.
    void finishLayout(QLayout *fields);

    QPushButton *listButton() const { return m_list; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *deleteButton() const { return m_delete; }
    QLabel *modifyLabel() const { return m_modifyLabel; }

    // The key as typed, and whether it counts as entered (by default: its first character is
    // not a blank).
    virtual QString keyText() const = 0;
    virtual bool keyEntered() const;
    // The row that has the typed key, if any (by default: find by key on Text[0]).
    virtual std::optional<TableRecord> findRowWithKey() const;
    // Whether the typed key differs from the key of the loaded row.
    virtual bool keyChangedFrom(const TableRecord &loaded) const;
    virtual QString duplicateKeyMessage() const;

    // Empties the fields (and sets their defaults).
    virtual void clearFields() = 0;
    virtual void showRow(const TableRecord &row) = 0;
    // Copies the fields into the record (a blank one named after the table).
    virtual void copyFields(TableRecord &record) const = 0;
    // A row picked in the list; by default its key goes into the key field.
    virtual void listPicked(const TableRecord &row);
    // Puts a key into the key field.
    virtual void setKeyText(const QString &key) = 0;
    // Called when the editor opens, with the table's structure (the generic editor lays itself
    // out from it).
    virtual void structureLoaded(const TableRecord &structure) { Q_UNUSED(structure); }
    // Called when the editor opens, after the reset.
    virtual void opened() {}

    // Loads a row: remembered with its code, shown, the label and delete button shown and the
    // list button hidden.
    void load(const TableRecord &row);
    void reset();
    // Puts the focus on the key, its text selected.
    void focusKey();

    bool confirmChecks() override;
    bool save() override;
    void formShow() override;

private:
    CheckResult keyLeft();
    void listClicked();
    void deleteClicked();

    AppContext &m_context;
    QString m_fixedTable;
    AfterSave m_afterSave;
    QString m_tableName;
    TableRecord m_insert;
    std::optional<TableRecord> m_loaded;
    std::optional<TableRecord> m_saved;
    QWidget *m_keyField = nullptr;
    QPushButton *m_list;
    QPushButton *m_clear;
    QPushButton *m_delete;
    QLabel *m_modifyLabel;
};
