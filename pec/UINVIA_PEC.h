#pragma once

// "Invia documento tramite e-mail": sends the letter of the communication in SelectedRecord by
// certified mail, with the subject proposed for it and the message body last used
// (TESTOPEC.RTF), and records in the communication when it was sent.
//
// The account screen opens first when there is no readable account, and instead of sending
// when the recipients hold no address. While the mail goes out the cursor shows the wait and
// the window keeps repainting; every outcome is told through the operator.
//
// Controls: OGGETTO (subject), TESTO (body), BCONF "&INVIA  PEC", BMOSTRAALLEGATO, LDEST (the
// recipients), SpeedButton3 "&Abbandona".

#include "pec/smtp_sender.h"

#include <QDialog>

#include <functional>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TFACCOUNT_PEC;

class TFINVIA_PEC : public QDialog {
    Q_OBJECT

public:
    explicit TFINVIA_PEC(AppContext &context, QWidget *parent = nullptr);

    // The account screen this screen opens (built at its first use).
    TFACCOUNT_PEC *accountScreen();

    // Changes the connection the account describes before each sending (another port or
    // shorter time-outs, for a test server).
    void setEndpointAdjustment(std::function<void(smtp::Endpoint &)> adjust) { m_adjust = std::move(adjust); }

    // The file BMOSTRAALLEGATO opens.
    const QString &attachmentPath() const { return m_attachment; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void opening();
    // Opens the account screen; true when the operator saved an account.
    bool setUpAccount();
    void send();
    void showAttachment();

    AppContext &m_context;
    QLineEdit *m_subject;
    QTextEdit *m_body;
    QPushButton *m_send;
    QPushButton *m_showAttachment;
    QLabel *m_recipients;
    QPushButton *m_close;
    TFACCOUNT_PEC *m_account = nullptr;
    std::function<void(smtp::Endpoint &)> m_adjust;
    QString m_attachment;
};
