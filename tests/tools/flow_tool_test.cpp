/*
 * Runs the built tool's flow command as a child process against a temporary program folder and
 * checks the flow file it writes. Each test gets a fresh folder with an output folder, a signed
 * folder, a company profile and a configuration naming the to-sign and signed folders. writeYear
 * then fills the 2015 RGM and DER year files. runTool starts the tool with the program folder as
 * working directory and captures its exit code, stdout and stderr. golden loads the expected bytes
 * for comparison.
 */
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/record_file.h"
#include "support/temp_program_folder.h"
#include "telematic/flow_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class FlowToolTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString rgm = folder.folders().yearFile(2015, u"RGM"_s);
    QString der = folder.folders().yearFile(2015, u"DER"_s);
    QString out = folder.path(u"OUT"_s);
    QString signedFolder = folder.path(u"FIRMATI"_s);

    void SetUp() override
    {
        // The output and signed folders must exist before a run, because the empty-output checks
        // and touchSigned both rely on them.
        QDir().mkpath(out);
        QDir().mkpath(signedFolder);
        saveCompanyProfile(folder.folders(), company());
        TableRecord signing = layout::trimmed(layout::blank<TableRecord>());
        signing.Text[appl::ToSignFolder] = folder.path(u"DAFIRMARE"_s);
        signing.Text[appl::SignedFolder] = signedFolder;
        // The configuration names the signed folder, which the default-number test fills with
        // signed flow names.
        saveConfig(applConfigPath(folder.folders()), signing);
    }

    ToolRun runTool(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(folder.folders().program);
        process.start(QStringLiteral(VELARDO_TOOL_PATH), QStringList{u"flow"_s} + args);
        // waitForFinished returns false after 30 seconds without stopping the tool.
        process.waitForFinished(30000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static QByteArray golden(const QString &name)
    {
        QFile file(QStringLiteral(VELARDO_TELEMATIC_GOLDEN) + u'/' + name);
        // A missing golden file fails the test here and returns empty bytes, so the later
        // comparison fails as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // Writes the three bytes p7m under the given name; the tests look only at which names are in
    // the signed folder.
    void touchSigned(const QString &name) { TempProgramFolder::writeBytes(QDir(signedFolder).filePath(name), "p7m"); }

    // Every unsent record of the mixed flow, and a production already sent.
    void writeYear()
    {
        // Record 9 already carries flow number 1 of 4 September 2015, so it counts as sent and
        // must stay out of the new flow.
        MovementRecord sent = production();
        sent.RecordNumber = 9;
        sent.FlowNumber = 1;
        sent.FlowDate = day(4, 9, 2015);
        MovementFile(rgm).writeAll({layout::padded(sent), layout::padded(production()), layout::padded(washing())});
        MovementFile(der).writeAll({layout::padded(summary()), layout::padded(correction())});
    }
};

TEST_F(FlowToolTest, WritesTheFlowOfEveryUnsentRecordAndStampsNothing)
{
    writeYear();
    const QByteArray rgmBefore = TempProgramFolder::readBytes(rgm);
    const QByteArray derBefore = TempProgramFolder::readBytes(der);

    const ToolRun run = runTool({u"--year"_s, u"2015"_s, u"--date"_s, u"05/09/2015"_s, u"--number"_s, u"2"_s,
                                 u"--out"_s, out});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The name joins the month and day of --date (05/09/2015 gives 0905) with C and the two-digit
    // --number.
    const QString path = QDir(out).filePath(u"ABCD0905.C02"_s);
    EXPECT_EQ(run.out.trimmed(), QDir::toNativeSeparators(path));
    EXPECT_EQ(TempProgramFolder::readBytes(path), golden(u"mixed.flow"_s));
    // Byte-for-byte equality with the copies taken before the run shows that the tool writes no
    // flow number or date into the year files.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm), rgmBefore);
    EXPECT_EQ(TempProgramFolder::readBytes(der), derBefore);
}

TEST_F(FlowToolTest, TheNumberDefaultsToTheNextOfThatDayAmongTheSignedFlows)
{
    writeYear();
    // The signed flows of 5 September are C01 and C04, so the next number is C05. The 6 September
    // C09 belongs to another day and must not raise the number.
    touchSigned(u"ABCD0905.C01.p7m"_s);
    touchSigned(u"ABCD0905.C04.p7m"_s);
    touchSigned(u"ABCD0906.C09.p7m"_s);

    const ToolRun run = runTool({u"--year"_s, u"2015"_s, u"--date"_s, u"05/09/2015"_s, u"--out"_s, out});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out).filePath(u"ABCD0905.C05"_s))) << run.out.toStdString();
}

TEST_F(FlowToolTest, NothingToSendIsRefusedWithTheScreensMessage)
{
    // There is no writeYear call here, so there are no year files and nothing unsent.
    const ToolRun run = runTool({u"--year"_s, u"2015"_s, u"--date"_s, u"05/09/2015"_s, u"--out"_s, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), u"NON E' STATO SELEZIONATO ALCUN MESSAGGIO"_s);
    // The refusal must not create the RGM year file as a side effect.
    EXPECT_FALSE(QFile::exists(rgm));
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(FlowToolTest, AFlowTheAgencyWouldRejectIsNotWritten)
{
    writeYear();
    CompanyRecord firm = company();
    // A three-digit VAT number is enough for the tool to refuse the flow, and the error names the
    // field by its label.
    firm.VatNumber = u"123"_s;
    saveCompanyProfile(folder.folders(), firm);

    const ToolRun run = runTool({u"--year"_s, u"2015"_s, u"--date"_s, u"05/09/2015"_s, u"--out"_s, out});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(u"Partita I.V.A."_s)) << run.err.toStdString();
    EXPECT_TRUE(QDir(out).isEmpty());
}

} // namespace
