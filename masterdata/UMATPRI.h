#pragma once

// The raw-material table editor (MATPRIME): one upper-case key of up to 21 characters.
//
// Controls: key `LE1` ("Materia Prima"), and the buttons of every code editor
// (code_editor_screen.h).

#include "masterdata/code_editor_screen.h"

class UpperTextField;

class TFMATPRI final : public CodeEditorScreen {
    Q_OBJECT

public:
    explicit TFMATPRI(AppContext &context, QWidget *parent = nullptr);

protected:
    QString keyText() const override;
    void setKeyText(const QString &key) override;
    void clearFields() override;
    void showRow(const TableRecord &row) override;
    void copyFields(TableRecord &record) const override;

private:
    UpperTextField *m_key;
};
