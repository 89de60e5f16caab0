/*
 * Builds the excise summary screen on TaxRecordScreen. The header fields hand control to
 * proposePeriod and computePeriodTotal, and the operator may then change the proposed amount.
 * confirmChecks and save both produce the record through workRecord. The computed total stays
 * read-only beside the editable amount, so a rounded amount can be compared with it.
 */
#include "movements/UACCISE_DA.h"

#include "movements/movement_file.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

TFACCISE_DA::TFACCISE_DA(AppContext &context, QWidget *parent)
    : TaxRecordScreen(context, ExciseSummaryKind,
                      {u"Riepilogo accisa"_s, u"RETTIFICA: cancella riepilogo accisa inviato"_s,
                       u"RETTIFICA: modifica i dati del riepilogo accisa inviato"_s},
                      parent),
      m_amount(new AmountField(this)),
      m_total(new AmountField(this))
{
    setObjectName(u"FACCISE_DA"_s);
    m_amount->setObjectName(u"DOUBL1"_s);
    m_total->setObjectName(u"DOUBL2"_s);
    m_total->setReadOnly(true);
    m_total->setFocusPolicy(Qt::NoFocus);

    // The first callback proposes the period and the second fills the total and the amount;
    // addHeaderFields decides when each one runs.
    addHeaderFields([this] { proposePeriod(); }, [this] { computePeriodTotal(); });
    addRow(u"Accisa arrotondata come da art.35 c. 1 del T.U.A."_s, m_amount);
    addField(m_amount, [this] { return amountCheck(); });
    addRow(u"Totale accise comunicato al S.T.D. "_s, m_total);
    addNoteField();
}

void TFACCISE_DA::openNew()
{
    m_year->setFocus(Qt::OtherFocusReason);
}

void TFACCISE_DA::openSelected(const MovementRecord &selected)
{
    m_amount->setValue(selected.Amount, 2);
    // In a rectifying cancellation the chapter and the amount are locked, so only the note can
    // change and the focus starts there.
    if (entryMode() == TaxEntryMode::RectifyCancel) {
        m_chapter->setReadOnly(true);
        m_amount->setReadOnly(true);
        m_note->setFocus(Qt::OtherFocusReason);
    } else {
        m_year->setFocus(Qt::OtherFocusReason);
    }
}

void TFACCISE_DA::proposePeriod()
{
    // Only a new summary gets a proposed period; in the rectifying modes the period field is left
    // as it is.
    if (entryMode() != TaxEntryMode::Insert)
        return;
    m_period->setText(NextSummaryPeriod(ReadMovements(taxRecordsPath(context().folders, yearText()))));
}

void TFACCISE_DA::computePeriodTotal()
{
    if (const std::optional<MovementRecord> unsent = unsentPeriodRecord()) {
        // An unsent summary of the same period prefills the chapter and the note; PecTime is cut
        // to the chapter field's maxLength so the whole text fits.
        m_chapter->setText(unsent->PecTime.left(m_chapter->maxLength()));
        m_note->setText(unsent->Note);
    }
    const std::optional<PeriodLimits> limits = LimitsOfPeriod(periodCode(), year());
    // When no limits exist for this period code and year, the total and the amount stay as they
    // are.
    if (!limits)
        return;
    const PeriodTotal total = ComputePeriodTotal(context().folders, year(), *limits);
    m_total->setValue(total.amount, 2);
    // A recomputation overwrites any amount typed before with the fresh total.
    m_amount->setValue(total.amount, 2);
}

CheckResult TFACCISE_DA::amountCheck()
{
    const double amount = m_amount->value(2);
    // Writing the value back makes the field show the 2-decimal figure that workRecord will store.
    m_amount->setValue(amount, 2);
    if (amount < 0)
        return CheckResult::failed(QString::fromUtf16(NegativeAmountRefused), m_amount);
    return CheckResult::ok();
}

bool TFACCISE_DA::confirmChecks()
{
    // The && chain stops at the first failing check, so the period is confirmed only after the
    // year, the amount and the note have passed.
    return confirmYear() && present(amountCheck(), m_amount) && confirmRectificationNote() && confirmPeriod();
}

MovementRecord TFACCISE_DA::workRecord() const
{
    return ExciseSummaryRecord(yearText(), periodCode(), m_chapter->text(), m_amount->value(2), m_note->text());
}

bool TFACCISE_DA::save()
{
    // Another workstation may have sent the period since the confirmation was reached.
    if (!confirmPeriod())
        return false;
    return store(workRecord());
}
