/*
 * Runs the command-line tool as a separate process against files written into a temporary program
 * folder, then checks what it prints and the exit code it returns. runTool starts the executable,
 * waits for it and collects both output streams. jsonLines splits the dump output, one JSON object
 * per line, into objects the tests can query. The dump tests cover field order, text and date
 * rendering, password masking and refusals. The check tests cover a sound folder and one with
 * truncated, duplicated, locked and half-rewritten files.
 */
#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"
#include "recordstore/table_record.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Outcome of one tool run; exitCode starts at -1 and runTool replaces it with the process's own
// code.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VELARDO_TOOL_PATH), args);
    // Waits at most 30 seconds; the results below are read whether or not the tool finished in
    // that time.
    process.waitForFinished(30000);
    // Both streams are decoded as UTF-8, so non-ASCII descriptions compare equal to the QString
    // that was written.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QList<QJsonObject> jsonLines(const QString &out)
{
    QList<QJsonObject> objects;
    // Blank lines, including the one after the final newline, are skipped, so each entry is one
    // record.
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        // A line that is not valid JSON fails the test but does not stop the loop; its object is
        // still appended, empty, so indexes keep matching record positions.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects << doc.object();
    }
    return objects;
}

MovementRecord production(qint32 number, const QString &beer)
{
    MovementRecord r;
    // Cleared first so every field not set below is blank; the dump test relies on this when it
    // expects StatusMark and FlowDateText to come out empty.
    ClearMovement(r);
    r.RecordNumber = number;
    // Every record gets 10 March 2015, which the dump prints as 10/03/2015.
    r.MovementDate = dates::fromDate(QDate(2015, 3, 10));
    r.Description = beer;
    r.CauseCode = QStringLiteral("114");
    r.Litres = 1234.5;
    return r;
}

class ToolTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    // Initialised after folder because it is declared after it; it is the path of the 2015 RGM
    // year file inside the temporary folder.
    QString rgm = folder.folders().yearFile(2015, QStringLiteral("RGM"));
};

} // namespace

TEST_F(ToolTest, DumpPrintsEveryMovementWithNamesTrimmedTextsAndDates)
{
    // Two records; the first description holds typographic quotes, to check that they survive the
    // trip through the file and the tool's output.
    TypedRecordFile<MovementRecord>(rgm).writeAll(
        {production(1, QString::fromUtf8("BIONDA “DOPPIO” MALTO")), production(2, QStringLiteral("ROSSA"))});
    const ToolRun run = runTool({QStringLiteral("dump"), rgm});
    // Exit code 0 means success; if it is not 0, stderr is printed to show why.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto lines = jsonLines(run.out);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][u"RecordNumber"].toInt(), 1);
    EXPECT_EQ(lines[0][u"Description"].toString(), QString::fromUtf8("BIONDA “DOPPIO” MALTO"));
    EXPECT_EQ(lines[0][u"CauseCode"].toString(), QStringLiteral("114"));
    // A blank text field comes out as an empty string, with no padding.
    EXPECT_EQ(lines[0][u"StatusMark"].toString(), QString());
    EXPECT_DOUBLE_EQ(lines[0][u"Litres"].toDouble(), 1234.5);
    EXPECT_EQ(lines[0][u"MovementDateText"].toString(), QStringLiteral("10/03/2015"));
    EXPECT_EQ(lines[0][u"FlowDateText"].toString(), QString());
    EXPECT_EQ(lines[1][u"Description"].toString(), QStringLiteral("ROSSA"));
    // The layout's order is kept: the record number comes first on the line.
    EXPECT_TRUE(run.out.startsWith(u"{\"RecordNumber\":1,\"RectifiedRecordNumber\":0,\"FlowDate\":0,\"FlowDateText\":\"\""));
}

TEST_F(ToolTest, DumpMasksPasswords)
{
    // Two different layouts hold passwords here: the company profile's TelematicPassword and the
    // third text of the account table. Each must print as *** while the fields beside it print as
    // written.
    CompanyRecord company = CompanyRecord::blank();
    company.ExciseCode = QStringLiteral("IT00XXA000001");
    company.TelematicPassword = QStringLiteral("segreta99");
    const QString profile = folder.folders().generalDataFile(QStringLiteral("UTENTE.001"));
    TypedRecordFile<CompanyRecord>(profile).writeAll({company});

    TableRecord account = TableRecord::blank();
    account.Text[1] = QStringLiteral("birrificio@pec.it");
    account.Text[2] = QStringLiteral("pecsegreta");
    const QString accountFile = folder.folders().generalDataFile(QStringLiteral("ACCOUNT_PEC.DAT"));
    TypedRecordFile<TableRecord>(accountFile).writeAll({account});

    const ToolRun companyRun = runTool({QStringLiteral("dump"), profile});
    ASSERT_EQ(companyRun.exitCode, 0);
    // The raw password must not appear anywhere in the output, not only in its own field.
    EXPECT_FALSE(companyRun.out.contains(u"segreta99"));
    EXPECT_EQ(jsonLines(companyRun.out)[0][u"TelematicPassword"].toString(), QStringLiteral("***"));
    EXPECT_EQ(jsonLines(companyRun.out)[0][u"ExciseCode"].toString(), QStringLiteral("IT00XXA000001"));

    const ToolRun accountRun = runTool({QStringLiteral("dump"), accountFile});
    ASSERT_EQ(accountRun.exitCode, 0);
    EXPECT_FALSE(accountRun.out.contains(u"pecsegreta"));
    const auto line = jsonLines(accountRun.out)[0];
    EXPECT_EQ(line[u"Text[2]"].toString(), QStringLiteral("***"));
    EXPECT_EQ(line[u"Text[1]"].toString(), QStringLiteral("birrificio@pec.it"));
}

TEST_F(ToolTest, DumpMasksEveryProtectedPasswordWhateverTheFile)
{
    // A protected password copied into a table (a configuration made by hand, a backup renamed
    // .CFG): the layout does not say it is a password, its form does.
    const QString protectedForm = SecretBox(folder.folders()).protect(QStringLiteral("segreta"));
    TableRecord row = TableRecord::blank();
    row.Text[0] = QStringLiteral("ACCOUNT");
    row.Text[4] = protectedForm;
    const QString copy = folder.folders().generalDataFile(QStringLiteral("COPIA.CFG"));
    TypedRecordFile<TableRecord>(copy).writeAll({row});

    const ToolRun run = runTool({QStringLiteral("dump"), copy});
    ASSERT_EQ(run.exitCode, 0);
    // A slice from the middle of the protected form must be absent, so that not even part of it
    // leaks.
    EXPECT_FALSE(run.out.contains(protectedForm.mid(4, 12)));
    const auto line = jsonLines(run.out)[0];
    EXPECT_EQ(line[u"Text[4]"].toString(), QStringLiteral("***"));
    EXPECT_EQ(line[u"Text[0]"].toString(), QStringLiteral("ACCOUNT"));
}

TEST_F(ToolTest, DumpRefusesUnknownAndMissingFiles)
{
    const QString other = folder.path(QStringLiteral("NOTE.TXT"));
    TempProgramFolder::writeBytes(other, "hello");
    // Exit code 2 is for a file of unknown kind and for a missing argument; 1 is for a file that
    // does not exist, with the reason on stderr.
    EXPECT_EQ(runTool({QStringLiteral("dump"), other}).exitCode, 2);
    const ToolRun missing = runTool({QStringLiteral("dump"), folder.path(QStringLiteral("REGISTRI/1999.RGM"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"no such file"));
    EXPECT_EQ(runTool({QStringLiteral("dump")}).exitCode, 2);
}

TEST_F(ToolTest, CheckPassesASoundFolder)
{
    TypedRecordFile<MovementRecord>(rgm).writeAll({production(1, QStringLiteral("A")), production(2, QStringLiteral("B"))});
    // The check walks the whole temporary folder; only the RGM file written here counts as a data
    // file, hence 1 in the closing line.
    const ToolRun run = runTool({QStringLiteral("check"), folder.path(QString())});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // One closing line says what was looked at and that nothing was found.
    EXPECT_EQ(run.out, u"checked 1 data file in " + QDir::toNativeSeparators(QDir(folder.path(QString())).absolutePath())
                           + u": nothing found\n");
}

TEST_F(ToolTest, CheckReportsTruncatedFilesDuplicateNumbersAndLockMarkers)
{
    TypedRecordFile<MovementRecord>(rgm).writeAll(
        {production(1, QStringLiteral("A")), production(7, QStringLiteral("B")), production(7, QStringLiteral("C"))});
    // One whole record plus 100 bytes: with a record size of 592, the copy is 692 bytes long, as
    // the expected message says.
    QByteArray truncated = TempProgramFolder::readBytes(rgm).left(MovementRecord::Size + 100);
    const QString der = folder.folders().yearFile(2015, QStringLiteral("DER"));
    TempProgramFolder::writeBytes(der, truncated);
    // An empty file whose extension ends in $ is reported as a lock marker left on disk.
    TempProgramFolder::writeBytes(folder.folders().yearFile(2016, QStringLiteral("MPR$")), {});

    // A rewrite stopped between writing its temporary file and putting it in place.
    TempProgramFolder::writeBytes(folder.path(QStringLiteral("REGISTRI/2015.RGM.~0badcafe.tmp")), "half");

    const ToolRun run = runTool({QStringLiteral("check"), folder.path(QString())});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Four findings plus the closing summary make five lines. Findings are looked up by content,
    // not position; only the summary must come last.
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("REGISTRI/2015.RGM.~0badcafe.tmp: temporary file of an interrupted rewrite (the data file beside it is whole)")));
    EXPECT_TRUE(lines.back().endsWith(u": 4 findings")) << lines.back().toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("REGISTRI/2015.DER: size 692 is not a multiple of the MovementRecord size 592 (100 trailing bytes)")));
    // Record number 7 is written twice in the RGM file, which gives the duplicate finding.
    EXPECT_TRUE(lines.contains(QStringLiteral("REGISTRI/2015.RGM: RecordNumber 7 appears 2 times")));
    EXPECT_TRUE(lines.contains(QStringLiteral("REGISTRI/2016.MPR$: lock marker left on disk")));
}
