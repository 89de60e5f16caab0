/*
 * Builds the late-payment correction screen on top of TaxRecordScreen and fills, checks and stores
 * its figures. The constructor adds the base header fields, the five amounts, the days, the sixth
 * amount and the payment date, and registers them in that order. Opening goes to openNew (today's
 * payment date, focus on the year) or openSelected (the chosen record's figures, all locked for a
 * cancellation). In Insert mode the header's callback copies an unsent record of the same period
 * into the fields. The confirmation checks year, period, payment date and rectification note, and
 * save checks the period again before storing the typed figures.
 */
#include "movements/URAVVEDIM.h"

#include "ui/app_context.h"
#include "ui/fields.h"

#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

TFRAVVEDIM::TFRAVVEDIM(AppContext &context, QWidget *parent)
    : TaxRecordScreen(context, LatePaymentKind,
                      {u"Ravvedimento"_s, u"RETTIFICA: cancella ravvedimento inviato"_s,
                       u"RETTIFICA: modifica i dati del ravvedimento inviato"_s},
                      parent),
      m_days(new IntegerField(this)),
      m_paymentDate(new DateField(this))
{
    setObjectName(u"FRAVVEDIM"_s);
    // Object names follow the array index plus one, so m_amounts[5] is DOUBL6 even though it is
    // laid out after INTER1.
    for (std::size_t i = 0; i < m_amounts.size(); ++i) {
        m_amounts[i] = new AmountField(this);
        m_amounts[i]->setObjectName(u"DOUBL"_s + QString::number(i + 1));
    }
    m_days->setObjectName(u"INTER1"_s);
    // Up to three digits, with a sign typed first.
    m_days->setValidator(new QRegularExpressionValidator(QRegularExpression(u"-?\\d{0,3}"_s), m_days));
    // Four characters leave room for the sign and three digits, for example "-365".
    m_days->setMaxLength(4);
    m_paymentDate->setObjectName(u"DATDOC"_s);

    addHeaderFields({}, [this] { fillFromUnsentRecord(); });
    const QStringList labels = {u"Importo maggiori tributi dovuti"_s, u"Sanzione minima"_s,
                                u"Percentuale di riduzione"_s, u"Importo sanzione"_s, u"Tasso legale"_s};
    // Only the first five amounts come before the days field; DOUBL6 is added on its own below, so
    // rows and registered fields run DOUBL1..DOUBL5, INTER1, DOUBL6.
    for (int i = 0; i < 5; ++i) {
        addRow(labels[i], m_amounts[std::size_t(i)]);
        addField(m_amounts[std::size_t(i)]);
    }
    addRow(u"Giorni trascorsi dal termine di pagamento"_s, m_days);
    addField(m_days);
    addRow(u"Importo interessi moratori dovuti"_s, m_amounts[5]);
    addField(m_amounts[5]);
    addRow(u"Data del versamento"_s, m_paymentDate);
    // The payment date is the one field here given its own field check.
    addField(m_paymentDate, [this] { return paymentDateCheck(); });
    addNoteField();
}

void TFRAVVEDIM::openNew()
{
    m_paymentDate->setDate(context().clock.today());
    m_year->setFocus(Qt::OtherFocusReason);
}

void TFRAVVEDIM::openSelected(const MovementRecord &selected)
{
    showFigures(FiguresOf(selected));
    m_paymentDate->setValue(selected.DocumentDate);
    // A cancellation shows the sent figures locked and puts the focus on the note; modes that may
    // change the figures start from the chapter instead.
    if (entryMode() == TaxEntryMode::RectifyCancel) {
        m_chapter->setReadOnly(true);
        for (AmountField *amount : m_amounts)
            amount->setReadOnly(true);
        m_days->setReadOnly(true);
        m_paymentDate->setReadOnly(true);
        m_note->setFocus(Qt::OtherFocusReason);
    } else {
        m_chapter->setFocus(Qt::OtherFocusReason);
    }
}

void TFRAVVEDIM::showFigures(const LatePaymentFigures &figures)
{
    const std::array<double, 6> values = {figures.additionalTaxes, figures.minimumSanction,
                                          figures.reductionPercentage, figures.sanctionAmount,
                                          figures.legalInterestRate, figures.interestAmount};
    // The array order of values must match DOUBL1..DOUBL6; each amount is shown with two decimals.
    for (std::size_t i = 0; i < values.size(); ++i)
        m_amounts[i]->setValue(values[i], 2);
    m_days->setValue(figures.daysElapsed);
}

void TFRAVVEDIM::fillFromUnsentRecord()
{
    // Only a new entry picks up an unsent record; a modification or cancellation keeps what
    // openSelected loaded.
    if (entryMode() != TaxEntryMode::Insert)
        return;
    const std::optional<MovementRecord> unsent = unsentPeriodRecord();
    if (!unsent)
        return;
    // The chapter is kept in the record's PecTime field, the same field the cancellation list
    // shows as "capitolo".
    m_chapter->setText(unsent->PecTime);
    showFigures(FiguresOf(*unsent)); // the payment date stays as typed
    m_note->setText(unsent->Note);
}

LatePaymentFigures TFRAVVEDIM::typedFigures() const
{
    LatePaymentFigures figures;
    // Each amount is read with two decimals, the precision showFigures writes it with.
    figures.additionalTaxes = m_amounts[0]->value(2);
    figures.minimumSanction = m_amounts[1]->value(2);
    figures.reductionPercentage = m_amounts[2]->value(2);
    figures.sanctionAmount = m_amounts[3]->value(2);
    figures.legalInterestRate = m_amounts[4]->value(2);
    figures.interestAmount = m_amounts[5]->value(2);
    figures.daysElapsed = m_days->value();
    figures.paymentDate = m_paymentDate->value();
    return figures;
}

CheckResult TFRAVVEDIM::paymentDateCheck() const
{
    // The check passes only when the field yields a date; present() in confirmChecks reports the
    // failure against m_paymentDate.
    return m_paymentDate->date() ? CheckResult::ok() : CheckResult::failed();
}

bool TFRAVVEDIM::confirmChecks()
{
    // The && chain stops at the first failing check, so the period is checked only once the year
    // has passed.
    return confirmYear() && confirmPeriod() && present(paymentDateCheck(), m_paymentDate)
        && confirmRectificationNote();
}

bool TFRAVVEDIM::save()
{
    // Another workstation may have sent the period since the confirmation was reached.
    if (!confirmPeriod())
        return false;
    return store(LatePaymentRecord(yearText(), periodCode(), m_chapter->text(), typedFigures(), m_note->text()));
}
