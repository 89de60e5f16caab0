/*
 * Entry screen for a washing or sanitation movement with a start and an end meter reading, in new,
 * rectify-cancel or rectify-modify mode, decided from the run flags in formShow. checkWashingDate
 * finds the protocol in force and the washing code that confirmChecks needs later. confirmChecks
 * builds m_work, and save stores that same record, so confirmChecks must succeed before save.
 * m_lastPrefillDate stops the start-reading prefill from running again for the same day.
 */
#include "movements/ULAVAGGI.h"

#include "movements/movement_file.h"
#include "movements/production_rules.h"
#include "movements/verdict_check.h"
#include "recordstore/default_tables.h"
#include "recordstore/numbers.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace msg = production_messages;

namespace {

const QString NewCaption = QStringLiteral("Lavaggio / sanificazione");
const QString CancelCaption = QStringLiteral("RETTIFICA: cancella un lavaggio già inviato al sistema telematico");
const QString ModifyCaption = QStringLiteral("RETTIFICA: modifica un lavaggio già inviato al sistema telematico");

} // namespace

TFLAVAGGIO::TFLAVAGGIO(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent), m_context(context)
{
    setObjectName(QStringLiteral("FLAVAGGIO"));
    buildControls();
    // The start reading has no check of its own; checkMeter checks both readings when the end
    // reading is left and points an error at INTER1.
    addField(DATMOV, [this] { return checkWashingDate(true); });
    addField(INTER1);
    addField(INTER2, [this] { return checkMeter(); });
    addField(ANNOTA, [this] { return checkNote(); });
    setFirstField(DATMOV);
}

void TFLAVAGGIO::buildControls()
{
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("TITOLO"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    LTIPOREGISTRO = new QLabel(this);
    LTIPOREGISTRO->setObjectName(QStringLiteral("LTIPOREGISTRO"));
    DATMOV = new DateField(this);
    DATMOV->setObjectName(QStringLiteral("DATMOV"));
    INTER1 = new IntegerField(this);
    INTER1->setObjectName(QStringLiteral("INTER1"));
    INTER1->setNegativeAllowed(false);
    INTER2 = new IntegerField(this);
    INTER2->setObjectName(QStringLiteral("INTER2"));
    INTER2->setNegativeAllowed(false);
    MTOTALE = new QLineEdit(this);
    MTOTALE->setObjectName(QStringLiteral("MTOTALE"));
    MTOTALE->setReadOnly(true);
    MTOTALE->setFocusPolicy(Qt::NoFocus);
    MTOTALE->setMaxLength(11); // a difference of two readings
    ANNOTA = new QLineEdit(this);
    ANNOTA->setObjectName(QStringLiteral("ANNOTA"));
    ANNOTA->setMaxLength(200);
    for (QLineEdit *field : {static_cast<QLineEdit *>(INTER1), static_cast<QLineEdit *>(INTER2), MTOTALE})
        field->setAlignment(Qt::AlignRight);

    // Each field is as wide as what it holds (EntryScreen fits them when the screen is shown).

    auto *grid = new QGridLayout;
    int row = 0;
    // The note stretches across the column, while every other field keeps its own width, aligned
    // left.
    auto addRow = [&](const QString &label, QWidget *field) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        if (field == ANNOTA)
            grid->addWidget(field, row++, 1);
        else
            grid->addWidget(field, row++, 1, Qt::AlignLeft);
    };
    grid->addWidget(new QLabel(QStringLiteral("Registro:"), this), row, 0, Qt::AlignRight);
    grid->addWidget(LTIPOREGISTRO, row++, 1);
    addRow(QStringLiteral("Data del lavaggio"), DATMOV);
    // The meter heading spans both columns.
    grid->addWidget(new QLabel(QStringLiteral("Misuratore della produzione di birra:   "), this), row++, 0, 1, 2);
    addRow(QStringLiteral("Lettura iniziale "), INTER1);
    addRow(QStringLiteral("Lettura finale"), INTER2);
    addRow(QStringLiteral("Pari a:"), MTOTALE);
    addRow(QStringLiteral("Nota"), ANNOTA);
    grid->setColumnStretch(1, 1);

    QHBoxLayout *buttons = makeButtonRow();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TFLAVAGGIO::formShow()
{
    const RunState &run = m_context.run;
    // The mode and all the per-opening state are reset on every show, so a protocol, a washing
    // code or a prefill day from an earlier opening cannot carry over.
    m_mode = EntryModeFromFlags(run.ModifyFlag, run.RectifyCancelFlag, run.RectifyModifyFlag);
    m_lastPrefillDate.reset();
    m_protocol.reset();
    m_washingCode.clear();
    m_work = MovementRecord();

    const QString caption = m_mode == EntryMode::RectifyCancel ? CancelCaption
        : m_mode == EntryMode::RectifyModify                   ? ModifyCaption
                                                               : NewCaption;
    setWindowTitle(caption);
    m_title->setText(caption);
    MTOTALE->clear();
    LTIPOREGISTRO->clear();

    // Every mode needs a key press before confirming; only a new washing also waits for one
    // before checking the fields it leaves.
    setExitChecksWaitForKey(m_mode == EntryMode::New);
    const bool cancelling = m_mode == EntryMode::RectifyCancel;
    // A cancellation locks the date and the readings, leaving only the note editable, and the
    // focus goes there.
    for (QLineEdit *field : {static_cast<QLineEdit *>(DATMOV), static_cast<QLineEdit *>(INTER1),
                             static_cast<QLineEdit *>(INTER2)})
        field->setReadOnly(cancelling);

    if (m_mode == EntryMode::New) {
        ClearMovement(m_selected);
        // A new washing carries record number 0, and confirmChecks passes that number to
        // IsDuplicateWashing.
        m_selected.RecordNumber = 0;
        DATMOV->setDate(m_context.clock.today());
        for (QLineEdit *field : {static_cast<QLineEdit *>(INTER1), static_cast<QLineEdit *>(INTER2), ANNOTA})
            field->clear();
        // The prefill reads the movement files, so it runs inside guarded to keep a read error
        // from stopping the show.
        guarded(this, [&] { prefillMeter(DATMOV->value()); });
    } else {
        m_selected = run.SelectedRecord;
        TrimMovement(m_selected);
        DATMOV->setValue(m_selected.MovementDate);
        INTER1->setValue(m_selected.MeterStart);
        INTER2->setValue(m_selected.MeterEnd);
        ANNOTA->setText(m_selected.Note);
    }
    (cancelling ? static_cast<QWidget *>(ANNOTA) : DATMOV)->setFocus(Qt::OtherFocusReason);
}

CheckResult TFLAVAGGIO::checkWashingDate(bool leaving)
{
    if (!DATMOV->date())
        return CheckResult::failed();
    const double date = DATMOV->value();
    // The protocol is looked up again on every date check, so a changed date can change the
    // protocol and the register caption. When no protocol is found, m_protocol is empty and the
    // check fails.
    m_protocol = ProtocolInForce(m_context.folders, date);
    if (!m_protocol)
        return CheckResult::failed(msg::NoProtocol);
    m_washingCode = readWashingCode(m_context.folders);
    LTIPOREGISTRO->setText(m_protocol->caption());
    // Only leaving the field in New mode prefills; the confirmation passes false, so readings
    // already typed are not overwritten then.
    if (leaving && m_mode == EntryMode::New)
        prefillMeter(date);
    return CheckResult::ok();
}

CheckResult TFLAVAGGIO::checkMeter()
{
    const qint32 start = INTER1->value();
    const qint32 end = INTER2->value();
    // The difference is computed in 64 bits, so no pair of qint32 readings overflows. For example,
    // a start of 1500 and an end of 1200 shows -300, and CheckWashingMeter decides whether the
    // pair is accepted.
    MTOTALE->setText(QString::number(qint64(end) - qint64(start)));
    return toCheckResult(CheckWashingMeter(start, end), INTER1);
}

CheckResult TFLAVAGGIO::checkNote()
{
    if (!IsRectification(m_mode))
        return CheckResult::ok();
    return toCheckResult(CheckRectificationNote(ANNOTA->text()));
}

void TFLAVAGGIO::prefillMeter(double date)
{
    // The date is rounded to a whole day, so two values on the same day count as one. The day is
    // recorded before the lookup, so a day with no reading is not looked up twice, and an edit to
    // INTER1 survives leaving the date again.
    const double day = RoundTo(date, 0);
    if (m_lastPrefillDate == day)
        return;
    m_lastPrefillDate = day;
    if (const std::optional<qint32> reading = PrefillMeterReading(m_context.folders, day))
        INTER1->setValue(*reading);
}

bool TFLAVAGGIO::confirmChecks()
{
    // A rectification checks the note first, then the date, then the readings.
    if (IsRectification(m_mode) && !present(checkNote(), ANNOTA))
        return false;
    // Every mode, a cancellation included, checks the date and the readings.
    if (!present(checkWashingDate(false), DATMOV) || !present(checkMeter(), INTER2))
        return false;

    WashingEntry entry;
    entry.movementDate = DATMOV->value();
    entry.washingCode = m_washingCode;
    entry.meterStart = INTER1->value();
    entry.meterEnd = INTER2->value();
    entry.note = ANNOTA->text();
    // m_protocol holds a value here because checkWashingDate has just returned ok.
    entry.protocol = *m_protocol;
    entry.officeCode = m_context.gate.CurrentCompany.CustomsOfficeCode;
    m_work = BuildWashingRecord(m_mode, m_selected, entry);

    // The file searched for duplicates is the year file of the built record, and a duplicate only
    // gives a warning.
    const std::vector<MovementRecord> stored = ReadMovements(MovementYearFile(m_context.folders, m_work));
    if (IsDuplicateWashing(stored, m_work, m_selected.RecordNumber))
        present(CheckResult::warning(msg::WashingDuplicate), nullptr);
    return true;
}

bool TFLAVAGGIO::save()
{
    // StoreEntry receives the selected record and SelectedYear so it can find the original record.
    // When it reports false, the operator is told, and save still returns true.
    if (!StoreEntry(m_context.folders, m_mode, m_selected, m_context.run.SelectedYear, m_work, ANNOTA->text(), op()))
        op().info(msg::SelectedRecordChanged);
    return true;
}
