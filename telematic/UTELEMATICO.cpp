/*
 * Drives one flow from signing to sending. formShow resets the screen and starts WaitForSignedFlow
 * on SignedFlowPath; when the file appears, signedFlowFound swaps the wait display for the
 * environment choice. A confirm must pass confirmChecks; save then checks the signed content, runs
 * the manual, test or real branch and ends with the outcome details in the panel.
 * m_signedFileReady and m_realSendDone gate the confirm. The run state's UseRealEnvironment, set
 * by the last send, picks the service for the outcome fetch and the EDI page.
 */
#include "telematic/UTELEMATICO.h"

#include "masterdata/UCAMBIAPSW.h"
#include "recordstore/config_files.h"
#include "recordstore/operator.h"
#include "telematic/movement_flow.h"
#include "telematic/flow_stamp.h"
#include "telematic/outcome_fetch.h"
#include "telematic/register_requests.h"
#include "telematic/signed_content_check.h"
#include "telematic/signed_flow_sending.h"
#include "telematic/signed_flow_wait.h"
#include "telematic/signing_program.h"
#include "ui/app_context.h"
#include "ui/busy_cursor.h"
#include "ui/error_handler.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Messages for the refusals in confirmChecks and for the result of a test send.
const QString AlreadySent = QStringLiteral("Flusso già inviato !");
const QString NotSigned = QStringLiteral("Il flusso non è stato firmato !");
const QString NoEnvironment = QStringLiteral("Non è stato selezionato l'ambiente per l'invio");
const QString TestErrors = QStringLiteral("Il file contiene errori.");
const QString TestAccepted = QStringLiteral(
    "Il file è stato accettato nell'ambiente di prova!  PREMI \"OK\" PER INVIARLO NELL'AMBIENTE REALE");

// While a call is pending the window is repainted, but takes no input: nothing can start a
// second call or close the screen halfway.
void keepPainting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// With auto-default off, these extra buttons never become the dialog's default button when they
// get focus.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel *label(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TFTELEMATICO::TFTELEMATICO(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_environment(new QGroupBox(this)),
      m_manual(new QRadioButton(QStringLiteral("Vai al SITO delle DOGANE per l'invio manuale"), m_environment)),
      m_test(new QRadioButton(QStringLiteral("Invia nell'ambiente di PROVA "), m_environment)),
      m_real(new QRadioButton(QStringLiteral("Invia nell'ambiente REALE"), m_environment)),
      m_details(new QTextEdit(this)),
      m_restartSigning(button(QStringLiteral("Riavvia il software della firma digitale"), QStringLiteral("BFIRMA"), this)),
      m_signedCaption(label(QStringLiteral("File Firmato da Inviare: "), QStringLiteral("Label1"), this)),
      m_signedName(label(QString(), QStringLiteral("Label2"), this)),
      m_waitCaption(label(QStringLiteral("Attesa del file firmato: "), QStringLiteral("Label3"), this)),
      m_waitCounter(label(QString(), QStringLiteral("Label4"), this)),
      m_edi(button(QStringLiteral("Interroga E.D.I."), QStringLiteral("BEDI"), this)),
      m_password(button(QStringLiteral("Cambio Password"), QStringLiteral("BPSW"), this)),
      m_print(button(QStringLiteral("Stampa"), QStringLiteral("BSTAMPA"), this)),
      m_wait(new WaitForSignedFlow(this)),
      m_waitCycleMilliseconds(WaitForSignedFlow::CycleMilliseconds)
{
    setObjectName(QStringLiteral("FTELEMATICO"));
    setWindowTitle(QStringLiteral("SERVIZIO TELEMATICO DOGANALE - TRASMISSIONE FILE"));
    m_environment->setObjectName(QStringLiteral("GAMBIENTE"));
    m_manual->setObjectName(QStringLiteral("RSITO"));
    m_test->setObjectName(QStringLiteral("RPROVA"));
    m_real->setObjectName(QStringLiteral("RREALE"));
    m_details->setObjectName(QStringLiteral("RICHED"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QTextEdit::NoWrap);
    m_details->setFont(QFont(QStringLiteral("Courier New"), 9));

    auto *radios = new QVBoxLayout(m_environment);
    radios->addWidget(m_manual);
    radios->addWidget(m_test);
    radios->addWidget(m_real);

    connect(m_restartSigning, &QPushButton::clicked, this, &TFTELEMATICO::startSigningProgram);
    connect(m_edi, &QPushButton::clicked, this, &TFTELEMATICO::openEdiPage);
    connect(m_password, &QPushButton::clicked, this, &TFTELEMATICO::changePassword);
    connect(m_print, &QPushButton::clicked, this, &TFTELEMATICO::printDetails);
    // Replaces the waiter made in the initializer list with one whose signals are connected; the
    // first waiter has none.
    setWaitCycleMilliseconds(WaitForSignedFlow::CycleMilliseconds);

    auto *signedRow = new QHBoxLayout;
    signedRow->addWidget(m_signedCaption);
    signedRow->addWidget(m_signedName, 1);
    auto *waitRow = new QHBoxLayout;
    waitRow->addWidget(m_waitCaption);
    waitRow->addWidget(m_waitCounter, 1);

    auto *main = new QVBoxLayout(this);
    main->addLayout(signedRow);
    main->addLayout(waitRow);
    main->addWidget(m_environment);
    main->addWidget(m_details, 1);
    main->addLayout(makeButtonRow({m_restartSigning, m_edi, m_password, m_print}));
    resize(760, 520);
}

TFTELEMATICO::~TFTELEMATICO() = default;

// The cycle length is a constructor argument of WaitForSignedFlow, so a new waiter is built. A
// wait that was running restarts on the new waiter unless the signed file was already found.
void TFTELEMATICO::setWaitCycleMilliseconds(int milliseconds)
{
    m_waitCycleMilliseconds = milliseconds;
    const bool waiting = m_wait->isWaiting();
    delete m_wait;
    m_wait = new WaitForSignedFlow(this, milliseconds);
    connect(m_wait, &WaitForSignedFlow::cycleStarted, m_waitCounter, &QLabel::setText);
    connect(m_wait, &WaitForSignedFlow::signedFlowFound, this, &TFTELEMATICO::signedFlowFound);
    if (waiting)
        startWaiting();
}

void TFTELEMATICO::formShow()
{
    // The screen has nothing to type in: the confirm button is for the operator to reach.
    markKeyPressed();
    m_signedName->setText(m_context.run.CurrentFlowName);
    // An exclusive radio button cannot be unchecked on its own. Turning exclusivity off for the
    // call lets all three start cleared, so the operator must choose again.
    for (QRadioButton *radio : {m_manual, m_test, m_real}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    m_details->clear();
    m_environment->hide();
    m_signedCaption->hide();
    m_signedName->hide();
    m_restartSigning->show();
    m_waitCaption->show();
    m_waitCounter->show();
    // Both flags start false on each showing, so a screen reused for a later flow waits again and
    // accepts a new real send.
    m_realSendDone = false;
    m_signedFileReady = false;
    m_details->setFocus();
    // Starts last, after the flags are reset, since startWaiting does nothing while
    // m_signedFileReady is true.
    startWaiting();
}

void TFTELEMATICO::startWaiting()
{
    if (!m_signedFileReady)
        m_wait->start(m_context.run.SignedFlowPath);
}

void TFTELEMATICO::signedFlowFound()
{
    // The flag lets confirmChecks pass its second test. The widgets switch from the wait display
    // to the file name and the environment choice.
    m_signedFileReady = true;
    m_signedCaption->show();
    m_signedName->show();
    m_waitCaption->hide();
    m_waitCounter->hide();
    m_restartSigning->hide();
    m_environment->show();
}

void TFTELEMATICO::done(int result)
{
    // Stopping here covers accept, reject and closing alike, so the wait does not run on after the
    // screen closes.
    m_wait->stop();
    EntryScreen::done(result);
}

bool TFTELEMATICO::confirmChecks()
{
    // Order matters: after a real send the confirm is refused at this first test, even though the
    // signed file is ready and an environment is chosen.
    if (m_realSendDone)
        return present(CheckResult::failed(AlreadySent, m_details), m_details);
    if (!m_signedFileReady)
        return present(CheckResult::failed(NotSigned, m_details), m_details);
    if (!m_manual->isChecked() && !m_test->isChecked() && !m_real->isChecked())
        return present(CheckResult::failed(NoEnvironment, m_environment), m_environment);
    return true;
}

bool TFTELEMATICO::save()
{
    m_details->clear();
    if (!signedContentAccepted()) {
        m_details->setFocus();
        return false;
    }
    // The branches are separate ifs. When a test send is accepted and the operator confirms its
    // warning, m_real becomes checked before the last test, so the real send follows in this same
    // save.
    if (m_manual->isChecked()) {
        recordFlowAsSent();
        openWebPage(m_context.gate.WebConfig.Text[web::RealEnvironment]);
    }
    if (m_test->isChecked())
        sendToTestEnvironment();
    if (m_real->isChecked())
        sendToRealEnvironment();
    loadDetails();
    m_details->setFocus();
    return false; // the screen stays open on the outcome
}

// The .p7m must hold the flow written in DAFIRMARE. A different content is sent only when the
// operator says so; a file that is no readable signed message goes as it is, after a warning.
bool TFTELEMATICO::signedContentAccepted()
{
    const QString signedPath = m_context.run.SignedFlowPath;
    const QString flowPath = ToSignFlowPath(m_context.gate.ApplConfig, m_context.run.CurrentFlowName);
    // FlowMissing, like Unreadable, only warns and lets the send go on; only Differs can stop it,
    // when the operator answers no.
    switch (telematic::compareSignedFlow(signedPath, flowPath)) {
    case telematic::SignedFlowVerdict::Matches:
        return true;
    case telematic::SignedFlowVerdict::Differs:
        return op().question(telematic::differsQuestion(signedPath, flowPath));
    case telematic::SignedFlowVerdict::Unreadable:
        op().info(telematic::unreadableWarning(signedPath));
        return true;
    case telematic::SignedFlowVerdict::FlowMissing:
        op().info(telematic::flowMissingWarning(flowPath));
        return true;
    }
    // Reached only by a verdict outside the listed cases.
    return true;
}

void TFTELEMATICO::sendToTestEnvironment()
{
    // The flag makes fetchOutcome, and later openEdiPage, use the test side.
    m_context.run.UseRealEnvironment = false;
    bool accepted = false;
    {
        // The block drops the busy cursor before the outcome fetch and before any message appears.
        const BusyCursor busy;
        accepted = telematic::SendSignedFlow(
            telematic::BindTelematicoService(m_context.settings, m_context.gate.CurrentCompany, false,
                                             m_context.folders.temp),
            m_context.run.SignedFlowPath, op(), keepPainting);
    }
    if (!accepted)
        return;
    const QString outcome = fetchOutcome();
    // An outcome containing NEGATIVO means the test found errors. Otherwise, confirming the
    // warning checks the real-environment button.
    if (outcome.contains(u"NEGATIVO"))
        op().info(TestErrors);
    else if (op().warning(TestAccepted))
        m_real->setChecked(true);
}

void TFTELEMATICO::sendToRealEnvironment()
{
    m_details->clear();
    m_context.run.UseRealEnvironment = true;
    {
        const BusyCursor busy;
        // The flag is set from the send result alone. A failed send leaves confirming open for a
        // retry, while an accepted send blocks further confirms whatever the outcome.
        m_realSendDone = telematic::SendSignedFlow(
            telematic::BindTelematicoService(m_context.settings, m_context.gate.CurrentCompany, true,
                                             m_context.folders.temp),
            m_context.run.SignedFlowPath, op(), keepPainting);
    }
    keepPainting();
    if (!m_realSendDone)
        return;
    // Recording needs an outcome without NEGATIVO; any other text, an empty one included, records
    // the flow.
    if (!fetchOutcome().contains(u"NEGATIVO"))
        recordFlowAsSent();
}

QString TFTELEMATICO::fetchOutcome()
{
    const BusyCursor busy;
    // The request names only the signed file's name, without its folder. It is flagged as a
    // register-request flow when FlowKind is 'R'.
    const telematic::FetchedOutcome outcome = telematic::FetchOutcome(
        telematic::BindTelematicoService(m_context.settings, m_context.gate.CurrentCompany,
                                         m_context.run.UseRealEnvironment, m_context.folders.temp),
        telematic::transmissionOutcomeRequest(QFileInfo(m_context.run.SignedFlowPath).fileName(),
                                              m_context.run.FlowKind == u'R'),
        m_context.folders, m_context.clock.today(), op(), keepPainting);
    // The details file is loaded here as well, so the panel shows the outcome even when the caller
    // only reads the result.
    loadDetails();
    return outcome.result;
}

void TFTELEMATICO::recordFlowAsSent()
{
    if (m_context.run.FlowKind == u'R') {
        // Each released register with a pending request becomes SelectedRecord before the opener
        // runs, since the protocol screen loads from SelectedRecord. Registers without a request,
        // or any register when no opener is set, are skipped.
        for (const MovementRecord &released : ReadReleasedRegisters(m_context.folders)) {
            const auto request = ReleaseRequestFor(m_context.folders, released);
            if (!request || !openRegisterProtocol)
                continue;
            m_context.run.SelectedRecord = *request;
            openRegisterProtocol(m_context);
        }
        return;
    }
    // Other kinds stamp the chosen candidates in the CurrentYear files; records reported as
    // changed meanwhile are listed to the operator.
    const StampOutcome stamped = StampChosenCandidates(m_context.folders, m_context.run.CurrentYear, op());
    if (!stamped.changedMeanwhile.empty())
        op().info(ChangedMeanwhileMessage(stamped.changedMeanwhile));
}

void TFTELEMATICO::loadDetails()
{
    QFile file(m_context.folders.tempFile(telematic::detailsFileName()));
    // An unreadable details file leaves the panel as it was; save clears it first, so in that case
    // it stays empty.
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_details->setPlainText(telematic::outcomeLines(file.readAll()).join(u'\n'));
}

// Addresses come from WEB.CFG: only web pages are opened, never a file or a program.
void TFTELEMATICO::openWebPage(const QString &address)
{
    // fromUserInput adds a scheme to a bare address and turns a local path into a file URL. The
    // scheme check then drops that, along with any other non-web scheme.
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
        QDesktopServices::openUrl(url);
}

void TFTELEMATICO::openEdiPage()
{
    const TableRecord &addresses = m_context.gate.WebConfig;
    // The page follows the environment of the last send or outcome fetch.
    openWebPage(addresses.Text[m_context.run.UseRealEnvironment ? web::RealEnvironment : web::TrainingEnvironment]);
}

void TFTELEMATICO::startSigningProgram()
{
    StartSigningProgram(m_context.gate.ApplConfig.Text[appl::SigningProgram]);
}

void TFTELEMATICO::changePassword()
{
    // Built once on first use and reused afterwards; as a child of this screen, it is deleted with
    // it.
    if (!m_passwordScreen)
        m_passwordScreen = new TFCAMBIAPSW(m_context, this);
    m_passwordScreen->exec();
}

void TFTELEMATICO::printDetails()
{
    QPrinter printer;
    // The flow name becomes the print job's name; nothing prints unless the dialog is accepted.
    printer.setDocName(m_context.run.CurrentFlowName);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_details->document()->print(&printer);
}
