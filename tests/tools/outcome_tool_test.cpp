/*
 * Runs the tool's outcome command on small outcome documents and checks its printed report and
 * exit code. document writes the given bytes to esito.txt in a temporary folder and returns its
 * path. runTool starts the tool without setting a working folder or changing the environment.
 */
#include "support/temp_program_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VELARDO_TOOL_PATH), args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class OutcomeToolTest : public ::testing::Test {
protected:
    QString document(const QByteArray &content)
    {
        const QString path = folder.path(u"esito.txt"_s);
        TempProgramFolder::writeBytes(path, content);
        return path;
    }
    TempProgramFolder folder;
};

TEST_F(OutcomeToolTest, MovementOutcomePrintsDetailsAndResult)
{
    // The header is padded to 27 columns and followed by a 15-digit registration number, which the
    // report prints back, and a final 1. The second line carries the error text.
    const QString path = document(QByteArray("ALCOMB ABCD0905.C03").leftJustified(27, ' ') + "000000000004711"
                                  + "1\r\n E quantita' non valida\r\n");
    const ToolRun run = runTool({u"outcome"_s, u"--kind"_s, u"C"_s, path});
    // A rejected document makes the tool exit with 1 after printing its report.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, u"N° REGISTRAZIONE DEL FILE: 000000000004711\nESITO NEGATIVO - SCARTATO\n"
                       "ERRORE SCARTATO:  quantita' non valida\nRISULTATO: ESITO NEGATIVO - SCARTATO\n"_s);
}

TEST_F(OutcomeToolTest, RequestOutcomeListsTheReleasedRegisters)
{
    // Here the header is padded to 42 columns before its 0. The following lines describe one
    // released register, whose number, release date and title the report joins with bars.
    const QString path = document(QByteArray("REGTEL").leftJustified(42, ' ') + "0\r\n"
                                  "Record 1 Numero IT00ABC002 l'ufficio ha rilasciato il registro\r\n"
                                  + QByteArray("Data di rilascio:").leftJustified(25, ' ') + "03/12/2026\r\n"
                                  "Titolo: Registro delle produzioni\r\n");
    const ToolRun run = runTool({u"outcome"_s, u"--kind"_s, u"R"_s, path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(
        u"RISULTATO: ESITO POSITIVO\nREGISTRO RILASCIATO: IT00ABC002 | 03/12/2026 | Registro delle produzioni\n"_s))
        << run.out.toStdString();
}

TEST_F(OutcomeToolTest, WrongArgumentsAndMissingFiles)
{
    // The tool exits with 2 for an unknown --kind, a missing --kind and a file that does not
    // exist; in the last case stderr names the file.
    EXPECT_EQ(runTool({u"outcome"_s, u"--kind"_s, u"X"_s, document("x")}).exitCode, 2);
    EXPECT_EQ(runTool({u"outcome"_s, u"C"_s}).exitCode, 2);
    const ToolRun missing = runTool({u"outcome"_s, u"--kind"_s, u"C"_s, folder.path(u"nessuno.txt"_s)});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(u"nessuno.txt"_s));
}

} // namespace
