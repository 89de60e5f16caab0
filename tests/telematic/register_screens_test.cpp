/*
 * Drives the register screens through real widgets: the release request, the protocol entry, the
 * request-flow builder, the renunciation, the modification and the cancellation. Each test checks
 * what its screen writes to the register-request file, to PROTOCOLLI, and to the to-sign folder,
 * where the output is compared with golden flows. The fixture pins today to 5 February 2018 and
 * builds the application context on a temporary folder. Before each test it sets the current
 * company and points the application configuration at the to-sign and signed folders. Input goes
 * in by focus, key clicks and Tab, so each field's validation runs as it would for an operator.
 */
#include "telematic/UCHIUANNPROT_RETE.h"
#include "telematic/UCREAFIRMAINVIARE_TE.h"
#include "telematic/UMODPTROT_RETE.h"
#include "telematic/UPROT_RETE.h"
#include "telematic/URICRETE.h"
#include "telematic/URINUNCIA_RE_TE.h"

#include "flow_fixtures.h"
#include "recordstore/code_table.h"
#include "recordstore/config_files.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "telematic/register_requests.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

class RegisterScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    // A fixed today keeps the dates the screens propose and the flow file names they write the
    // same on every run.
    FixedClock clock{QDate(2018, 2, 5)};
    // Members are initialised in declaration order, so `folder`, `op` and `clock` must stay
    // declared above `context`, which uses them.
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    QString toSign = folder.path(u"DAFIRMARE"_s);
    QString signedFolder = folder.path(u"FIRMATI"_s);
    // Counts calls to the request-flow opener, which some screens invoke after storing a request.
    int flowScreensOpened = 0;

    void SetUp() override
    {
        QDir().mkpath(toSign);
        QDir().mkpath(signedFolder);
        // Filled here rather than in the initialiser, because `context` must exist before its gate
        // can be set.
        context.gate.CurrentCompany = company();
        context.gate.ApplConfig = layout::trimmed(layout::blank<TableRecord>());
        context.gate.ApplConfig.Text[appl::ToSignFolder] = toSign;
        context.gate.ApplConfig.Text[appl::SignedFolder] = signedFolder;
    }

    QString requests() const { return RegisterRequestsPath(folder.folders()); }

    // Reads a reference flow from the golden directory. A missing file records a failure naming it
    // and yields an empty array, so the comparison that follows also fails.
    static QByteArray golden(const QString &name)
    {
        QFile file(QStringLiteral(VELARDO_TELEMATIC_GOLDEN) + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // Field validation and QApplication::focusWidget depend on focus, and focus only works in the
    // active window, so the helper waits until the screen is active.
    static void show(QDialog &screen)
    {
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    template <class W>
    static W *child(QWidget *screen, const QString &name)
    {
        // Lookup is by object name, so a renamed widget shows up as a failure naming it, and the
        // helper returns null.
        W *widget = screen->findChild<W *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    // Selecting all first makes the typed text replace what the field already holds. The final Tab
    // leaves the field, which is what runs its validation.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    static void confirm(EntryScreen &screen)
    {
        // Moving focus to the button first makes the last field validate on leaving. If that field
        // rejects its text and keeps focus, nothing is clicked.
        screen.confirmButton()->setFocus(Qt::TabFocusReason);
        if (screen.confirmButton()->hasFocus())
            screen.confirmButton()->click();
    }
};

TEST_F(RegisterScreenTest, AReleaseRequestNeedsAFamilyFrom500To9999)
{
    TFRICRETE screen(context);
    screen.setRequestFlowOpener([this] { ++flowScreensOpened; });
    show(screen);
    IntegerField *family = child<IntegerField>(&screen, u"INTER1"_s);

    typeInto(family, u"499"_s);
    // 499 is rejected with the operator message, and focus stays on the field so 500 can be typed
    // over it.
    EXPECT_EQ(op.texts().last(), u"CODICE FAMIGLIA NON VALIDO"_s);
    EXPECT_EQ(QApplication::focusWidget(), family);
    typeInto(family, u"500"_s);
    confirm(screen);

    // Confirming closes the screen, opens the request flow once, and stores record 1. Record 1 has
    // the typed family, the default title, today as its validity start, and flow number 0 (not yet
    // sent).
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(flowScreensOpened, 1);
    const auto stored = MovementFile(requests()).readAll();
    ASSERT_EQ(stored.size(), 1u);
    const MovementRecord r = layout::trimmed(stored[0]);
    EXPECT_EQ(r.RecordNumber, 1);
    EXPECT_EQ(r.RequestType, u"R"_s);
    EXPECT_EQ(r.RecordKind, u"B"_s);
    EXPECT_EQ(r.MeterStart, 500);
    EXPECT_EQ(r.Note, u"MOSTO di BIRRA"_s);
    EXPECT_EQ(r.MovementDate, day(5, 2, 2018));
    EXPECT_EQ(r.FlowNumber, 0);
}

TEST_F(RegisterScreenTest, ARegisterWithoutProtocolDateOpensWithTodayAndRecordsItsProtocol)
{
    MovementRecord reg = NewRegisterRequest(u'R');
    reg.MovementDate = day(1, 1, 2018);
    reg.MeterStart = 518;
    reg.Note = u"MOSTO di BIRRA"_s;
    // The selected record has no FlowDate, so the date field opens on the fixed today.
    context.run.SelectedRecord = AppendRegisterRequest(folder.folders(), reg, op);
    TFPROT_RETE screen(context);
    show(screen);
    DateField *date = child<DateField>(&screen, u"DATFLU"_s);
    EXPECT_EQ(date->text(), u"05/02/2018"_s);

    typeInto(child<QLineEdit>(&screen, u"PROTOC"_s), u"4711"_s);
    confirm(screen);

    EXPECT_FALSE(screen.isVisible());
    const MovementRecord stored = layout::trimmed(MovementFile(requests()).readAll().at(0));
    EXPECT_EQ(stored.ProtocolNumber, u"4711"_s);
    // The protocol year comes from the flow date's year (2018). One PROTOCOLLI row is created,
    // keyed by the register's validity start of 1/1/2018.
    EXPECT_EQ(stored.ProtocolYear, u"2018"_s);
    EXPECT_EQ(stored.FlowDate, day(5, 2, 2018));
    const auto rows = CodeTable(folder.folders(), u"PROTOCOLLI"_s).rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text[0], u"4711"_s);
    EXPECT_EQ(rows[0].Value1[1], day(1, 1, 2018));
}

TEST_F(RegisterScreenTest, TheRequestFlowCarriesTheCheckedRequestsAndStampsThem)
{
    MovementRecord release = NewRegisterRequest(u'R');
    release.MovementDate = day(1, 1, 2018);
    release.MeterStart = 518;
    release.Note = u"MOSTO di BIRRA"_s;
    MovementRecord closure = NewRegisterRequest(u'F');
    closure.ProtocolYear = u"2016"_s;
    closure.ProtocolNumber = u"12345"_s;
    closure.MovementDate = day(1, 1, 2016);
    closure.MeterStart = 518;
    closure.Note = u"VECCHIO"_s;
    // Two unsent requests are stored: a release without a protocol and a closure that already
    // carries protocol 2016/12345.
    AppendRegisterRequest(folder.folders(), release, op);
    AppendRegisterRequest(folder.folders(), closure, op);
    TFCREAFIRMAINVIARE_TE screen(context);
    show(screen);
    QListWidget *list = child<QListWidget>(&screen, u"CELENCO"_s);
    ASSERT_EQ(list->count(), 2);
    // An empty year and protocol leave their labels followed by blanks, which is where the doubled
    // spaces come from.
    EXPECT_EQ(list->item(0)->text(), u" <RILASCIO> data inizio validità: 01/01/2018 famiglia: 518 anno:  prot.  MOSTO di BIRRA"_s);
    // The CFIRMA box is cleared before confirming.
    child<QCheckBox>(&screen, u"CFIRMA"_s)->setChecked(false);

    confirm(screen);

    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(context.run.FlowKind, u'R');
    // The flow is written to the to-sign folder as ABCD0205.C01 and must match the golden file
    // byte for byte.
    EXPECT_EQ(TempProgramFolder::readBytes(QDir(toSign).filePath(u"ABCD0205.C01"_s)).toStdString(),
              golden(u"register_requests.flow"_s).toStdString());
    // Every stored request, including the closure, is stamped with flow number 1 and today's date.
    for (const MovementRecord &r : MovementFile(requests()).readAll()) {
        EXPECT_EQ(r.FlowNumber, 1);
        EXPECT_EQ(r.FlowDate, day(5, 2, 2018));
    }
}

TEST_F(RegisterScreenTest, TheRenunciationIsWrittenOnlyAfterSiAndUsesTheConfiguredEnvelope)
{
    // The [Telematico] section supplies the envelope value used by flow 002.
    TempProgramFolder::writeBytes(context.settings.filePath(), "[Telematico]\r\nAccisaBusta002=IT00AAA, BGB00012\r\n");
    // With ABCD0205.C01.p7m already in the signed folder, the screen proposes flow number 2
    // (checked on NUMFLU below).
    TempProgramFolder::writeBytes(QDir(signedFolder).filePath(u"ABCD0205.C01.p7m"_s), "x");
    TFRINUNCIA_RE_TE screen(context);
    show(screen);
    EXPECT_EQ(child<IntegerField>(&screen, u"NUMFLU"_s)->text(), u"2"_s);
    child<QCheckBox>(&screen, u"CFIRMA"_s)->setChecked(false);
    typeInto(child<DateField>(&screen, u"DATRIN"_s), u"01022018"_s);

    // An answer of NO leaves the screen open and writes nothing to the to-sign folder.
    typeInto(child<ConfirmField>(&screen, u"ECONF"_s), u"NO"_s);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_TRUE(QDir(toSign).isEmpty());

    // The lowercase "si" is accepted. It closes the screen and writes ABCD0205.C02.
    typeInto(child<ConfirmField>(&screen, u"ECONF"_s), u"si"_s);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(TempProgramFolder::readBytes(QDir(toSign).filePath(u"ABCD0205.C02"_s)).toStdString(),
              golden(u"renunciation_002.flow"_s).toStdString());
}

// A register released with protocol 2016/12345, as the protocol screen leaves it.
MovementRecord storedRegister(const Folders &folders, Operator &op)
{
    // FlowNumber 1 marks the register as already sent, and the returned copy is the stored record
    // 1.
    MovementRecord reg = NewRegisterRequest(u'R');
    reg.MovementDate = day(1, 1, 2016);
    reg.MeterStart = 518;
    reg.Note = u"MOSTO di BIRRA"_s;
    reg.ProtocolYear = u"2016"_s;
    reg.ProtocolNumber = u"12345"_s;
    reg.FlowDate = day(20, 12, 2015);
    reg.FlowNumber = 1;
    return AppendRegisterRequest(folders, reg, op);
}

TEST_F(RegisterScreenTest, AModificationChangesTheRegisterAndAppendsItsRequest)
{
    context.run.SelectedRecord = storedRegister(folder.folders(), op);
    TFMODPROT_RETE screen(context);
    screen.setRequestFlowOpener([this] { ++flowScreensOpened; });
    show(screen);
    // The screen opens prefilled from the selected record.
    EXPECT_EQ(child<QLineEdit>(&screen, u"PROTOC"_s)->text(), u"12345"_s);

    typeInto(child<QLineEdit>(&screen, u"ANNOTA"_s), u"NUOVO TITOLO"_s);
    typeInto(child<IntegerField>(&screen, u"INTER1"_s), u"600"_s);
    confirm(screen);

    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(flowScreensOpened, 1);
    const auto records = MovementFile(requests()).readAll();
    ASSERT_EQ(records.size(), 2u);
    // The register is rewritten in place with the new title and family, and keeps its flow number
    // 1.
    const MovementRecord reg = layout::trimmed(records[0]);
    EXPECT_EQ(reg.Note, u"NUOVO TITOLO"_s);
    EXPECT_EQ(reg.MeterStart, 600);
    EXPECT_EQ(reg.FlowNumber, 1);
    // The appended request 2 is an 'M' carrying the register's protocol year, number and flow date
    // along with the new values. Its flow number is 0, so it waits to be sent.
    const MovementRecord request = layout::trimmed(records[1]);
    EXPECT_EQ(request.RecordNumber, 2);
    EXPECT_EQ(request.RequestType, u"M"_s);
    EXPECT_EQ(request.ProtocolYear, u"2016"_s);
    EXPECT_EQ(request.ProtocolNumber, u"12345"_s);
    EXPECT_EQ(request.FlowDate, day(20, 12, 2015));
    EXPECT_EQ(request.FlowNumber, 0);
    EXPECT_EQ(request.Note, u"NUOVO TITOLO"_s);
    EXPECT_EQ(request.MeterStart, 600);
}

TEST_F(RegisterScreenTest, ACancellationRequestCopiesTheRegisterAndLeavesItAlone)
{
    context.run.SelectedRecord = storedRegister(folder.folders(), op);
    // ScreenMode 'A' makes the screen act as a cancellation, which the title check below confirms.
    context.run.ScreenMode = u'A';
    const QByteArray before = TempProgramFolder::readBytes(requests());
    TFCHIUANNPROT_RETE screen(context);
    screen.setRequestFlowOpener([this] { ++flowScreensOpened; });
    show(screen);
    EXPECT_EQ(screen.windowTitle(), u"   Annulla Registro Telematico  "_s);
    // With CINVIA cleared, confirming must not open the request flow, hence the expected count of
    // 0.
    child<QCheckBox>(&screen, u"CINVIA"_s)->setChecked(false);

    confirm(screen);

    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(flowScreensOpened, 0);
    const QByteArray after = TempProgramFolder::readBytes(requests());
    // The first MovementRecord::Size bytes, which hold record 1, must be unchanged byte for byte.
    // Only an appended record may differ.
    EXPECT_EQ(after.left(MovementRecord::Size), before);
    const auto records = MovementFile(requests()).readAll();
    ASSERT_EQ(records.size(), 2u);
    // The cancellation request is an 'A' copying the register's protocol, date and title, and it
    // is stored unsent.
    const MovementRecord request = layout::trimmed(records[1]);
    EXPECT_EQ(request.RequestType, u"A"_s);
    EXPECT_EQ(request.ProtocolNumber, u"12345"_s);
    EXPECT_EQ(request.MovementDate, day(1, 1, 2016));
    EXPECT_EQ(request.Note, u"MOSTO di BIRRA"_s);
    EXPECT_EQ(request.FlowNumber, 0);
}

} // namespace
