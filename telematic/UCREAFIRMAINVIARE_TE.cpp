#include "telematic/UCREAFIRMAINVIARE_TE.h"

#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "telematic/flow_file.h"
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
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

const QString NothingChosen = QStringLiteral("NON E' STATA SELEZIONATA ALCUNA RICHIESTA");
const QString SignedFileReplaced =
    QStringLiteral("IL FILE E' GIA' PRESENTE NELLA CARTELLA \"FIRMATI\": VERRA' SOSTITUITO");

QByteArray storedForm(const MovementRecord &record)
{
    return layout::toBytes(layout::padded(record));
}

} // namespace

TFCREAFIRMAINVIARE_TE::TFCREAFIRMAINVIARE_TE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_list(new QListWidget(this)),
      m_flowDate(new DateField(this)),
      m_flowNumber(new IntegerField(this)),
      m_sign(new QCheckBox(QStringLiteral("Esegue Firma e Verifica "), this)),
      m_all(new QPushButton(QStringLiteral("Tutti"), this)),
      m_none(new QPushButton(QStringLiteral("Nessuno"), this)),
      m_folder(new QLabel(this))
{
    setObjectName(QStringLiteral("FCREAFIRMAINVIARE_TE"));
    setWindowTitle(QStringLiteral("Crea il flusso - Firma - Invia le richieste per i Registri Telematici"));
    m_list->setObjectName(QStringLiteral("CELENCO"));
    m_flowDate->setObjectName(QStringLiteral("DATFLU"));
    m_flowNumber->setObjectName(QStringLiteral("NUMFLU"));
    m_sign->setObjectName(QStringLiteral("CFIRMA"));
    m_all->setObjectName(QStringLiteral("BTUTTI"));
    m_none->setObjectName(QStringLiteral("BNESSUNO"));
    m_folder->setObjectName(QStringLiteral("LFLUSSO"));

    m_flowNumber->setMaxLength(2);
    m_flowNumber->setAlignment(Qt::AlignRight);
    m_flowNumber->setToolTip(QStringLiteral("indicare un valore compreso tra 1 e 99"));
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sign->setChecked(true);

    auto *flowFields = new QFormLayout;
    flowFields->addRow(QStringLiteral("Data del  Flusso"), m_flowDate);
    flowFields->addRow(QStringLiteral("Numero del  Flusso"), m_flowNumber);
    flowFields->addRow(m_sign);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Il FLUSSO sarà generato nella cartella:  "), this));
    folderRow->addWidget(m_folder, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(flowFields);
    layout->addLayout(folderRow);
    layout->addLayout(makeButtonRow({m_all, m_none}));

    addField(m_list);
    addField(m_flowDate, [this] { return flowDateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flowNumber);
    addField(m_sign);
    setTabOrder(confirmButton(), m_all);
    setTabOrder(m_all, m_none);
    setTabOrder(m_none, closeButton());

    const auto checkAll = [this](bool checked) {
        for (int row = 0; row < m_list->count(); ++row)
            m_list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    connect(m_all, &QPushButton::clicked, this, [checkAll] { checkAll(true); });
    connect(m_none, &QPushButton::clicked, this, [checkAll] { checkAll(false); });
}

void TFCREAFIRMAINVIARE_TE::formShow()
{
    markKeyPressed();
    m_context.run.CurrentFlowName = QStringLiteral("ERRORE");
    const QDate today = m_context.clock.today();
    m_folder->setText(m_context.gate.ApplConfig.Text[appl::ToSignFolder]);
    m_flowDate->setDate(today);
    m_flowNumber->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                          m_context.gate.CurrentCompany.TelematicUserCode, today));
    fillList();
    m_flowDate->setFocus(Qt::OtherFocusReason);
}

void TFCREAFIRMAINVIARE_TE::fillList()
{
    m_list->clear();
    std::vector<MovementRecord> requests;
    guarded(this, [&] { requests = BuildRequestCandidates(m_context.folders); });
    for (const MovementRecord &request : requests) {
        auto *item = new QListWidgetItem(RegisterRequestRow(request), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

CheckResult TFCREAFIRMAINVIARE_TE::flowDateLeft()
{
    const auto date = m_flowDate->date();
    if (!date)
        return CheckResult::failed();
    m_flowNumber->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                          m_context.gate.CurrentCompany.TelematicUserCode, *date));
    return CheckResult::ok();
}

bool TFCREAFIRMAINVIARE_TE::confirmChecks()
{
    bool anyChecked = false;
    for (int row = 0; row < m_list->count() && !anyChecked; ++row)
        anyChecked = m_list->item(row)->checkState() == Qt::Checked;
    if (!anyChecked)
        return present(CheckResult::failed(NothingChosen), m_list);

    RunState &run = m_context.run;
    run.CurrentFlowName = QStringLiteral("ERRORE");
    m_signedFilePresent = false;
    m_chosenNumber = m_flowNumber->value();
    if (m_chosenNumber < 1)
        return present(CheckResult::failed(), m_flowNumber);
    const auto date = m_flowDate->date();
    if (!date)
        return present(CheckResult::failed(), m_flowDate);
    m_chosenDate = dates::fromDate(*date);
    run.CurrentFlowName = FlowName(m_context.gate.CurrentCompany.TelematicUserCode, *date, m_chosenNumber);
    run.SignedFlowPath = SignedFlowPathOf(m_context.gate.ApplConfig, run.CurrentFlowName);
    if (QFileInfo::exists(run.SignedFlowPath)) {
        op().info(SignedFileReplaced);
        m_signedFilePresent = true;
    }
    return true;
}

bool TFCREAFIRMAINVIARE_TE::save()
{
    const std::vector<MovementRecord> candidates =
        TypedRecordFile<MovementRecord>(RequestCandidatesPath(m_context.folders)).readIfPresent();
    std::vector<MovementRecord> chosen;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked && std::size_t(row) < candidates.size())
            chosen.push_back(candidates[std::size_t(row)]);
    }
    if (chosen.empty())
        return false;
    if (const auto problem = CheckFlowCompany(m_context.gate.CurrentCompany)) {
        op().info(*problem);
        return false;
    }

    RunState &run = m_context.run;
    run.FlowKind = u'R';
    if (m_signedFilePresent)
        RemoveSignedFlow(run.SignedFlowPath);

    const FlowStamp stamp{m_chosenDate, m_chosenNumber};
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

    if (m_sign->isChecked() && StartSigningProgram(m_context.gate.ApplConfig) && m_openTransmission)
        m_openTransmission();
    return true;
}
