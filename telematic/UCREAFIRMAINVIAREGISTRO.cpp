/*
 * Lists a year's flow candidates, lets the operator check some, and writes them as a flow file to
 * be signed. fillList builds the rows for the year, both on opening and on leaving LANNO with a
 * year in range. confirmChecks requires at least one checked row and a named flow. save maps the
 * checked row indexes back to the records from ReadFlowCandidates, runs the company and
 * meter-continuity checks, stamps the candidates and, when signing is not requested, the year's
 * records too, before writing the flow bytes. run.CurrentYear, CurrentFlowName and FlowKind are
 * shared through m_context.run.
 */
#include "telematic/UCREAFIRMAINVIAREGISTRO.h"

#include "recordstore/config_files.h"
#include "recordstore/io_error.h"
#include "reports/meter_continuity.h"
#include "telematic/flow_candidates.h"
#include "telematic/flow_file.h"
#include "telematic/flow_screen_parts.h"
#include "telematic/flow_stamp.h"
#include "telematic/movement_flow.h"
#include "telematic/signing_program.h"
#include "ui/app_context.h"
#include "ui/busy_cursor.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QListWidget>

#include <QPushButton>
#include <algorithm>

namespace {

// Inclusive limits for LANNO: 2008 and 2060 pass, while 2007 or 2061 fails the check on leaving
// the field.
constexpr int FirstYear = 2008;
constexpr int LastYear = 2060;

const QString NothingChosen = QStringLiteral("NON E' STATO SELEZIONATO ALCUN MESSAGGIO");
const QString LaterDates = QStringLiteral("Attenzione, date dei movimenti successive alla data del P.C.");

// Copy of the record with the flow date and number set; it rebuilds the stamped form that
// ClearFlowStamps must find if writing the file fails.
MovementRecord stamped(MovementRecord record, FlowStamp stamp)
{
    record.FlowDate = stamp.FlowDate;
    record.FlowNumber = stamp.FlowNumber;
    return record;
}

} // namespace

TFCREAFIRMAINVIAREGISTRO::TFCREAFIRMAINVIAREGISTRO(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_year(new IntegerField(this)),
      m_list(makeFlowList(this)),
      m_flow(context, this)
{
    setObjectName(QStringLiteral("FCREAFIRMAINVIAREGISTRO"));
    setWindowTitle(QStringLiteral("Crea il flusso - Firma - Invia nell'Ambiente Telematico della Dogana"));
    m_year->setObjectName(QStringLiteral("LANNO"));
    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Movimenti nell'anno:"), m_year);
    auto *flowFields = new QFormLayout;
    m_flow.addRowsTo(flowFields);
    const AllNoneButtons allNone = makeAllNoneButtons(m_list, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(flowFields);
    layout->addLayout(m_flow.makeFolderRow(this));
    layout->addLayout(makeButtonRow({allNone.all, allNone.none}));

    // The year is checked only when leaving the field, so a partly typed year does not refill the
    // list.
    addField(m_year, [this] { return yearLeft(); }, CheckWhen::LeavingOnly);
    addField(m_list);
    addField(m_flow.date, [this] { return m_flow.dateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flow.number);
    addField(m_flow.sign);
    placeAfterConfirm({allNone.all, allNone.none});
}

void TFCREAFIRMAINVIAREGISTRO::formShow()
{
    // The list opens fully checked: the flow can be confirmed without touching a field.
    markKeyPressed();
    // The flow name is reset on every opening, so a name from an earlier flow does not carry over
    // before BCONF names this one.
    m_context.run.CurrentFlowName = QStringLiteral("ERRORE");
    m_flow.reset();
    // A blank year defaults to today's year from the clock.
    if (m_context.run.CurrentYear.trimmed().isEmpty())
        m_context.run.CurrentYear = QString::number(m_context.clock.today().year());
    m_year->setText(m_context.run.CurrentYear);
    fillList(m_context.run.CurrentYear);
    m_flow.date->setFocus(Qt::OtherFocusReason);
}

CheckResult TFCREAFIRMAINVIAREGISTRO::yearLeft()
{
    const QString typed = m_year->text().trimmed();
    // The typed year is stored even when it is rejected, so run.CurrentYear can hold an
    // out-of-range value.
    m_context.run.CurrentYear = typed;
    // Text that is not a number converts to 0 and fails the range check; "2008" passes and "2061"
    // fails.
    const int year = typed.toInt();
    if (year < FirstYear || year > LastYear)
        return CheckResult::failed();
    fillList(typed);
    return CheckResult::ok();
}

void TFCREAFIRMAINVIAREGISTRO::fillList(const QString &year)
{
    // The list is emptied first, so a failed build leaves it empty instead of showing the previous
    // year's rows.
    m_list->clear();
    FlowCandidates candidates;
    // When building the candidates fails, guarded reports the error; no rows are added and the
    // later-date warning is skipped.
    if (!guarded(this, [&] { candidates = BuildFlowCandidates(m_context.folders, year, m_context.clock.today()); }))
        return;
    // Rows keep the order of candidates.rows, which save relies on when it maps row i to candidate
    // record i.
    for (const QString &row : std::as_const(candidates.rows))
        addCheckRow(m_list, row);
    if (candidates.laterThanToday)
        op().info(LaterDates);
}

bool TFCREAFIRMAINVIAREGISTRO::confirmChecks()
{
    if (checkedRows(m_list).empty())
        return present(CheckResult::failed(NothingChosen), m_list);
    // nameFlow returns the field to focus when the flow cannot be named; an empty result means the
    // flow now has its name.
    if (const auto wrong = m_flow.nameFlow(op()))
        return present(CheckResult::failed(), *wrong);
    return true;
}

bool TFCREAFIRMAINVIAREGISTRO::flowMayBeWritten(const std::vector<MovementRecord> &records)
{
    // A company problem stops the flow outright, whereas the meter-break warning below can be
    // passed.
    if (const auto problem = CheckMovementFlow(m_context.gate.CurrentCompany, records)) {
        op().info(*problem);
        return false;
    }
    // The agency reads the meter readings as one unbroken sequence: the operator sees every
    // break of the year before its movements go, and may send them all the same.
    const bool carriesMovements = std::any_of(records.begin(), records.end(), [](const MovementRecord &record) {
        // Only records of kind C trigger the meter-continuity check; a flow without any skips it.
        return record.RecordKind.trimmed() == u"C";
    });
    if (carriesMovements) {
        // A MeterType of "C" is passed as the litreMeter flag to loadMeterContinuity.
        const bool litreMeter = m_context.gate.CurrentCompany.MeterType.trimmed() == u"C";
        const QString breaks = meterBreaksWarning(
            loadMeterContinuity(m_context.folders, m_context.run.CurrentYear.toInt(), litreMeter));
        // An empty text means no breaks. Otherwise, if the operator declines the warning, the flow
        // stops here before anything is stamped.
        if (!breaks.isEmpty() && !op().warning(breaks))
            return false;
    }
    return true;
}

bool TFCREAFIRMAINVIAREGISTRO::save()
{
    const std::vector<int> rows = checkedRows(m_list);
    const std::vector<MovementRecord> candidates = ReadFlowCandidates(m_context.folders);
    std::vector<MovementRecord> chosen;
    // Row indexes beyond the file's records are dropped. For example, rows {0, 5} with 3 records
    // keep only record 0.
    for (const int row : rows) {
        if (std::size_t(row) < candidates.size())
            chosen.push_back(candidates[std::size_t(row)]);
    }
    // Returns false with nothing removed, stamped or written.
    if (chosen.empty())
        return false;
    if (!flowMayBeWritten(chosen))
        return false;

    RunState &run = m_context.run;
    const FlowStamp stamp{m_flow.chosenDate(), m_flow.chosenNumber()};
    const bool signHere = m_flow.sign->isChecked();
    run.FlowKind = u'C';
    // An earlier signed file at SignedFlowPath is removed before the new flow is produced.
    if (m_flow.signedFilePresent())
        RemoveSignedFlow(run.SignedFlowPath);

    {
        const BusyCursor busy;
        // The candidate file is stamped by row index whether or not CFIRMA is checked.
        StampCandidates(m_context.folders, rows, stamp.FlowDate, stamp.FlowNumber);

        // Without signing here the records count as sent from now on. Those another
        // workstation changed meanwhile stay out of the flow.
        std::vector<MovementRecord> carried = chosen;
        std::vector<MovementRecord> stampedNow;
        // Only without signing are the year's records stamped now. With signing, stampedNow stays
        // empty, so a write failure has no year records to unstamp.
        if (!signHere) {
            const StampOutcome outcome =
                StampFlowRecords(m_context.folders, run.CurrentYear, chosen, stamp, op());
            std::erase_if(carried, [&](const MovementRecord &r) {
                return std::any_of(outcome.changedMeanwhile.begin(), outcome.changedMeanwhile.end(),
                                   [&](const MovementRecord &changed) {
                                       // A chosen record is dropped when its padded stored bytes
                                       // equal those of an entry in changedMeanwhile.
                                       return layout::toBytes(layout::padded(changed)) == layout::toBytes(layout::padded(r));
                                   });
            });
            for (const MovementRecord &r : carried)
                stampedNow.push_back(stamped(r, stamp));
            if (!outcome.changedMeanwhile.empty())
                op().info(ChangedMeanwhileMessage(outcome.changedMeanwhile));
            // If every chosen record changed meanwhile, no flow file is written, yet save still
            // returns true.
            if (carried.empty())
                return true;
        }

        // Only the carried records go into the flow; when signing here, carried equals chosen.
        const QByteArray flow = MovementFlowBytes(m_context.gate.CurrentCompany, run.CurrentFlowName, stamp.FlowDate, carried);
        try {
            WriteFlowFile(ToSignFlowPath(m_context.gate.ApplConfig, run.CurrentFlowName), flow);
        } catch (const IoError &) {
            // No flow, so nothing went out: the records become sendable again.
            if (!stampedNow.empty())
                ClearFlowStamps(m_context.folders, run.CurrentYear, stampedNow, op());
            // The IoError is rethrown after the stamps are cleared, so the caller still sees the
            // failure.
            throw;
        }
    }

    // Runs after the busy cursor's scope has ended.
    if (signHere)
        handOverForSigning();
    return true;
}

void TFCREAFIRMAINVIAREGISTRO::handOverForSigning()
{
    // With no signing program configured, the transmission opener runs directly. With one
    // configured, the opener runs only if StartSigningProgram succeeds.
    const bool hasProgram = !m_context.gate.ApplConfig.Text[appl::SigningProgram].trimmed().isEmpty();
    if (hasProgram && !StartSigningProgram(m_context.gate.ApplConfig))
        return;
    if (m_openTransmission)
        m_openTransmission();
}
