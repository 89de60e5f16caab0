/*
 * Lists the unsent register requests, lets the operator check some, and writes them as a
 * register-request flow to be signed. fillList shows one row per request from
 * BuildRequestCandidates, and confirmChecks needs a checked row and a named flow. save reads the
 * candidates again from RequestCandidatesPath and maps the checked rows to them. It then checks
 * the company, stamps the chosen requests with the flow date and number, leaves out those changed
 * meanwhile and writes the rest. If the write fails, the stamps of the written requests are
 * cleared before the error is rethrown.
 */
#include "telematic/UCREAFIRMAINVIARE_TE.h"

#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "telematic/flow_file.h"
#include "telematic/flow_screen_parts.h"
#include "telematic/flow_stamp.h"
#include "telematic/movement_flow.h"
#include "telematic/register_request_flow.h"
#include "telematic/register_requests.h"
#include "telematic/signing_program.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>

#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

const QString NothingChosen = QStringLiteral("NON E' STATA SELEZIONATA ALCUNA RICHIESTA");

// Byte form of the padded record, used to compare records field for field when filtering out those
// changed meanwhile.
QByteArray storedForm(const MovementRecord &record)
{
    return layout::toBytes(layout::padded(record));
}

} // namespace

TFCREAFIRMAINVIARE_TE::TFCREAFIRMAINVIARE_TE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_list(makeFlowList(this)),
      m_flow(context, this)
{
    setObjectName(QStringLiteral("FCREAFIRMAINVIARE_TE"));
    setWindowTitle(QStringLiteral("Crea il flusso - Firma - Invia le richieste per i Registri Telematici"));

    auto *flowFields = new QFormLayout;
    m_flow.addRowsTo(flowFields);
    const AllNoneButtons allNone = makeAllNoneButtons(m_list, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(flowFields);
    layout->addLayout(m_flow.makeFolderRow(this));
    layout->addLayout(makeButtonRow({allNone.all, allNone.none}));

    addField(m_list);
    addField(m_flow.date, [this] { return m_flow.dateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flow.number);
    addField(m_flow.sign);
    placeAfterConfirm({allNone.all, allNone.none});
}

void TFCREAFIRMAINVIARE_TE::formShow()
{
    // Marks a key as pressed, so BCONF can be confirmed without typing first.
    markKeyPressed();
    m_context.run.CurrentFlowName = QStringLiteral("ERRORE");
    m_flow.reset();
    fillList();
    m_flow.date->setFocus(Qt::OtherFocusReason);
}

void TFCREAFIRMAINVIARE_TE::fillList()
{
    m_list->clear();
    std::vector<MovementRecord> requests;
    // A failure is reported by guarded and leaves the list empty, since it was cleared first.
    guarded(this, [&] { requests = BuildRequestCandidates(m_context.folders); });
    // Rows are added in candidate order, so row i matches record i of the file save reads.
    for (const MovementRecord &request : requests)
        addCheckRow(m_list, RegisterRequestRow(request));
}

bool TFCREAFIRMAINVIARE_TE::confirmChecks()
{
    if (checkedRows(m_list).empty())
        return present(CheckResult::failed(NothingChosen), m_list);
    if (const auto wrong = m_flow.nameFlow(op()))
        return present(CheckResult::failed(), *wrong);
    return true;
}

bool TFCREAFIRMAINVIARE_TE::save()
{
    const std::vector<MovementRecord> candidates =
        TypedRecordFile<MovementRecord>(RequestCandidatesPath(m_context.folders)).readIfPresent();
    std::vector<MovementRecord> chosen;
    // Rows past the end of the file's records are skipped, as in the movement flow screen.
    for (const int row : checkedRows(m_list)) {
        if (std::size_t(row) < candidates.size())
            chosen.push_back(candidates[std::size_t(row)]);
    }
    if (chosen.empty())
        return false;
    // Only the company is checked here; there is no meter-continuity warning for requests.
    if (const auto problem = CheckFlowCompany(m_context.gate.CurrentCompany)) {
        op().info(*problem);
        return false;
    }

    RunState &run = m_context.run;
    // FlowKind is set to 'R' before anything is stamped or written.
    run.FlowKind = u'R';
    if (m_flow.signedFilePresent())
        RemoveSignedFlow(run.SignedFlowPath);

    const FlowStamp stamp{m_flow.chosenDate(), m_flow.chosenNumber()};
    // Requests are stamped at once, whether or not CFIRMA is checked.
    const StampOutcome outcome = StampRegisterRequests(m_context.folders, chosen, stamp, op());
    std::erase_if(chosen, [&](const MovementRecord &r) {
        return std::any_of(outcome.changedMeanwhile.begin(), outcome.changedMeanwhile.end(),
                           [&](const MovementRecord &changed) { return storedForm(changed) == storedForm(r); });
    });
    if (!outcome.changedMeanwhile.empty()) {
        QStringList rows;
        for (const MovementRecord &r : outcome.changedMeanwhile)
            rows << RegisterRequestRow(r);
        op().info(ChangedMeanwhileMessage(rows));
    }
    // When every chosen request changed meanwhile, nothing is written and true is returned.
    if (chosen.empty())
        return true;

    try {
        WriteFlowFile(ToSignFlowPath(m_context.gate.ApplConfig, run.CurrentFlowName),
                      RegisterRequestFlowBytes(m_context.gate.CurrentCompany, run.CurrentFlowName, chosen));
    } catch (const IoError &) {
        // No flow, so no request went out: they become sendable again.
        std::vector<StampChange> undo;
        for (const MovementRecord &r : chosen) {
            MovementRecord stamped = r;
            stamped.FlowDate = stamp.FlowDate;
            stamped.FlowNumber = stamp.FlowNumber;
            undo.push_back({stamped, {}});
        }
        RewriteFlowStamps(RegisterRequestsPath(m_context.folders), undo, op());
        throw;
    }

    // The transmission screen opens only when CFIRMA is checked, StartSigningProgram succeeds and
    // an opener is set. StartSigningProgram is called without first looking at whether a signing
    // program is configured.
    if (m_flow.sign->isChecked() && StartSigningProgram(m_context.gate.ApplConfig) && m_openTransmission)
        m_openTransmission();
    return true;
}
