#pragma once

// The excise rate table editor (ACCISE): each row is the rate per hectolitre-degree in force
// from a date, with its tax chapter. The date is the row's key: leaving it loads the row of
// exactly that date. Rows are kept in date order.
//
// Controls: key `R10` "Dalla data" (today at opening), `R11` "Importo dell'accisa su Hlg"
// (5 decimals, at least 0,000009), `LE0` "Capitolo" (up to 5, upper case, "1402" after every
// reset), the list button captioned "Mostra / Richiama", and the buttons of every code editor
// (code_editor_screen.h).

#include "masterdata/code_editor_screen.h"

class AmountField;
class DateField;
class UpperTextField;

class TFTABACCISE final : public CodeEditorScreen {
    Q_OBJECT

public:
    explicit TFTABACCISE(AppContext &context, QWidget *parent = nullptr);

protected:
    QString keyText() const override;
    bool keyEntered() const override;
    std::optional<TableRecord> findRowWithKey() const override;
    bool keyChangedFrom(const TableRecord &loaded) const override;
    QString duplicateKeyMessage() const override;
    void setKeyText(const QString &key) override;
    void listPicked(const TableRecord &row) override;
    void clearFields() override;
    void showRow(const TableRecord &row) override;
    void copyFields(TableRecord &record) const override;

private:
    DateField *m_date;
    AmountField *m_amount;
    UpperTextField *m_chapter;
};
