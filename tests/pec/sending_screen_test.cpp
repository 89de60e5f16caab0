/*
 * Drives the PEC sending screen, both alone and behind the preventive-communication screen,
 * against a local SMTP test server that speaks implicit TLS and requires a login. The fixture
 * writes a company, beer types and two communications into the year's PRV file, makes the letter
 * PDF of the second one, and points the settings at the test certificate authority. Each test
 * writes the account and starts or stops the server before building a screen. It then calls
 * redirect() before open(), so the screen's endpoint is rewritten to the test port. Results are
 * checked in three places: the screen's widgets and operator messages, the mail the server
 * received, and the bytes of the PRV file.
 */
#include "pec/UACCOUNT_PEC.h"
#include "pec/UINVIA_PEC.h"
#include "pec/UPREVENTIVA.h"
#include "pec/message_body_file.h"
#include "pec/pec_account.h"
#include "pec/pec_message.h"
#include "pec/preventive_pdf.h"

#include "modal_driver.h"
#include "pec_screen_fixture.h"
#include "qt_printers.h"
#include "smtp_test_server.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>

using namespace Qt::StringLiterals;
using Mode = SmtpTestServer::Mode;

namespace {

const QString Own = u"birrificio@pec.example.it"_s;
const QString Office1 = u"dogana.como@pec.example.it"_s;
const QString Office2 = u"dogana.lecco@pec.example.it"_s;
const QString Password = u"Segreta-2024"_s;
const QString Subject = u"IT00COB00123Y- Comunicazione preventiva n. 2/2024 riferita alla produzione di birra del 20/02/2024"_s;

// Stands in for the system's viewer: remembers what it was asked to open.
class Viewer : public QObject {
    Q_OBJECT

public:
    // While this object lives, every file URL that QDesktopServices opens is routed to open()
    // instead of the system viewer. The destructor removes the handler, so a Viewer is meant to
    // live in a short block.
    Viewer() { QDesktopServices::setUrlHandler(u"file"_s, this, "open"); }
    ~Viewer() override { QDesktopServices::unsetUrlHandler(u"file"_s); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

class SendingScreenTest : public PecScreenTest {
protected:
    // The certificate is created once and shared by every test in the suite. A failure is kept in
    // certificateError and reported by SetUp, so each test fails with the reason.
    static void SetUpTestSuite()
    {
        certificates = std::make_unique<QTemporaryDir>();
        QString error;
        certificate = TestCertificate::create(certificates->path(), u"pec"_s, &error);
        certificateError = error;
    }
    static void TearDownTestSuite()
    {
        certificate.reset();
        certificates.reset();
    }

    // The in-class initialiser uses the base fixture's folder, so the path is fixed when the
    // fixture is constructed, before SetUp runs.
    QString prvPath = folder.folders().yearFile(2024, u"PRV"_s);
    MovementRecord selected;
    QByteArray prvBefore;
    std::unique_ptr<SmtpTestServer> server;
    int serverPort = 0;

    void SetUp() override
    {
        ASSERT_TRUE(certificate) << certificateError.toStdString();
        writeCompany();
        writeBeerTypes();
        // The second communication, number 2, is the one selected below; the subject and the
        // "2.pdf" attachment name in the tests derive from it.
        TempProgramFolder::writeBytes(prvPath, bytesOf({communication(4, 1, day(2024, 2, 1)),
                                                        communication(1, 2, day(2024, 2, 20))}));
        // This snapshot lets tests prove byte for byte that a failed or abandoned send wrote
        // nothing.
        prvBefore = TempProgramFolder::readBytes(prvPath);
        selected = storedCommunications(2024).at(1);
        context.run.SelectedRecord = selected;
        // The screen offers this PDF as the attachment, so it must exist before any screen opens.
        preventive::writeLetterPdf(folder.folders(), selected);
        // The test server's authority is trusted as an installation would trust a private one.
        TempProgramFolder::writeBytes(context.settings.filePath(),
                                      "[Pec]\nCaFile=" + certificate->certificateFile.toUtf8() + "\n");
    }

    // By default the recipients are two addresses separated by ", ". Port 465 with TLS yields an
    // implicit-TLS endpoint, which the assertions in redirect() expect.
    void writeAccount(bool copy, const QString &recipients = Office1 + u", " + Office2)
    {
        PecAccount account;
        account.server = u"127.0.0.1"_s;
        account.address = Own;
        account.password = Password;
        account.recipients = recipients;
        account.portChoice = PecAccount::PortChoice::Port465;
        account.tls = true;
        account.authentication = true;
        account.copyToOwnAddress = copy;
        account.save(folder.folders());
    }

    void startServer()
    {
        // The server saves what it receives under "ricevuti" and accepts only this account's
        // address and password.
        server = std::make_unique<SmtpTestServer>(folder.path(u"ricevuti"_s),
                                                  SmtpTestServer::Options{.mode = Mode::ImplicitTls,
                                                                          .certificate = &*certificate,
                                                                          .user = Own,
                                                                          .password = Password});
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        // The port is kept separately so redirect() still has it after the server has been
        // stopped.
        serverPort = server->port();
    }

    // A port nobody listens on any more: the test server's, once it has stopped.
    void refusingPort()
    {
        startServer();
        // After stop() the remembered port is closed, so the screen's connection is refused.
        server->stop();
    }

    // The sending screen talks to the test server: its port instead of 465, short time-outs.
    void redirect(TFINVIA_PEC *screen)
    {
        // The lambda first confirms that the screen built port 465 with implicit TLS from the
        // account, then sends it to the test server instead.
        screen->setEndpointAdjustment([this](smtp::Endpoint &endpoint) {
            EXPECT_EQ(endpoint.port, 465);
            EXPECT_EQ(endpoint.security, smtp::Security::ImplicitTls);
            endpoint.port = serverPort;
            endpoint.connectTimeout = std::chrono::seconds(5);
            endpoint.totalTimeout = std::chrono::seconds(20);
        });
    }

    void open(QDialog &screen)
    {
        screen.show();
        screen.activateWindow();
        // Keyboard helpers act on the focused widget, so the window must really be active before a
        // test types.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // These are static inline so one temporary folder and one certificate serve the whole suite;
    // TearDownTestSuite releases them in reverse order.
    static inline std::unique_ptr<QTemporaryDir> certificates;
    static inline std::optional<TestCertificate> certificate;
    static inline QString certificateError;
};

} // namespace

TEST_F(SendingScreenTest, SendsOverTlsRecordsTheSendingAndKeepsTheText)
{
    writeAccount(false);
    // The saved body becomes the text the screen proposes.
    pec::saveMessageBody(folder.folders(), u"Spett.le Ufficio,\nin allegato la comunicazione."_s);
    startServer();
    TFINVIA_PEC screen(context);
    redirect(&screen);
    open(screen);

    // The subject is built from the company code and the selected communication's number, year and
    // production date.
    EXPECT_EQ(child<QLineEdit>(&screen, "OGGETTO")->text(), Subject);
    EXPECT_EQ(child<QLabel>(&screen, "LDEST")->text(), Office1 + u", " + Office2);
    EXPECT_EQ(child<QPushButton>(&screen, "BMOSTRAALLEGATO")->text(), u"Mostra l'allegato: 2.pdf");
    EXPECT_EQ(screen.attachmentPath(), pec::communicationPdfPath(folder.folders(), 2024, 2));
    // Focus starts in the text editor, so the operator can type at once.
    ASSERT_EQ(focused(), child(&screen, "TESTO"));
    EXPECT_EQ(child<QTextEdit>(&screen, "TESTO")->toPlainText(), u"Spett.le Ufficio,\nin allegato la comunicazione.");
    {
        // The viewer lives only in this block, so the file handler is unset before sending.
        Viewer viewer;
        child<QPushButton>(&screen, "BMOSTRAALLEGATO")->click();
        EXPECT_EQ(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(screen.attachmentPath())});
    }
    // Clicking the attachment button may leave the screen inactive; the test must be back on it
    // before using the keyboard.
    ASSERT_TRUE(backTo(screen));
    child(&screen, "TESTO")->setFocus(Qt::OtherFocusReason);

    // Ctrl+End moves the cursor to the end, so the new line is appended after the existing text.
    QTest::keyClick(focused(), Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Return);
    type(u"Distinti saluti"_s);
    // Tab leaves the editor instead of inserting a tab character, and the next stop is the confirm
    // button.
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), child(&screen, "BCONF"));
    press(Qt::Key_Return);

    // A successful send closes the screen and reports exactly one message with the time and date
    // recorded.
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(op.texts(), QStringList{u"PEC inviata alle ore: 10:15 in data 04/03/2024"_s});
    const QString body = u"Spett.le Ufficio,\nin allegato la comunicazione.\nDistinti saluti"_s;
    // The text actually sent, including the typed line, is stored as the body for the next
    // sending.
    EXPECT_EQ(pec::loadMessageBody(folder.folders()), body) << "the text becomes the next default";

    const auto mails = server->received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_TRUE(mails[0].authenticated);
    EXPECT_EQ(mails[0].ehlo.isEmpty(), false);
    EXPECT_EQ(mails[0].mailFrom, Own);
    EXPECT_EQ(mails[0].recipients, (QStringList{Office1, Office2}));
    EXPECT_EQ(mails[0].header("subject"), Subject);
    // Line ends are normalised because the body travels with CRLF.
    EXPECT_EQ(mails[0].header("body").trimmed().replace(u"\r\n"_s, u"\n"_s), body);
    const QJsonArray attachments = mails[0].message.value(u"attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    // The attachment name is upper-cased ("2.PDF"), and its bytes are exactly the letter PDF on
    // disk.
    EXPECT_EQ(attachments[0].toObject().value(u"filename").toString(), u"2.PDF");
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value(u"data").toString().toLatin1()),
              TempProgramFolder::readBytes(screen.attachmentPath()));

    // Only the chosen communication records the sending.
    const auto records = storedCommunications(2024);
    EXPECT_EQ(records.at(1).PecDate, day(2024, 3, 4));
    EXPECT_EQ(records.at(1).PecTime, u"10:15");
    // Only the second record is rewritten; the first record's bytes stay as they were.
    EXPECT_EQ(TempProgramFolder::readBytes(prvPath).left(MovementRecord::Size), prvBefore.left(MovementRecord::Size));
}

TEST_F(SendingScreenTest, RefusedConnectionShowsTheErrorAndLeavesTheCommunicationUnsent)
{
    struct Case {
        bool copy;
        QString failed;
    };
    // Both cases fail the same way on the main send; with the copy option the copy send is
    // attempted and fails too.
    for (const Case &c : {Case{false, u"Invio PEC non riuscito"_s},
                          Case{true, u"Invio copia della PEC al proprio indirizzo non riuscito"_s}}) {
        SCOPED_TRACE(c.copy ? "with copy" : "without copy");
        // op is shared by the loop, so it is cleared before each case.
        op.clear();
        writeAccount(c.copy);
        // Each case gets a fresh refused port, and a fresh screen is built afterwards.
        refusingPort();
        TFINVIA_PEC screen(context);
        redirect(&screen);
        open(screen);
        // Tab goes from the text editor to the confirm button, and Return sends.
        press(Qt::Key_Tab);
        press(Qt::Key_Return);

        const QStringList texts = op.texts();
        // Each failed attempt yields an error line followed by a summary line: 2 texts without the
        // copy, 4 with it.
        ASSERT_EQ(texts.size(), c.copy ? 4 : 2) << texts.join(u" | ").toStdString();
        // Even indices are the error lines. Each must carry a reason after "ERRORE: " and stay on
        // one line.
        for (qsizetype i = 0; i < texts.size(); i += 2) {
            EXPECT_TRUE(texts[i].startsWith(u"ERRORE: ")) << texts[i].toStdString();
            EXPECT_GT(texts[i].size(), 8);
            EXPECT_FALSE(texts[i].contains(u'\n') || texts[i].contains(u'\r'));
        }
        EXPECT_EQ(texts[1], u"Invio PEC non riuscito");
        EXPECT_EQ(texts.last(), c.failed);
        EXPECT_EQ(TempProgramFolder::readBytes(prvPath), prvBefore) << "PecDate untouched";
        // A failed send leaves no PRV file with '$' appended beside the real one.
        EXPECT_FALSE(QFile::exists(prvPath + u'$'));
    }
}

TEST_F(SendingScreenTest, MissingAccountOpensTheAccountScreenFirst)
{
    // No account has been written, so opening the screen must open the account screen first.
    TFINVIA_PEC screen(context);

    // Left without saving: asked once, the recipients say that none is set.
    {
        // ModalDriver runs the lambda on the account screen when it appears modally; seen() counts
        // how many times that happened.
        ModalDriver<TFACCOUNT_PEC> abandon([](TFACCOUNT_PEC *account) { account->reject(); });
        open(screen);
        EXPECT_EQ(abandon.seen(), 1);
    }
    // With no account saved, the recipients label shows the missing-address message instead of
    // addresses.
    EXPECT_EQ(child<QLabel>(&screen, "LDEST")->text(), u"Non è stato specificato l'indirizzo mail della Dogana destinataria");

    // Sending without an account asks for it again and sends nothing.
    {
        ModalDriver<TFACCOUNT_PEC> abandon([](TFACCOUNT_PEC *account) { account->reject(); });
        // Confirming without an account reopens the account screen. Abandoning it sends nothing
        // and keeps the sending screen open.
        child<QPushButton>(&screen, "BCONF")->click();
        EXPECT_EQ(abandon.seen(), 1);
    }
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(op.texts().isEmpty());
    EXPECT_EQ(TempProgramFolder::readBytes(prvPath), prvBefore);
    // The screen is closed so the next open() runs the opening check again.
    screen.reject();

    // Saved: the opening runs again and shows the recipients.
    {
        // The account is filled with server, address, password and one recipient, then confirmed,
        // which saves it.
        ModalDriver<TFACCOUNT_PEC> fill([](TFACCOUNT_PEC *account) {
            account->findChild<QLineEdit *>(u"ST1250_0"_s)->setText(u"127.0.0.1"_s);
            account->findChild<QLineEdit *>(u"ST1250_1"_s)->setText(Own);
            account->findChild<QLineEdit *>(u"st1250_2"_s)->setText(Password);
            account->findChild<QLineEdit *>(u"ST1250_3"_s)->setText(Office1);
            QTest::keyClick(account->findChild<QLineEdit *>(u"ST1250_3"_s), Qt::Key_Space);
            QTest::keyClick(account->findChild<QLineEdit *>(u"ST1250_3"_s), Qt::Key_Backspace);
            account->confirmButton()->click();
        });
        // This time the account screen is confirmed, so the opening goes on and shows the saved
        // recipient.
        open(screen);
        EXPECT_EQ(fill.seen(), 1);
    }
    EXPECT_EQ(child<QLabel>(&screen, "LDEST")->text(), Office1);
    EXPECT_EQ(PecAccount::load(folder.folders())->address, Own);
}

TEST_F(SendingScreenTest, RecipientsWithoutAnAddressOpenTheAccountScreenInsteadOfSending)
{
    // A recipient string without '@' is still shown as it is, but it cannot be sent to.
    writeAccount(false, u"dogana.pec.example.it"_s);
    TFINVIA_PEC screen(context);
    open(screen);
    EXPECT_EQ(child<QLabel>(&screen, "LDEST")->text(), u"dogana.pec.example.it");
    // The typed text goes into the focused editor; the test checks below that it survives the
    // detour.
    type(u"Testo"_s);

    ModalDriver<TFACCOUNT_PEC> fix([](TFACCOUNT_PEC *account) {
        auto *recipients = account->findChild<QLineEdit *>(u"ST1250_3"_s);
        recipients->setText(Office1);
        account->confirmButton()->click();
    });
    // Confirming opens the account screen to correct the recipients instead of sending. Nothing is
    // sent even after the fix; the label shows the new recipient.
    child<QPushButton>(&screen, "BCONF")->click();
    EXPECT_EQ(fix.seen(), 1);
    EXPECT_TRUE(screen.isVisible()) << "nothing was sent: the operator sends again";
    EXPECT_EQ(child<QLabel>(&screen, "LDEST")->text(), Office1);
    EXPECT_EQ(child<QTextEdit>(&screen, "TESTO")->toPlainText(), u"Testo") << "the text typed was kept";
    EXPECT_TRUE(op.texts().isEmpty());
    EXPECT_EQ(TempProgramFolder::readBytes(prvPath), prvBefore);
}

TEST_F(SendingScreenTest, OperatorWritesPrintsAndSendsACommunicationKeyboardOnly)
{
    writeAccount(false, Office1);
    startServer();
    TFPREVENTIVA preventiveScreen(context);
    // The preventive screen exposes its sending screen before showing it, so the redirect is in
    // place when the modal opens.
    redirect(preventiveScreen.sendingScreen());
    preventiveScreen.show();
    preventiveScreen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preventiveScreen));

    // The proposals: tomorrow and number 3.
    ASSERT_EQ(focused(), child(&preventiveScreen, "DATMOV"));
    EXPECT_EQ(child<QLineEdit>(&preventiveScreen, "INTER2")->text(), u"3");
    // The presses follow the screen's tab order field by field; a change in that order moves these
    // values into the wrong fields.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    type(u"BIONDA"_s);
    press(Qt::Key_Tab);
    type(u"T4"_s);
    press(Qt::Key_Tab);
    type(u"500"_s);
    press(Qt::Key_Tab);
    type(u"7000"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), preventiveScreen.confirmButton());
    // The send option is checked by default, so confirming goes on to the sending screen.
    ASSERT_TRUE(child<QCheckBox>(&preventiveScreen, "CINVIA")->isChecked());

    // The sending screen follows on the saved communication.
    QString subject;
    // The lambda runs while the modal sending screen is open, so it types through
    // QApplication::focusWidget rather than the fixture helpers.
    ModalDriver<TFINVIA_PEC> sending([&](TFINVIA_PEC *screen) {
        subject = screen->findChild<QLineEdit *>(u"OGGETTO"_s)->text();
        ASSERT_TRUE(backTo(*screen));
        ASSERT_EQ(QApplication::focusWidget(), screen->findChild<QWidget *>(u"TESTO"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"In allegato."_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // Return on the confirm button saves the new communication and then opens the sending screen
    // on it.
    press(Qt::Key_Return);

    EXPECT_EQ(sending.seen(), 1);
    EXPECT_FALSE(preventiveScreen.isVisible());
    // The subject carries the new communication's number 3 and the production date that was
    // entered.
    EXPECT_EQ(subject, u"IT00COB00123Y- Comunicazione preventiva n. 3/2024 riferita alla produzione di birra del 05/03/2024");
    EXPECT_EQ(op.texts(), QStringList{u"PEC inviata alle ore: 10:15 in data 04/03/2024"_s});

    const auto records = storedCommunications(2024);
    // The new communication is appended as the third record, with the PEC date and time written
    // into it.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].MeterEnd, 3);
    EXPECT_EQ(records[2].RecordNumber, 5);
    EXPECT_EQ(records[2].PecDate, day(2024, 3, 4));
    EXPECT_EQ(records[2].PecTime, u"10:15");
    // The saved record becomes the run's selected record, the one the sending screen used.
    EXPECT_EQ(context.run.SelectedRecord.RecordNumber, 5);

    const auto mails = server->received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].recipients, QStringList{Office1});
    EXPECT_EQ(mails[0].header("body").trimmed(), u"In allegato.");
    const QJsonArray attachments = mails[0].message.value(u"attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    // The attachment is the new communication's PDF, named after its number, so a "%PDF" start is
    // enough to check it.
    EXPECT_EQ(attachments[0].toObject().value(u"filename").toString(), u"3.PDF");
    EXPECT_TRUE(QByteArray::fromBase64(attachments[0].toObject().value(u"data").toString().toLatin1()).startsWith("%PDF"));
}

#include "sending_screen_test.moc"
