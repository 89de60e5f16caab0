#pragma once

// The excise summary of a period (record E): proposes the period after the last one recorded,
// sums the excise of the period's productions (and rebuilds RIEP.DAT with the litres per degree
// Plato and rate), lets the operator round the amount and stores the record in the DER file of
// the reference year, replacing an unsent summary of the same period. In the modes 'T' and 't'
// it cancels or modifies a sent summary chosen in the movement selection.
//
// Controls: ANNPRO, CODPAE, DCODPAE, MITDES (see tax_record_screen.h), DOUBL1 ("Accisa
// arrotondata come da art.35 c. 1 del T.U.A."), DOUBL2 ("Totale accise comunicato al S.T.D. ",
// read-only), ANNOTA, BCONF, BABBANDONA.

#include "movements/tax_record_screen.h"

class AmountField;

class TFACCISE_DA final : public TaxRecordScreen {
    Q_OBJECT

public:
    explicit TFACCISE_DA(AppContext &context, QWidget *parent = nullptr);

protected:
    void openNew() override;
    void openSelected(const MovementRecord &selected) override;
    bool confirmChecks() override;
    bool save() override;

private:
    void proposePeriod();
    void computePeriodTotal();
    // The amount typed, rounded to 2 decimals and written back; negative amounts refused.
    CheckResult amountCheck();
    MovementRecord workRecord() const;

    AmountField *m_amount;
    AmountField *m_total;
};

inline constexpr char16_t NegativeAmountRefused[] = u"NON SONO AMMESSI IMPORTI NEGATIVI !";
