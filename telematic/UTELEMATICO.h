#pragma once

// "SERVIZIO TELEMATICO DOGANALE - TRASMISSIONE FILE": takes over a flow once it is written and
// the signing program has been started. It waits for the signed file, sends it to the agency's
// test or real environment (or lets the operator send it by hand on the agency's site), fetches
// and shows the outcome and, when the real environment accepts the flow, records it as sent:
// the chosen records of a movement flow ("C") are stamped in their year files under the lock;
// for a register-request flow ("R") each released register is paired with its pending request
// and handed to the protocol screen.
//
// Before anything is sent the signed file is read as a CMS signed message and its content
// compared with the flow written in DAFIRMARE, so that a .p7m holding another flow is caught.
//
// Run state used: FlowKind, CurrentFlowName, SignedFlowPath, UseRealEnvironment, CurrentYear,
// SelectedRecord (register requests).

#include "ui/entry_screen.h"

#include <functional>

struct AppContext;
struct MovementRecord;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTextEdit;
class TFCAMBIAPSW;
class WaitForSignedFlow;

class TFTELEMATICO final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFTELEMATICO(AppContext &context, QWidget *parent = nullptr);
    ~TFTELEMATICO() override;

    // Opens the register-protocol screen modally on run state SelectedRecord, for each
    // released register of a register-request flow that has a pending request. Without it
    // released registers are not paired.
    std::function<void(AppContext &)> openRegisterProtocol;

    // The length of one cycle of the wait for the signed file (2 seconds; shorter in tests).
    void setWaitCycleMilliseconds(int milliseconds);

    bool signedFileReady() const { return m_signedFileReady; }
    bool realSendDone() const { return m_realSendDone; }

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

public Q_SLOTS:
    void done(int result) override;

private:
    void startWaiting();
    void signedFlowFound();
    bool signedContentAccepted();
    void sendToTestEnvironment();
    void sendToRealEnvironment();
    QString fetchOutcome();
    void recordFlowAsSent();
    void openWebPage(const QString &address);
    void openEdiPage();
    void startSigningProgram();
    void changePassword();
    void printDetails();
    void loadDetails();

    AppContext &m_context;
    QGroupBox *m_environment;
    QRadioButton *m_manual;
    QRadioButton *m_test;
    QRadioButton *m_real;
    QTextEdit *m_details;
    QPushButton *m_restartSigning;
    QLabel *m_signedCaption;
    QLabel *m_signedName;
    QLabel *m_waitCaption;
    QLabel *m_waitCounter;
    QPushButton *m_edi;
    QPushButton *m_password;
    QPushButton *m_print;
    WaitForSignedFlow *m_wait;
    TFCAMBIAPSW *m_passwordScreen = nullptr;
    int m_waitCycleMilliseconds;
    bool m_signedFileReady = false;
    bool m_realSendDone = false;
};
