/*
 * Drives the transmission screen TFTELEMATICO against the fake agency service. SetUp writes a
 * register with a production and a washing, builds the flow candidates and marks candidate 0 with
 * the flow date and number 3. It also puts the unsigned flow in DAFIRMARE and points the run
 * context at the signed .p7m in FIRMATI. Each test signs the flow (or not), opens the screen,
 * picks an environment radio button and presses confirm. Results are read back from the register's
 * flow numbers, the service's recorded calls, the operator's texts and the RICHED box.
 */
#include "flow_fixtures.h"
#include "service_fixture.h"
#include "sign_flow.h"

#include "recordstore/clock.h"
#include "recordstore/config_files.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "telematic/UTELEMATICO.h"
#include "telematic/flow_candidates.h"
#include "telematic/outcome_fetch.h"
#include "telematic/telematic_service.h"
#include "ui/app_context.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

const QString FlowName = u"ABCD0905.C03"_s;
const QByteArray FlowBytes = "ABCD            ABCD0905.C03 (flusso di prova)\r\n";

// Builds an outcome document: a heading line, the flow identifier padded to 27 characters, a fixed
// 15-digit field, then a one-character outcome code and CRLF, followed by any detail lines. The
// tests use '0' for a positive outcome and '1' for a negative one.
QByteArray outcomeDocument(QChar code, const QByteArray &details = {})
{
    return "ESITO DEL FLUSSO\r\n" + QByteArray("ALCOMB ABCD0905.C03").leftJustified(27, ' ') + "000000000004711"
        + QByteArray(1, char(code.unicode())) + "\r\n" + details;
}

// A signed flow of two candidate records of which the first was chosen, waiting to be sent;
// the agency's service is a fake of ours and the signature comes from the signing stand-in.
class TransmissionScreenTest : public AgencyServiceSuite {
protected:
    void SetUp() override
    {
        // The service must be running before its host can go into the settings, and both test and
        // real environments point at it.
        ASSERT_NO_FATAL_FAILURE(startService());
        writeServiceSettings(folder.folders(), service->host(), service->host());
        QDir(folder.path(QString())).mkpath(u"DAFIRMARE"_s);
        QDir(folder.path(QString())).mkpath(u"FIRMATI"_s);
        context.gate.CurrentCompany = flowfixtures::company();
        // A user name with no hyphen suffix, so no Basic credentials are sent.
        context.gate.CurrentCompany.TelematicUserName = u"RSSMRA80A01H501U"_s;
        context.gate.ApplConfig.Text[appl::ToSignFolder] = folder.path(u"DAFIRMARE/"_s);
        context.gate.ApplConfig.Text[appl::SignedFolder] = folder.path(u"FIRMATI/"_s);

        // Only candidate 0, the production, is chosen. After a positive outcome the expected flow
        // numbers are therefore {3, 0}.
        MovementFile(rgm()).writeAll({layout::padded(flowfixtures::production()), layout::padded(flowfixtures::washing())});
        BuildFlowCandidates(folder.folders(), u"2015"_s, clock.today());
        StampCandidates(folder.folders(), {0}, flowDate, 3);
        TempProgramFolder::writeBytes(folder.path(u"DAFIRMARE/"_s + FlowName), FlowBytes);

        context.run.FlowKind = u'C';
        context.run.CurrentFlowName = FlowName;
        context.run.SignedFlowPath = folder.path(u"FIRMATI/"_s + FlowName + u".p7m"_s);
        context.run.CurrentYear = u"2015"_s;

        screen = std::make_unique<TFTELEMATICO>(context);
        // A short wait cycle keeps the tests that exhaust the get attempts quick.
        screen->setWaitCycleMilliseconds(10);
    }

    QString rgm() const { return folder.folders().yearFile(2015, u"RGM"_s); }

    // Signs the content in a separate signing folder under the flow's name, writing the DER .p7m
    // into FIRMATI, where SetUp's SignedFlowPath expects it. Other content stands for the
    // signature of a different flow.
    void signFlow(const QByteArray &content = FlowBytes)
    {
        const QString flow = folder.path(u"signing/"_s + FlowName);
        QDir(folder.path(QString())).mkpath(u"signing"_s);
        TempProgramFolder::writeBytes(flow, content);
        QString error;
        ASSERT_TRUE(::signFlow(flow, folder.path(u"FIRMATI"_s), *certificate, false, &error)) << error.toStdString();
    }

    void openSigned()
    {
        signFlow();
        open();
    }

    void open()
    {
        screen->show();
        // The screen discovers the signed file on its own, so the test waits up to five seconds
        // for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->signedFileReady(); }, 5000));
    }

    void choose(const char *radio) { screen->findChild<QRadioButton *>(QString::fromLatin1(radio))->setChecked(true); }
    void confirm() { screen->confirmButton()->click(); }

    std::vector<qint32> flowNumbers() const
    {
        std::vector<qint32> numbers;
        for (const MovementRecord &record : MovementFile(rgm()).readAll())
            numbers.push_back(record.FlowNumber);
        return numbers;
    }

    // Each recorded call as operation plus file name, so the put and the get can be checked in
    // order.
    std::vector<QString> putEnvironments() const
    {
        std::vector<QString> operations;
        for (const auto &call : service->calls())
            operations.push_back(call.operation + u' ' + call.fileName);
        return operations;
    }

    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2015, 9, 5)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    const double flowDate = flowfixtures::day(5, 9, 2015);
    std::unique_ptr<TFTELEMATICO> screen;
};

// A real send makes a put of the .p7m and a get of the J03 outcome. The positive code then gives
// record 0 flow number 3 and the flow date and leaves the washing alone. It also sets
// UseRealEnvironment and shows the positive outcome in RICHED.
TEST_F(TransmissionScreenTest, APositiveRealOutcomeStampsTheChosenRecordsOnly)
{
    service->publish(u"ABCD0905.J03.p7m"_s, outcomeDocument(u'0'));
    openSigned();
    choose("RREALE");
    confirm();

    EXPECT_EQ(putEnvironments(), (std::vector<QString>{u"put ABCD0905.C03.p7m"_s, u"get ABCD0905.J03.p7m"_s}));
    EXPECT_EQ(op.texts(), QStringList{u"risposta del webservice: Il file è stato ricevuto con successo"_s});
    EXPECT_EQ(flowNumbers(), (std::vector<qint32>{3, 0}));
    EXPECT_EQ(MovementFile(rgm()).readAll()[0].FlowDate, flowDate);
    EXPECT_TRUE(context.run.UseRealEnvironment);
    EXPECT_TRUE(screen->findChild<QTextEdit *>(u"RICHED"_s)->toPlainText().contains(u"ESITO POSITIVO"_s));
}

// A negative outcome stamps nothing but still marks the real send as done. A second confirm shows
// the already-sent message and adds no calls.
TEST_F(TransmissionScreenTest, ANegativeRealOutcomeStampsNothingAndTheFlowCannotBeSentAgain)
{
    service->publish(u"ABCD0905.J03.p7m"_s, outcomeDocument(u'1', " E riga 2 campo 7 errato\r\n"));
    openSigned();
    choose("RREALE");
    confirm();
    EXPECT_EQ(flowNumbers(), (std::vector<qint32>{0, 0}));
    EXPECT_TRUE(screen->realSendDone());
    EXPECT_TRUE(screen->findChild<QTextEdit *>(u"RICHED"_s)->toPlainText().contains(u"ERRORE SCARTATO:  riga 2"_s));

    op.clear();
    confirm();
    EXPECT_EQ(op.texts(), QStringList{u"Flusso già inviato !"_s});
    EXPECT_EQ(service->calls().size(), 2u);
}

// With no published outcome, every get fails. The operator sees the answer and three attempt
// messages, RICHED holds the default lines and nothing is stamped.
TEST_F(TransmissionScreenTest, ThreeFailedGetsShowTheDefaultDetailsAndStampNothing)
{
    openSigned();
    choose("RREALE");
    confirm();
    EXPECT_EQ(op.texts().size(), 4); // the answer, then three failed attempts
    EXPECT_EQ(op.texts().last(), u"Tentativo di connessione N. 3, verifica la disponibilità del sito delle dogane"_s);
    EXPECT_EQ(screen->findChild<QTextEdit *>(u"RICHED"_s)->toPlainText(),
              u" -- DETTAGLI NON PERVENUTI DAL WEBSERVICE -- \n    Interroga il sistema telematico doganale E.D.I. per "
              "l'esito. "_s);
    EXPECT_EQ(flowNumbers(), (std::vector<qint32>{0, 0}));
}

// sendToReal is queued as the answer to the question; stamped and calls are the expected flow
// numbers and the number of recorded service calls.
struct TestRunCase {
    const char *name;
    QChar outcome;
    bool sendToReal; // the answer to the OK-to-real question
    std::vector<qint32> stamped;
    int calls;
};

class TestEnvironmentTest : public TransmissionScreenTest, public ::testing::WithParamInterface<TestRunCase> {};

// A test run makes a put and a get (2 calls). Only an accepted outcome followed by a yes repeats
// both on the real environment, giving 4 calls and the stamp. Declining, or a rejected outcome,
// stops at 2 calls with nothing stamped.
TEST_P(TestEnvironmentTest, ATestRunLeadsToTheRealOneOnlyWhenAcceptedAndConfirmed)
{
    const TestRunCase &row = GetParam();
    service->publish(u"ABCD0905.J03.p7m"_s, outcomeDocument(row.outcome));
    op.queueAnswer(row.sendToReal);
    openSigned();
    choose("RPROVA");
    confirm();
    EXPECT_EQ(flowNumbers(), row.stamped);
    EXPECT_EQ(int(service->calls().size()), row.calls);
    if (row.outcome == u'0')
        EXPECT_TRUE(op.texts().contains(u"Il file è stato accettato nell'ambiente di prova!  PREMI \"OK\" PER INVIARLO "
                                        "NELL'AMBIENTE REALE"_s));
    else
        EXPECT_TRUE(op.texts().contains(u"Il file contiene errori."_s));
}

INSTANTIATE_TEST_SUITE_P(Runs, TestEnvironmentTest,
                         ::testing::Values(TestRunCase{"AcceptedAndSent", u'0', true, {3, 0}, 4},
                                           TestRunCase{"AcceptedKept", u'0', false, {0, 0}, 2},
                                           TestRunCase{"Rejected", u'1', true, {0, 0}, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// An unsigned flow is reported before a missing environment choice, and neither check contacts the
// service.
TEST_F(TransmissionScreenTest, TheEntryChecksComeInOrder)
{
    screen->show();
    confirm();
    EXPECT_EQ(op.texts(), QStringList{u"Il flusso non è stato firmato !"_s});

    op.clear();
    signFlow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->signedFileReady(); }, 5000));
    confirm();
    EXPECT_EQ(op.texts(), QStringList{u"Non è stato selezionato l'ambiente per l'invio"_s});
    EXPECT_TRUE(service->calls().empty());
}

// When the signed file's content differs from the flow, the screen asks a question that names the
// signed path in native separators. No stops before any call. Yes on a later confirm goes on to
// the positive outcome and stamps record 0.
TEST_F(TransmissionScreenTest, ASignatureOfAnotherFlowIsCaughtBeforeSending)
{
    service->publish(u"ABCD0905.J03.p7m"_s, outcomeDocument(u'0'));
    signFlow("ABCD            ABCD0905.C02 (il flusso di prima)\r\n");
    open();
    choose("RREALE");
    op.queueAnswer(false);
    confirm();
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0].kind, ScriptedOperator::Kind::Question);
    EXPECT_TRUE(op.texts()[0].contains(QDir::toNativeSeparators(context.run.SignedFlowPath)));
    EXPECT_TRUE(service->calls().empty());
    EXPECT_EQ(flowNumbers(), (std::vector<qint32>{0, 0}));

    op.clear();
    op.queueAnswer(true);
    confirm();
    EXPECT_EQ(flowNumbers(), (std::vector<qint32>{3, 0}));
}

// The RSITO choice stamps the chosen record without any service call.
TEST_F(TransmissionScreenTest, ManualSendingStampsWithoutCallingTheService)
{
    openSigned();
    choose("RSITO");
    confirm();
    EXPECT_TRUE(service->calls().empty());
    EXPECT_EQ(flowNumbers(), (std::vector<qint32>{3, 0}));
}

} // namespace
