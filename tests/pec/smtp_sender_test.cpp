/*
 * Tests smtp::endpointFor, which turns a PEC account into connection settings, and smtp::send,
 * which delivers a message through an SmtpTestServer running in plain, STARTTLS, implicit-TLS or
 * silent mode. The fixture creates a trusted and a stranger certificate once per suite and writes
 * a PDF attachment for each test. startServer() replaces the current server with one in its own
 * folder; endpoint() and message() then build the settings and message for that server. The tests
 * cover delivery in every mode, the exact form on the wire, login and its refusal, rejection of
 * untrusted servers, connection failures as error texts, and input validation that runs before
 * anything is sent.
 */
#include "pec/pec_account.h"
#include "pec/smtp_sender.h"
#include "smtp_test_server.h"
#include "support/temp_program_folder.h"
#include "qt_printers.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using smtp::Security;
using Mode = SmtpTestServer::Mode;

namespace {

const QString Sender = QStringLiteral("birrificio@pec.example.it");
const QString Office = QStringLiteral("dogana.milano@pec.example.it");
const QString Subject = QStringLiteral("IT00MIB00001X- Comunicazione preventiva n. 12/2024 riferita alla produzione "
                                       "di birra del 05/03/2024 (qualità, perché, città, €)");
// A line holding only a dot would end the DATA of a careless client.
const QString Body = QStringLiteral("Spett.le Ufficio delle Dogane,\n"
                                    "si trasmette in allegato la comunicazione preventiva.\r\n"
                                    ".\n"
                                    "Distinti saluti — Birrificio Velardo, Cantù\n");

// Every byte value 0–255 and a CRLF-dot-CRLF sequence are embedded, so the bytes compare equal
// only if the attachment is encoded and dot-escaped correctly.
QByteArray pdfBytes()
{
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append("\r\n.\r\n%%EOF\n");
    return bytes;
}

// Returns true when every LF follows a CR and every CR precedes an LF. For example, "a\r\nb"
// passes, while "a\nb" and a trailing "\r" fail.
bool hasOnlyCrlfLineEnds(const QByteArray &raw)
{
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r'))
            return false;
        if (raw[i] == '\r' && (i + 1 == raw.size() || raw[i + 1] != '\n'))
            return false;
    }
    return true;
}

// Any byte at 0x80 or above means something travelled as 8-bit.
bool isSevenBit(const QByteArray &raw)
{
    return std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// CR, LF and tab are all below 0x20, so this catches error texts spread over several lines.
bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

class SmtpSenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        certificates = std::make_unique<QTemporaryDir>();
        QString error;
        trusted = TestCertificate::create(certificates->path(), QStringLiteral("trusted"), &error);
        stranger = TestCertificate::create(certificates->path(), QStringLiteral("stranger"), &error);
        certificateError = error;
    }
    static void TearDownTestSuite()
    {
        trusted.reset();
        stranger.reset();
        certificates.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(trusted && stranger) << certificateError.toStdString();
        attachmentPath = folder.path(QStringLiteral("12.PDF"));
        TempProgramFolder::writeBytes(attachmentPath, pdfBytes());
    }

    SmtpTestServer &startServer(SmtpTestServer::Options options)
    {
        // Any TLS server gets the trusted certificate, the one endpoint() tells the client to
        // trust.
        if (options.mode == Mode::StartTls || options.mode == Mode::ImplicitTls)
            options.certificate = &*trusted;
        // Each server its own folder, so a test sees only what its server received.
        const QString received = folder.path(u"received-" + QString::number(++servers));
        // Assigning destroys the previous server, so only one is running at a time.
        server = std::make_unique<SmtpTestServer>(received, std::move(options));
        QString error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // need a void return type.
        EXPECT_TRUE(server->start(&error)) << error.toStdString();
        return *server;
    }

    smtp::Endpoint endpoint(Security security) const
    {
        smtp::Endpoint endpoint;
        endpoint.host = QStringLiteral("127.0.0.1");
        // Without a server the port is 0.
        endpoint.port = server ? server->port() : 0;
        endpoint.security = security;
        // The trusted certificate is the extra authority, so TLS to the test server verifies;
        // untrusted-server cases override it.
        endpoint.extraCaFile = trusted->certificateFile;
        endpoint.connectTimeout = std::chrono::seconds(5);
        endpoint.totalTimeout = std::chrono::seconds(10);
        return endpoint;
    }

    smtp::Message message() const
    {
        smtp::Message message;
        message.from = Sender;
        message.recipients = {Office};
        message.subject = Subject;
        message.body = Body;
        message.attachmentPath = attachmentPath;
        // The fixed local time with an offset of 3600 seconds must appear in the Date header as
        // "+0100".
        message.date = QDateTime(QDate(2024, 3, 4), QTime(10, 15, 42), Qt::OffsetFromUTC, 3600);
        return message;
    }

    static inline std::unique_ptr<QTemporaryDir> certificates;
    static inline std::optional<TestCertificate> trusted;
    static inline std::optional<TestCertificate> stranger;
    static inline QString certificateError;

    TempProgramFolder folder;
    QString attachmentPath;
    std::unique_ptr<SmtpTestServer> server;
    int servers = 0;
};

} // namespace

TEST(SmtpEndpointTest, PortAndSecurityFollowTheAccount)
{
    using Choice = PecAccount::PortChoice;
    struct Case {
        Choice choice;
        bool tls;
        int port;
        Security security;
    };
    const Case cases[] = {
        {Choice::Port25, false, 25, Security::None},       {Choice::Port465, false, 465, Security::None},
        {Choice::Port587, false, 587, Security::None},     {Choice::Port25, true, 25, Security::StartTls},
        {Choice::Port465, true, 465, Security::ImplicitTls}, {Choice::Port587, true, 587, Security::StartTls},
    };
    for (const Case &c : cases) {
        PecAccount account;
        // The blanks around the server name must be trimmed off in endpoint.host.
        account.server = QStringLiteral(" smtps.pec.example.it ");
        account.address = Sender;
        account.password = QStringLiteral("segreto");
        account.portChoice = c.choice;
        account.tls = c.tls;
        // Every port and TLS combination is tried both with and without authentication. User,
        // password and CA file pass through unchanged either way.
        for (const bool authentication : {false, true}) {
            account.authentication = authentication;
            const smtp::Endpoint endpoint = smtp::endpointFor(account, QStringLiteral("/ca.pem"));
            SCOPED_TRACE(c.port);
            EXPECT_EQ(endpoint.host, u"smtps.pec.example.it");
            EXPECT_EQ(endpoint.port, c.port);
            // With authentication the password travels only over TLS, whatever the SSL box says.
            const Security tlsAnyway = c.port == 465 ? Security::ImplicitTls : Security::StartTls;
            // For example, port 25 without the SSL box but with authentication becomes STARTTLS,
            // and port 465 becomes implicit TLS.
            EXPECT_EQ(endpoint.security, authentication ? tlsAnyway : c.security);
            EXPECT_EQ(endpoint.authenticate, authentication);
            EXPECT_EQ(endpoint.user, Sender);
            EXPECT_EQ(endpoint.password, u"segreto");
            EXPECT_EQ(endpoint.extraCaFile, u"/ca.pem");
        }
    }
}

TEST_F(SmtpSenderTest, DeliversWithoutTlsWithStartTlsAndWithImplicitTls)
{
    struct Case {
        Mode mode;
        Security security;
    };
    // Case is taken by value, since the braced list holds temporaries.
    for (const Case c : {Case{Mode::Plain, Security::None}, Case{Mode::StartTls, Security::StartTls},
                         Case{Mode::ImplicitTls, Security::ImplicitTls}}) {
        SCOPED_TRACE(int(c.mode));
        startServer({.mode = c.mode});
        int progressCalls = 0;
        const smtp::Result result = smtp::send(endpoint(c.security), message(), [&] { ++progressCalls; });
        EXPECT_TRUE(result.sent) << result.error.toStdString();
        EXPECT_TRUE(result.error.isEmpty());
        // The progress callback is called at least once during a successful send.
        EXPECT_GT(progressCalls, 0);

        const auto mails = server->received();
        ASSERT_EQ(mails.size(), 1u);
        EXPECT_EQ(mails[0].tls, c.security != Security::None);
        if (mails[0].tls) {
            // A TLS connection must negotiate at least TLS 1.2.
            EXPECT_TRUE(mails[0].tlsVersion == u"TLSv1.2" || mails[0].tlsVersion == u"TLSv1.3")
                << mails[0].tlsVersion.toStdString();
        }
        // No user is configured on these servers, so no login happens.
        EXPECT_FALSE(mails[0].authenticated);
        server.reset();
    }
}

TEST_F(SmtpSenderTest, MessageArrivesWhole)
{
    // Default options give a plain server without login.
    startServer({});
    const smtp::Result result = smtp::send(endpoint(Security::None), message());
    ASSERT_TRUE(result.sent) << result.error.toStdString();

    const auto mails = server->received();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail &mail = mails[0];
    EXPECT_EQ(mail.mailFrom, Sender);
    EXPECT_EQ(mail.recipients, QStringList{Office});
    // The client introduces itself with the server's name.
    EXPECT_EQ(mail.ehlo, u"127.0.0.1");

    // Accents in the subject and body survive; nothing travels as 8-bit or with bare LF.
    EXPECT_EQ(mail.header("subject"), Subject);
    // These checks run on the raw DATA as received, so they cover the headers, the body and the
    // base64 part.
    EXPECT_TRUE(isSevenBit(mail.raw));
    EXPECT_TRUE(hasOnlyCrlfLineEnds(mail.raw));
    EXPECT_EQ(mail.header("from"), Sender);
    EXPECT_EQ(mail.message.value(u"to").toArray(), QJsonArray{Office});
    // The date is formatted in RFC 5322 form, keeping the message's own offset.
    EXPECT_EQ(mail.header("date"), u"Mon, 04 Mar 2024 10:15:42 +0100");
    EXPECT_TRUE(mail.header("message_id").startsWith(u'<'));
    // The Message-ID's domain matches the sender address's domain.
    EXPECT_TRUE(mail.header("message_id").endsWith(u"@pec.example.it>"));
    EXPECT_EQ(mail.header("mime_version"), u"1.0");
    EXPECT_EQ(mail.header("content_type"), u"multipart/mixed");
    EXPECT_TRUE(mail.message.value(u"defects").toArray().isEmpty());

    // After line-end normalisation the body equals the input; the lone "." line arrives as text
    // and does not end DATA early.
    QString body = mail.header("body");
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString expectedBody = Body;
    expectedBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(body, expectedBody);
    EXPECT_TRUE(mail.header("body_content_type").contains(u"charset=\"utf-8\"", Qt::CaseInsensitive)
                || mail.header("body_content_type").contains(u"charset=utf-8", Qt::CaseInsensitive))
        << mail.header("body_content_type").toStdString();

    const QJsonArray attachments = mail.message.value(u"attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    const QJsonObject attachment = attachments[0].toObject();
    // The attachment's name is the file name from attachmentPath, with its type application/pdf
    // and base64 transfer encoding.
    EXPECT_EQ(attachment.value(u"filename").toString(), u"12.PDF");
    EXPECT_EQ(attachment.value(u"content_type").toString(), u"application/pdf");
    EXPECT_EQ(attachment.value(u"transfer_encoding").toString(), u"base64");
    EXPECT_EQ(QByteArray::fromBase64(attachment.value(u"data").toString().toLatin1()), pdfBytes());
}

TEST_F(SmtpSenderTest, EachRecipientGetsItsOwnEnvelopeEntry)
{
    startServer({});
    smtp::Message twoOffices = message();
    // Two recipients must give two envelope entries and two addresses in the To header, in the
    // given order.
    twoOffices.recipients = {Office, QStringLiteral("dogana.como@pec.example.it")};
    const smtp::Result result = smtp::send(endpoint(Security::None), twoOffices);
    ASSERT_TRUE(result.sent) << result.error.toStdString();

    const auto mails = server->received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, twoOffices.recipients);
    EXPECT_EQ(mails[0].message.value(u"to").toArray(),
              (QJsonArray{Office, QStringLiteral("dogana.como@pec.example.it")}));
}

TEST_F(SmtpSenderTest, AuthenticatesOnlyWithTheRightPassword)
{
    struct Case {
        QStringList mechanisms;
        bool authenticate;
        QString password;
        bool sent;
        QString mechanismUsed;
    };
    const QString right = QStringLiteral("Pàssw0rd!");
    // An empty mechanismUsed means either mechanism the server offers is accepted. A wrong
    // password, or no login at all on a server that requires one, must deliver nothing.
    const Case cases[] = {
        {{QStringLiteral("LOGIN")}, true, right, true, QStringLiteral("LOGIN")},
        {{QStringLiteral("PLAIN")}, true, right, true, QStringLiteral("PLAIN")},
        {{QStringLiteral("LOGIN"), QStringLiteral("PLAIN")}, true, right, true, {}},
        {{QStringLiteral("LOGIN"), QStringLiteral("PLAIN")}, true, QStringLiteral("sbagliata"), false, {}},
        // Without the box no AUTH is tried, and this server wants one.
        {{QStringLiteral("LOGIN"), QStringLiteral("PLAIN")}, false, right, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mechanisms.join(u',').toStdString() + ' ' + c.password.toStdString());
        // The server runs STARTTLS and requires this user and the right password.
        startServer({.mode = Mode::StartTls, .user = Sender, .password = right, .mechanisms = c.mechanisms});
        smtp::Endpoint withLogin = endpoint(Security::StartTls);
        withLogin.authenticate = c.authenticate;
        withLogin.user = Sender;
        withLogin.password = c.password;
        const smtp::Result result = smtp::send(withLogin, message());
        const auto mails = server->received();
        EXPECT_EQ(result.sent, c.sent) << result.error.toStdString();
        if (c.sent) {
            EXPECT_TRUE(result.error.isEmpty());
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_TRUE(mails[0].authenticated);
            if (!c.mechanismUsed.isEmpty()) {
                EXPECT_EQ(mails[0].authMechanism, c.mechanismUsed);
            }
        } else {
            EXPECT_FALSE(result.error.isEmpty());
            // The failure reason comes back as one line of text, and nothing was delivered.
            EXPECT_FALSE(hasControlCharacters(result.error));
            EXPECT_TRUE(mails.empty());
        }
        server.reset();
    }
}

TEST_F(SmtpSenderTest, CredentialsNeverTravelOverAPlainConnection)
{
    const QString right = QStringLiteral("Pàssw0rd!");
    // A server that would take AUTH in clear and offers no STARTTLS: nothing is sent to it.
    startServer({.mode = Mode::Plain, .user = Sender, .password = right, .mechanisms = {QStringLiteral("PLAIN")}});
    smtp::Endpoint clear = endpoint(Security::None);
    clear.authenticate = true;
    clear.user = Sender;
    clear.password = right;
    // With authentication requested and no STARTTLS offered, the send fails without delivering
    // anything.
    const smtp::Result refused = smtp::send(clear, message());
    EXPECT_FALSE(refused.sent);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_TRUE(server->received().empty());
    server.reset();

    // A server that offers STARTTLS: the same endpoint upgrades before it authenticates.
    startServer({.mode = Mode::StartTls, .user = Sender, .password = right, .mechanisms = {QStringLiteral("PLAIN")}});
    smtp::Endpoint unchecked = endpoint(Security::None); // the new server's port
    unchecked.authenticate = true;
    unchecked.user = Sender;
    unchecked.password = right;
    // Although the endpoint asks for no security, authentication makes send upgrade with STARTTLS
    // before logging in.
    const smtp::Result sent = smtp::send(unchecked, message());
    ASSERT_TRUE(sent.sent) << sent.error.toStdString();
    const auto mails = server->received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_TRUE(mails[0].authenticated);
}

TEST_F(SmtpSenderTest, UntrustedServersAreRefused)
{
    struct Case {
        const char *what;
        Mode mode;
        Security security;
        QString host;
        // The CA file is produced by a lambda, so each path is read only when its case runs.
        std::function<QString()> caFile;
    };
    // The cases cover the test authority left out, a certificate from a different authority, a
    // host name the certificate does not cover, and a CA file path that does not exist. Each must
    // fail before any mail is delivered.
    const Case cases[] = {
        {"no extra authority", Mode::StartTls, Security::StartTls, QStringLiteral("127.0.0.1"),
         [] { return QString(); }},
        {"another certificate", Mode::ImplicitTls, Security::ImplicitTls, QStringLiteral("127.0.0.1"),
         [] { return stranger->certificateFile; }},
        {"name not in the certificate", Mode::ImplicitTls, Security::ImplicitTls, QStringLiteral("localhost"),
         [] { return trusted->certificateFile; }},
        {"authority file missing", Mode::StartTls, Security::StartTls, QStringLiteral("127.0.0.1"),
         [] { return QStringLiteral("/nonexistent/velardo-ca.pem"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startServer({.mode = c.mode});
        smtp::Endpoint untrusted = endpoint(c.security);
        untrusted.host = c.host;
        untrusted.extraCaFile = c.caFile();
        const smtp::Result result = smtp::send(untrusted, message());
        EXPECT_FALSE(result.sent);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_FALSE(hasControlCharacters(result.error));
        EXPECT_TRUE(server->received().empty());
        server.reset();
    }
}

TEST_F(SmtpSenderTest, WithoutTlsNoUpgradeIsAttempted)
{
    // This server takes mail only after STARTTLS: a client that never upgrades is refused.
    startServer({.mode = Mode::StartTls});
    // With Security::None and no authentication the client never sends STARTTLS, so this server
    // refuses the mail.
    const smtp::Result result = smtp::send(endpoint(Security::None), message());
    EXPECT_FALSE(result.sent);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(server->received().empty());
}

TEST_F(SmtpSenderTest, ConnectionFailuresComeBackAsErrorTexts)
{
    // A port that was just closed: the connection is refused.
    startServer({});
    // The port is kept before stopping, so the next endpoint points at a port that now refuses
    // connections.
    const int closedPort = server->port();
    server->stop();
    smtp::Endpoint refused = endpoint(Security::None);
    refused.port = closedPort;
    const smtp::Result refusal = smtp::send(refused, message());
    EXPECT_FALSE(refusal.sent);
    EXPECT_FALSE(refusal.error.isEmpty());
    EXPECT_FALSE(hasControlCharacters(refusal.error));

    // A server that accepts the connection and never greets: the connect time-out ends it.
    startServer({.mode = Mode::Silent});
    smtp::Endpoint silent = endpoint(Security::None);
    // The silent server accepts the connection but never greets; the 500 ms connect time-out ends
    // the wait with an error that says "timed out".
    silent.connectTimeout = std::chrono::milliseconds(500);
    const smtp::Result timeout = smtp::send(silent, message());
    EXPECT_FALSE(timeout.sent);
    EXPECT_TRUE(timeout.error.contains(u"timed out", Qt::CaseInsensitive)) << timeout.error.toStdString();
}

TEST_F(SmtpSenderTest, BadInputFailsBeforeAnythingIsSent)
{
    startServer({});
    struct Case {
        const char *what;
        std::function<void(smtp::Endpoint &, smtp::Message &)> spoil;
        QString errorStart;
    };
    // Each case spoils one input: a missing attachment file, no recipients, a CRLF injected into a
    // recipient, a blank inside the sender, a path in the host name, or an empty host. Each must
    // fail with the expected error start.
    const Case cases[] = {
        {"missing attachment", [](smtp::Endpoint &, smtp::Message &m) { m.attachmentPath += u".missing"; },
         QStringLiteral("Impossibile leggere l'allegato ")},
        {"no recipient", [](smtp::Endpoint &, smtp::Message &m) { m.recipients.clear(); },
         QStringLiteral("Nessun destinatario")},
        {"recipient with a line break",
         [](smtp::Endpoint &, smtp::Message &m) { m.recipients = {QStringLiteral("a@b.it\r\nRCPT TO:<c@d.it>")}; },
         QStringLiteral("Indirizzo del destinatario non valido: ")},
        {"sender with a blank", [](smtp::Endpoint &, smtp::Message &m) { m.from = QStringLiteral("a b@c.it"); },
         QStringLiteral("Indirizzo del mittente non valido: ")},
        {"server name with a path", [](smtp::Endpoint &e, smtp::Message &) { e.host = QStringLiteral("127.0.0.1/x"); },
         QStringLiteral("Nome del server SMTP non valido: ")},
        {"no server", [](smtp::Endpoint &e, smtp::Message &) { e.host.clear(); },
         QStringLiteral("Nome del server SMTP non valido: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        smtp::Endpoint e = endpoint(Security::None);
        smtp::Message m = message();
        c.spoil(e, m);
        const smtp::Result result = smtp::send(e, m);
        EXPECT_FALSE(result.sent);
        EXPECT_TRUE(result.error.startsWith(c.errorStart)) << result.error.toStdString();
        EXPECT_FALSE(hasControlCharacters(result.error));
    }
    // None of the rejected inputs reached the server, so validation runs before any mail is sent.
    EXPECT_TRUE(server->received().empty());
}

TEST_F(SmtpSenderTest, AnExceptionInTheProgressCallbackAbortsAndPropagates)
{
    startServer({});
    // An exception thrown from the progress callback leaves smtp::send unchanged and stops the
    // delivery.
    EXPECT_THROW(smtp::send(endpoint(Security::None), message(), [] { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_TRUE(server->received().empty());
}
