/*
 * Runs pec::sendCommunication end to end against a local SMTP test server. Before each test, the
 * fixture writes a 2024 PRV file of three communications and the PDF of annual number 2. Two of
 * the records carry bytes left by another program, and the middle one, identifier 7, was already
 * sent on 01/03/2024 at 09:00. Each test sends identifier 7 through a fresh server, then checks
 * the report, the operator texts, the stored bytes and the mails the server received. A success
 * stamps only that record. Any failure leaves the file byte-identical. Further tests cover
 * pec::stampPecSending on its own, the communication year and the settings key for an extra
 * authorities file.
 */
#include "pec/pec_account.h"
#include "pec/pec_message.h"
#include "pec/pec_sending.h"
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "recordstore/settings.h"
#include "smtp_test_server.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

const QString Own = QStringLiteral("birrificio@pec.example.it");
const QString Office1 = QStringLiteral("dogana.milano@pec.example.it");
const QString Office2 = QStringLiteral("dogana.como@pec.example.it");
// Matches pec::communicationSubject for excise code IT00MIB00001X, number 2 and brew date
// 05/03/2024.
const QString Subject = QStringLiteral("IT00MIB00001X- Comunicazione preventiva n. 2/2024 riferita alla produzione di "
                                       "birra del 05/03/2024");

double day(int y, int m, int d)
{
    return dates::fromDate(QDate(y, m, d));
}

// The annual number is kept in MeterEnd, and both dates are the brew date, 05/03/2024.
MovementRecord communication(qint32 recordNumber, qint32 annualNumber)
{
    MovementRecord record;
    ClearMovement(record);
    record.RecordNumber = recordNumber;
    record.MovementDate = day(2024, 3, 5);
    record.DocumentDate = day(2024, 3, 5);
    record.Description = QStringLiteral("BIONDA");
    record.DocumentNumber = QStringLiteral("T1-T2");
    record.Litres = 1000;
    record.MeterEnd = annualNumber;
    PadMovement(record);
    return record;
}

// Bytes a record written by another program may carry: something in the gaps between
// fields and a text whose length byte is shorter than its field.
QByteArray withForeignBytes(QByteArray bytes)
{
    // Writes into fixed positions of the record's bytes. The tests need these bytes to come back
    // unchanged after a rewrite, nothing more.
    bytes[22] = '\x5a';
    bytes[23] = '\x01';
    bytes[336] = 3; // Note: three characters, then whatever was in memory
    // Puts six bytes, including a control character and a NUL, after the length byte of the note,
    // so characters beyond the declared length differ from padding.
    bytes.replace(337, 6, QByteArray("abc\x7f\x00Z", 6));
    return bytes;
}

class PecSendingTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    // The PRV year file for 2024, which holds the communications of that year.
    QString prvPath = folder.folders().yearFile(2024, QStringLiteral("PRV"));
    QList<QByteArray> before;
    MovementRecord selected;
    // Holds a NUL, 0xff and other non-text bytes, so the attachment must travel byte-exact; the
    // success test compares it after base64 decoding.
    QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n\x01\x02\xff binary\n\x00%%EOF\n");
    // The sending time the stamp and the messages must show: 10:15 on 04/03/2024, with seconds
    // dropped.
    FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(10, 15, 42))};
    ScriptedOperator op;
    std::unique_ptr<SmtpTestServer> server;
    // Counts the servers started, so each gets its own received folder.
    int servers = 0;

    void SetUp() override
    {
        MovementRecord sentBefore = communication(7, 2);
        // Record 7 already carries a sending, so the copy sent after a refused first sending can
        // be checked against the stored time and date.
        sentBefore.PecDate = day(2024, 3, 1);
        sentBefore.PecTime = QStringLiteral("09:00");
        PadMovement(sentBefore);
        // Keeps the exact bytes of each record, so later checks can tell whether a single byte
        // changed.
        before = {withForeignBytes(layout::toBytes(communication(5, 1))), layout::toBytes(sentBefore),
                  withForeignBytes(layout::toBytes(communication(9, 3)))};
        TempProgramFolder::writeBytes(prvPath, before.join());
        // The record sent in every test, trimmed as a screen would hold it after reading.
        selected = layout::trimmed(sentBefore);

        // The PDF of annual number 2 is placed where communicationPdfPath points, with its folders
        // created first.
        const QString pdfPath = pec::communicationPdfPath(folder.folders(), 2024, 2);
        QDir().mkpath(QFileInfo(pdfPath).absolutePath());
        TempProgramFolder::writeBytes(pdfPath, pdf);
    }

    PecAccount account(bool copy) const
    {
        PecAccount account;
        account.server = QStringLiteral("127.0.0.1");
        account.address = Own;
        account.password = QStringLiteral("segreta");
        // Two addresses joined by ", ", so sending goes through the recipient splitting.
        account.recipients = Office1 + u", " + Office2;
        account.copyToOwnAddress = copy;
        return account;
    }

    void startServer(SmtpTestServer::Options options)
    {
        // Each server its own folder, so a test sees only what its server received.
        const QString received = folder.path(u"received-" + QString::number(++servers));
        server = std::make_unique<SmtpTestServer>(received, std::move(options));
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
    }

    pec::SendingReport send(const PecAccount &account)
    {
        smtp::Endpoint endpoint = smtp::endpointFor(account, QString());
        // The endpoint comes from the account, but the port is the test server's. The timeouts
        // keep a stuck exchange from hanging the test.
        endpoint.port = server->port();
        endpoint.connectTimeout = std::chrono::seconds(5);
        endpoint.totalTimeout = std::chrono::seconds(10);
        // The subject is passed with blanks around it; the received subject header must come out
        // trimmed.
        return pec::sendCommunication(folder.folders(), endpoint, account,
                                      {selected, u"  " + Subject + u"  ", QStringLiteral("In allegato.\n")}, clock, op);
    }

    QList<QByteArray> prvRecords() const
    {
        const QByteArray bytes = TempProgramFolder::readBytes(prvPath);
        QList<QByteArray> records;
        // Cuts the file into record-sized pieces, keeping a short last piece, so a truncated or
        // grown file fails the comparisons.
        for (qsizetype at = 0; at < bytes.size(); at += MovementRecord::Size)
            records.append(bytes.mid(at, MovementRecord::Size));
        return records;
    }
};

} // namespace

TEST_F(PecSendingTest, SuccessStampsTheCommunicationAndTheCopyTellsWhen)
{
    startServer({});
    // Sends with a copy to the sender's own address.
    const pec::SendingReport report = send(account(true));

    EXPECT_TRUE(report.sent);
    EXPECT_EQ(report.copySent, std::optional<bool>(true));
    // One message for the sending, then one for the copy, in that order.
    EXPECT_EQ(op.texts(), (QStringList{QStringLiteral("PEC inviata alle ore: 10:15 in data 04/03/2024"),
                                       QStringLiteral("copia della PEC inviata al proprio indirizzo")}));

    // Only the chosen communication changes, and in it only the date and time of the PEC.
    ASSERT_TRUE(report.stamped);
    EXPECT_EQ(report.stamped->RecordNumber, 7);
    EXPECT_EQ(report.stamped->PecDate, day(2024, 3, 4));
    EXPECT_EQ(report.stamped->PecTime, u"10:15");
    const QList<QByteArray> after = prvRecords();
    ASSERT_EQ(after.size(), 3);
    // The neighbours keep every byte, including those in gaps and beyond a text's length.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[2]);
    // The expected record starts from the raw stored bytes, so its gap bytes stay as they were,
    // and only the two PEC fields are set.
    MovementRecord expected = layout::fromBytes<MovementRecord>(before[1]);
    expected.PecDate = day(2024, 3, 4);
    expected.PecTime = QStringLiteral("10:15");
    PadMovement(expected);
    EXPECT_EQ(after[1], layout::toBytes(expected));
    // In the stored bytes, the time field is a length byte followed by the time padded to sixteen
    // characters.
    EXPECT_EQ(after[1].mid(299, 17), QByteArray("\x10" "10:15           "));
    // No file with a '$' suffix is left next to the PRV file after the rewrite.
    EXPECT_FALSE(QFile::exists(prvPath + u'$'));

    const auto mails = server->received();
    // Two mails: the communication to both offices, then the copy to the own address.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].recipients, (QStringList{Office1, Office2}));
    EXPECT_EQ(mails[0].header("subject"), Subject);
    EXPECT_EQ(mails[0].mailFrom, Own);
    const QJsonArray attachments = mails[0].message.value(u"attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    // The attachment is named after the annual number, with the stored ".PDF".
    EXPECT_EQ(attachments[0].toObject().value(u"filename").toString(), u"2.PDF");
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value(u"data").toString().toLatin1()), pdf);
    EXPECT_EQ(mails[0].header("body").trimmed(), u"In allegato.");

    EXPECT_EQ(mails[1].recipients, QStringList{Own});
    // The copy's subject tells the sending just stamped, with the time padded to sixteen
    // characters.
    EXPECT_EQ(mails[1].header("subject"),
              u"copia PEC inviata alle ore: 10:15" + QString(11, u' ') + u" del 04/03/2024 " + Subject);
    EXPECT_EQ(mails[1].message.value(u"attachments").toArray().size(), 1);
}

TEST_F(PecSendingTest, RefusedFirstSendingLeavesTheCommunicationUnsentAndTheCopyStillGoes)
{
    // One refused recipient fails the whole first sending: nobody gets a partial delivery.
    startServer({.refusedRecipients = {Office2}});
    // The server refuses the second office, so the first sending fails, but the copy to the own
    // address still goes.
    const pec::SendingReport report = send(account(true));

    EXPECT_FALSE(report.sent);
    EXPECT_FALSE(report.stamped);
    EXPECT_EQ(report.copySent, std::optional<bool>(true));
    const QStringList texts = op.texts();
    // The texts are the error, the failed-sending message, then the copy-sent message.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith(u"ERRORE: ")) << texts[0].toStdString();
    EXPECT_GT(texts[0].size(), 8);
    EXPECT_EQ(texts[1], u"Invio PEC non riuscito");
    EXPECT_EQ(texts[2], u"copia della PEC inviata al proprio indirizzo");
    // Nothing is stamped: every stored byte is as before.
    EXPECT_EQ(prvRecords(), before);

    // The copy's subject tells the sending recorded before, as stored.
    const auto mails = server->received();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipients, QStringList{Own});
    // The copy's subject uses the 09:00 and 01/03/2024 stored in the record.
    EXPECT_EQ(mails[0].header("subject"),
              u"copia PEC inviata alle ore: 09:00" + QString(11, u' ') + u" del 01/03/2024 " + Subject);
}

TEST_F(PecSendingTest, FailuresAreShownAndNothingIsRecorded)
{
    struct Case {
        const char *what;
        bool copy;
        bool removePdf;
        // Wherever the expected list holds exactly "ERRORE: ", any non-empty error on one line is
        // accepted.
        QStringList expected; // "ERRORE: " stands for any error message
    };
    const QString error = QStringLiteral("ERRORE: ");
    const Case cases[] = {
        {"wrong password", false, false, {error, QStringLiteral("Invio PEC non riuscito")}},
        {"wrong password, with copy",
         true,
         false,
         {error, QStringLiteral("Invio PEC non riuscito"), error,
          QStringLiteral("Invio copia della PEC al proprio indirizzo non riuscito")}},
        {"missing attachment", false, true, {error, QStringLiteral("Invio PEC non riuscito")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        op.clear();
        // The server wants the password "giusta", while the account sends "segreta", so the login
        // fails.
        startServer({.user = Own, .password = QStringLiteral("giusta")});
        if (c.removePdf)
            QFile::remove(pec::communicationPdfPath(folder.folders(), 2024, 2));
        PecAccount wrong = account(c.copy);
        // Turns on login, so the wrong password is actually offered.
        wrong.authentication = true;
        const pec::SendingReport report = send(wrong);

        EXPECT_FALSE(report.sent);
        EXPECT_FALSE(report.stamped);
        // copySent is empty when no copy was asked for, and false when one was tried and failed.
        EXPECT_EQ(report.copySent, c.copy ? std::optional<bool>(false) : std::nullopt);
        const QStringList texts = op.texts();
        ASSERT_EQ(texts.size(), c.expected.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (c.expected[i] == error) {
                EXPECT_TRUE(texts[i].startsWith(error)) << texts[i].toStdString();
                EXPECT_GT(texts[i].size(), error.size());
                // Error texts reach the operator on one line.
                EXPECT_FALSE(texts[i].contains(u'\n') || texts[i].contains(u'\r'));
            } else {
                EXPECT_EQ(texts[i], c.expected[i]);
            }
        }
        if (c.removePdf) {
            EXPECT_TRUE(texts[0].startsWith(u"ERRORE: Impossibile leggere l'allegato ")) << texts[0].toStdString();
        }
        EXPECT_EQ(prvRecords(), before);
        // A failed login, or a failure to read the attachment, delivers nothing.
        EXPECT_TRUE(server->received().empty());
        // Stops this case's server before the next case starts its own.
        server.reset();
    }
}

TEST_F(PecSendingTest, StampingFindsNothingToChange)
{
    // No such communication: the file stays as it was.
    EXPECT_FALSE(pec::stampPecSending(folder.folders(), 2024, 8, clock.now(), op));
    EXPECT_EQ(prvRecords(), before);
    EXPECT_FALSE(QFile::exists(prvPath + u'$'));

    // No file for that year: none is created.
    const QString otherYear = folder.folders().yearFile(2023, QStringLiteral("PRV"));
    // With no 2023 file, stamping neither creates the file nor leaves a '$' file, and shows the
    // operator nothing.
    EXPECT_FALSE(pec::stampPecSending(folder.folders(), 2023, 7, clock.now(), op));
    EXPECT_FALSE(QFile::exists(otherYear));
    EXPECT_FALSE(QFile::exists(otherYear + u'$'));
    EXPECT_TRUE(op.texts().isEmpty());
}

TEST_F(PecSendingTest, YearComesFromTheBrewDate)
{
    MovementRecord record = communication(1, 1);
    // The year comes from DocumentDate, 2025 here, even though MovementDate is in 2024.
    record.DocumentDate = day(2025, 1, 2);
    EXPECT_EQ(pec::communicationYear(record), 2025);
}

TEST(PecSettingsTest, ExtraAuthoritiesFileComesFromTheSettings)
{
    TempProgramFolder folder;
    const Settings settings(folder.folders());
    // With no settings file, no extra authorities file is set.
    EXPECT_TRUE(settings.pecCaFile().isEmpty());
    // The value is read from the CaFile key of the [Pec] group by a Settings built after the file
    // was written.
    TempProgramFolder::writeBytes(settings.filePath(), "[Pec]\nCaFile=/etc/velardo/pec-ca.pem\n");
    EXPECT_EQ(Settings(folder.folders()).pecCaFile(), u"/etc/velardo/pec-ca.pem");
}
