/*
 * Runs the certified-mail sending dialog for the communication in SelectedRecord. Each show caused
 * by the application refills the subject, body, recipients and attachment path from that record,
 * the company profile, the stored body and the stored account. Sending first saves the body, then
 * reloads the account. It either reopens the account screen or builds the SMTP endpoint, which the
 * adjustment hook may alter, and passes the request to pec::sendCommunication under a wait cursor.
 * Messages during the sending go through a wrapper that shows the arrow cursor, and the dialog is
 * accepted only when guarded reports that the sending finished.
 */
#include "pec/UINVIA_PEC.h"

#include "pec/UACCOUNT_PEC.h"
#include "pec/message_body_file.h"
#include "pec/pec_account.h"
#include "pec/pec_message.h"
#include "pec/pec_sending.h"
#include "recordstore/company_profile.h"
#include "ui/app_context.h"
#include "ui/busy_cursor.h"
#include "ui/error_handler.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The operator reads the outcome of a sending with the usual arrow, not the wait cursor.
class ArrowForMessages final : public Operator {
public:
    // Holds the wrapped operator by reference, so it must not outlive it; in send it lives on the
    // stack only for the length of the sending.
    explicit ArrowForMessages(Operator &inner) : m_inner(inner) {}

    void info(const QString &text) override
    {
        const Arrow arrow;
        m_inner.info(text);
    }
    bool warning(const QString &text) override
    {
        const Arrow arrow;
        return m_inner.warning(text);
    }
    bool question(const QString &text) override
    {
        const Arrow arrow;
        return m_inner.question(text);
    }

private:
    // Pushes an arrow onto Qt's override-cursor stack and pops it when the message returns, so the
    // cursor that was on top before, such as the wait cursor, comes back afterwards.
    struct Arrow {
        Arrow() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~Arrow() { QApplication::restoreOverrideCursor(); }
    };

    Operator &m_inner;
};

} // namespace

TFINVIA_PEC::TFINVIA_PEC(AppContext &context, QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_subject(new QLineEdit(this)),
      m_body(new QTextEdit(this)),
      m_send(new QPushButton(tr("&INVIA  PEC"), this)),
      m_showAttachment(new QPushButton(this)),
      m_recipients(new QLabel(this)),
      m_close(new QPushButton(tr("&Abbandona"), this))
{
    setObjectName(QStringLiteral("FINVIA_PEC"));
    setWindowTitle(tr("Invia documento tramite e-mail"));

    m_subject->setObjectName(QStringLiteral("OGGETTO"));
    m_body->setObjectName(QStringLiteral("TESTO"));
    m_send->setObjectName(QStringLiteral("BCONF"));
    m_showAttachment->setObjectName(QStringLiteral("BMOSTRAALLEGATO"));
    m_recipients->setObjectName(QStringLiteral("LDEST"));
    m_close->setObjectName(QStringLiteral("SpeedButton3"));

    // The body is sent as plain text; Tab leaves it so the keyboard reaches the buttons.
    m_body->setAcceptRichText(false);
    m_body->setTabChangesFocus(true);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_recipients->setWordWrap(true);
    m_recipients->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The filter in eventFilter turns Enter in the subject into a move to the next field.
    m_subject->installEventFilter(this);

    auto *form = new QFormLayout;
    form->addRow(tr("Oggetto"), m_subject);
    form->addRow(tr("Testo"), m_body);
    form->addRow(tr("Destinatario:"), m_recipients);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addWidget(m_showAttachment);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(700, 480);

    // Keyboard order follows the layout: subject, body, send, attachment, close.
    setTabOrder(m_subject, m_body);
    setTabOrder(m_body, m_send);
    setTabOrder(m_send, m_showAttachment);
    setTabOrder(m_showAttachment, m_close);

    connect(m_send, &QPushButton::clicked, this, &TFINVIA_PEC::send);
    connect(m_showAttachment, &QPushButton::clicked, this, &TFINVIA_PEC::showAttachment);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

// Built on first use with this dialog as its Qt parent, which then owns and deletes it.
TFACCOUNT_PEC *TFINVIA_PEC::accountScreen()
{
    if (!m_account)
        m_account = new TFACCOUNT_PEC(m_context, this);
    return m_account;
}

void TFINVIA_PEC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as restoring a minimized window, keeps what the operator typed;
    // only show or exec from the code refills the fields.
    if (!event->spontaneous())
        guarded(this, [this] { opening(); });
}

bool TFINVIA_PEC::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the subject moves on instead of pressing a button.
    if (watched == m_subject && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Enter with no modifier other than the keypad flag is taken, so Ctrl+Enter or
        // Shift+Enter reach the dialog unchanged.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFINVIA_PEC::opening()
{
    const MovementRecord &communication = m_context.run.SelectedRecord;
    const int year = pec::communicationYear(communication);

    m_body->clear();
    // MeterEnd carries the communication's annual number, which TFPREVENTIVA stores there.
    m_showAttachment->setText(pec::showAttachmentCaption(communication.MeterEnd));
    const QString exciseCode = loadCompanyProfile(m_context.folders).ExciseCode.trimmed();
    m_subject->setText(pec::communicationSubject(exciseCode, communication.MeterEnd, communication.DocumentDate));
    m_body->setPlainText(pec::loadMessageBody(m_context.folders));

    // This text stays when there is no account and the operator leaves the account screen without
    // saving.
    m_recipients->setText(pec::missingRecipientsText());
    if (const auto account = PecAccount::load(m_context.folders)) {
        m_recipients->setText(account->recipients);
    } else if (setUpAccount()) {
        // Asked once: an operator who leaves the account screen without saving is not asked
        // again and again; the sending will ask when it is tried.
        opening();
        return;
    }

    // After the recursive opening returns early, the inner call has already set the path and the
    // focus.
    m_attachment = pec::communicationPdfPath(m_context.folders, year, communication.MeterEnd);
    m_body->setFocus(Qt::OtherFocusReason);
}

bool TFINVIA_PEC::setUpAccount()
{
    return accountScreen()->exec() == QDialog::Accepted;
}

void TFINVIA_PEC::send()
{
    // The body is written before anything else, so it is kept even if the sending then fails; a
    // write error stops here.
    if (!guarded(this, [this] { pec::saveMessageBody(m_context.folders, m_body->toPlainText()); }))
        return;

    const auto account = PecAccount::load(m_context.folders);
    // Setup is needed when there is no account or its recipients hold no '@'.
    if (pecAccountNeedsSetup(account)) {
        // The body just saved comes back with the opening.
        const bool saved = setUpAccount();
        // An existing account is reloaded into the fields even when the screen was left unsaved,
        // so the recipients shown match the file.
        if (saved || account)
            guarded(this, [this] { opening(); });
        else
            m_body->setFocus(Qt::OtherFocusReason);
        return;
    }

    // An unreadable password matters only when the server asks for authentication.
    if (account->passwordUnreadable && account->authentication) {
        m_context.op.info(SecretBox(m_context.folders).unreadableMessage());
        m_body->setFocus(Qt::OtherFocusReason);
        return;
    }
    smtp::Endpoint endpoint = smtp::endpointFor(*account, m_context.settings.pecCaFile());
    // Applied after the endpoint is built from the account and the CA file, so the hook's values
    // win.
    if (m_adjust)
        m_adjust(endpoint);
    const pec::SendingRequest request{m_context.run.SelectedRecord, m_subject->text(), m_body->toPlainText()};
    ArrowForMessages op(m_context.op);
    bool finished = false;
    {
        // The busy cursor ends with this scope, before accept or any later focus change.
        const BusyCursor busy;
        finished = guarded(this, [&] {
            pec::sendCommunication(m_context.folders, endpoint, *account, request, m_context.clock, op, [] {
                // Repaints during the sending while keeping clicks and keys out, so the operator
                // cannot press buttons mid-transfer.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        });
    }
    // On a failure the dialog stays open with the subject and body as typed.
    if (finished)
        accept();
}

void TFINVIA_PEC::showAttachment()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_attachment));
}
