#pragma once

// The editor of the protocols of the production register (PROTOCOLLI): protocol number, its
// date, the date from which the register is valid and the heading printed on the register.
// Rows are kept in order of the valid-from date. The editor closes after each save.
//
// Controls: key `LE0` "N. del Protocollo" (up to 10), `R10` "Data del Protocollo", `R11`
// "Registro delle produzioni valido dalla data:" (both today at opening), `LE2` "Dati
// dell'ufficio vidimante il registro delle produzioni (max 200)", and the buttons of every code
// editor (code_editor_screen.h).

#include "masterdata/code_editor_screen.h"

class DateField;
class QLineEdit;

class TFPROTREGISTRI final : public CodeEditorScreen {
    Q_OBJECT

public:
    explicit TFPROTREGISTRI(AppContext &context, QWidget *parent = nullptr);

protected:
    QString keyText() const override;
    void setKeyText(const QString &key) override;
    void clearFields() override;
    void showRow(const TableRecord &row) override;
    void copyFields(TableRecord &record) const override;
    bool confirmChecks() override;

private:
    CheckResult dateLeft(DateField *field);
    void fillOfficeHeading();

    QLineEdit *m_key;
    DateField *m_protocolDate;
    DateField *m_validFrom;
    QLineEdit *m_heading;
    bool m_confirming = false;
};
