/*
 * Tests the search reports from input checks to CSV bytes. Pure helpers format a row's flow
 * reference and registration number. checkSearchDays and checkSearchPeriods turn typed bounds into
 * a range or a fault. The loaders read year record files into a SearchReport, which is then passed
 * to searchTotals, searchCsvTable, csvBytes or writeSearchCsv. Expected output is built with the
 * local line helper, so each comparison covers encoding, separators and line ends byte for byte.
 */
#include "reports/search_files.h"
#include "reports/search_range.h"
#include "reports/search_rows.h"
#include "support/temp_program_folder.h"

#include "search_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace search_fixtures;

namespace {

// Builds one expected CSV line the way the writer must emit it: the text encoded with
// cp1252::encode and ended with CR LF, so file contents can be compared as raw bytes.
QByteArray line(const QString &text)
{
    return cp1252::encode(text) + "\r\n";
}

// Header of the productions CSV. It has 17 fields, each followed by a semicolon, and that matches
// the 17 fields per row checked in the productions-and-washings test.
const QString ProductionsHeader =
    u"N.Op.;Data prod.;Data e n. doc.;Data e ora PEC;Litri;Gr.Plato;Ettogradi;Accisa;Misuratore;Tipo di birra;"
    u"Coeff. resa;Flusso;R;S;Codice prodotto;Anno e n. prot.;NOTE;"_s;

// flowReference gives month and day of FlowDate, then ".C" and the flow number in two digits. For
// example, 5 Nov with flow 12 gives "1105.C12" and 15 Mar with flow 3 gives "0315.C03". A zero
// date or a value that is no real date gives a single blank, as registrationNumberText does for
// number 0.
TEST(SearchRows, FlowReferenceIsMonthDayAndNumberOfTheFlowOrABlank)
{
    const struct {
        double flowDate;
        int flowNumber;
        const char16_t *expected;
    } cases[] = {
        {dates::fromDate(QDate(2015, 11, 5)), 12, u"1105.C12"},
        {dates::fromDate(QDate(2015, 3, 15)), 3, u"0315.C03"},
        {dates::fromDate(QDate(2016, 12, 31)), 99, u"1231.C99"},
        {0, 0, u" "},
        {999, 4, u" "}, // not a real date
    };
    for (const auto &c : cases) {
        // Every case starts from the same production and overrides only the flow fields, so no
        // other field can change the result.
        MovementRecord m = production(QDate(2015, 3, 1), 1, 1, 1);
        m.FlowDate = c.flowDate;
        m.FlowNumber = c.flowNumber;
        EXPECT_EQ(flowReference(m), QString::fromUtf16(c.expected)) << c.flowDate;
    }
    EXPECT_EQ(registrationNumberText(numbered(production(QDate(2015, 3, 1), 1, 1, 1), 0)), u" "_s);
    EXPECT_EQ(registrationNumberText(numbered(production(QDate(2015, 3, 1), 1, 1, 1), 14)), u"14"_s);
}

// Bounds are dd/MM/yyyy texts and may cross a year. An impossible day such as 31/02, or a 1999
// start, is a Start fault. An end before the start, an empty mask or an end in 2101 is an End
// fault, while a start in 2100 passes.
TEST(SearchRange, DaysMayCrossTheYearButNotRunBackwards)
{
    const struct {
        const char16_t *from;
        const char16_t *to;
        RangeFault fault;
    } cases[] = {
        {u"01/12/2015", u"31/01/2016", RangeFault::None},
        {u"10/03/2015", u"10/03/2015", RangeFault::None},
        {u"10/03/2015", u"09/03/2015", RangeFault::End},
        {u"31/02/2015", u"10/03/2015", RangeFault::Start},
        {u"01/03/1999", u"10/03/2015", RangeFault::Start},
        {u"01/03/2100", u"01/01/2101", RangeFault::End},
        {u"01/03/2015", u"  /  /    ", RangeFault::End},
    };
    for (const auto &c : cases) {
        const SearchDaysCheck check = checkSearchDays(QString::fromUtf16(c.from), QString::fromUtf16(c.to));
        EXPECT_EQ(check.fault, c.fault) << QString::fromUtf16(c.from).toStdString() << " "
                                        << QString::fromUtf16(c.to).toStdString();
        // days is present exactly when fault is None, so checking the fault is enough before
        // dereferencing it.
        EXPECT_EQ(check.days.has_value(), c.fault == RangeFault::None);
    }
}

// The start is MM/yyyy and the end is a bare period number in the same year, between the start
// period and 22. For example, 03/2015 to 22 gives periods 3 to 22 of 2015, and an end of 3 is
// allowed. Ends of 2, 23 or empty are End faults; a start of month 13 or year 1999 is a Start
// fault.
TEST(SearchRange, PeriodsRunFromTheMonthUpTo22)
{
    const struct {
        const char16_t *from;
        const char16_t *to;
        RangeFault fault;
        int first;
        int last;
    } cases[] = {
        {u"03/2015", u"22", RangeFault::None, 3, 22},
        {u"03/2015", u"3", RangeFault::None, 3, 3},
        {u"03/2015", u"2", RangeFault::End, 0, 0},
        {u"03/2015", u"23", RangeFault::End, 0, 0},
        {u"03/2015", u"", RangeFault::End, 0, 0},
        {u"13/2015", u"22", RangeFault::Start, 0, 0},
        {u"03/1999", u"22", RangeFault::Start, 0, 0},
    };
    for (const auto &c : cases) {
        const SearchPeriodsCheck check =
            checkSearchPeriods(TaxRegister::Excise, QString::fromUtf16(c.from), QString::fromUtf16(c.to));
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString() + " " + QString::fromUtf16(c.to).toStdString());
        EXPECT_EQ(check.fault, c.fault);
        // periods exists only for valid cases, so the zero first/last values of faulty cases are
        // never compared.
        if (check.periods) {
            EXPECT_EQ(check.periods->year, 2015);
            EXPECT_EQ(check.periods->firstPeriod, c.first);
            EXPECT_EQ(check.periods->lastPeriod, c.last);
        }
    }
    // The register picks the title word ("ravvedimenti" here, "accise" for Excise), and the end
    // period is shown with the start year.
    const SearchPeriodsCheck check = checkSearchPeriods(TaxRegister::Corrections, u"03/2015"_s, u"22"_s);
    EXPECT_EQ(searchPeriodsTitle(*check.periods), u"Registro ravvedimenti dal 03/2015 al 22/2015"_s);
}

// A production search from December to January over two year files.
class SearchFilesTest : public ::testing::Test {
protected:
    // Each test gets its own program folder, so the files written in SetUp never reach another
    // test.
    TempProgramFolder folder;

    void SetUp() override
    {
        // The only fully filled production, numbered 7 and sent on 5 Nov 2015 as flow 12, so its
        // row shows "1105.C12". Its note holds a semicolon, quotes and a euro sign to exercise
        // both quoting and Windows-1252 encoding.
        MovementRecord brew = sent(numbered(production(QDate(2015, 12, 10), 1234.5, 61.725, 184.6, u"IPA"_s), 7),
                                   QDate(2015, 11, 5), 12);
        brew.ProtocolYear = u"2015"_s;
        brew.ProtocolNumber = u"77"_s;
        brew.Note = u"Lotto; \"speciale\" €"_s;
        // The 2015 file holds a November production before the range, the brew, washing 8, and a
        // superseded production 9 together with its cancellation copy, also numbered 9.
        writeYear(folder.folders(), 2015, u"RGM"_s,
                  {production(QDate(2015, 11, 30), 100, 5, 15), brew, numbered(washing(QDate(2015, 12, 10), 1334, 1400), 8),
                   numbered(superseded(production(QDate(2015, 12, 20), 900, 45, 135), u"Errata"_s), 9),
                   numbered(cancellationCopy(production(QDate(2015, 12, 20), 900, 45, 135)), 9)});
        // The 2016 file holds a January production inside the range and a February one after it.
        writeYear(folder.folders(), 2016, u"RGM"_s,
                  {numbered(production(QDate(2016, 1, 5), 500, 25, 75), 1),
                   numbered(production(QDate(2016, 2, 1), 1, 1, 1), 2)});
    }

    SearchReport search(SearchKind kind)
    {
        return loadDaySearch(folder.folders(), kind, {QDate(2015, 12, 1), QDate(2016, 1, 31)});
    }
};

TEST_F(SearchFilesTest, ProductionsOfBothYearsGoToTheCsvExceptTheStruckThroughOnes)
{
    const SearchReport report = search(SearchKind::Productions);
    EXPECT_EQ(report.title, u"Ricerca Produzioni dal 01/12/2015 al 31/01/2016"_s);
    // The November and February productions fall outside the days, and the washing is not a
    // production, which leaves four rows.
    ASSERT_EQ(report.rows.size(), 4u); // the brew, the superseded one, its copy and January's
    EXPECT_TRUE(isStruckThrough(report.kind, report.rows[1]));
    EXPECT_TRUE(isStruckThrough(report.kind, report.rows[2]));

    // Struck-through rows are left out of the totals: 1234.5 + 500 = 1734.5 litres, 61.725 + 25 =
    // 86.725, and 184.6 + 75 = 259.6.
    const SearchTotals totals = searchTotals(report);
    EXPECT_DOUBLE_EQ(totals.litres, 1734.5);
    EXPECT_DOUBLE_EQ(totals.hectolitreDegrees, 86.725);
    EXPECT_DOUBLE_EQ(totals.excise, 259.6);

    // The CSV goes into the temp folder, under a name that depends on the kind: P for productions,
    // L for washings.
    const QString path = searchCsvPath(folder.folders(), report);
    EXPECT_TRUE(path.endsWith(u"/TEMP_VELARDO/RICERCA_P.CSV"_s)) << path.toStdString();
    writeSearchCsv(path, report);
    // Only the brew and January's production are written; struck-through rows stay out of the
    // file. Numbers use a dot for thousands and a comma for decimals, excise always has two
    // decimals, and an empty flow reference or protocol is a single space.
    const QByteArray expected =
        line(ProductionsHeader)
        + line(u"7;10/12/2015;10/12/2015 12;09/12/2015 08:30;1.234,5;12,5;61,725;184,60;100 -- 1334;IPA;1;1105.C12;"
               u"I;;B000-22030001-00-0000;2015 77;\"Lotto; \"\"speciale\"\" €\";"_s)
        + line(u"1;05/01/2016;05/01/2016 12;04/01/2016 08:30;500;12,5;25;75,00;100 -- 600;BIONDA;1; ;I;;"
               u"B000-22030001-00-0000; ;;"_s);
    EXPECT_EQ(TempProgramFolder::readBytes(path), expected);
    EXPECT_TRUE(expected.contains("\x80\";\r\n")) << "the euro sign in Windows-1252";
}

// This kind writes struck-through rows too, so five rows plus the header give six table lines.
TEST_F(SearchFilesTest, ProductionsAndWashingsWriteEveryRowWashingsWithEmptyFields)
{
    const SearchReport report = search(SearchKind::ProductionsAndWashings);
    EXPECT_EQ(report.title, u"Ricerca Produzioni e Lavaggi  dal 01/12/2015 al 31/01/2016"_s);
    ASSERT_EQ(report.rows.size(), 5u);
    const std::vector<QStringList> table = searchCsvTable(report);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0][1], u"Data mov."_s);
    for (const QStringList &fields : table)
        EXPECT_EQ(fields.size(), 17);
    // A washing row keeps all 17 columns but leaves the production fields empty. Its meter column
    // joins the initial and final readings, giving "1334 -- 1400".
    EXPECT_EQ(table[2], (QStringList{u"8"_s, u"10/12/2015"_s, {}, {}, {}, {}, {}, {}, u"1334 -- 1400"_s, {}, u"1"_s,
                                     u" "_s, u"I"_s, {}, u"22021000"_s, u" "_s, {}}));
    // Index 13 is the S column and index 12 is R: the superseded row is marked in S, its
    // cancellation copy in R.
    EXPECT_EQ(table[3][13], u"C"_s) << "the superseded production is written all the same";
    EXPECT_EQ(table[4][12], u"C"_s) << "and so is its cancellation copy";
    const SearchTotals totals = searchTotals(report);
    EXPECT_DOUBLE_EQ(totals.litres, 1734.5) << "productions only, the superseded one left out";
}

// Washings have their own ten-column layout, where the used amount is final minus initial: 1400 -
// 1334 = 66.
TEST_F(SearchFilesTest, WashingsListTheirMeterAndItsUse)
{
    const SearchReport report = search(SearchKind::Washings);
    ASSERT_EQ(report.rows.size(), 1u);
    writeSearchCsv(searchCsvPath(folder.folders(), report), report);
    EXPECT_EQ(TempProgramFolder::readBytes(folder.folders().tempFile(u"RICERCA_L.CSV"_s)),
              line(u"N.Op.;Data lavag.;Iniziale;Finale;Utilizzata;Flusso;R;S;Anno e n. prot.;NOTE;"_s)
                  + line(u"8;10/12/2015;1334;1400;66; ;I;; ;;"_s));
}

// A year with no file gives no rows, and the search leaves an empty file for that year behind.
TEST_F(SearchFilesTest, AMissingYearFileIsCreatedEmpty)
{
    const SearchReport report =
        loadDaySearch(folder.folders(), SearchKind::Productions, {QDate(2017, 1, 1), QDate(2017, 12, 31)});
    EXPECT_TRUE(report.rows.empty());
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2017, u"RGM"_s)));
}

// Excise and correction records share the DER file. An Excise search for periods 3 to 22 drops
// period 02 and the correction, keeps the superseded period 11 struck through, and so returns
// periods 03, 11, 21 and 22.
TEST(SearchTaxRecords, RecordsOfTheChosenKindAndPeriodsWithTheirCsvLines)
{
    TempProgramFolder folder;
    MovementRecord march = sent(exciseRecord(u"03"_s, u"2015"_s, 1234.5), QDate(2015, 4, 16), 2);
    march.Note = u"pagato"_s;
    writeYear(folder.folders(), 2015, u"DER"_s,
              {exciseRecord(u"02"_s, u"2015"_s, 10), march, correctionRecord(u"03"_s, u"2015"_s, 12.5),
               superseded(exciseRecord(u"11"_s, u"2015"_s, 20), u"rettifica"_s), exciseRecord(u"21"_s, u"2015"_s, 30),
               exciseRecord(u"22"_s, u"2015"_s, 40)});

    SearchReport excise = loadPeriodSearch(folder.folders(), *checkSearchPeriods(TaxRegister::Excise, u"03/2015"_s, u"22"_s).periods);
    EXPECT_EQ(excise.title, u"Registro accise dal 03/2015 al 22/2015"_s);
    ASSERT_EQ(excise.rows.size(), 4u);
    EXPECT_TRUE(isStruckThrough(excise.kind, excise.rows[1]));
    EXPECT_EQ(searchCsvName(excise.kind, excise.taxRegister), u"RICERCA_E.CSV"_s);
    // The sent March record shows flow "0416.C02" from its 16 Apr date and flow 2. The superseded
    // one shows C under S and its reason as the note.
    EXPECT_EQ(csvBytes(searchCsvTable(excise)),
              line(u"Periodo;Accise a debito;Capitolo;Flusso;T.;S.;Note;"_s)
                  + line(u"03/2015;1.234,50;1411;0416.C02;I;;pagato;"_s)
                  + line(u"11/2015;20,00;1411; ;I;C;rettifica;"_s)
                  + line(u"21/2015;30,00;1411; ;I;;;"_s) + line(u"22/2015;40,00;1411; ;I;;;"_s));

    // A Corrections search from 01 to 5 finds only the March correction; excise records in the
    // same file are ignored.
    const SearchReport corrections =
        loadPeriodSearch(folder.folders(), *checkSearchPeriods(TaxRegister::Corrections, u"01/2015"_s, u"5"_s).periods);
    ASSERT_EQ(corrections.rows.size(), 1u);
    EXPECT_EQ(csvBytes(searchCsvTable(corrections)),
              line(u"Periodo;Importo Magg.;Sanzione min.;%riduz.;Importo sanzione;Tasso;GG interessi;"
                   u"Importo interessi;Capitolo;Flusso;T.;S.;Note;"_s)
                  + line(u"03/2015;12,50;30,00;33,33;10,00;0,30;45;1,25;1415; ;I;;;"_s));
}

// AllMaterials selects every material, while a name selects only that material's rows. Loads and
// unloads are totalled apart.
TEST(SearchRawMaterials, OneMaterialOrEveryMaterialWithLoadsAndUnloadsApart)
{
    TempProgramFolder folder;
    writeYear(folder.folders(), 2015, u"MPR"_s,
              {numbered(rawMaterial(QDate(2015, 3, 2), u"MALTO PILS"_s, true, 1000.25, u"MALTERIA SRL"_s, u"lotto 4"_s), 1),
               numbered(rawMaterial(QDate(2015, 3, 3), u"LUPPOLO"_s, true, 5), 2),
               numbered(rawMaterial(QDate(2015, 3, 9), u"MALTO PILS"_s, false, 250), 3)});
    const SearchDays march{QDate(2015, 3, 1), QDate(2015, 3, 31)};

    const SearchReport all = loadDaySearch(folder.folders(), SearchKind::RawMaterials, march, AllMaterials);
    EXPECT_EQ(all.rows.size(), 3u);
    const SearchReport malt = loadDaySearch(folder.folders(), SearchKind::RawMaterials, march, u"MALTO PILS"_s);
    ASSERT_EQ(malt.rows.size(), 2u);
    // Raw material rows are never struck through, even after being marked superseded.
    EXPECT_FALSE(isStruckThrough(malt.kind, superseded(malt.rows[0], u"x"_s))) << "nothing is struck through";
    const SearchTotals totals = searchTotals(malt);
    EXPECT_DOUBLE_EQ(totals.loads, 1000.25);
    EXPECT_DOUBLE_EQ(totals.unloads, 250);
    // A load fills Carico and an unload fills Scarico; the other column stays empty.
    EXPECT_EQ(csvBytes(searchCsvTable(malt)),
              line(u"N.Op.;Data Mov.;Materia Prima;Carico;Scarico;Data e n. doc.;Fornitore;Note;"_s)
                  + line(u"1;02/03/2015;MALTO PILS;1.000,25;;02/03/2015 DDT 5;MALTERIA SRL;lotto 4;"_s)
                  + line(u"3;09/03/2015;MALTO PILS;;250;09/03/2015 DDT 5;;;"_s));
}

// Only fields holding a semicolon, a quote or a line break are quoted, with inner quotes doubled.
// Empty fields stay empty, and every field, the last too, is followed by a semicolon.
TEST(SearchCsv, OnlyFieldsThatWouldShiftTheColumnsAreQuoted)
{
    const std::vector<QStringList> table = {{u"plain text"_s, u"a;b"_s, u"say \"hi\""_s, u"two\r\nlines"_s, u""_s}};
    EXPECT_EQ(csvBytes(table), QByteArray("plain text;\"a;b\";\"say \"\"hi\"\"\";\"two\r\nlines\";;\r\n"));
}

} // namespace
