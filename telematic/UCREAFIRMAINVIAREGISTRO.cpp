#include "telematic/UCREAFIRMAINVIAREGISTRO.h"

#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "telematic/flow_candidates.h"
#include "telematic/flow_file.h"
#include "telematic/flow_stamp.h"
#include "telematic/movement_flow.h"
#include "telematic/signing_program.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int FirstYear = 2008;
constexpr int LastYear = 2060;

const QString NothingChosen = QStringLiteral("NON E' STATO SELEZIONATO ALCUN MESSAGGIO");
const QString LaterDates = QStringLiteral("Attenzione, date dei movimenti successive alla data del P.C.");
const QString SignedFileReplaced =
    QStringLiteral("IL FILE E' GIA' PRESENTE NELLA CARTELLA \"FIRMATI\": VERRA' SOSTITUITO");

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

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
      m_list(new QListWidget(this)),
      m_flowDate(new DateField(this)),
      m_flowNumber(new IntegerField(this)),
      m_sign(new QCheckBox(QStringLiteral("Esegue Firma e Verifica "), this)),
      m_all(new QPushButton(QStringLiteral("Tutti"), this)),
      m_none(new QPushButton(QStringLiteral("Nessuno"), this)),
      m_folder(new QLabel(this))
{
    setObjectName(QStringLiteral("FCREAFIRMAINVIAREGISTRO"));
    setWindowTitle(QStringLiteral("Crea il flusso - Firma - Invia nell'Ambiente Telematico della Dogana"));
    m_year->setObjectName(QStringLiteral("LANNO"));
    m_list->setObjectName(QStringLiteral("CELENCO"));
    m_flowDate->setObjectName(QStringLiteral("DATFLU"));
    m_flowNumber->setObjectName(QStringLiteral("NUMFLU"));
    m_sign->setObjectName(QStringLiteral("CFIRMA"));
    m_all->setObjectName(QStringLiteral("BTUTTI"));
    m_none->setObjectName(QStringLiteral("BNESSUNO"));
    m_folder->setObjectName(QStringLiteral("LFLUSSO"));

    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);
    m_flowNumber->setMaxLength(2);
    m_flowNumber->setAlignment(Qt::AlignRight);
    m_flowNumber->setToolTip(QStringLiteral("indicare un valore compreso tra 1 e 99"));
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_sign->setChecked(true);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Movimenti nell'anno:"), m_year);
    auto *flowFields = new QFormLayout;
    flowFields->addRow(QStringLiteral("Data del  Flusso"), m_flowDate);
    flowFields->addRow(QStringLiteral("Numero del  Flusso"), m_flowNumber);
    flowFields->addRow(m_sign);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Il FLUSSO sarà generato nella cartella:  "), this));
    folderRow->addWidget(m_folder, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(flowFields);
    layout->addLayout(folderRow);
    layout->addLayout(makeButtonRow({m_all, m_none}));

    addField(m_year, [this] { return yearLeft(); }, CheckWhen::LeavingOnly);
    addField(m_list);
    addField(m_flowDate, [this] { return flowDateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flowNumber);
    addField(m_sign);
    setTabOrder(confirmButton(), m_all);
    setTabOrder(m_all, m_none);
    setTabOrder(m_none, closeButton());

    connect(m_all, &QPushButton::clicked, this, [this] { setAllChecks(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { setAllChecks(false); });
}

void TFCREAFIRMAINVIAREGISTRO::formShow()
{
    // The list opens fully checked: the flow can be confirmed without touching a field.
    markKeyPressed();
    m_context.run.CurrentFlowName = QStringLiteral("ERRORE");
    const QDate today = m_context.clock.today();
    m_folder->setText(m_context.gate.ApplConfig.Text[appl::ToSignFolder]);
    m_flowDate->setDate(today);
    m_flowNumber->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                          m_context.gate.CurrentCompany.TelematicUserCode, today));
    if (m_context.run.CurrentYear.trimmed().isEmpty())
        m_context.run.CurrentYear = QString::number(today.year());
    m_year->setText(m_context.run.CurrentYear);
    fillList(m_context.run.CurrentYear);
    m_flowDate->setFocus(Qt::OtherFocusReason);
}

CheckResult TFCREAFIRMAINVIAREGISTRO::yearLeft()
{
    const QString typed = m_year->text().trimmed();
    m_context.run.CurrentYear = typed;
    const int year = typed.toInt();
    if (year < FirstYear || year > LastYear)
        return CheckResult::failed();
    fillList(typed);
    return CheckResult::ok();
}

CheckResult TFCREAFIRMAINVIAREGISTRO::flowDateLeft()
{
    const auto date = m_flowDate->date();
    if (!date)
        return CheckResult::failed();
    m_flowNumber->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                          m_context.gate.CurrentCompany.TelematicUserCode, *date));
    return CheckResult::ok();
}

void TFCREAFIRMAINVIAREGISTRO::fillList(const QString &year)
{
    m_list->clear();
    FlowCandidates candidates;
    if (!guarded(this, [&] { candidates = BuildFlowCandidates(m_context.folders, year, m_context.clock.today()); }))
        return;
    for (const QString &row : std::as_const(candidates.rows)) {
        auto *item = new QListWidgetItem(row, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    if (candidates.laterThanToday)
        op().info(LaterDates);
}

void TFCREAFIRMAINVIAREGISTRO::setAllChecks(bool checked)
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> TFCREAFIRMAINVIAREGISTRO::checkedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            rows.push_back(row);
    }
    return rows;
}

bool TFCREAFIRMAINVIAREGISTRO::confirmChecks()
{
    if (checkedRows().empty())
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

bool TFCREAFIRMAINVIAREGISTRO::flowMayBeWritten(const std::vector<MovementRecord> &records)
{
    if (const auto problem = CheckMovementFlow(m_context.gate.CurrentCompany, records)) {
        op().info(*problem);
        return false;
    }
    return true;
}

bool TFCREAFIRMAINVIAREGISTRO::save()
{
    const std::vector<int> rows = checkedRows();
    const std::vector<MovementRecord> candidates = ReadFlowCandidates(m_context.folders);
    std::vector<MovementRecord> chosen;
    for (const int row : rows) {
        if (std::size_t(row) < candidates.size())
            chosen.push_back(candidates[std::size_t(row)]);
    }
    if (chosen.empty())
        return false;
    if (!flowMayBeWritten(chosen))
        return false;

    RunState &run = m_context.run;
    const FlowStamp stamp{m_chosenDate, m_chosenNumber};
    const bool signHere = m_sign->isChecked();
    run.FlowKind = u'C';
    if (m_signedFilePresent)
        RemoveSignedFlow(run.SignedFlowPath);

    {
        const BusyCursor busy;
        StampCandidates(m_context.folders, rows, stamp.FlowDate, stamp.FlowNumber);

        // Without signing here the records count as sent from now on. Those another
        // workstation changed meanwhile stay out of the flow.
        std::vector<MovementRecord> carried = chosen;
        std::vector<MovementRecord> stampedNow;
        if (!signHere) {
            const StampOutcome outcome =
                StampFlowRecords(m_context.folders, run.CurrentYear, chosen, stamp, op());
            std::erase_if(carried, [&](const MovementRecord &r) {
                return std::any_of(outcome.changedMeanwhile.begin(), outcome.changedMeanwhile.end(),
                                   [&](const MovementRecord &changed) {
                                       return layout::toBytes(layout::padded(changed)) == layout::toBytes(layout::padded(r));
                                   });
            });
            for (const MovementRecord &r : carried)
                stampedNow.push_back(stamped(r, stamp));
            if (!outcome.changedMeanwhile.empty())
                op().info(ChangedMeanwhileMessage(outcome.changedMeanwhile));
            if (carried.empty())
                return true;
        }

        const QByteArray flow = MovementFlowBytes(m_context.gate.CurrentCompany, run.CurrentFlowName, stamp.FlowDate, carried);
        try {
            WriteFlowFile(ToSignFlowPath(m_context.gate.ApplConfig, run.CurrentFlowName), flow);
        } catch (const IoError &) {
            // No flow, so nothing went out: the records become sendable again.
            if (!stampedNow.empty())
                ClearFlowStamps(m_context.folders, run.CurrentYear, stampedNow, op());
            throw;
        }
    }

    if (signHere)
        handOverForSigning();
    return true;
}

void TFCREAFIRMAINVIAREGISTRO::handOverForSigning()
{
    const bool hasProgram = !m_context.gate.ApplConfig.Text[appl::SigningProgram].trimmed().isEmpty();
    if (hasProgram && !StartSigningProgram(m_context.gate.ApplConfig))
        return;
    if (m_openTransmission)
        m_openTransmission();
}
