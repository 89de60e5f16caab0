/*
 * Runs the tool's register command on a 2015 year file and checks the printed production register
 * through the text of its PDF pages. SetUp writes a beer table with one product code, a company
 * profile and six padded movements. addProtocol can add the office protocol that the page heading
 * uses. run prepends the register command and keeps working files under the test folder through
 * TMPDIR. pdfPages splits the pdftotext output into pages at form feeds.
 */
#include "recordstore/company_profile.h"
#include "recordstore/record_file.h"
#include "recordstore/table_record.h"
#include "support/qt_printers.h"
#include "support/temp_program_folder.h"

#include "reports/register_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace register_fixtures;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// A March 2015 of a brewery: a load in February, three brewing days with a washing and a
// rectified brew.
class RegisterToolTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString pdf = folder.path(u"registro.pdf"_s);

    void SetUp() override
    {
        // Beer code 1 names IPA and carries the product code whose prefix appears in the
        // authorised-codes heading line.
        TableRecord beer = TableRecord::blank();
        beer.Code = 1;
        beer.Text[0] = u"IPA"_s;
        beer.Text[1] = u"B000-22030001-00-0000"_s;
        TypedRecordFile<TableRecord>(folder.folders().generalDataFile(u"PRAZ.TAB"_s)).writeAll({beer});

        CompanyRecord profile = company();
        saveCompanyProfile(folder.folders(), profile);

        // The movements are a February load, a 10 March IPA brew and washing, superseded and
        // replacing APA brews on 12 March, and an April brew outside the March range.
        std::vector<MovementRecord> year = {
            production(QDate(2015, 2, 20), 2000, 100, 300),
            production(QDate(2015, 3, 10), 1234.5, 61.725, 184.6, u"IPA"_s),
            washing(QDate(2015, 3, 10), 7000, 7100),
            superseded(production(QDate(2015, 3, 12), 900, 45, 135, u"APA"_s), u"Lettura del misuratore errata"_s),
            production(QDate(2015, 3, 12), 800, 40, 120, u"APA"_s),
            production(QDate(2015, 4, 2), 5, 5, 5),
        };
        for (MovementRecord &m : year)
            PadMovement(m);
        TypedRecordFile<MovementRecord>(folder.folders().yearFile(2015, u"RGM"_s)).writeAll(year);
    }

    void addProtocol()
    {
        TableRecord protocol = TableRecord::blank();
        protocol.Code = 1;
        protocol.Text[0] = u"77"_s;
        // Text 2 is the office line printed in every page heading, and Value1[1] holds the
        // protocol date.
        protocol.Text[2] = u"UFFICIO DELLE DOGANE DI ROMA protocollo n. 77 del 02/01/2015"_s;
        protocol.Value1[1] = dates::fromDate(QDate(2015, 1, 2));
        TypedRecordFile<TableRecord>(folder.folders().generalDataFile(u"PROTOCOLLI.TAB"_s)).writeAll({protocol});
    }

    ToolRun run(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path(QString()));
        // The tool's temporary folder lands inside the test's program folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TMPDIR"_s, folder.path(QString()));
        // The working files go to the private temporary folder under TMPDIR.
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        // Removing it keeps a platform set for the test process from reaching the tool.
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELARDO_TOOL_PATH), QStringList{u"register"_s} + args);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The PDF's pages as text.
    QStringList pdfPages()
    {
        QProcess process;
        process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        process.waitForFinished(30000);
        // pdftotext separates pages with form feeds, and the empty piece after the last one is
        // dropped below.
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
};

TEST_F(RegisterToolTest, WritesTheRegisterOfAMonthWithItsRowsAndTotals)
{
    addProtocol();
    const ToolRun result = run({u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"31/03/2015"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(u"Manca il protocollo"_s)) << result.err.toStdString();

    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 2); // two days with rows, one page each
    const QString &first = pages[0];
    const QString &second = pages[1];
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(u"REGISTRO DI PRODUZIONE DI BIRRA"_s));
        EXPECT_TRUE(page.contains(u"BIRRIFICIO VELARDO SRL"_s));
        EXPECT_TRUE(page.contains(u"CODICE ACCISA: IT00RMA00123X"_s));
        EXPECT_TRUE(page.contains(u"UFFICIO DELLE DOGANE DI ROMA"_s));
        EXPECT_TRUE(page.contains(u"CODICI DEI PRODOTTI AUTORIZZATI: B000-2203 /"_s));
        EXPECT_TRUE(page.contains(u"Tipo di Birra prodotta"_s));
    }
    EXPECT_TRUE(first.contains(u"CARICO del 10/03/2015"_s));
    EXPECT_TRUE(first.contains(u"IPA (°P.12,5)"_s));
    EXPECT_TRUE(first.contains(u"1.234,5"_s));
    EXPECT_TRUE(first.contains(u"LAVAGGIO"_s));
    EXPECT_TRUE(first.contains(u"184,60"_s));
    EXPECT_TRUE(first.contains(u"TOTALE CARICO DEL GIORNO"_s));
    EXPECT_TRUE(first.contains(u"TOTALE CARICO AL GIORNO PRECEDENTE"_s));
    EXPECT_TRUE(first.contains(u"2.000"_s));               // February's load
    EXPECT_TRUE(first.contains(u"TOTALE CARICO AL 10/03/2015"_s));
    EXPECT_TRUE(first.contains(u"3.234,5"_s));             // the year up to the 10th
    // The 12 March rows belong to the second page only.
    EXPECT_FALSE(first.contains(u"12/03/2015"_s));

    // The running total here is 3.234,5 + 800 = 4.034,5; counting the superseded 900 as well would
    // give 4.934,5.
    EXPECT_TRUE(second.contains(u"CARICO del 12/03/2015"_s));
    // The superseded row stays on the page with its reason, numbered as the day's first row.
    EXPECT_TRUE(second.contains(u"Riga n. 1: Lettura del misuratore errata"_s));
    EXPECT_TRUE(second.contains(u"4.034,5"_s));            // the superseded brew is not counted
    EXPECT_TRUE(second.contains(u"120,00"_s));
}

TEST_F(RegisterToolTest, RefusesARangeOrSheetCountTheScreenRefuses)
{
    // Exit 1 covers values the screen refuses: a range crossing the year end, a reversed range, an
    // impossible date, 1999, and mode 2 without --sheets. Exit 2 covers malformed or missing
    // options.
    const struct {
        QStringList args;
        int exitCode;
        const char16_t *mentions;
    } cases[] = {
        {{u"--from"_s, u"01/12/2015"_s, u"--to"_s, u"10/01/2016"_s}, 1, u"--to 10/01/2016 refused"},
        {{u"--from"_s, u"10/03/2015"_s, u"--to"_s, u"09/03/2015"_s}, 1, u"--to 09/03/2015 refused"},
        {{u"--from"_s, u"31/02/2015"_s, u"--to"_s, u"09/03/2015"_s}, 1, u"--from 31/02/2015 refused"},
        {{u"--from"_s, u"01/03/1999"_s, u"--to"_s, u"09/03/1999"_s}, 1, u"--from 01/03/1999 refused"},
        {{u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"31/03/2015"_s, u"--mode"_s, u"2"_s}, 1, u"--sheets refused"},
        {{u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"31/03/2015"_s, u"--mode"_s, u"3"_s}, 2, u"--mode"},
        {{u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"31/03/2015"_s, u"--sheets"_s, u"tre"_s}, 2, u"--sheets"},
        {{u"--from"_s, u"01/03/2015"_s}, 2, u"--to is missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // --pdf is added only where --to is present, so the missing --to case is the only fault in
        // its arguments.
        const ToolRun result = run(c.args + (c.args.contains(u"--to"_s) ? QStringList{u"--pdf"_s, pdf} : QStringList{}));
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(QString::fromUtf16(c.mentions))) << result.err.toStdString();
        // None of the cases may leave a PDF behind.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(RegisterToolTest, WithoutAProtocolTellsSoAndPrintsAllTheSame)
{
    // --office-text supplies the office line that the protocol gives in the other tests.
    const ToolRun result = run({u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"10/03/2015"_s, u"--office-text"_s,
                                u"DOGANA DI PROVA"_s, u"--pdf"_s, pdf});
    EXPECT_EQ(result.exitCode, 0);
    // The warning must be a whole line of stderr, and the exit code stays 0.
    EXPECT_TRUE(result.err.split(u'\n').contains(u"Manca il protocollo del Registro delle Produzioni"_s))
        << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(u"DOGANA DI PROVA"_s));
    EXPECT_TRUE(pages[0].contains(u"CARICO del 10/03/2015"_s));
}

TEST_F(RegisterToolTest, HeadingsOnlyNumbersTheSheets)
{
    addProtocol();
    // Three sheets are numbered from 5, so the pages read 5, 6 and 7 'di 3', with no movement
    // rows.
    const ToolRun result = run({u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"31/03/2015"_s, u"--mode"_s, u"2"_s,
                                u"--sheets"_s, u"3"_s, u"--first-page"_s, u"5"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(u"Pagina "_s + QString::number(5 + i) + u" di 3 Es. Fin. 2015"_s)) << pages[i].toStdString();
        EXPECT_FALSE(pages[i].contains(u"CARICO del"_s));
    }
}

} // namespace
