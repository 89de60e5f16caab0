/*
 * The brewery's own-production entry screen builds its fields, gives each a leave check, fills
 * them in formShow from the run state's mode (new, modify unsent, rectify cancel, rectify modify)
 * and, on confirmation, runs confirmChecks and then save. Three flags tell what the operator typed
 * from what the screen filled in: m_coefficientTyped, m_litresFromMeter and m_exciseTyped. They
 * decide whether a beer-type lookup, a new coefficient or the excise rounding may overwrite a
 * field. Litres, hectolitre degrees and excise are stored from m_amounts, which computeAmounts
 * sets. confirmChecks builds m_work, and save then stores it.
 */
#include "movements/UPRODUZIONE.h"

#include "masterdata/UListView.h"
#include "masterdata/new_code.h"
#include "movements/USCEGLIMOVIMENTO.h"
#include "movements/movement_file.h"
#include "movements/register_lookup.h"
#include "movements/verdict_check.h"
#include "recordstore/code_table.h"
#include "recordstore/numbers.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace msg = production_messages;

namespace {

// formShow puts one of these three captions on both the window title and the bold title, according
// to the mode.
const QString NewCaption = QStringLiteral("Produzione Propria");
const QString CancelCaption =
    QStringLiteral("RETTIFICA: cancella una produzione già inviata al sistema telematico");
const QString ModifyCaption =
    QStringLiteral("RETTIFICA: modifica una produzione già inviata al sistema telematico");
// Shown when no excise rate is in force for the date; otherwise showRegisterLookups puts the rate
// caption in its place.
const QString ExciseLabel = QStringLiteral("Accisa ");

// The operator moving into a field, as opposed to the program putting the focus there.
bool isOperatorMove(Qt::FocusReason reason)
{
    // Focus set by the program (OtherFocusReason, as formShow and the beer-type buttons use) is
    // not counted, so eventFilter proposes litres only when the operator enters the litres field.
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
        || reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

// A field the operator cannot change is shown grey.
void setGreyed(QLineEdit *field, bool greyed)
{
    // Starts from the parent's palette, so passing false brings back the parent's Base colour;
    // greying copies the Window colour into Base.
    QPalette palette = field->parentWidget()->palette();
    if (greyed)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
}

// How many decimals a stored value needs to be shown unchanged (at least `least`).
int decimalsToShow(double value, int least)
{
    // Counts the digits after the comma in FormatNumber's text: a text of "1234,567" gives 3,
    // while a text with no comma gives `least`.
    const QString shown = FormatNumber(value, 0, 0);
    const qsizetype comma = shown.indexOf(u',');
    return std::max(least, comma < 0 ? 0 : int(shown.size() - comma - 1));
}

// Returns the same pointer, so each control is created and named in one expression.
template <class Field>
Field *named(Field *field, const char16_t *name)
{
    field->setObjectName(QString::fromUtf16(name));
    return field;
}

} // namespace

// The controls must exist before registerFields attaches checks to them, and DATMOV is the field
// the screen starts on.
TFPRODUZIONE::TFPRODUZIONE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent), m_context(context)
{
    setObjectName(QStringLiteral("FPRODUZIONE"));
    buildControls();
    registerFields();
    setFirstField(DATMOV);
}

void TFPRODUZIONE::buildControls()
{
    m_title = named(new QLabel(this), u"TITOLO");
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    LTIPOREGISTRO = named(new QLabel(this), u"LTIPOREGISTRO");
    DATMOV = named(new DateField(this), u"DATMOV");
    NUMDOC = named(new QLineEdit(this), u"NUMDOC");
    // NUMDOC takes at most 21 characters.
    NUMDOC->setMaxLength(21);
    BPREVENTIVA = named(new QPushButton(QStringLiteral("&Richiama la comunicazione preventiva"), this), u"BPREVENTIVA");
    DOUBL6 = named(new DateField(this), u"DOUBL6");
    MITDES = named(new TimeField(this), u"MITDES");
    PRODAZ = named(new QLineEdit(this), u"PRODAZ");
    PRODAZ->setMaxLength(100);
    BPRODAZ = named(new QPushButton(QStringLiteral("&Elenco"), this), u"BPRODAZ");
    BNPRODAZ = named(new QPushButton(QStringLiteral("&Nuovo Tipo"), this), u"BNPRODAZ");
    PRODDO = named(new QLineEdit(this), u"PRODDO");
    PRODDO->setReadOnly(true);
    PRODDO->setMaxLength(21); // a customs product code
    // PRODDO only shows the customs code from the beer-type lookup; m_productCode holds the value
    // that gets stored.
    PRODDO->setFocusPolicy(Qt::NoFocus);
    LDOUBL2 = named(new QLabel(QStringLiteral("Coefficiente di resa"), this), u"LDOUBL2");
    DOUBL2 = named(new AmountField(this), u"DOUBL2");
    INTER1 = named(new IntegerField(this), u"INTER1");
    INTER2 = named(new IntegerField(this), u"INTER2");
    DOUBL3 = named(new AmountField(this), u"DOUBL3");
    DOUBL5 = named(new AmountField(this), u"DOUBL5");
    DOUBL4 = named(new AmountField(this), u"DOUBL4");
    // DOUBL4 holds the hectolitre degrees that computeAmounts or proposeExcise put there, and is
    // never typed.
    DOUBL4->setReadOnly(true);
    DOUBL4->setFocusPolicy(Qt::NoFocus);
    LACCISA = named(new QLabel(ExciseLabel, this), u"LACCISA");
    DOUBL7 = named(new AmountField(this), u"DOUBL7");
    BCALCOLA = named(new QPushButton(QStringLiteral("Ca&lcola"), this), u"BCALCOLA");
    ANNOTA = named(new QLineEdit(this), u"ANNOTA");
    ANNOTA->setMaxLength(200);

    // The side buttons act without taking the focus from the field being typed in; the keyboard
    // reaches them with their accelerators (Alt + the underlined letter).
    for (QPushButton *button : {BPREVENTIVA, BPRODAZ, BNPRODAZ, BCALCOLA})
        button->setFocusPolicy(Qt::NoFocus);
    // The two computed fields are greyed for good; formShow greys DOUBL7 separately, according to
    // the excise rules.
    for (QLineEdit *field : {static_cast<QLineEdit *>(PRODDO), static_cast<QLineEdit *>(DOUBL4)})
        setGreyed(field, true);
    // The numeric fields are right-aligned.
    for (QLineEdit *field : {static_cast<QLineEdit *>(DOUBL2), static_cast<QLineEdit *>(INTER1),
                             static_cast<QLineEdit *>(INTER2), static_cast<QLineEdit *>(DOUBL3),
                             static_cast<QLineEdit *>(DOUBL5), static_cast<QLineEdit *>(DOUBL4),
                             static_cast<QLineEdit *>(DOUBL7)})
        field->setAlignment(Qt::AlignRight);

    // Each field is as wide as what it holds (EntryScreen fits them when the screen is shown);
    // the beer type and the note take the rest of their line.

    auto *grid = new QGridLayout;
    // Each addRow call uses this row and then moves it down by one.
    int row = 0;
    // A label, then the field and the buttons that work on it, left-aligned on one line.
    auto addRow = [&](QLabel *caption, QWidget *field, std::initializer_list<QWidget *> extras = {}) {
        // The buddy lets the label's accelerator, if it has one, move the focus to the field.
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        auto *line = new QHBoxLayout;
        // Only the beer type and the note get stretch factor 1. Every other field is followed by a
        // stretch, which keeps it and its buttons to the left.
        line->addWidget(field, field == PRODAZ || field == ANNOTA ? 1 : 0);
        for (QWidget *extra : extras)
            line->addWidget(extra);
        if (field != PRODAZ && field != ANNOTA)
            line->addStretch();
        grid->addLayout(line, row++, 1);
    };
    auto label = [this](const QString &text) { return new QLabel(text, this); };
    // The register line has no field to focus, so it is placed directly rather than through
    // addRow.
    grid->addWidget(label(QStringLiteral("Registro:")), row, 0, Qt::AlignRight);
    grid->addWidget(LTIPOREGISTRO, row++, 1);
    addRow(label(QStringLiteral("Data della produzione")), DATMOV, {BPREVENTIVA});
    addRow(label(QStringLiteral("Numero progressivo annuale della cotta")), NUMDOC);
    addRow(label(QStringLiteral("Estremi comunicazione preventiva via PEC:   DATA")), DOUBL6);
    addRow(label(QStringLiteral("e ORA")), MITDES);
    addRow(label(QStringLiteral("Tipo di Birra prodotta")), PRODAZ, {BPRODAZ, BNPRODAZ});
    addRow(label(QStringLiteral("Codice doganale")), PRODDO);
    addRow(LDOUBL2, DOUBL2);
    addRow(label(QStringLiteral("Misuratore della produzione di birra:   Lettura iniziale ")), INTER1);
    addRow(label(QStringLiteral("Lettura finale")), INTER2);
    addRow(label(QStringLiteral("Litri prodotti")), DOUBL3);
    addRow(label(QStringLiteral("Grado plato")), DOUBL5);
    addRow(label(QStringLiteral("Totale ettogradi")), DOUBL4);
    addRow(LACCISA, DOUBL7, {BCALCOLA});
    addRow(label(QStringLiteral("Nota")), ANNOTA);
    grid->setColumnStretch(1, 1);

    // EntryScreen's button row goes under the grid.
    QHBoxLayout *buttons = makeButtonRow();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Focus goes back to PRODAZ whether or not a type was chosen, so its beer-type check runs when
    // the operator leaves it.
    connect(BPRODAZ, &QPushButton::clicked, this, [this] {
        guarded(this, [this] { pickBeerType(); });
        PRODAZ->setFocus(Qt::OtherFocusReason);
    });
    connect(BNPRODAZ, &QPushButton::clicked, this, [this] {
        guarded(this, [this] { addBeerType(); });
        PRODAZ->setFocus(Qt::OtherFocusReason);
    });
    // Ca&lcola is shown only when the excise is typed (see formShow); it proposes the computed
    // excise.
    connect(BCALCOLA, &QPushButton::clicked, this, [this] { guarded(this, [this] { proposeExcise(); }); });
    connect(BPREVENTIVA, &QPushButton::clicked, this,
            [this] { guarded(this, [this] { recallPreventiveCommunication(); }); });
    // New readings make the litres typed or computed before them stale.
    for (IntegerField *reading : {INTER1, INTER2}) {
        // Editing a reading clears the litres and drops m_litresFromMeter, so
        // refreshLitresFromMeter leaves DOUBL3 alone until leaving INTER2 computes it again. A
        // cancellation is excluded, since it keeps the sent values.
        connect(reading, &QLineEdit::textEdited, this, [this] {
            if (m_mode != EntryMode::RectifyCancel) {
                DOUBL3->clear();
                m_litresFromMeter = false;
            }
        });
    }
    // What the operator types (textEdited) as opposed to what the screen fills in (setText).
    connect(DOUBL2, &QLineEdit::textEdited, this, [this] { m_coefficientTyped = true; });
    // Litres typed by hand are no longer refreshed from the meter when the coefficient changes.
    connect(DOUBL3, &QLineEdit::textEdited, this, [this] { m_litresFromMeter = false; });
    // Only an excise the operator typed is rounded by roundTypedExcise.
    connect(DOUBL7, &QLineEdit::textEdited, this, [this] { m_exciseTyped = true; });
}

// In a cancellation every data field passes as it is, and only the note is checked.
EntryScreen::Check TFPRODUZIONE::dataCheck(std::function<CheckResult()> check)
{
    return [this, check = std::move(check)] {
        return m_mode == EntryMode::RectifyCancel ? CheckResult::ok() : check();
    };
}

void TFPRODUZIONE::registerFields()
{
    // The confirmation runs its own sequence (confirmChecks); these run when a field is left.
    addField(DATMOV, dataCheck([this] { return checkProductionDate(true); }));
    // A blank brew number is refused with no message.
    addField(NUMDOC, dataCheck([this] { return checkBrewNumber(); }));
    addField(DOUBL6, dataCheck([this] { return checkPecDate(); }));
    addField(MITDES, dataCheck([this] { return checkPecTime(); }));
    addField(PRODAZ, dataCheck([this] { return checkBeerType(); }));
    addField(DOUBL2, dataCheck([this] { return checkCoefficient(); }));
    // INTER1 has no leave check; leaving INTER2 checks both readings together, and confirmChecks
    // checks them again.
    addField(INTER1);
    addField(INTER2, dataCheck([this] { return checkMeterLeaving(); }));
    addField(DOUBL3, dataCheck([this] { return checkLitres(); }));
    addField(DOUBL5, dataCheck([this] { return checkDegreesPlato(true); }));
    // DOUBL4 is computed, so it has nothing to check.
    addField(DOUBL4);
    // Leaving DOUBL7 never refuses; it only rounds an excise the operator typed to two decimals.
    addField(DOUBL7, [this] {
        roundTypedExcise();
        return CheckResult::ok();
    }, CheckWhen::LeavingOnly);
    // The note is not wrapped in dataCheck, because in a cancellation it is the one thing asked
    // for.
    addField(ANNOTA, [this] { return checkNote(); });
}

// All per-entry state is reset here, so nothing from an earlier showing reaches the lookups, the
// flags or m_work.
void TFPRODUZIONE::formShow()
{
    const RunState &run = m_context.run;
    const CompanyRecord &company = m_context.gate.CurrentCompany;
    // The mode comes from the run state's three flags.
    m_mode = EntryModeFromFlags(run.ModifyFlag, run.RectifyCancelFlag, run.RectifyModifyFlag);
    // Only a meter type of "E" (after trimming) makes the coefficient visible and used; otherwise
    // the coefficient is 1.
    m_energyMeter = company.MeterType.trimmed() == u"E";
    // The excise rules depend on the company's excise code and on the whole-unit code from the
    // settings.
    m_rules = ExciseRulesFor(company.ExciseCode, m_context.settings.wholeUnitExciseCode());
    m_lastPrefillDate.reset();
    m_protocol.reset();
    m_amounts = {};
    m_productCode.clear();
    m_coefficientBeerType.clear();
    m_coefficientTyped = false;
    m_litresFromMeter = false;
    m_exciseTyped = false;
    m_work = MovementRecord();

    const QString caption = m_mode == EntryMode::RectifyCancel ? CancelCaption
        : m_mode == EntryMode::RectifyModify                   ? ModifyCaption
                                                               : NewCaption;
    setWindowTitle(caption);
    m_title->setText(caption);

    // Only a brewery of province "AO" types the excise itself.
    DOUBL7->setReadOnly(!m_rules.typedExcise);
    DOUBL7->setFocusPolicy(m_rules.typedExcise ? Qt::StrongFocus : Qt::NoFocus);
    setGreyed(DOUBL7, !m_rules.typedExcise);
    BCALCOLA->setVisible(m_rules.typedExcise);
    // Without an energy meter the coefficient and its label are hidden.
    LDOUBL2->setVisible(m_energyMeter);
    DOUBL2->setVisible(m_energyMeter);

    // Only a new entry passes true; litresEntered also waits for a key press in that mode.
    setExitChecksWaitForKey(m_mode == EntryMode::New);
    // Must follow the DOUBL7 setup above: setDataFieldsReadOnly only forces DOUBL7 read-only and
    // never sets it back to editable.
    setDataFieldsReadOnly(m_mode == EntryMode::RectifyCancel);
    // A preventive communication can be recalled only into a new entry.
    BPREVENTIVA->setVisible(m_mode == EntryMode::New);

    if (m_mode == EntryMode::New) {
        // RecordNumber 0 is what the duplicate check and StoreEntry receive for a new entry.
        ClearMovement(m_selected);
        m_selected.RecordNumber = 0;
        // Both the production date and the PEC date start as today, with the PEC time at 00:00.
        const QDate today = m_context.clock.today();
        DATMOV->setDate(today);
        DOUBL6->setDate(today);
        MITDES->setText(QStringLiteral("00:00"));
        for (QLineEdit *field : {NUMDOC, PRODAZ, PRODDO, ANNOTA})
            field->clear();
        for (QLineEdit *field : {static_cast<QLineEdit *>(DOUBL2), static_cast<QLineEdit *>(INTER1),
                                 static_cast<QLineEdit *>(INTER2), static_cast<QLineEdit *>(DOUBL3),
                                 static_cast<QLineEdit *>(DOUBL5), static_cast<QLineEdit *>(DOUBL4),
                                 static_cast<QLineEdit *>(DOUBL7)})
            field->clear();
        // The first reading is proposed for today's date; prefillMeter records that day, so
        // leaving DATMOV unchanged does not propose it again.
        guarded(this, [&] { prefillMeter(DATMOV->value()); });
    } else {
        // Other modes edit a trimmed copy of the run state's SelectedRecord.
        m_selected = run.SelectedRecord;
        TrimMovement(m_selected);
        fillFromSelected();
        // A record chosen to be modified is already worth confirming as it is.
        if (m_mode == EntryMode::ModifyUnsent)
            markKeyPressed();
    }
    // The register and rate of the date shown, without the meter prefill or the PEC date rule.
    guarded(this, [&] { showRegisterLookups(DATMOV->value()); });

    (m_mode == EntryMode::RectifyCancel ? static_cast<QWidget *>(ANNOTA) : DATMOV)->setFocus(Qt::OtherFocusReason);
}

// m_amounts starts from the record's stored amounts. The excise is shown with all its stored
// decimals and is marked as not typed.
void TFPRODUZIONE::fillFromSelected()
{
    const MovementRecord &r = m_selected;
    DATMOV->setValue(r.MovementDate);
    NUMDOC->setText(r.DocumentNumber);
    DOUBL6->setValue(r.PecDate);
    MITDES->setText(r.PecTime);
    PRODAZ->setText(r.Description);
    PRODDO->setText(r.ProductCode);
    m_productCode = r.ProductCode;
    DOUBL2->setValue(r.YieldCoefficient);
    // The stored coefficient is the one the record's litres came from: the beer-type lookup
    // keeps it as long as the beer type stays the same.
    m_coefficientTyped = true;
    // Trimmed, because checkBeerType compares it with the trimmed PRODAZ text.
    m_coefficientBeerType = r.Description.trimmed();
    DOUBL3->setValue(r.Litres);
    DOUBL5->setValue(r.DegreesPlato);
    // Hectolitre degrees are shown with 5 decimals.
    DOUBL4->setValue(r.HectolitreDegrees, 5);
    // Shown as stored, so an excise left untouched is stored again unchanged.
    showExcise(r.Excise, decimalsToShow(r.Excise, 2));
    INTER1->setValue(r.MeterStart);
    INTER2->setValue(r.MeterEnd);
    ANNOTA->setText(r.Note);
    m_amounts = {r.Litres, r.DegreesPlato, r.HectolitreDegrees, r.Excise};
}

// formShow calls this only with the cancellation test, so in the other modes the data fields keep
// their editable state.
void TFPRODUZIONE::setDataFieldsReadOnly(bool readOnly)
{
    for (QLineEdit *field : {static_cast<QLineEdit *>(DATMOV), NUMDOC, static_cast<QLineEdit *>(DOUBL6),
                             static_cast<QLineEdit *>(MITDES), PRODAZ, static_cast<QLineEdit *>(DOUBL2),
                             static_cast<QLineEdit *>(INTER1), static_cast<QLineEdit *>(INTER2),
                             static_cast<QLineEdit *>(DOUBL3), static_cast<QLineEdit *>(DOUBL5)})
        field->setReadOnly(readOnly);
    if (readOnly) {
        DOUBL7->setReadOnly(true);
        setGreyed(DOUBL7, true);
    }
    // The list, new-type and calculate buttons are disabled with the fields.
    for (QPushButton *button : {BPRODAZ, BNPRODAZ, BCALCOLA})
        button->setEnabled(!readOnly);
}

// --- checks ----------------------------------------------------------------------------------

CheckResult TFPRODUZIONE::checkProductionDate(bool leaving)
{
    // An empty date is refused with no message.
    if (!DATMOV->date())
        return CheckResult::failed();
    const double date = DATMOV->value();
    // Updates the register caption, the rate label and m_protocol for the date; a date with no
    // protocol in force is refused.
    showRegisterLookups(date);
    if (!m_protocol)
        return CheckResult::failed(msg::NoProtocol);
    // Only on leaving is the first reading proposed (new entry) and the PEC date adjusted, so
    // confirming never overwrites either.
    if (leaving) {
        if (m_mode == EntryMode::New)
            prefillMeter(date);
        const double pecDate = DOUBL6->value();
        // The PEC date is rewritten only when PecDateBeforeProduction returns a different value.
        const double adjusted = PecDateBeforeProduction(pecDate, date);
        if (adjusted != pecDate)
            DOUBL6->setValue(adjusted);
    }
    return CheckResult::ok();
}

CheckResult TFPRODUZIONE::checkBrewNumber()
{
    return NUMDOC->text().trimmed().isEmpty() ? CheckResult::failed() : CheckResult::ok();
}

CheckResult TFPRODUZIONE::checkPecDate()
{
    // An empty PEC date is refused; with no production date there is nothing to compare it with,
    // so it passes.
    if (!DOUBL6->date())
        return CheckResult::failed();
    if (!DATMOV->date())
        return CheckResult::ok();
    return toCheckResult(CheckPecDate(DOUBL6->value(), DATMOV->value()));
}

CheckResult TFPRODUZIONE::checkPecTime()
{
    return toCheckResult(CheckPecTime(MITDES->text()));
}

CheckResult TFPRODUZIONE::checkBeerType()
{
    const BeerTypeLookup lookup = FindBeerType(m_context.folders, PRODAZ->text(), op());
    switch (lookup.outcome) {
    // For an unknown type the picker opens and the field is refused, so whatever is picked is
    // checked again on leaving.
    case BeerTypeLookup::Outcome::UnknownBeerType:
        pickBeerType();
        return CheckResult::failed();
    case BeerTypeLookup::Outcome::NoCustomsCode:
        return CheckResult::failed(msg::NoCustomsCode);
    case BeerTypeLookup::Outcome::Found:
        break;
    }
    // PRODDO only displays the code; entry() stores m_productCode.
    m_productCode = lookup.productCode;
    PRODDO->setText(lookup.productCode);
    // The beer type proposes its coefficient; one the operator typed for this same beer type
    // since then stands (the confirmation runs this lookup again).
    const QString beerType = PRODAZ->text().trimmed();
    // For example, a record of type "X" opens with its coefficient marked as typed for "X".
    // Leaving "X" keeps that coefficient. Changing to "Y", whose lookup coefficient is 0.9, shows
    // 0.9, clears the typed flag and refreshes meter litres. A lookup coefficient of 0 or less
    // proposes nothing.
    if (lookup.yieldCoefficient > 0 && (!m_coefficientTyped || beerType != m_coefficientBeerType)) {
        showCoefficient(lookup.yieldCoefficient);
        refreshLitresFromMeter();
    }
    m_coefficientBeerType = beerType;
    // A fixed Plato degree greater than 0 overwrites DOUBL5.
    if (lookup.fixedPlato > 0)
        DOUBL5->setValue(lookup.fixedPlato);
    return CheckResult::ok();
}

CheckResult TFPRODUZIONE::checkCoefficient()
{
    // Any verdict that is not a refusal, warnings included, refreshes the meter litres with the
    // new coefficient.
    const FieldVerdict verdict = CheckYieldCoefficient(DOUBL2->value(5));
    if (!verdict.isRefused())
        refreshLitresFromMeter();
    return toCheckResult(verdict);
}

// Leaving INTER2 computes the litres from the readings: an energy meter uses the coefficient and 0
// decimals, any other meter uses 1 and -1 decimals. Either way m_litresFromMeter is set, so a
// later coefficient change recomputes them.
CheckResult TFPRODUZIONE::checkMeterLeaving()
{
    const qint32 start = INTER1->value();
    const qint32 end = INTER2->value();
    const FieldVerdict verdict = CheckProductionMeter(start, end);
    if (verdict.isRefused())
        return toCheckResult(verdict);
    // The company's litre rounding is passed to LitresFromMeter.
    const QString rounding = m_context.gate.CurrentCompany.LitreRounding;
    const double litres = LitresFromMeter(start, end, m_energyMeter ? DOUBL2->value(5) : 1.0, m_energyMeter, rounding);
    DOUBL3->setValue(litres, m_energyMeter ? 0 : -1);
    m_litresFromMeter = true;
    return CheckResult::ok();
}

CheckResult TFPRODUZIONE::checkLitres()
{
    return toCheckResult(CheckLitres(DOUBL3->value(5)));
}

CheckResult TFPRODUZIONE::checkDegreesPlato(bool leaving)
{
    // Only on leaving are the amounts computed; confirmChecks passes false and computes them once
    // after every step.
    const FieldVerdict verdict = CheckDegreesPlato(DOUBL5->value(5));
    if (!verdict.isRefused() && leaving)
        computeAmounts();
    return toCheckResult(verdict);
}

CheckResult TFPRODUZIONE::checkNote()
{
    // Outside rectifications any note is accepted.
    if (!IsRectification(m_mode))
        return CheckResult::ok();
    return toCheckResult(CheckRectificationNote(ANNOTA->text()));
}

// The note comes first in rectifications, and a cancellation stops there. The remaining checks run
// in field order, and the first one refused stops the confirmation at its field.
bool TFPRODUZIONE::confirmChecks()
{
    if (IsRectification(m_mode) && !present(checkNote(), ANNOTA))
        return false;
    // A cancellation stores nothing typed here: the sent record is cancelled as it is.
    if (m_mode == EntryMode::RectifyCancel)
        return true;

    struct Step {
        QWidget *field;
        std::function<CheckResult()> check;
    };
    std::vector<Step> steps{
        {DATMOV, [this] { return checkProductionDate(false); }},
        {NUMDOC, [this] { return checkBrewNumber(); }},
        {DOUBL6, [this] { return checkPecDate(); }},
        {MITDES, [this] { return checkPecTime(); }},
        {PRODAZ, [this] { return checkBeerType(); }},
    };
    // Without an energy meter the coefficient is 1 and is not asked for.
    if (m_energyMeter)
        steps.push_back({DOUBL2, [this] { return checkCoefficient(); }});
    steps.push_back({DOUBL3, [this] { return checkLitres(); }});
    steps.push_back({DOUBL5, [this] { return checkDegreesPlato(false); }});
    for (const Step &step : steps) {
        if (!present(step.check(), step.field))
            return false;
    }
    // Must come before computeAmounts, which reads DOUBL7 as the excise when it is typed.
    roundTypedExcise();
    computeAmounts();
    // The readings are checked again here, since INTER2's check ran only if the operator left that
    // field.
    if (!present(toCheckResult(CheckProductionMeter(INTER1->value(), INTER2->value())), INTER2))
        return false;

    // m_work is what save stores, so it must be built after the amounts are final.
    m_work = BuildProductionRecord(m_mode, m_selected, entry());
    // The movement's year file is read and a duplicate only raises a warning; confirmation returns
    // true whatever present answers.
    const std::vector<MovementRecord> stored = ReadMovements(MovementYearFile(m_context.folders, m_work));
    if (IsDuplicateProduction(stored, m_work, m_selected.RecordNumber))
        present(CheckResult::warning(msg::ProductionDuplicate), nullptr);
    return true;
}

bool TFPRODUZIONE::save()
{
    // A failed store only informs the operator that the selected record changed; save still
    // returns true.
    if (!StoreEntry(m_context.folders, m_mode, m_selected, m_context.run.SelectedYear, m_work, ANNOTA->text(), op()))
        op().info(msg::SelectedRecordChanged);
    return true;
}

// The amounts come from m_amounts rather than the fields, and a date with no protocol in force
// gives a default RegisterProtocol.
ProductionEntry TFPRODUZIONE::entry() const
{
    ProductionEntry e;
    e.movementDate = DATMOV->value();
    e.brewNumber = NUMDOC->text();
    e.pecDate = DOUBL6->value();
    e.pecTime = MITDES->text();
    e.beerType = PRODAZ->text().trimmed();
    e.productCode = m_productCode;
    // Without an energy meter the stored coefficient is 1.
    e.yieldCoefficient = m_energyMeter ? DOUBL2->value(5) : 1.0;
    e.meterStart = INTER1->value();
    e.meterEnd = INTER2->value();
    e.litres = m_amounts.litres;
    e.degreesPlato = m_amounts.degreesPlato;
    e.hectolitreDegrees = m_amounts.hectolitreDegrees;
    e.excise = m_amounts.excise;
    e.note = ANNOTA->text();
    e.protocol = m_protocol.value_or(RegisterProtocol());
    e.officeCode = m_context.gate.CurrentCompany.CustomsOfficeCode;
    return e;
}

// --- actions ---------------------------------------------------------------------------------

void TFPRODUZIONE::showRegisterLookups(double date)
{
    // An absent rate restores the plain excise label; an absent protocol empties the register
    // caption.
    const std::optional<double> rate = ExciseRateInForce(m_context.folders, date);
    LACCISA->setText(rate ? ExciseRateCaption(rate) : ExciseLabel);
    m_protocol = ProtocolInForce(m_context.folders, date);
    LTIPOREGISTRO->setText(m_protocol ? m_protocol->caption() : QString());
}

void TFPRODUZIONE::prefillMeter(double date)
{
    // Works on the whole day: proposing for the same day as last time does nothing, so a first
    // reading typed since is kept. A day without a stored reading leaves INTER1 as it is.
    const double day = RoundTo(date, 0);
    if (m_lastPrefillDate == day)
        return;
    m_lastPrefillDate = day;
    if (const std::optional<qint32> reading = PrefillMeterReading(m_context.folders, day))
        INTER1->setValue(*reading);
}

void TFPRODUZIONE::computeAmounts()
{
    // With a typed excise DOUBL7's value goes into the computation and is left shown; otherwise
    // the computed excise replaces it with 2 decimals.
    const std::optional<double> rate = ExciseRateInForce(m_context.folders, DATMOV->value());
    m_amounts = ComputeBrewAmounts(DOUBL3->value(5), DOUBL5->value(5), m_rules, rate, DOUBL7->value(5));
    DOUBL4->setValue(m_amounts.hectolitreDegrees, 5);
    if (!m_rules.typedExcise)
        DOUBL7->setValue(m_amounts.excise, 2);
}

// Works on a copy of the rules with typedExcise off, so the excise is computed from the rate even
// where it is normally typed. It is shown marked as not typed, so roundTypedExcise leaves it
// alone.
void TFPRODUZIONE::proposeExcise()
{
    ExciseRules computed = m_rules;
    computed.typedExcise = false;
    const std::optional<double> rate = ExciseRateInForce(m_context.folders, DATMOV->value());
    m_amounts = ComputeBrewAmounts(DOUBL3->value(5), DOUBL5->value(5), computed, rate, 0);
    DOUBL4->setValue(m_amounts.hectolitreDegrees, 5);
    showExcise(m_amounts.excise, 2);
}

void TFPRODUZIONE::roundTypedExcise()
{
    // Only when the rules ask for a typed excise and the operator has actually typed one.
    if (!m_rules.typedExcise || !m_exciseTyped)
        return;
    DOUBL7->setValue(RoundTo(DOUBL7->value(5), 2), 2);
}

// Any excise the screen shows is marked as not typed.
void TFPRODUZIONE::showExcise(double excise, int decimals)
{
    DOUBL7->setValue(excise, decimals);
    m_exciseTyped = false;
}

// Any coefficient the screen shows is marked as not typed, so a later beer-type lookup may replace
// it.
void TFPRODUZIONE::showCoefficient(double coefficient)
{
    DOUBL2->setValue(coefficient);
    m_coefficientTyped = false;
}

void TFPRODUZIONE::refreshLitresFromMeter()
{
    // Only energy-meter litres that came from the readings are refreshed, and never in a
    // cancellation; refused readings leave DOUBL3 unchanged.
    if (!m_energyMeter || !m_litresFromMeter || m_mode == EntryMode::RectifyCancel)
        return;
    const qint32 start = INTER1->value();
    const qint32 end = INTER2->value();
    if (CheckProductionMeter(start, end).isRefused())
        return;
    const QString rounding = m_context.gate.CurrentCompany.LitreRounding;
    DOUBL3->setValue(LitresFromMeter(start, end, DOUBL2->value(5), true, rounding), 0);
}

// Runs when the operator moves into the litres field. It does nothing in a cancellation, or in a
// new entry before any key has been pressed. Refused readings are reported naming INTER1. With a
// coefficient of exactly 1 the litres are filled from the readings; any other coefficient leaves
// them to checkMeterLeaving.
void TFPRODUZIONE::litresEntered()
{
    if (m_mode == EntryMode::RectifyCancel || (m_mode == EntryMode::New && !keyPressedSinceOpening()))
        return;
    const qint32 start = INTER1->value();
    const qint32 end = INTER2->value();
    if (CheckProductionMeter(start, end).isRefused()) {
        present(CheckResult::failed(QString(), INTER1), DOUBL3);
        return;
    }
    const double coefficient = m_energyMeter ? DOUBL2->value(5) : 1.0;
    if (coefficient == 1.0) {
        DOUBL3->setValue(LitresFromMeter(start, end, 1.0, false, QString()), -1);
        m_litresFromMeter = true;
    }
}

void TFPRODUZIONE::pickBeerType()
{
    // The picked code is written to the run state even when it is negative, which here means
    // nothing was picked.
    TFLISTVIEW picker(m_context.run.ScreenWorkWidth, m_context.run.ScreenWorkHeight, this);
    const qint32 code = picker.pickFromTable(m_context.folders, QStringLiteral("PRAZ"));
    m_context.run.PickedCode = code;
    if (code < 0)
        return;
    // PRODAZ receives the picked row's first text, trimmed.
    if (const auto row = CodeTable(m_context.folders, QStringLiteral("PRAZ")).findByCode(code))
        PRODAZ->setText(row->Text[0].trimmed());
}

void TFPRODUZIONE::addBeerType()
{
    // An empty result means no type was added, and PRODAZ is left unchanged.
    const QString added = insertNewCode(m_context, QStringLiteral("PRAZ"), this);
    if (!added.isEmpty())
        PRODAZ->setText(added);
}

void TFPRODUZIONE::recallPreventiveCommunication()
{
    // The selection screen is created on first use and kept for later recalls.
    if (!m_selection)
        m_selection = new TFSCEGLIMOVIMENTO(m_context, this);
    // A negative result means the choice was abandoned.
    if (m_selection->choose(u'C') < 0)
        return;
    const std::optional<MovementRecord> communication = m_selection->chosenRecord();
    if (!communication)
        return;
    // The communication's MeterEnd becomes the brew number. Its PEC date and time are copied only
    // when PecDate is above 10000; otherwise the fields keep what they had.
    DATMOV->setValue(communication->MovementDate);
    NUMDOC->setText(QString::number(communication->MeterEnd));
    PRODAZ->setText(communication->Description);
    if (communication->PecDate > 10000) {
        DOUBL6->setValue(communication->PecDate);
        MITDES->setText(communication->PecTime.trimmed());
    }
    // Presenting the beer-type check on PRODAZ brings in the customs code, the coefficient and any
    // fixed Plato for the recalled type.
    showRegisterLookups(DATMOV->value());
    present(checkBeerType(), PRODAZ);
}

// EntryScreen filters first; only an event it did not eat, a focus-in on DOUBL3 caused by the
// operator while the screen is visible, proposes litres. Its result is returned unchanged.
bool TFPRODUZIONE::eventFilter(QObject *watched, QEvent *event)
{
    const bool eaten = EntryScreen::eventFilter(watched, event);
    if (!eaten && watched == DOUBL3 && event->type() == QEvent::FocusIn && isVisible()
        && isOperatorMove(static_cast<QFocusEvent *>(event)->reason()))
        litresEntered();
    return eaten;
}
