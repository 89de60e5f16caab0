#pragma once

// The real SMTP server of tests/support/smtp_server.py, run on 127.0.0.1 for one test and
// stopped when the object goes. Waits are bounded: a server that does not come up fails the
// test instead of hanging it.

#include "support/test_certificate.h"

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// One message as the server received it.
struct ReceivedMail {
    QString mailFrom;
    QStringList recipients; // the envelope's
    QString ehlo;
    bool tls = false;
    QString tlsVersion;
    QString authMechanism;
    bool authenticated = false;
    QByteArray raw;      // the DATA bytes
    QJsonObject message; // Python's email package's reading: subject, to, body, attachments...

    QString header(const char *name) const { return message.value(QLatin1String(name)).toString(); }
};

class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, ImplicitTls, Silent };

    struct Options {
        Mode mode = Mode::Plain;
        const TestCertificate *certificate = nullptr; // needed by StartTls and ImplicitTls
        QString user;                                 // non-empty: AUTH required
        QString password;
        QStringList mechanisms{QStringLiteral("LOGIN"), QStringLiteral("PLAIN")};
        QStringList refusedRecipients;
    };

    // `folder` receives the messages (created when missing).
    SmtpTestServer(QString folder, Options options);
    ~SmtpTestServer();

    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    // Starts the server and waits for its port; false (and `error` filled) when it does not
    // come up within a few seconds.
    bool start(QString *error);
    void stop();
    int port() const { return m_port; }

    // Every message received so far, in order.
    std::vector<ReceivedMail> received() const;

private:
    QString m_folder;
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
