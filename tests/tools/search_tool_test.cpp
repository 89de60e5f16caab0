/*
 * Runs the tool's search and meters commands against December 2015 and January 2016 year files and
 * checks stdout, the CSV bytes and the PDF text. SetUp builds numbered productions with meter
 * readings, a washing and a superseded brew, plus four 2015 excise records in DER. run passes the
 * arguments unchanged, so each test names the command itself, and keeps working files under the
 * test folder through TMPDIR. pdfText reads the whole PDF as one string.
 */
#include "recordstore/company_profile.h"
#include "support/qt_printers.h"
#include "support/temp_program_folder.h"

#include "reports/search_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace search_fixtures;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// December 2015 and January 2016 of a brewery with a litre meter: a brew sent with flow 12 of
// 5 November, a washing, a superseded brew and the January brew, whose meter leaves a gap.
class SearchToolTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString pdf = folder.path(u"ricerca.pdf"_s);
    QString csv = folder.path(u"ricerca.csv"_s);

    void SetUp() override
    {
        CompanyRecord profile = register_fixtures::company();
        profile.MeterType = u"C"_s;
        saveCompanyProfile(folder.folders(), profile);
        // Record 7 reads its meter from 1000 to 2000 and was sent with flow 12 of 5 November, so
        // its flow shows as 1105.C12: month, then day, then the flow number.
        MovementRecord brew = sent(numbered(meter(production(QDate(2015, 12, 10), 1000, 50, 150, u"IPA"_s), 1000, 2000), 7),
                                   QDate(2015, 11, 5), 12);
        // The note holds a semicolon and quotes to exercise CSV quoting.
        brew.Note = u"cotta; \"doppio malto\""_s;
        // Washing 8 reads 2000 to 2010, and superseded brew 9 reads 2010 to 2910.
        writeYear(folder.folders(), 2015, u"RGM"_s,
                  {brew, numbered(washing(QDate(2015, 12, 10), 2000, 2010), 8),
                   numbered(superseded(meter(production(QDate(2015, 12, 20), 900, 45, 135, u"APA"_s), 2010, 2910), u"errata"_s), 9)});
        // January's brew starts at 2100, which is 90 above 2010.
        writeYear(folder.folders(), 2016, u"RGM"_s,
                  {numbered(meter(production(QDate(2016, 1, 5), 500, 25, 75), 2100, 2600), 1)});
        // These are excise records for periods 02, 03, 21 and 22 of 2015.
        writeYear(folder.folders(), 2015, u"DER"_s,
                  {exciseRecord(u"02"_s, u"2015"_s, 10), exciseRecord(u"03"_s, u"2015"_s, 1234.5),
                   exciseRecord(u"21"_s, u"2015"_s, 30), exciseRecord(u"22"_s, u"2015"_s, 40)});
    }

    ToolRun run(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path(QString()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TMPDIR"_s, folder.path(QString()));
        // The working files go to the private temporary folder under TMPDIR.
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        // Removing it keeps a platform set for the test process from reaching the tool.
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELARDO_TOOL_PATH), args);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString pdfText()
    {
        QProcess process;
        process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(SearchToolTest, ProductionsFromDecemberToJanuaryGoToThePdfAndTheCsv)
{
    const ToolRun result = run({u"search"_s, u"productions"_s, u"--from"_s, u"01/12/2015"_s, u"--to"_s, u"31/01/2016"_s,
                                u"--pdf"_s, pdf, u"--csv"_s, csv});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.split(u'\n', Qt::SkipEmptyParts).size(), 2);

    const QString text = pdfText();
    EXPECT_TRUE(text.contains(u"Ricerca Produzioni dal 01/12/2015 al 31/01/2016"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"1105.C12"_s));
    EXPECT_TRUE(text.contains(u"05/01/2016"_s));
    EXPECT_TRUE(text.contains(u"APA"_s)) << "the superseded brew is printed (struck through)";
    // The totals are 1000 + 500 litres = 1.500 and 150 + 75 = 225,00 of excise, with the
    // superseded 900 left out.
    EXPECT_TRUE(text.contains(u"1.500"_s)) << "totals without the superseded brew";
    EXPECT_TRUE(text.contains(u"225,00"_s));

    // The CSV has one header and two rows, with no row for the superseded brew or the washing. The
    // note is quoted with its inner quotes doubled, each row ends in CRLF, and every field, the
    // last one too, ends in a semicolon.
    const QByteArray expected =
        "N.Op.;Data prod.;Data e n. doc.;Data e ora PEC;Litri;Gr.Plato;Ettogradi;Accisa;Misuratore;Tipo di birra;"
        "Coeff. resa;Flusso;R;S;Codice prodotto;Anno e n. prot.;NOTE;\r\n"
        "7;10/12/2015;10/12/2015 12;09/12/2015 08:30;1.000;12,5;50;150,00;1000 -- 2000;IPA;1;1105.C12;I;;"
        "B000-22030001-00-0000; ;\"cotta; \"\"doppio malto\"\"\";\r\n"
        "1;05/01/2016;05/01/2016 12;04/01/2016 08:30;500;12,5;25;75,00;2100 -- 2600;BIONDA;1; ;I;;"
        "B000-22030001-00-0000; ;;\r\n";
    EXPECT_EQ(TempProgramFolder::readBytes(csv), expected);
}

TEST_F(SearchToolTest, TaxRecordsOfPeriodsThreeTo22)
{
    // --to 22 is a bare period; the title shows the range 03/2015 to 22/2015, and period 02 is
    // left out.
    const ToolRun result = run({u"search"_s, u"tax"_s, u"--register"_s, u"E"_s, u"--from"_s, u"03/2015"_s, u"--to"_s,
                                u"22"_s, u"--pdf"_s, pdf, u"--csv"_s, csv});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(TempProgramFolder::readBytes(csv),
              QByteArray("Periodo;Accise a debito;Capitolo;Flusso;T.;S.;Note;\r\n"
                         "03/2015;1.234,50;1411; ;I;;;\r\n"
                         "21/2015;30,00;1411; ;I;;;\r\n"
                         "22/2015;40,00;1411; ;I;;;\r\n"));
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(u"Registro accise dal 03/2015 al 22/2015"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Accise a debito"_s));
    EXPECT_FALSE(text.contains(u"02/2015"_s));
}

TEST_F(SearchToolTest, RefusesWhatTheScreensRefuse)
{
    // Exit 1 covers refused values, such as a reversed range or a --to period before --from. Exit
    // 2 covers a bad or missing --register, an unknown search and an option that search does not
    // take.
    const struct {
        QStringList args;
        int exitCode;
        const char16_t *mentions;
    } cases[] = {
        {{u"productions"_s, u"--from"_s, u"10/03/2015"_s, u"--to"_s, u"09/03/2015"_s}, 1, u"--to 09/03/2015 refused"},
        {{u"washings"_s, u"--from"_s, u"01/03/1999"_s, u"--to"_s, u"09/03/2015"_s}, 1, u"--from 01/03/1999 refused"},
        {{u"tax"_s, u"--register"_s, u"E"_s, u"--from"_s, u"03/2015"_s, u"--to"_s, u"2"_s}, 1, u"--to 2 refused"},
        {{u"tax"_s, u"--register"_s, u"X"_s, u"--from"_s, u"03/2015"_s, u"--to"_s, u"22"_s}, 2, u"--register must be"},
        {{u"tax"_s, u"--from"_s, u"03/2015"_s, u"--to"_s, u"22"_s}, 2, u"--register E|R is missing"},
        {{u"stock"_s, u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"09/03/2015"_s}, 2, u"unknown search stock"},
        {{u"all"_s, u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"09/03/2015"_s, u"--material"_s, u"MALTO"_s}, 2,
         u"--material is for the materials search only"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Every case writes to --csv, so a CSV found after a run would show that a refusal still
        // produced output.
        const ToolRun result = run(QStringList{u"search"_s} + c.args + QStringList{u"--csv"_s, csv});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(QString::fromUtf16(c.mentions))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(csv));
    }
    // With neither --pdf nor --csv given, the search is refused with exit 2.
    const ToolRun neither = run({u"search"_s, u"all"_s, u"--from"_s, u"01/03/2015"_s, u"--to"_s, u"09/03/2015"_s});
    EXPECT_EQ(neither.exitCode, 2);
    EXPECT_TRUE(neither.err.contains(u"--pdf or --csv"_s));
}

TEST_F(SearchToolTest, MetersListEveryBreakOfTheYearAndFailWhenThereIsOne)
{
    // A break in the readings is printed on stdout and makes the command exit with 1.
    ToolRun result = run({u"meters"_s, u"--year"_s, u"2016"_s});
    EXPECT_EQ(result.exitCode, 1);
    // The January brew starts at 2100, the last 2015 reading (the superseded brew does not count)
    // is the washing's 2010.
    EXPECT_EQ(result.out, u"05/01/2016 n. 1: lettura iniziale 2100 diversa dalla finale 2010 del movimento precedente "
                          u"(10/12/2015 n. 8): salto di 90\n"_s);

    // The 2015 readings run 1000 to 2000 to 2010 without a gap, so nothing is printed and the exit
    // code is 0.
    result = run({u"meters"_s, u"--year"_s, u"2015"_s});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    EXPECT_TRUE(result.out.isEmpty());

    // A two-digit year is refused with exit 2.
    result = run({u"meters"_s, u"--year"_s, u"15"_s});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(u"--year must be a year from 2000 to 2100"_s));
}

} // namespace
