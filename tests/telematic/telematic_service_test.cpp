/*
 * Tests telematic::SendSignedFlow and telematic::get against the fake agency service that
 * ServiceFixture runs. Each sending test writes a signed file with signedFile and sends it through
 * endpoint(). It then reads back the calls the fake recorded and the texts collected by the
 * operator op. Parameterized suites vary the service's answer, the telematic user name and the
 * multipart layout of the get reply. The last tests cover a document the service does not know and
 * how endpoint() is built from the settings file.
 */
#include "service_fixture.h"

#include "recordstore/io_error.h"
#include "telematic/signed_flow_sending.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Every byte value, so that nothing in the path can bend the signed file.
QByteArray allBytes()
{
    QByteArray bytes;
    // Forty runs of the 256 values give 10240 bytes. The content is the same on every call, so a
    // test can compare an upload against a fresh allBytes().
    for (int repeat = 0; repeat < 40; ++repeat)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    return bytes;
}

class SendSignedFlowTest : public ServiceFixture {
protected:
    // Writes the content to a fixed .p7m name and returns its path. That name is what the upload
    // tests expect in the recorded fileName, so both must change together.
    QString signedFile(const QByteArray &content = allBytes())
    {
        const QString path = folder.path(u"ABCD0905.C03.p7m"_s);
        TempProgramFolder::writeBytes(path, content);
        return path;
    }
};

// The file must arrive byte for byte under its own name, and the operator gets exactly one text:
// the answer behind the webservice prefix.
TEST_F(SendSignedFlowTest, UploadsTheExactBytesUnderTheFileNameAndReportsTheAnswer)
{
    service->setPutAnswer(u"Il file è stato acquisito con successo"_s);
    EXPECT_TRUE(telematic::SendSignedFlow(endpoint(), signedFile(), op));

    const auto calls = service->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, u"put"_s);
    // The recorded SOAP action is the operation name wrapped in double quotes.
    EXPECT_EQ(calls[0].soapAction, u"\"put\""_s);
    EXPECT_EQ(calls[0].fileName, u"ABCD0905.C03.p7m"_s);
    EXPECT_EQ(calls[0].content, allBytes());
    EXPECT_EQ(op.texts(), QStringList{u"risposta del webservice: Il file è stato acquisito con successo"_s});
}

// One row of the answer table: the text the fake returns, the flag passed as setPutAnswer's second
// argument, and whether the send must count as accepted.
struct AnswerCase {
    const char *answer;
    bool multiRef;
    bool accepted;
};

class PutAnswerTest : public SendSignedFlowTest, public ::testing::WithParamInterface<AnswerCase> {};

// From the rows, acceptance needs the lowercase word inside the answer. A longer sentence
// containing it passes, while capitalised or upper-case forms, a rejection or an empty answer
// fail. The multiRef flag differs between passing rows, so it does not decide the outcome. The
// answer is shown with the prefix even when it is empty.
TEST_P(PutAnswerTest, OnlyLowerCaseSuccessoCountsAsAccepted)
{
    const AnswerCase &row = GetParam();
    service->setPutAnswer(QString::fromUtf8(row.answer), row.multiRef);
    EXPECT_EQ(telematic::SendSignedFlow(endpoint(true), signedFile(), op), row.accepted);
    EXPECT_EQ(op.texts(), QStringList{u"risposta del webservice: "_s + QString::fromUtf8(row.answer)});
}

INSTANTIATE_TEST_SUITE_P(Answers, PutAnswerTest,
                         ::testing::Values(AnswerCase{"Trasmissione avvenuta con successo", true, true},
                                           AnswerCase{"successo", false, true},
                                           AnswerCase{"Successo", true, false},
                                           AnswerCase{"SUCCESSO", false, false},
                                           AnswerCase{"File scartato: firma non valida", true, false},
                                           AnswerCase{"", true, false}));

struct CredentialCase {
    const char *userName;
    bool sent;
};

class CredentialsTest : public SendSignedFlowTest, public ::testing::WithParamInterface<CredentialCase> {};

// A user name ending in a hyphen and three digits gets a Basic header; one with no suffix or a
// one-digit suffix gets none. The expected header base64-encodes the user name and the password
// joined by a colon. Both are trimmed first, so surrounding spaces never reach the service.
TEST_P(CredentialsTest, BasicCredentialsOnlyForDelegateUserNames)
{
    company.TelematicUserName = QString::fromUtf8(GetParam().userName);
    company.TelematicPassword = u"  Pa55word  "_s;
    EXPECT_TRUE(telematic::SendSignedFlow(endpoint(), signedFile(), op));
    const auto calls = service->calls();
    ASSERT_EQ(calls.size(), 1u);
    if (GetParam().sent) {
        const QByteArray expected
            = "Basic " + (QString::fromUtf8(GetParam().userName).trimmed() + u":Pa55word"_s).toUtf8().toBase64();
        EXPECT_EQ(calls[0].authorization, expected);
    } else {
        EXPECT_TRUE(calls[0].authorization.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(UserNames, CredentialsTest,
                         ::testing::Values(CredentialCase{"RSRLWX43Y41X667P-001", true},
                                           CredentialCase{" RSRLWX43Y41X667P-002  ", true},
                                           CredentialCase{"RSRLWX43Y41X667P", false},
                                           CredentialCase{"RSRLWX43Y41X667P-1", false}));

// A refused password counts as a failed connection: the connection error text comes first, then
// the error answer. After op.clear, the right password succeeds on the same fixture, so one
// failure does not block the next send.
TEST_F(SendSignedFlowTest, WrongCredentialsAreAFailedConnection)
{
    service->requireCredentials(u"RSRLWX43Y41X667P-001"_s, u"giusta"_s);
    company.TelematicUserName = u"RSRLWX43Y41X667P-001"_s;
    company.TelematicPassword = u"sbagliata"_s;
    EXPECT_FALSE(telematic::SendSignedFlow(endpoint(), signedFile(), op));
    EXPECT_EQ(op.texts(), (QStringList{telematic::connectionErrorMessage(), u"risposta del webservice: ERRORE"_s}));

    op.clear();
    company.TelematicPassword = u"giusta"_s;
    EXPECT_TRUE(telematic::SendSignedFlow(endpoint(), signedFile(), op));
}

// With nothing listening on the host, both messages still appear, and in this order.
TEST_F(SendSignedFlowTest, RefusedConnectionShowsBothMessagesInOrder)
{
    pointSettingsAt(FakeAgencyService::closedHost());
    EXPECT_FALSE(telematic::SendSignedFlow(endpoint(), signedFile(), op));
    EXPECT_EQ(op.texts(), (QStringList{u"Errore di connessione, verifica la disponibilità del sito delle dogane"_s,
                                       u"risposta del webservice: ERRORE"_s}));
}

// No call is recorded, so the TLS handshake fails before any request reaches the fake.
TEST_F(SendSignedFlowTest, AnUntrustedCertificateIsRefused)
{
    pointSettingsAt(service->host(), false);
    EXPECT_FALSE(telematic::SendSignedFlow(endpoint(), signedFile(), op));
    EXPECT_TRUE(service->calls().empty());
}

// A single SOAP fault is enough to fail. The second text is the error answer, whatever the first
// one says.
TEST_F(SendSignedFlowTest, AFaultIsAFailedConnection)
{
    service->faultNextCalls(1);
    EXPECT_FALSE(telematic::SendSignedFlow(endpoint(), signedFile(), op));
    EXPECT_EQ(op.texts().value(1), u"risposta del webservice: ERRORE"_s);
}

// The missing file raises IoError before anything is sent or shown.
TEST_F(SendSignedFlowTest, AMissingSignedFileSendsNothing)
{
    EXPECT_THROW(telematic::SendSignedFlow(endpoint(), folder.path(u"ABCD0905.C09.p7m"_s), op), IoError);
    EXPECT_TRUE(service->calls().empty());
    EXPECT_TRUE(op.texts().isEmpty());
}

struct LayoutCase {
    const char *name;
    FakeAgencyService::AttachmentLayout layout;
};

class GetAttachmentTest : public ServiceFixture, public ::testing::WithParamInterface<LayoutCase> {};

// Whatever document is requested, get stores it at the fixed attachmentPath(). The file must equal
// the published bytes exactly.
TEST_P(GetAttachmentTest, StoresTheFirstAttachmentUnderTheFixedName)
{
    // A text line followed by every byte value, so CRLF or base64 handling in any layout would
    // show up as a difference.
    QByteArray outcome = "ABCD0905.J03 esito\r\n" + allBytes();
    service->setAttachmentLayout(GetParam().layout);
    service->publish(u"ABCD0905.J03.p7m"_s, outcome);

    const auto result = telematic::get(endpoint(true), u"ABCD0905.J03.p7m"_s);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(TempProgramFolder::readBytes(attachmentPath()), outcome);
    EXPECT_EQ(service->calls().at(0).soapAction, u"\"get\""_s);
    EXPECT_EQ(service->calls().at(0).fileName, u"ABCD0905.J03.p7m"_s);
}

// Each row sets the four flags of FakeAgencyService::AttachmentLayout differently. The lambda
// turns the row name into the test-name suffix, so names must stay letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GetAttachmentTest,
    ::testing::Values(LayoutCase{"RootFirstCid", {false, false, true, true}},
                      LayoutCase{"AttachmentFirst", {true, false, true, true}},
                      LayoutCase{"Base64WithLineBreaks", {false, true, true, true}},
                      LayoutCase{"AttachmentFirstBase64MultiRef", {true, true, false, true}},
                      LayoutCase{"UnquotedBoundary", {false, false, true, false}}),
    [](const auto &info) { return std::string(info.param.name); });

// A document the service does not have fails with its "file non trovato" error, and no attachment
// file is created.
TEST_F(ServiceFixture, AnUnknownDocumentIsAFailureAndWritesNothing)
{
    const auto result = telematic::get(endpoint(), u"ABCD0905.J04.p7m"_s);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(u"file non trovato"_s)) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(attachmentPath()));
}

// endpoint(true) takes HostReale and endpoint(false) takes HostProva. Both use https with the
// Percorso path and the namespace from the same section, and attachments go to the temp folder.
TEST_F(ServiceFixture, EndpointsComeFromTheSettings)
{
    TempProgramFolder::writeBytes(folder.folders().generalDataFile(Settings::fileName()),
                                  "[WebService]\nHostReale=reale.example\nHostProva=prova.example\n"
                                  "Percorso=servizio\nNamespace=urn:ns\n");
    EXPECT_EQ(endpoint(true).url, u"https://reale.example/servizio"_s);
    EXPECT_EQ(endpoint(false).url, u"https://prova.example/servizio"_s);
    EXPECT_EQ(endpoint().targetNamespace, u"urn:ns"_s);
    EXPECT_EQ(endpoint().attachmentFolder, folder.folders().temp);
}

} // namespace
