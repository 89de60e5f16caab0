/*
 * Drives three flow screens through a scripted operator and real widgets, against a temporary
 * program folder and a clock fixed at 05/09/2015. The create screen lists the unsent records and
 * either stamps them at once or writes the flow to DAFIRMARE for signing and hands over to
 * transmission. The reactivation screen clears the stamp of chosen records of one flow, and the
 * cleaning screen empties the two signature folders of the company's files. Each screen is shown
 * and activated before keys are sent, because several steps depend on focus moving out of a field.
 */
#include "telematic/UCANCELLA_FILE_FIRMA.h"
#include "telematic/UCANCFLUSSO.h"
#include "telematic/UCREAFIRMAINVIAREGISTRO.h"
#include "telematic/signed_flow_wait.h"

#include "flow_fixtures.h"
#include "recordstore/config_files.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

class FlowScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2015, 9, 5)};
    // The context shares the folder, the operator and the clock with the tests, so every message
    // the screens show can be read back from op.
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    QString toSign = folder.path(u"DAFIRMARE"_s);
    QString signedFolder = folder.path(u"FIRMATI"_s);

    void SetUp() override
    {
        QDir().mkpath(toSign);
        QDir().mkpath(signedFolder);
        context.gate.CurrentCompany = company();
        context.gate.ApplConfig = layout::trimmed(layout::blank<TableRecord>());
        // Both folder settings end in '/', and the cleaning screen's label shows them in that
        // form.
        context.gate.ApplConfig.Text[appl::ToSignFolder] = toSign + u'/';
        context.gate.ApplConfig.Text[appl::SignedFolder] = signedFolder + u'/';
        context.run.CurrentYear = u"2015"_s;
    }

    QString rgm() const { return folder.folders().yearFile(2015, u"RGM"_s); }
    QString der() const { return folder.folders().yearFile(2015, u"DER"_s); }
    static MovementRecord at(const QString &path, std::size_t i) { return MovementFile(path).readAll().at(i); }
    static QWidget *focused() { return QApplication::focusWidget(); }

    template <class W>
    W *child(QWidget *screen, const QString &name)
    {
        // Uses EXPECT rather than ASSERT because the helper returns a value; a missing widget is
        // reported by name and comes back as null.
        W *widget = screen->findChild<W *>(name);
        EXPECT_TRUE(widget) << name.toStdString();
        return widget;
    }

    static void show(QDialog &screen)
    {
        screen.show();
        screen.activateWindow();
        // Keystrokes and focus changes only take effect once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // RGM: production 3 and a washing of 2015, a production already sent; DER: E and R.
    void writeYear()
    {
        MovementRecord sent = production();
        sent.RecordNumber = 9;
        sent.FlowNumber = 1;
        sent.FlowDate = day(4, 9, 2015);
        MovementRecord washingOf2015 = washing();
        washingOf2015.MovementDate = day(4, 9, 2015);
        // RGM order: unsent production, sent production 9, washing. With DER's E and R after them,
        // the create screen lists the rows production, washing, E, R.
        MovementFile(rgm()).writeAll({layout::padded(production()), layout::padded(sent), layout::padded(washingOf2015)});
        MovementFile(der()).writeAll({layout::padded(summary()), layout::padded(correction())});
    }
};

class CreateFlowScreenTest : public FlowScreenTest {
protected:
    std::unique_ptr<TFCREAFIRMAINVIAREGISTRO> screen;
    int transmissionOpened = 0;

    void open()
    {
        screen = std::make_unique<TFCREAFIRMAINVIAREGISTRO>(context);
        // Counts the hand-overs to transmission instead of opening that screen.
        screen->setTransmissionOpener([this] { ++transmissionOpened; });
        show(*screen);
    }

    QListWidget *list() { return child<QListWidget>(screen.get(), u"CELENCO"_s); }
    IntegerField *number() { return child<IntegerField>(screen.get(), u"NUMFLU"_s); }
    DateField *flowDate() { return child<DateField>(screen.get(), u"DATFLU"_s); }
    QCheckBox *sign() { return child<QCheckBox>(screen.get(), u"CFIRMA"_s); }

    void uncheck(int row) { list()->item(row)->setCheckState(Qt::Unchecked); }

    // The operator moves to NUMFLU (leaving DATFLU proposes a number) and types another.
    void typeNumber(const QString &text)
    {
        number()->setFocus(Qt::TabFocusReason);
        number()->selectAll();
        QTest::keyClicks(number(), text);
    }

    void confirm()
    {
        screen->confirmButton()->setFocus(Qt::TabFocusReason);
        // The click happens only if focus actually reached the button, as when an operator tabs
        // there, so leaving a field triggers its exit handling first.
        if (screen->confirmButton()->hasFocus())
            screen->confirmButton()->click();
    }

    QString flowPath(const QString &name) const { return QDir(toSign).filePath(name); }
};

TEST_F(CreateFlowScreenTest, WithoutSigningTheCheckedRecordsAreStampedAtOnceAndTheFlowIsWritten)
{
    writeYear();
    open();
    ASSERT_EQ(list()->count(), 4);
    EXPECT_EQ(list()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(number()->text(), u"1"_s);
    sign()->setChecked(false);
    uncheck(1); // the washing
    uncheck(3); // the record R
    typeNumber(u"7"_s);

    confirm();

    EXPECT_FALSE(screen->isVisible());
    // The name is built from the user code ABCD, the chosen day and month 0905, the kind C and the
    // typed number 07.
    EXPECT_EQ(context.run.CurrentFlowName, u"ABCD0905.C07"_s);
    EXPECT_EQ(context.run.FlowKind, u'C');
    EXPECT_EQ(transmissionOpened, 0);
    const QByteArray flow = TempProgramFolder::readBytes(flowPath(u"ABCD0905.C07"_s));
    EXPECT_TRUE(flow.startsWith("ABCD            ABCD0905.C07"));
    // Four CRLF-terminated lines; the tab-separated line below is compared as a literal.
    EXPECT_EQ(flow.count("\r\n"), 4);
    EXPECT_TRUE(flow.contains("\t1\t0\t1\t0\t0\t0\t3\t\r\n"));
    // Only the checked production and the E record receive flow 7 of 05/09/2015; the unchecked
    // washing and R keep 0.
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 7);
    EXPECT_EQ(at(rgm(), 0).FlowDate, day(5, 9, 2015));
    EXPECT_EQ(at(rgm(), 1).FlowNumber, 1); // sent before, untouched
    EXPECT_EQ(at(rgm(), 2).FlowNumber, 0);
    EXPECT_EQ(at(der(), 0).FlowNumber, 7);
    EXPECT_EQ(at(der(), 1).FlowNumber, 0);
}

TEST_F(CreateFlowScreenTest, SigningLeavesTheYearFilesAloneAndHandsTheFlowOver)
{
    writeYear();
    open();
    confirm();

    // With no signing program configured, transmission opens right after confirming.
    EXPECT_EQ(transmissionOpened, 1); // no signing program configured: straight to transmission
    EXPECT_EQ(context.run.SignedFlowPath, QDir(signedFolder).filePath(u"ABCD0905.C01.p7m"_s));
    EXPECT_TRUE(QFile::exists(flowPath(u"ABCD0905.C01"_s)));
    // While signing is pending, the year files stay unstamped; only the copies in FLUSSATI.DAT
    // carry flow 1.
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 0);
    EXPECT_EQ(at(der(), 1).FlowNumber, 0);
    // The candidate copies carry the stamp the transmission will give the year files.
    const auto copies = MovementFile(folder.folders().tempFile(u"FLUSSATI.DAT"_s)).readAll();
    ASSERT_EQ(copies.size(), 4u);
    for (const MovementRecord &copy : copies)
        EXPECT_EQ(copy.FlowNumber, 1);
}

TEST_F(CreateFlowScreenTest, TheProposedNumberFollowsTheSignedFlowsOfTheChosenDay)
{
    writeYear();
    for (const auto *name : {u"ABCD0905.C01.p7m", u"ABCD0905.C04.p7m", u"ABCD0906.C09.p7m"})
        TempProgramFolder::writeBytes(QDir(signedFolder).filePath(QString::fromUtf16(name)), "x");
    open();
    // The signed flows of 05/09 are numbered 01 and 04, so 5 is proposed; tabbing out of the date
    // after choosing 06/09 proposes 10, one past C09.
    EXPECT_EQ(number()->text(), u"5"_s);

    flowDate()->setFocus(Qt::TabFocusReason);
    flowDate()->setDate(QDate(2015, 9, 6));
    QTest::keyClick(flowDate(), Qt::Key_Tab);
    EXPECT_EQ(number()->text(), u"10"_s);
}

TEST_F(CreateFlowScreenTest, NoCheckedEntryIsRefused)
{
    writeYear();
    open();
    // BNESSUNO unchecks every row before confirming.
    screen->findChild<QPushButton *>(u"BNESSUNO"_s)->click();
    confirm();
    EXPECT_EQ(op.texts().last(), u"NON E' STATO SELEZIONATO ALCUN MESSAGGIO"_s);
    EXPECT_TRUE(screen->isVisible());
    // After the refusal the screen stays open with focus back on the list.
    EXPECT_EQ(focused(), list());
}

TEST_F(CreateFlowScreenTest, ASignedFileOfTheSameNameIsAnnouncedAndDeleted)
{
    writeYear();
    const QString old = QDir(signedFolder).filePath(u"ABCD0905.C03.p7m"_s);
    TempProgramFolder::writeBytes(old, "old signature");
    open();
    // Number 3 matches the existing ABCD0905.C03.p7m, so the operator is told it will be replaced
    // and the old signature is deleted.
    typeNumber(u"3"_s);
    confirm();

    EXPECT_TRUE(op.texts().contains(u"IL FILE E' GIA' PRESENTE NELLA CARTELLA \"FIRMATI\": VERRA' SOSTITUITO"_s));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(flowPath(u"ABCD0905.C03"_s)));
}

TEST_F(CreateFlowScreenTest, AFlowTheAgencyWouldRejectIsRefusedBeforeAnythingIsStamped)
{
    writeYear();
    // A section code shorter than the fixture's full-length IT0001.
    context.gate.CurrentCompany.CustomsSectionCode = u"IT1"_s;
    open();
    sign()->setChecked(false);
    const QByteArray before = TempProgramFolder::readBytes(rgm());
    confirm();

    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(op.texts().last().contains(u"Sezione Dogana"_s)) << op.texts().last().toStdString();
    // The refusal leaves RGM byte for byte as it was, writes nothing to DAFIRMARE and stamps no
    // copy.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
    EXPECT_TRUE(QDir(toSign).isEmpty());
    for (const MovementRecord &copy : MovementFile(folder.folders().tempFile(u"FLUSSATI.DAT"_s)).readAll())
        EXPECT_EQ(copy.FlowNumber, 0);
}

TEST_F(CreateFlowScreenTest, ARecordChangedByAnotherWorkstationStaysOutOfTheFlowAndIsReported)
{
    writeYear();
    open();
    sign()->setChecked(false);
    // Another workstation sends the production meanwhile.
    std::vector<MovementRecord> now = MovementFile(rgm()).readAll();
    // The change comes after the screen has listed the record, so the record the screen holds no
    // longer matches the stored one.
    now[0].FlowNumber = 2;
    now[0].FlowDate = day(5, 9, 2015);
    MovementFile(rgm()).writeAll(now);

    confirm();

    // The report is the heading followed by a carriage return and the list text of the changed
    // row.
    EXPECT_TRUE(op.texts().contains(u"I SEGUENTI MOVIMENTI SONO STATI MODIFICATI DA UN ALTRO UTENTE E NON SONO STATI AGGIORNATI:\r"_s
                                    + list()->item(0)->text()))
        << op.texts().join(u" / "_s).toStdString();
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 2);
    const QByteArray flow = TempProgramFolder::readBytes(flowPath(u"ABCD0905.C01"_s));
    // Cause code 114 belongs only to the production, so its absence shows that the production was
    // left out of the flow.
    EXPECT_FALSE(flow.contains("\t114\t"));
    EXPECT_TRUE(flow.contains("\t1\t0\t1\t0\t0\t1\t4\t\r\n")); // washing, E and R
}

// The signing program of the tests: signs every file of DAFIRMARE with a certificate of its own
// (openssl cms) and moves the signed copy into FIRMATI under <name>.p7m once complete.
QString writeSigningScript(const QString &path, const QString &toSign, const QString &signedFolder, const QString &work)
{
    // Generates a throwaway self-signed key and certificate in the work folder, then signs each
    // file into a .tmp file and only renames it into FIRMATI when finished, so a waiter never sees
    // a partly written .p7m.
    const QString script = u"#!/bin/sh\n"
                           u"cd '"_s + work + u"' || exit 1\n"
                           u"openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -subj /CN=Firma -days 1 2>/dev/null || exit 1\n"
                           u"for f in '"_s + toSign + u"'/*; do\n"
                           u"  n=$(basename \"$f\")\n"
                           u"  openssl cms -sign -binary -nodetach -outform DER -in \"$f\" -signer cert.pem -inkey key.pem -out \"$n.tmp\" || exit 1\n"
                           u"  mv \"$n.tmp\" '"_s + signedFolder + u"'/\"$n.p7m\"\n"
                           u"done\n"_s;
    TempProgramFolder::writeBytes(path, script.toUtf8());
    // The script must be executable by its owner to be started as the signing program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST_F(CreateFlowScreenTest, TheSigningProgramSignsTheFlowAndTheWaitSeesItsSignature)
{
    writeYear();
    const QString work = folder.path(u"SIGNER"_s);
    QDir().mkpath(work);
    context.gate.ApplConfig.Text[appl::SigningProgram] =
        writeSigningScript(folder.path(u"firma.sh"_s), toSign, signedFolder, work);
    open();
    confirm();
    // Transmission opens as soon as the program has started, before any signature exists.
    ASSERT_EQ(transmissionOpened, 1); // opened once the program was started

    WaitForSignedFlow wait(nullptr, 50);
    QSignalSpy found(&wait, &WaitForSignedFlow::signedFlowFound);
    // Waits on the path the create screen stored, for up to 30 seconds.
    wait.start(context.run.SignedFlowPath);
    ASSERT_TRUE(found.wait(30000));

    QProcess verify;
    // -noverify skips checking the signer's self-signed certificate; the content openssl prints
    // must equal the unsigned flow.
    verify.start(u"openssl"_s, {u"cms"_s, u"-verify"_s, u"-noverify"_s, u"-binary"_s, u"-inform"_s, u"DER"_s, u"-in"_s,
                                context.run.SignedFlowPath});
    ASSERT_TRUE(verify.waitForFinished(30000));
    EXPECT_EQ(verify.readAllStandardOutput(), TempProgramFolder::readBytes(flowPath(u"ABCD0905.C01"_s)));
}

class ReactivationScreenTest : public FlowScreenTest {
protected:
    std::unique_ptr<TFCANCFLUSSO> screen;

    void open()
    {
        screen = std::make_unique<TFCANCFLUSSO>(context);
        show(*screen);
    }
    QListWidget *list() { return child<QListWidget>(screen.get(), u"CELENCO"_s); }

    void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClicks(field, text);
        // The Tab makes the field act on its value when focus leaves it.
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Stamps the production, the washing and the record E with flow 7 of 05/09/2015.
    void sendFlow()
    {
        writeYear();
        std::vector<MovementRecord> movements = MovementFile(rgm()).readAll();
        // Indices 0 and 2 are the production and the washing; index 1 keeps its own flow 1.
        for (const std::size_t i : {0u, 2u}) {
            movements[i].FlowNumber = 7;
            movements[i].FlowDate = day(5, 9, 2015);
        }
        MovementFile(rgm()).writeAll(movements);
        std::vector<MovementRecord> tax = MovementFile(der()).readAll();
        tax[0].FlowNumber = 7;
        tax[0].FlowDate = day(5, 9, 2015);
        MovementFile(der()).writeAll(tax);
    }
};

TEST_F(ReactivationScreenTest, TypingSiClearsTheStampOfTheCheckedRecordsInBothFiles)
{
    sendFlow();
    open();
    typeInto(child<IntegerField>(screen.get(), u"INUCO"_s), u"7"_s);
    // Flow 7 holds three records: the production, the washing and E.
    ASSERT_EQ(list()->count(), 3);
    EXPECT_TRUE(list()->item(0)->text().startsWith(u"2 | Produzione del 03/09/2015"_s));
    EXPECT_EQ(list()->item(2)->text(), u"4 | 2015 03 I Riepilogo accisa | Importo 1.234,56"_s);
    list()->item(0)->setCheckState(Qt::Checked);
    list()->item(2)->setCheckState(Qt::Checked);

    typeInto(child<ConfirmField>(screen.get(), u"ECONF"_s), u"si"_s);

    EXPECT_EQ(op.texts().last(), u"RIATTIVAZIONE ESEGUITA"_s);
    EXPECT_FALSE(screen->isVisible());
    // Both the flow number and the flow date return to 0, but only for the checked rows.
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 0);
    EXPECT_EQ(at(rgm(), 0).FlowDate, 0);
    EXPECT_EQ(at(rgm(), 2).FlowNumber, 7); // not checked
    EXPECT_EQ(at(rgm(), 1).FlowNumber, 1); // another flow
    EXPECT_EQ(at(der(), 0).FlowNumber, 0);
    EXPECT_EQ(at(der(), 0).FlowDate, 0);
}

TEST_F(ReactivationScreenTest, AnotherAnswerThanSiChangesNothing)
{
    sendFlow();
    open();
    typeInto(child<IntegerField>(screen.get(), u"INUCO"_s), u"7"_s);
    list()->item(0)->setCheckState(Qt::Checked);
    const QByteArray before = TempProgramFolder::readBytes(rgm());

    typeInto(child<ConfirmField>(screen.get(), u"ECONF"_s), u"NO"_s);

    EXPECT_TRUE(screen->isVisible());
    // Any answer other than si returns focus to the list and writes nothing.
    EXPECT_EQ(focused(), list());
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
}

TEST_F(FlowScreenTest, CleaningTheSignatureFoldersDeletesTheCompanysFilesOnly)
{
    // Each folder gets a file named for the company's user code and one that is not.
    for (const QString &dir : {toSign, signedFolder}) {
        TempProgramFolder::writeBytes(QDir(dir).filePath(u"ABCD0905.C01"_s), "x");
        TempProgramFolder::writeBytes(QDir(dir).filePath(u"OTHER.TXT"_s), "x");
    }
    TempProgramFolder::writeBytes(QDir(signedFolder).filePath(u"ABCD0905.C01.p7m"_s), "x");
    TFCANCELLA_FILE_FIRMA screen(context);
    show(screen);
    EXPECT_EQ(child<QLabel>(&screen, u"LFIRMATI"_s)->text(), u"FIRMATI: "_s + signedFolder + u'/');

    child<QPushButton>(&screen, u"BCONF"_s)->click();

    // DAFIRMARE loses ABCD0905.C01; FIRMATI loses ABCD0905.C01 and its .p7m. OTHER.TXT stays in
    // both folders.
    EXPECT_EQ(op.texts().last(), u"Cancellati: 1 file della cartella DAFIRMARE e 2 file della cartella FIRMATI"_s);
    EXPECT_EQ(QDir(toSign).entryList(QDir::Files), QStringList{u"OTHER.TXT"_s});
    EXPECT_EQ(QDir(signedFolder).entryList(QDir::Files), QStringList{u"OTHER.TXT"_s});
    EXPECT_FALSE(screen.isVisible());
}

} // namespace
