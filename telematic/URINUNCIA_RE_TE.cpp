/*
 * Builds the renunciation flow for the current company and leaves it in the to-sign folder. The
 * confirm button is hidden; the work runs when ECONF is left. confirmationLeft first checks the
 * confirmation, the renunciation date, a flow number of 1 to 99 and the flow date. It then calls
 * writeRenunciation under guarded, which checks the company, sets CurrentFlowName, SignedFlowPath
 * and FlowKind in the run state, clears an old signed file and writes the flow bytes. Afterwards
 * the dialog closes and, with CFIRMA checked, the signing program starts and the transmission
 * opener is called.
 */
#include "telematic/URINUNCIA_RE_TE.h"

#include "recordstore/config_files.h"
#include "telematic/flow_file.h"
#include "telematic/flow_screen_parts.h"
#include "telematic/movement_flow.h"
#include "telematic/register_request_flow.h"
#include "telematic/signing_program.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QFileInfo>
#include <QFormLayout>

TFRINUNCIA_RE_TE::TFRINUNCIA_RE_TE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_renunciationDate(new DateField(this)),
      m_flow(context, this),
      m_confirmation(new ConfirmField(ConfirmField::LetterCase::Upper, this))
{
    setObjectName(QStringLiteral("FRINUNCIA_RE_TE"));
    setWindowTitle(QStringLiteral("Rinuncia al Registro Telematico - crea il flusso - Firma - Invia la Rinuncia"));
    m_renunciationDate->setObjectName(QStringLiteral("DATRIN"));
    m_confirmation->setObjectName(QStringLiteral("ECONF"));
    confirmButton()->hide();

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Rinuncia al Sistema Telematico a partire dalla data:"), m_renunciationDate);
    m_flow.addRowsTo(fields);
    fields->addRow(QStringLiteral("Digita \"SI\" per Rinunciare al Registro Telematico"), m_confirmation);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(m_flow.makeFolderRow(this));
    layout->addLayout(makeButtonRow());

    addField(m_renunciationDate, [this] { return m_renunciationDate->date() ? CheckResult::ok() : CheckResult::failed(); },
             CheckWhen::LeavingOnly);
    addField(m_flow.date, [this] { return m_flow.dateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flow.number);
    addField(m_flow.sign);
    addField(m_confirmation, [this] { return confirmationLeft(); }, CheckWhen::LeavingOnly);
}

void TFRINUNCIA_RE_TE::formShow()
{
    markKeyPressed();
    m_confirmation->clear();
    m_flow.reset();
    m_renunciationDate->setDate(m_context.clock.today());
    m_renunciationDate->setFocus(Qt::OtherFocusReason);
}

CheckResult TFRINUNCIA_RE_TE::confirmationLeft()
{
    if (!m_confirmation->isConfirmed() || !m_renunciationDate->date())
        return CheckResult::failed(QString(), m_renunciationDate);
    const qint32 number = m_flow.number->value();
    // Flow numbers run from 1 to 99; a value of 0 or 100 points the failure back at the number
    // field.
    if (number < 1 || number > 99)
        return CheckResult::failed(QString(), m_flow.number);
    if (!m_flow.date->date())
        return CheckResult::failed(QString(), m_flow.date);
    bool written = false;
    // A write that guarded reports as failed, or one refused by the company check, keeps the
    // screen open on the renunciation date.
    if (!guarded(this, [&] { written = writeRenunciation(); }) || !written)
        return CheckResult::failed(QString(), m_renunciationDate);
    // Closing first means the transmission screen opens after this one is gone. Its wait then
    // picks up the SignedFlowPath set by writeRenunciation.
    accept();
    // The opener runs only when CFIRMA is checked and the signing program starts.
    if (m_flow.sign->isChecked() && StartSigningProgram(m_context.gate.ApplConfig) && m_openTransmission)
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
    // confirmationLeft checked the flow date before calling this, which is what makes the
    // dereference hold.
    run.CurrentFlowName = FlowName(company.TelematicUserCode, *m_flow.date->date(), m_flow.number->value());
    run.SignedFlowPath = SignedFlowPathOf(m_context.gate.ApplConfig, run.CurrentFlowName);
    // A signed file left from an earlier flow of the same name is removed after a notice. This
    // keeps the wait on SignedFlowPath from taking it for the new signature.
    if (QFileInfo::exists(run.SignedFlowPath)) {
        op().info(SignedFileReplaced);
        RemoveSignedFlow(run.SignedFlowPath);
    }
    // Kind 'R' makes the transmission screen flag the outcome request as a register one. It also
    // makes that screen take its register branch when recording the flow as sent.
    run.FlowKind = u'R';
    WriteFlowFile(ToSignFlowPath(m_context.gate.ApplConfig, run.CurrentFlowName),
                  RenunciationFlowBytes(company, run.CurrentFlowName, m_renunciationDate->value(),
                                        m_context.settings.envelope002ExciseCodes()));
    return true;
}
