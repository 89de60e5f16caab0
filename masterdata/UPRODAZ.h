#pragma once

// The beer-type editor (PRAZ): a beer type, the customs product code it is declared under
// (a key of TA20), the yield coefficient of an energy meter and a fixed Plato degree.
//
// Controls: key `LE0` "Tipo di birra in produzione" (up to 100, upper case), `LE1` "Codice
// doganale del prodotto" (the TA20 mask), `MTA20` the product's description (read-only), `R10`
// "Coefficiente di resa per la produzione " (shown only with an energy meter), `R11` "Grado
// Plato", and the buttons of every code editor (code_editor_screen.h).

#include "masterdata/code_editor_screen.h"

class AmountField;
class ProductCodeField;
class QLabel;
class QPlainTextEdit;
class UpperTextField;

class TFPRODAZ final : public CodeEditorScreen {
    Q_OBJECT

public:
    explicit TFPRODAZ(AppContext &context, QWidget *parent = nullptr);

protected:
    QString keyText() const override;
    void setKeyText(const QString &key) override;
    void clearFields() override;
    void showRow(const TableRecord &row) override;
    void copyFields(TableRecord &record) const override;
    void opened() override;

private:
    bool energyMeter() const;
    CheckResult checkProductCode();
    CheckResult checkCoefficient() const;
    void showProductDescription();

    UpperTextField *m_key;
    ProductCodeField *m_product;
    QPlainTextEdit *m_productDescription;
    AmountField *m_coefficient;
    QLabel *m_coefficientLabel;
    AmountField *m_plato;
};
