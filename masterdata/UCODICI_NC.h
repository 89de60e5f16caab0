#pragma once

// The editor of the customs product codes (TA20): the code typed in the CPA-NC-Taric-Cadd
// mask, its description and the dates between which it is valid.
//
// Controls: key `ME0` (mask "cccc-00000000-cc-cccc"), `Memo1` description (up to 250
// characters, a beep at the limit), `MDALLA` "Codice valido dal" (today at opening), `MALLA`
// "al" ("01/01/2050" at opening), and the buttons of every code editor (code_editor_screen.h).

#include "masterdata/code_editor_screen.h"

class DateField;
class ProductCodeField;
class QPlainTextEdit;

class TFCODICI_NC final : public CodeEditorScreen {
    Q_OBJECT

public:
    explicit TFCODICI_NC(AppContext &context, QWidget *parent = nullptr);

protected:
    QString keyText() const override;
    bool keyEntered() const override;
    void setKeyText(const QString &key) override;
    void clearFields() override;
    void showRow(const TableRecord &row) override;
    void copyFields(TableRecord &record) const override;

private:
    CheckResult checkUntil() const;

    ProductCodeField *m_key;
    QPlainTextEdit *m_description;
    DateField *m_from;
    DateField *m_until;
};
