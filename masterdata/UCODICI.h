#pragma once

// The generic code-table editor (customs offices TA03, document types TA05C), laid out from
// the table's structure: its caption is the table's title, and each of its two fields takes
// the label, the length and the width of its column. Constructed for each opening.
//
// Controls: key `LE1` (upper case), second field `LE2` (Text[1]), their labels `LLE1` and
// `LLE2`, and the buttons of every code editor (code_editor_screen.h).

#include "masterdata/code_editor_screen.h"

class QLabel;
class QLineEdit;
class UpperTextField;

class TFCODICI final : public CodeEditorScreen {
    Q_OBJECT

public:
    // Edits the table named by CurrentTableCode when it opens.
    explicit TFCODICI(AppContext &context, QWidget *parent = nullptr);

protected:
    QString keyText() const override;
    void setKeyText(const QString &key) override;
    void clearFields() override;
    void showRow(const TableRecord &row) override;
    void copyFields(TableRecord &record) const override;
    void structureLoaded(const TableRecord &structure) override;

private:
    UpperTextField *m_key;
    QLineEdit *m_second;
    QLabel *m_keyLabel;
    QLabel *m_secondLabel;
};

// What the menu's "&Uffici Doganali" and "&Tipi di Documento (TA05-c)" open: a generic editor
// built for this opening, shown modally and destroyed when it closes.
void openCodeEditor(AppContext &context, QWidget *parent);
