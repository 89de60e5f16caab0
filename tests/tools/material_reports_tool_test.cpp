/*
 * Drives the tool's material and register report commands as child processes and reads the PDFs
 * they print back as text. The fixture installs the default tables and enters two raw materials in
 * the MATPRIME table. It then saves a profile and writes material movements (MPR) and production
 * movements (RGM) for 2015 and 2016. run passes the command and its options and points TMPDIR at
 * the test folder so the working files land there. pdfPages turns the PDF into one string per page
 * with pdftotext, which must be on the path, and most checks run on pages with their whitespace
 * collapsed.
 */
#include "recordstore/code_table.h"
#include "recordstore/company_profile.h"
#include "recordstore/default_tables.h"
#include "recordstore/private_folder.h"
#include "recordstore/record_file.h"
#include "recordstore/table_record.h"
#include "reports/material_register_book.h"
#include "support/qt_printers.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include "reports/material_fixtures.h"
#include "reports/register_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace material_fixtures;
using register_fixtures::company;
using register_fixtures::production;
using register_fixtures::washing;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Both names are entered in the material table in SetUp; a material outside it is refused.
const QString Malt = u"MALTO PILS"_s;
const QString Hops = u"LUPPOLO CASCADE"_s;

// A brewery with raw materials bought since 2015, and brews of 2016 on both meters.
class MaterialReportsToolTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    // Every command writes to this path inside the test folder, and its absence is checked after
    // each refusal.
    QString pdf = folder.path(u"report.pdf"_s);

    void SetUp() override
    {
        installDefaultTableFiles(folder.folders());
        ScriptedOperator op;
        for (const QString &code : {Malt, Hops}) {
            TableRecord material = TableRecord::blank();
            material.Text[0] = code;
            CodeTable(folder.folders(), u"MATPRIME"_s).insertInOrder(material, op);
        }
        CompanyRecord profile = company();
        profile.CustomsOfficeCode = u"RMD001"_s;
        profile.MeterType = u"C"_s;
        saveCompanyProfile(folder.folders(), profile);

        // 2015 leaves Malt a stock of 900 (1000 loaded, 100 unloaded). 2016 adds Malt loads of 300
        // + 7 = 307 and unloads of 50 + 250,5 = 300,5, plus Hops 12,5 in and 2 out.
        writeYear(folder.folders(), 2015, u"MPR"_s, {load(QDate(2015, 10, 1), Malt, 1000, 1), unload(QDate(2015, 11, 1), Malt, 100, 2)});
        writeYear(folder.folders(), 2016, u"MPR"_s,
                  {unload(QDate(2016, 1, 31), Malt, 50, 1), load(QDate(2016, 2, 1), Malt, 300, 2),
                   load(QDate(2016, 2, 1), Hops, 12.5, 3), unload(QDate(2016, 2, 3), Malt, 250.5, 4),
                   unload(QDate(2016, 2, 9), Hops, 2, 5), load(QDate(2016, 3, 1), Malt, 7, 6)});

        // The energy brew puts 1500 litres over a meter advance of 1200 (100 to 1300), which
        // matches the yield coefficient of 1,25 shown on the balance.
        MovementRecord energy = production(QDate(2016, 2, 10), 1500, 75, 225, u"ROSSA DOPPIO MALTO"_s);
        energy.YieldCoefficient = 1.25;
        energy.MeterStart = 100;
        energy.MeterEnd = 1300;
        // The January counter brew reads 5000 to 6000; together the 2016 productions total 1000 +
        // 1500 = 2500 litres.
        MovementRecord counter = production(QDate(2016, 1, 10), 1000, 50, 150, u"BIONDA"_s);
        counter.MeterStart = 5000;
        counter.MeterEnd = 6000;
        // The washing continues the energy meter from 1300 to 1320, an advance of 20.
        writeYear(folder.folders(), 2016, u"RGM"_s, {counter, energy, washing(QDate(2016, 2, 11), 1300, 1320)});
        // This December 2015 brew of 800 litres is the only load the December-to-January summary
        // counts.
        writeYear(folder.folders(), 2015, u"RGM"_s, {production(QDate(2015, 12, 20), 800, 40, 120)});
    }

    ToolRun run(const QString &command, const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path(QString()));
        // Starts from the test's own environment so that only the listed variables differ for the
        // tool.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TMPDIR"_s, folder.path(QString()));
        // The working files go to the private temporary folder under TMPDIR.
        environment.remove(u"XDG_RUNTIME_DIR"_s);
        // Removing it keeps a platform set for the test process from reaching the tool.
        environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VELARDO_TOOL_PATH), QStringList{command} + args);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QStringList pdfPages()
    {
        QProcess process;
        // Writes the layout text of the PDF to standard output ('-'), where pages are separated by
        // form feeds.
        process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        process.waitForFinished(30000);
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        // A final form feed leaves an empty last piece that is not a page; without dropping it,
        // every page count would be one too many.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // The words of a page on one line, whatever the spacing of the layout.
    static QString simplified(const QString &page) { return page.simplified(); }
};

TEST_F(MaterialReportsToolTest, RawRegisterCarriesTheStockSinceEarlierYearsAndTotalsTheRange)
{
    // The protocol text is written before the run so that its two lines can appear in the heading.
    writeMaterialProtocol(folder.folders(), u"Dogana di Roma\nProt. 55 del 04/01/2016"_s);
    // --first-page 3 numbers the single page 3, and the range covers February 2016 only.
    const ToolRun result = run(u"raw-register"_s, {u"--material"_s, Malt, u"--from"_s, u"01/02/2016"_s, u"--to"_s,
                                                   u"29/02/2016"_s, u"--first-page"_s, u"3"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    // simplified collapses the layout spacing so the expectations can use single spaces between
    // columns.
    const QString page = simplified(pages[0]);
    EXPECT_TRUE(page.contains(u"DEPOSITI FISCALI - MICROBIRRIFICI"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"REGISTRO DELLE MATERIE PRIME"_s));
    EXPECT_TRUE(page.contains(u"Pagina 3"_s));
    EXPECT_TRUE(page.contains(u"Dogana di Roma"_s));
    EXPECT_TRUE(page.contains(u"Prot. 55 del 04/01/2016"_s));
    EXPECT_TRUE(page.contains(u"CODICE ACCISA: IT00RMA00123X"_s));
    EXPECT_TRUE(page.contains(u"RIPORTI 850 0"_s)) << page.toStdString(); // 1000 - 100 - 50
    EXPECT_TRUE(page.contains(u"01/02/2016 MALTO PILS 300"_s));
    EXPECT_TRUE(page.contains(u"03/02/2016 MALTO PILS 250,5"_s));
    // Loads are the 850 carried forward plus 300, giving 1.150; unloads are 250,5; the remainder
    // is 1150 - 250,5 = 899,5.
    EXPECT_TRUE(page.contains(u"Totali 1.150 250,5"_s));
    EXPECT_TRUE(page.contains(u"Rimanenza 899,5"_s));
    EXPECT_FALSE(page.contains(Hops)); // another material
    // The 7 loaded on 1 March lies after --to and must not be printed.
    EXPECT_FALSE(page.contains(u"01/03/2016"_s));
    // The tool reads PROTMP.TXT and leaves it as it was.
    EXPECT_EQ(readMaterialProtocol(folder.folders()), u"Dogana di Roma\nProt. 55 del 04/01/2016"_s);
}

TEST_F(MaterialReportsToolTest, RawRegisterRefusesAMaterialOutsideTheTable)
{
    // ORZO is not among the materials entered in SetUp.
    const ToolRun result = run(u"raw-register"_s, {u"--material"_s, u"ORZO"_s, u"--from"_s, u"01/02/2016"_s, u"--to"_s,
                                                   u"29/02/2016"_s, u"--pdf"_s, pdf});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"--material ORZO refused"_s)) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(MaterialReportsToolTest, DailyRegisterPrintsAPagePerDayWithMovements)
{
    const ToolRun result =
        run(u"daily-register"_s, {u"--from"_s, u"01/02/2016"_s, u"--to"_s, u"29/02/2016"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // No production-register protocol was written, so the tool warns on stderr yet still succeeds.
    EXPECT_TRUE(result.err.contains(u"Manca il protocollo del Registro delle Produzioni"_s));
    const QStringList pages = pdfPages();
    // Three February days have material movements (the 1st, 3rd and 9th); days without movements
    // get no page.
    ASSERT_EQ(pages.size(), 3);
    const char16_t *days[] = {u"01/02/2016", u"03/02/2016", u"09/02/2016"};
    for (int i = 0; i < 3; ++i) {
        const QString page = simplified(pages[i]);
        // Each page title names its own day, with the pages in date order.
        EXPECT_TRUE(page.contains(u"Movimenti materie prime del "_s + QString::fromUtf16(days[i]))) << page.toStdString();
        EXPECT_TRUE(page.contains(u"Registro dei movimenti giornalieri delle materie prime"_s));
        EXPECT_TRUE(page.contains(u"RMD001"_s)); // the customs office in the office box
        // The daily register carries no carried-forward row.
        EXPECT_FALSE(page.contains(u"RIPORTI"_s));
    }
    EXPECT_TRUE(simplified(pages[0]).contains(u"2 01/02/2016 LUPPOLO CASCADE 12,5"_s)) << pages[0].toStdString();
}

TEST_F(MaterialReportsToolTest, BalanceOfAYearWithMaterialsMetersAndTheEffectiveYield)
{
    // --sold takes a decimal comma, so 1200,5 prints back as 1.200,5.
    const ToolRun result = run(u"balance"_s, {u"--year"_s, u"2016"_s, u"--sold"_s, u"1200,5"_s, u"--stock"_s, u"300"_s,
                                              u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const QString page = simplified(pages[0]);
    EXPECT_TRUE(page.contains(u"Bilancio di materia e di energia anno: 2016 cod. accisa IT00RMA00123X"_s)) << page.toStdString();
    // The 2015 load is in the stock, not in the loads of 2016.
    EXPECT_TRUE(page.contains(u"MALTO PILS 307 906,5"_s)) << page.toStdString();
    // For Hops, 12,5 loaded in 2016 less 2 unloaded leaves 10,5.
    EXPECT_TRUE(page.contains(u"LUPPOLO CASCADE 12,5 10,5"_s));
    // The litre meter spans only the counter brew, 5000 to 6000, and no advance line is printed
    // for it.
    EXPECT_TRUE(page.contains(u"Lettura del contalitri fiscale: INIZIALE= 5000 FINALE= 6000"_s));
    EXPECT_FALSE(page.contains(u"Avanzamento del contalitri"_s));
    // The energy meter runs from the energy brew's 100 to the washing's 1320.
    EXPECT_TRUE(page.contains(u"Lettura del contatore energetico: INIZIALE= 100 FINALE= 1320"_s));
    EXPECT_TRUE(page.contains(u"Avanzamento del contatore energetico per i lavaggi: 20"_s));
    EXPECT_TRUE(page.contains(u"ROSSA DOPPIO MALTO 1 1,25"_s)); // 1 500 litres over 1 200
    // The counter brew prints its count but no yield after it.
    EXPECT_TRUE(page.contains(u"BIONDA 1 "_s));
    EXPECT_FALSE(page.contains(u"BIONDA 1 1"_s));
    // The total is 1000 + 1500 litres of 2016; the 800 of 2015 is left out.
    EXPECT_TRUE(page.contains(u"Quantità di birra prodotta nell'anno 2016: 2.500"_s));
    EXPECT_TRUE(page.contains(u"Quantità di birra condizionata ceduta nell'anno 2016: 1.200,5"_s));
    EXPECT_TRUE(page.contains(u"Giacenza di birra al termine dell'esercizio finanziario 2016: 300"_s));
    EXPECT_TRUE(page.contains(u"BIRRIFICIO VELARDO SRL"_s));
    // The tool's private working folder under TMPDIR.
    const QString workFolder = u"TEMP_VELARDO"_s + perUserSuffix();
    // The balance leaves its working files in that folder.
    EXPECT_TRUE(QFile::exists(folder.path(workFolder + u"/TOTALI.MP"_s)));
    EXPECT_TRUE(QFile::exists(folder.path(workFolder + u"/COTTE.DAT"_s)));
}

TEST_F(MaterialReportsToolTest, SummaryFromDecemberToJanuaryCountsDecemberOnly)
{
    // The range crosses the year end, but only the December movements are summed.
    const ToolRun result = run(u"summary"_s, {u"--from"_s, u"01/12/2015"_s, u"--to"_s, u"31/01/2016"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const QString page = simplified(pages[0]);
    EXPECT_TRUE(page.contains(u"REGISTRO PRODOTTI FINITI SFUSI"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"RIEPILOGO CARICHI dal 01/12/2015 al 31/01/2016"_s));
    // 800 litres, 40 HLg and 120,00 euro come from the single December brew; 1.800 would mean
    // January's 1000 had been added.
    EXPECT_TRUE(page.contains(u"L.i. 800"_s));
    EXPECT_TRUE(page.contains(u"HLg 40"_s));
    EXPECT_TRUE(page.contains(u"€ 120,00"_s));
    EXPECT_FALSE(page.contains(u"L.i. 1.800"_s));
    EXPECT_TRUE(page.contains(u"Totali prodotti sfusi"_s));
}

TEST_F(MaterialReportsToolTest, TotalsAtADateLeaveOutLaterMovements)
{
    const ToolRun result = run(u"totals"_s, {u"--date"_s, u"03/02/2016"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 1);
    const QString page = simplified(pages[0]);
    EXPECT_TRUE(page.contains(u"Totali delle materie prime al 03/02/2016"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"Riporti Carichi 2016 Scarichi 2016 Giacenza"_s));
    // At 3 February, Malt has 900 carried forward, 300 loaded and 50 + 250,5 = 300,5 unloaded,
    // leaving 899,5. The Hops unload of 9 February and the Malt load of 1 March come later and are
    // left out.
    EXPECT_TRUE(page.contains(u"MALTO PILS 900 300 300,5 899,5"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"LUPPOLO CASCADE 0 12,5 0 12,5"_s));
}

TEST_F(MaterialReportsToolTest, RefusesWhatTheScreensRefuse)
{
    // Each case gives a command, its options, the expected exit code and a phrase stderr must
    // contain. Exit 1 marks a refused value and exit 2 a missing or unknown option.
    const struct {
        QString command;
        QStringList args;
        int exitCode;
        const char16_t *mentions;
    } cases[] = {
        {u"balance"_s, {u"--year"_s, u"2007"_s}, 1, u"--year 2007 refused"},
        {u"balance"_s, {u"--year"_s, u"16"_s}, 1, u"--year 16 refused"},
        {u"balance"_s, {u"--year"_s, u"2016"_s, u"--sold"_s, u"molta"_s}, 1, u"--sold molta refused"},
        {u"summary"_s, {u"--from"_s, u"10/03/2015"_s, u"--to"_s, u"09/03/2015"_s}, 1, u"--to 09/03/2015 refused"},
        {u"summary"_s, {u"--from"_s, u"10/03/1999"_s, u"--to"_s, u"09/03/2015"_s}, 1, u"--from 10/03/1999 refused"},
        {u"totals"_s, {u"--date"_s, u"31/02/2016"_s}, 1, u"--date 31/02/2016 refused"},
        {u"daily-register"_s, {u"--from"_s, u"01/12/2015"_s, u"--to"_s, u"10/01/2016"_s}, 1, u"--to 10/01/2016 refused"},
        {u"daily-register"_s, {u"--from"_s, u"01/12/2015"_s, u"--to"_s, u"10/12/2015"_s, u"--mode"_s, u"2"_s}, 1, u"--sheets refused"},
        {u"raw-register"_s, {u"--from"_s, u"01/12/2015"_s, u"--to"_s, u"10/12/2015"_s}, 2, u"--material is missing"},
        {u"totals"_s, {u"--day"_s, u"01/01/2016"_s}, 2, u"unknown option --day"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.command + u' ' + c.args.join(u' ')).toStdString());
        // --pdf is appended to every case, so the check that no PDF exists covers each refusal.
        const ToolRun result = run(c.command, c.args + QStringList{u"--pdf"_s, pdf});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(QString::fromUtf16(c.mentions))) << result.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(MaterialReportsToolTest, HeadingsOnlyNeedNoMaterialAndNumberTheSheets)
{
    // Mode 2 with --sheets prints numbered heading sheets only, so no --material is given and none
    // is needed.
    const ToolRun result = run(u"raw-register"_s, {u"--from"_s, u"01/01/2016"_s, u"--to"_s, u"31/12/2016"_s, u"--mode"_s,
                                                   u"2"_s, u"--sheets"_s, u"2"_s, u"--first-page"_s, u"1"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList pages = pdfPages();
    ASSERT_EQ(pages.size(), 2);
    // Page numbers count from --first-page, 'di 2' is the --sheets count, and the financial year
    // follows the range.
    EXPECT_TRUE(simplified(pages[0]).contains(u"Pagina 1 di 2 Es. Fin. 2016"_s)) << pages[0].toStdString();
    EXPECT_TRUE(simplified(pages[1]).contains(u"Pagina 2 di 2 Es. Fin. 2016"_s));
    EXPECT_FALSE(simplified(pages[1]).contains(u"RIPORTI"_s));
}

} // namespace
