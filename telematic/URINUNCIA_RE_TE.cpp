#include "telematic/URINUNCIA_RE_TE.h"

#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "telematic/flow_file.h"
#include "telematic/movement_flow.h"
#include "telematic/register_request_flow.h"
#include "telematic/signing_program.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TFRINUNCIA_RE_TE::TFRINUNCIA_RE_TE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_renunciationDate(new DateField(this)),
      m_flowDate(new DateField(this)),
      m_flowNumber(new IntegerField(this)),
      m_sign(new QCheckBox(QStringLiteral("Esegue Firma e Verifica "), this)),
      m_confirmation(new ConfirmField(ConfirmField::LetterCase::Upper, this)),
      m_folder(new QLabel(this))
{
    setObjectName(QStringLiteral("FRINUNCIA_RE_TE"));
    setWindowTitle(QStringLiteral("Rinuncia al Registro Telematico - crea il flusso - Firma - Invia la Rinuncia"));
    m_renunciationDate->setObjectName(QStringLiteral("DATRIN"));
    m_flowDate->setObjectName(QStringLiteral("DATFLU"));
    m_flowNumber->setObjectName(QStringLiteral("NUMFLU"));
    m_sign->setObjectName(QStringLiteral("CFIRMA"));
    m_confirmation->setObjectName(QStringLiteral("ECONF"));
    m_folder->setObjectName(QStringLiteral("LFLUSSO"));
    m_flowNumber->setMaxLength(2);
    m_flowNumber->setAlignment(Qt::AlignRight);
    m_flowNumber->setToolTip(QStringLiteral("indicare un valore compreso tra 1 e 99"));
    m_sign->setChecked(true);
    confirmButton()->hide();

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Rinuncia al Sistema Telematico a partire dalla data:"), m_renunciationDate);
    fields->addRow(QStringLiteral("Data del  Flusso"), m_flowDate);
    fields->addRow(QStringLiteral("Numero del  Flusso"), m_flowNumber);
    fields->addRow(m_sign);
    fields->addRow(QStringLiteral("Digita \"SI\" per Rinunciare al Registro Telematico"), m_confirmation);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Il FLUSSO sarà generato nella cartella:  "), this));
    folderRow->addWidget(m_folder, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(folderRow);
    layout->addLayout(makeButtonRow());

    addField(m_renunciationDate, [this] { return m_renunciationDate->date() ? CheckResult::ok() : CheckResult::failed(); },
             CheckWhen::LeavingOnly);
    addField(m_flowDate, [this] { return flowDateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flowNumber);
    addField(m_sign);
    addField(m_confirmation, [this] { return confirmationLeft(); }, CheckWhen::LeavingOnly);
}

void TFRINUNCIA_RE_TE::formShow()
{
    markKeyPressed();
    const QDate today = m_context.clock.today();
    m_confirmation->clear();
    m_folder->setText(m_context.gate.ApplConfig.Text[appl::ToSignFolder]);
    m_renunciationDate->setDate(today);
    m_flowDate->setDate(today);
    m_flowNumber->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                          m_context.gate.CurrentCompany.TelematicUserCode, today));
    m_renunciationDate->setFocus(Qt::OtherFocusReason);
}

CheckResult TFRINUNCIA_RE_TE::flowDateLeft()
{
    const auto date = m_flowDate->date();
    if (!date)
        return CheckResult::failed();
    m_flowNumber->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                          m_context.gate.CurrentCompany.TelematicUserCode, *date));
    return CheckResult::ok();
}

CheckResult TFRINUNCIA_RE_TE::confirmationLeft()
{
    if (!m_confirmation->isConfirmed() || !m_renunciationDate->date())
        return CheckResult::failed(QString(), m_renunciationDate);
    const qint32 number = m_flowNumber->value();
    if (number < 1 || number > 99)
        return CheckResult::failed(QString(), m_flowNumber);
    if (!m_flowDate->date())
        return CheckResult::failed(QString(), m_flowDate);
    bool written = false;
    if (!guarded(this, [&] { written = writeRenunciation(); }) || !written)
        return CheckResult::failed(QString(), m_renunciationDate);
    accept();
    if (m_sign->isChecked() && StartSigningProgram(m_context.gate.ApplConfig) && m_openTransmission)
        m_openTransmission();
    return CheckResult::ok();
}

bool TFRINUNCIA_RE_TE::writeRenunciation()
{
    const CompanyRecord &company = m_context.gate.CurrentCompany;
    if (const auto problem = CheckFlowCompany(company)) {
        op().info(*problem);
        return false;
    }
    RunState &run = m_context.run;
    run.CurrentFlowName = FlowName(company.TelematicUserCode, *m_flowDate->date(), m_flowNumber->value());
    run.SignedFlowPath = SignedFlowPathOf(m_context.gate.ApplConfig, run.CurrentFlowName);
    if (QFileInfo::exists(run.SignedFlowPath)) {
        op().info(QStringLiteral("IL FILE E' GIA' PRESENTE NELLA CARTELLA \"FIRMATI\": VERRA' SOSTITUITO"));
        RemoveSignedFlow(run.SignedFlowPath);
    }
    run.FlowKind = u'R';
    WriteFlowFile(ToSignFlowPath(m_context.gate.ApplConfig, run.CurrentFlowName),
                  RenunciationFlowBytes(company, run.CurrentFlowName, m_renunciationDate->value(),
                                        m_context.settings.envelope002ExciseCodes()));
    return true;
}
