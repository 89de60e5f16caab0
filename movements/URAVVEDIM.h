#pragma once

// The late-payment correction of a period (record R): the figures of the spontaneous
// correction stored exactly as typed (the program computes none of them) in the DER file of the
// reference year, replacing an unsent record R of the same period. In the modes 'T' and 't' it
// cancels or modifies a sent record R chosen in the movement selection.
//
// Controls, in tab order: ANNPRO, CODPAE, MITDES (see tax_record_screen.h), DOUBL1 "Importo
// maggiori tributi dovuti", DOUBL2 "Sanzione minima", DOUBL3 "Percentuale di riduzione",
// DOUBL4 "Importo sanzione", DOUBL5 "Tasso legale", INTER1 "Giorni trascorsi dal termine di
// pagamento", DOUBL6 "Importo interessi moratori dovuti", DATDOC "Data del versamento",
// ANNOTA, BCONF; DCODPAE and BABBANDONA.

#include "movements/tax_record_screen.h"

#include <array>

class AmountField;
class DateField;

class TFRAVVEDIM final : public TaxRecordScreen {
    Q_OBJECT

public:
    explicit TFRAVVEDIM(AppContext &context, QWidget *parent = nullptr);

protected:
    void openNew() override;
    void openSelected(const MovementRecord &selected) override;
    bool confirmChecks() override;
    bool save() override;

private:
    void fillFromUnsentRecord();
    void showFigures(const LatePaymentFigures &figures);
    LatePaymentFigures typedFigures() const;
    CheckResult paymentDateCheck() const;

    // DOUBL1 .. DOUBL5, then DOUBL6.
    std::array<AmountField *, 6> m_amounts;
    IntegerField *m_days;
    DateField *m_paymentDate;
};
