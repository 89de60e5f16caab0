/*
 * Entry screen for the preventive communication of a brew. For a modification, formShow loads the
 * communication in SelectedRecord. For a new one it proposes tomorrow's date, and the meter
 * reading and annual number that go with that date. Checks run as each field is left and again in
 * confirmChecks; the beer-type check also captures the Plato degrees that save stores. save only
 * builds and stores the record and keeps it in m_saved. Once the dialog has closed, done hands it
 * to afterSave, which writes the letter PDF and, when CINVIA is checked, opens the sending screen
 * on it.
 */
#include "pec/UPREVENTIVA.h"

#include "masterdata/UListView.h"
#include "masterdata/new_code.h"
#include "pec/UINVIA_PEC.h"
#include "pec/memo_field.h"
#include "pec/preventive_file.h"
#include "pec/preventive_pdf.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {

// The beer-type table used by the check, the picker and the new-code editor alike.
const QString BeerTypesTable = QStringLiteral("PRAZ");
const QString NotAfterToday =
    QStringLiteral("ATTENZIONE, la data di produzione dovrebbe essere successiva alla data odierna");
// Character limits of the beer type, tanks and note fields.
constexpr int BeerTypeLength = 100;
constexpr int TanksLength = 21;
constexpr int NoteLength = 250;

} // namespace

TFPREVENTIVA::TFPREVENTIVA(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_date(new DateField(this)),
      m_number(new IntegerField(this)),
      m_beerType(new MemoField(BeerTypeLength, this)),
      m_list(new QPushButton(tr("&Elenco"), this)),
      m_newBeerType(new QPushButton(tr("&Nuovo"), this)),
      m_tanks(new QLineEdit(this)),
      m_litres(new AmountField(this)),
      m_meter(new IntegerField(this)),
      m_note(new MemoField(NoteLength, this)),
      m_openSending(new QCheckBox(tr("Apri il form per inviare la PEC dopo la Conferma"), this))
{
    setObjectName(QStringLiteral("FPREVENTIVA"));
    setWindowTitle(tr("Comunicazione preventiva"));

    m_date->setObjectName(QStringLiteral("DATMOV"));
    m_number->setObjectName(QStringLiteral("INTER2"));
    m_beerType->setObjectName(QStringLiteral("PRODAZ"));
    m_list->setObjectName(QStringLiteral("BPRODAZ"));
    m_newBeerType->setObjectName(QStringLiteral("BNPRODAZ"));
    m_tanks->setObjectName(QStringLiteral("NUMDOC"));
    m_litres->setObjectName(QStringLiteral("DOUBL3"));
    m_meter->setObjectName(QStringLiteral("INTER1"));
    m_note->setObjectName(QStringLiteral("ANNOTA"));
    m_openSending->setObjectName(QStringLiteral("CINVIA"));

    m_number->setAlignment(Qt::AlignRight);
    m_litres->setAlignment(Qt::AlignRight);
    m_meter->setAlignment(Qt::AlignRight);
    m_tanks->setMaxLength(TanksLength);
    // Two text lines tall for the beer type and four for the note, plus 12 pixels.
    m_beerType->setFixedHeight(m_beerType->fontMetrics().lineSpacing() * 2 + 12);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 4 + 12);
    m_openSending->setChecked(true);

    // The list buttons act on the beer type without taking the focus from it; the keyboard
    // reaches them with their accelerators.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setToolTip(tr("mostra la tabella"));
    m_newBeerType->setFocusPolicy(Qt::NoFocus);
    m_newBeerType->setToolTip(tr("Inserisce Nuovo Codice"));
    // Each button's work runs inside guarded, so an error from the table is reported instead of
    // escaping the slot.
    connect(m_list, &QPushButton::clicked, this, [this] { guarded(this, [this] { pickBeerType(); }); });
    connect(m_newBeerType, &QPushButton::clicked, this, [this] { guarded(this, [this] { addBeerType(); }); });

    auto *grid = new QGridLayout(this);
    int row = 0;
    const auto addRow = [&](const QString &label, QWidget *field) {
        grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addRow(tr("Data della Cotta"), m_date);
    addRow(tr("Numero progressivo annuale"), m_number);
    auto *beerButtons = new QHBoxLayout;
    beerButtons->addWidget(m_list);
    beerButtons->addWidget(m_newBeerType);
    beerButtons->addStretch();
    addRow(tr("Tipo di Birra da produrre"), m_beerType);
    // The two buttons take their own row under the beer type, in the field column.
    grid->addLayout(beerButtons, row++, 1);
    addRow(tr("Tini di fermentazione/maturazione"), m_tanks);
    addRow(tr("Litri di mosto presunti"), m_litres);
    addRow(tr("Misuratore della produzione di birra:   Lettura attuale"), m_meter);
    addRow(tr("Nota"), m_note);
    QHBoxLayout *buttons = makeButtonRow({m_openSending});
    grid->addLayout(buttons, row, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(640, sizeHint().height());

    // The date's check, with its defaults and today warning, runs when the field is left;
    // confirmChecks tests the date through brewDateValid instead. Meter and note have no checks.
    addField(m_date, [this] { return brewDateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_number, [this] { return annualNumberValid(); });
    addField(m_beerType, [this] { return beerTypeValid(); });
    addField(m_tanks, [this] { return tanksValid(); });
    addField(m_litres, [this] { return litresValid(); });
    addField(m_meter);
    addField(m_note);
    setFirstField(m_date);
    placeAfterConfirm({m_openSending});
}

TFPREVENTIVA::~TFPREVENTIVA() = default;

// Built on first use and owned by this screen through its Qt parent.
TFINVIA_PEC *TFPREVENTIVA::sendingScreen()
{
    if (!m_sending)
        m_sending = new TFINVIA_PEC(m_context, this);
    return m_sending;
}

bool TFPREVENTIVA::modifying() const
{
    return m_context.run.ModifyFlag;
}

void TFPREVENTIVA::formShow()
{
    // Reset on every show so nothing from a previous opening, such as a pending saved record or a
    // defaults date, carries over.
    m_saved.reset();
    m_defaultsDate.reset();
    // Set again by beerTypeValid when the beer type passes.
    m_platoDegrees = 0;
    m_number->clear();
    m_beerType->clear();
    m_tanks->clear();
    m_litres->clear();
    m_meter->clear();
    m_note->clear();

    if (modifying()) {
        // Every field from the communication; nothing is proposed.
        setExitChecksWaitForKey(false);
        MovementRecord record = m_context.run.SelectedRecord;
        TrimMovement(record);
        m_date->setValue(record.MovementDate);
        m_tanks->setText(record.DocumentNumber);
        m_beerType->setText(record.Description);
        m_litres->setValue(record.Litres);
        m_meter->setValue(record.MeterStart);
        // MeterEnd holds the annual number and MeterStart the meter reading.
        m_number->setValue(record.MeterEnd);
        m_note->setText(record.Note);
    } else {
        // Nothing is checked on the way until the operator has typed something.
        setExitChecksWaitForKey(true);
        m_context.run.SelectedRecord.RecordNumber = 0;
        const QDate tomorrow = m_context.clock.today().addDays(1);
        m_date->setDate(tomorrow);
        // A failure while proposing is reported and leaves the number and meter empty, with the
        // screen still open.
        guarded(this, [&] { proposeDefaults(tomorrow); });
    }
    m_date->setFocus(Qt::OtherFocusReason);
    m_date->setCursorPosition(0);
}

void TFPREVENTIVA::proposeDefaults(const QDate &brewDate)
{
    // Remembered so that brewDateLeft proposes again only when the date changes.
    m_defaultsDate = brewDate;
    // Without a proposed reading the meter keeps its current value, which is empty after formShow.
    if (const auto reading = preventive::proposedMeterReading(m_context.folders, brewDate))
        m_meter->setValue(*reading);
    m_number->setValue(preventive::proposedAnnualNumber(m_context.folders, brewDate));
}

CheckResult TFPREVENTIVA::brewDateValid() const
{
    return m_date->date() ? CheckResult::ok() : CheckResult::failed();
}

CheckResult TFPREVENTIVA::brewDateLeft()
{
    const auto brewDate = m_date->date();
    if (!brewDate)
        return CheckResult::failed();
    // Only for a new communication whose date differs from the one last proposed for; leaving the
    // date unchanged keeps what the operator typed in number and meter.
    if (!modifying() && m_defaultsDate != brewDate)
        proposeDefaults(*brewDate);
    // A brew is announced beforehand: at least one day after today.
    if (dates::fromDate(*brewDate) - dates::fromDate(m_context.clock.today()) < 0.9)
        return CheckResult::warning(NotAfterToday);
    return CheckResult::ok();
}

CheckResult TFPREVENTIVA::annualNumberValid() const
{
    return m_number->value() > 0 ? CheckResult::ok() : CheckResult::failed();
}

CheckResult TFPREVENTIVA::beerTypeValid()
{
    // Only the key text is filled; the rest of the probe is blank.
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = m_beerType->text();
    if (const auto row = CodeTable(m_context.folders, BeerTypesTable).findByKey(probe, op())) {
        // Kept for save, which puts it in the communication.
        m_platoDegrees = row->Value1[1];
        return CheckResult::ok();
    }
    // Not a beer type of the table: the operator picks one and stays on the field.
    pickBeerType();
    return CheckResult::failed();
}

CheckResult TFPREVENTIVA::tanksValid() const
{
    return m_tanks->text().trimmed().isEmpty() ? CheckResult::failed() : CheckResult::ok();
}

CheckResult TFPREVENTIVA::litresValid() const
{
    // Zero and negative litres fail; the tiny threshold stops an amount that rounds to zero from
    // passing.
    return m_litres->value(5) >= 0.000001 ? CheckResult::ok() : CheckResult::failed();
}

bool TFPREVENTIVA::confirmChecks()
{
    // The brew date's warning was given when it was left; here only its validity counts.
    if (!present(brewDateValid(), m_date))
        return false;
    // Checked in screen order; the first failure stops, and the beer-type check may open the
    // picker.
    for (QWidget *field : {static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_beerType),
                           static_cast<QWidget *>(m_tanks), static_cast<QWidget *>(m_litres)}) {
        if (!runCheck(field))
            return false;
    }
    return true;
}

void TFPREVENTIVA::pickBeerType()
{
    // Built on first use at the work-area size from the run context.
    if (!m_picker)
        m_picker = new TFLISTVIEW(m_context.run.ScreenWorkWidth, m_context.run.ScreenWorkHeight, this);
    const qint32 code = m_picker->pickFromTable(m_context.folders, BeerTypesTable);
    // A negative code means the picker was closed without a choice, and the field is left as it
    // was.
    if (code < 0)
        return;
    if (const auto row = CodeTable(m_context.folders, BeerTypesTable).findByCode(code))
        m_beerType->setText(row->Text[0].trimmed());
}

void TFPREVENTIVA::addBeerType()
{
    // The beer-type editor for one insertion; the type it adds is the one to produce.
    const QString added = insertNewCode(m_context, BeerTypesTable, this);
    // An empty result means nothing was added, so the typed beer type stays.
    if (!added.isEmpty())
        m_beerType->setText(added);
}

bool TFPREVENTIVA::save()
{
    preventive::CommunicationFields fields;
    // The date is dereferenced unchecked; confirmChecks refuses an empty date through
    // brewDateValid.
    fields.brewDate = *m_date->date();
    fields.annualNumber = m_number->value();
    fields.beerType = m_beerType->text();
    fields.platoDegrees = m_platoDegrees;
    fields.tanks = m_tanks->text();
    fields.litres = m_litres->value(5);
    fields.meterReading = m_meter->value();
    fields.note = m_note->text();

    // A null pointer stores a new communication; otherwise the selected one is replaced.
    const MovementRecord *replaced = modifying() ? &m_context.run.SelectedRecord : nullptr;
    const MovementRecord record = preventive::buildCommunication(replaced, fields);
    // Kept rather than acted on here: the PDF and the sending screen wait until the dialog has
    // closed. save itself always returns true.
    m_saved = preventive::storeCommunication(m_context.folders, record, replaced, op());
    return true;
}

void TFPREVENTIVA::done(int result)
{
    // The screen closes first; std::exchange clears m_saved before afterSave, so the record is
    // handled exactly once.
    EntryScreen::done(result);
    if (m_saved)
        afterSave(*std::exchange(m_saved, std::nullopt));
}

void TFPREVENTIVA::afterSave(const MovementRecord &saved)
{
    // The screen is closed: the letter goes straight into its PDF, then the sending screen.
    QWidget *owner = parentWidget() ? parentWidget() : this;
    // If the PDF cannot be written, the sending screen is not opened.
    if (!guarded(owner, [&] { preventive::writeLetterPdf(m_context.folders, saved); }))
        return;
    if (!m_openSending->isChecked())
        return;
    // The sending screen's opening reads the communication from SelectedRecord.
    m_context.run.SelectedRecord = saved;
    sendingScreen()->exec();
}
