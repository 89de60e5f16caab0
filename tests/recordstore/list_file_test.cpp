/*
 * Tests for building, writing and reading the tab-indented list file of a code table, each run
 * against a fresh temporary program folder. The fixture's add helper fills a blank TableRecord and
 * inserts it through CodeTable::insertInOrder. buildTableListFile then returns a TableListing of
 * title, column titles and widths, and writes the list file, whose bytes are compared exactly.
 * Each row is its first column on a line of its own, then an "@" line with the row's code, then
 * one tab-led line per further column, every line ended by CR LF. In these tests the code follows
 * the order of insertion while rows come in file order. The later tests take writeListFile and
 * readListFile through a round trip, values that look like markers and malformed input.
 */
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/list_file.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a calendar date into the serial day number that date values hold, so tests can store dates
// in Value1 and expect them listed as dd/mm/yyyy.
double day(int year, int month, int dayOfMonth)
{
    return dates::fromDate(QDate(year, month, dayOfMonth));
}

// Every test gets its own TempProgramFolder, so table files and the list file never carry over
// between tests.
class ListFileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    // Initialised from folder, which is declared first; moving this member above folder would read
    // a folder not yet constructed.
    QString listPath = listFilePath(folder.folders());

    // Installs the table structures the tests rely on: MATPRIME's title comes from these even
    // though it has no rows.
    void SetUp() override { installDefaultTableFiles(folder.folders()); }

    // Texts fill Text from index 0 and values fill Value1 from index 0. Every slot not given keeps
    // what TableRecord::blank() put there, so a missing date stays at the blank value.
    void add(const QString &table, const QStringList &texts, std::initializer_list<double> values = {})
    {
        TableRecord record = TableRecord::blank();
        for (int i = 0; i < texts.size(); ++i)
            record.Text[i] = texts[i];
        int i = 0;
        for (double value : values)
            record.Value1[i++] = value;
        // insertInOrder puts the record where the table's own ordering wants it, so the order of
        // add calls need not match the file order checked below.
        CodeTable(folder.folders(), table).insertInOrder(record, op);
    }

    // Raw bytes, so that CR LF line ends, tabs and padding spaces are all part of the comparison.
    QByteArray listBytes() const { return TempProgramFolder::readBytes(listPath); }
};

} // namespace

// "5" was added second yet is listed first, with code 2. Its code records the order it was added
// in, not where it stands in the file.
TEST_F(ListFileTest, ProtocolsListNumberAndBothDates)
{
    add(u"PROTOCOLLI"_s, {u"12/2019"_s}, {day(2019, 3, 1), day(2019, 4, 1)});
    add(u"PROTOCOLLI"_s, {u"5"_s}, {day(2018, 12, 20), day(2019, 1, 1)});

    // One call both returns the listing's metadata and rewrites the list file at listPath.
    const TableListing listing = buildTableListFile(folder.folders(), u"PROTOCOLLI"_s);
    EXPECT_EQ(listing.title, u"Protocollo dei Registri delle produzioni proprie");
    EXPECT_EQ(listing.columnTitles, (QStringList{u"N. Protocollo"_s, u"Data protocollo"_s, u"Valido dal"_s}));
    EXPECT_EQ(listing.widths, (std::vector<int>{11, 11, 11}));
    // In file order, which for protocols is by valid-from date.
    EXPECT_EQ(listBytes(), QByteArray("5\r\n@2\r\n\t20/12/2018\r\n\t01/01/2019\r\n"
                                      "12/2019\r\n@1\r\n\t01/03/2019\r\n\t01/04/2019\r\n"));
}

// Amounts are written with five decimals and a right-aligned integer part that is never cut. 2,97
// is padded to "   2", while 1.234 overruns that width instead of being truncated.
TEST_F(ListFileTest, RatesListDateAmountWithFiveDecimalsAndChapter)
{
    add(u"ACCISE"_s, {u"1402"_s}, {day(2022, 1, 1), 2.97});
    add(u"ACCISE"_s, {u"1402"_s}, {day(2019, 1, 1), 1234.5});

    const TableListing listing = buildTableListFile(folder.folders(), u"ACCISE"_s);
    EXPECT_EQ(listing.title, u"Tabella delle Accise");
    EXPECT_EQ(listing.widths, (std::vector<int>{11, 11, 9}));
    EXPECT_EQ(listBytes(), QByteArray("01/01/2019\r\n@2\r\n\t1.234,50000\r\n\t1402\r\n"
                                      "01/01/2022\r\n@1\r\n\t   2,97000\r\n\t1402\r\n"));
}

// Both numbers use automatic decimals: 1 shows as "1" and 0 as "0", while 0,98765 and 12,5 keep
// the digits they need. BIONDA, added second, is listed first.
TEST_F(ListFileTest, BeerTypesListCoefficientProductAndPlatoWithAutomaticDecimals)
{
    add(u"PRAZ"_s, {u"ROSSA DOPPIO MALTO"_s, u"2203-00000000-00-0001"_s}, {0.98765, 0});
    add(u"PRAZ"_s, {u"BIONDA"_s, u"2203-00000000-00-0000"_s}, {1, 12.5});

    const TableListing listing = buildTableListFile(folder.folders(), u"PRAZ"_s);
    EXPECT_EQ(listing.widths, (std::vector<int>{18, 15, 20, 15})); // first: longest beer type
    EXPECT_EQ(listBytes(), QByteArray("BIONDA\r\n@2\r\n\t1\r\n\t2203-00000000-00-0000\r\n\t12,5\r\n"
                                      "ROSSA DOPPIO MALTO\r\n@1\r\n\t0,98765\r\n\t2203-00000000-00-0001\r\n\t0\r\n"));
}

// The first width, 21, is the length of a product code. A validity end of 0 is written as an empty
// column, not as a date.
TEST_F(ListFileTest, ProductCodesListCodeDescriptionAndValidity)
{
    add(u"TA20"_s, {u"2203-00000000-00-0000"_s, u"Birra di malto"_s}, {day(2020, 1, 1), day(2050, 1, 1)});
    add(u"TA20"_s, {u"2202-10000000-00-0000"_s, u"Acque"_s}, {day(2021, 2, 3), 0});

    const TableListing listing = buildTableListFile(folder.folders(), u"TA20"_s);
    EXPECT_EQ(listing.title, u"Codici doganali identificativi dei prodotti (TA20)");
    EXPECT_EQ(listing.widths, (std::vector<int>{21, 14, 10, 10}));
    EXPECT_EQ(listBytes(), QByteArray("2202-10000000-00-0000\r\n@2\r\n\tAcque\r\n\t03/02/2021\r\n\t\r\n"
                                      "2203-00000000-00-0000\r\n@1\r\n\tBirra di malto\r\n\t01/01/2020\r\n\t01/01/2050\r\n"));
}

// With no structure of their own, widths follow the longest value in each text column: 3 for "MI1"
// and 17 for "Ufficio di Milano".
TEST_F(ListFileTest, OtherTablesListTheTextColumnsTheirStructureGivesAWidth)
{
    add(u"TA03"_s, {u"MI1"_s, u"Ufficio di Milano"_s});
    add(u"TA03"_s, {u"BG"_s, u"Bergamo"_s});
    TableListing listing = buildTableListFile(folder.folders(), u"TA03"_s);
    EXPECT_EQ(listing.widths, (std::vector<int>{3, 17}));
    EXPECT_EQ(listBytes(), QByteArray("BG\r\n@2\r\n\tBergamo\r\n"
                                      "MI1\r\n@1\r\n\tUfficio di Milano\r\n"));

    // Columns 3 and 9 have a width, column 1 does not; an empty column still counts as used.
    TableRecord structure = TableRecord::blank();
    structure.Code = 1;
    structure.Extra[1] = u"Prova"_s;
    structure.Extra[2] = u"Uno; Tre ;Nove"_s;
    structure.Number[0] = 4;
    structure.Number[3] = 5;
    structure.Number[9] = 1;
    // The structure is written straight to PROVA.STR before the first add, so both the insert and
    // the listing read it.
    TypedRecordFile<TableRecord>(folder.folders().generalDataFile(u"PROVA.STR"_s)).writeAll({structure});
    add(u"PROVA"_s, {u"K"_s, u"hidden"_s, u""_s, u"three"_s});

    // The title comes from Extra[1] and the column titles from Extra[2], split at semicolons with
    // spaces trimmed. "hidden" in Text[1] is left out, and the never-filled column 9 still ends
    // the row as an empty line of width 1.
    listing = buildTableListFile(folder.folders(), u"PROVA"_s);
    EXPECT_EQ(listing.title, u"Prova");
    EXPECT_EQ(listing.columnTitles, (QStringList{u"Uno"_s, u"Tre"_s, u"Nove"_s}));
    EXPECT_EQ(listing.widths, (std::vector<int>{1, 5, 1}));
    EXPECT_EQ(listBytes(), QByteArray("K\r\n@1\r\n\tthree\r\n\t\r\n"));
}

// An unknown table gives an empty listing. The old list file is emptied rather than deleted, so a
// reader still finds a file.
TEST_F(ListFileTest, MissingStructureOrTableGivesAnEmptyList)
{
    TempProgramFolder::writeBytes(listPath, "old content\r\n");
    TableListing listing = buildTableListFile(folder.folders(), u"NESSUNA"_s);
    EXPECT_TRUE(listing.title.isEmpty());
    EXPECT_TRUE(listing.widths.empty());
    EXPECT_TRUE(QFile::exists(listPath));
    EXPECT_TRUE(listBytes().isEmpty());

    listing = buildTableListFile(folder.folders(), u"MATPRIME"_s); // structure shipped, no rows
    EXPECT_EQ(listing.title, u"Tabella Materie Prime");
    EXPECT_TRUE(listBytes().isEmpty());
    EXPECT_TRUE(readListFile(listPath).empty());
}

// Only columns and code are compared, for an empty first column, characters outside Latin-1 and
// the largest 32-bit code.
TEST_F(ListFileTest, ReadingGivesBackTheRowsWritten)
{
    const std::vector<ListRow> rows = {
        {{u"Primo"_s, u"a"_s, u""_s, u"c"_s}, 7},
        {{u""_s}, 0},                       // empty first column still starts a row
        {{u"Città € «»"_s, u"x"_s}, -3},    // Windows-1252 beyond Latin-1
        {{u"ultimo"_s}, 2147483647},
    };
    writeListFile(listPath, rows);
    const auto read = readListFile(listPath);
    ASSERT_EQ(read.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read[i].columns, rows[i].columns) << i;
        EXPECT_EQ(read[i].code, rows[i].code) << i;
    }
}

// On writing, a value starting with "@" or a tab gets a leading space so the reader keeps it as
// data, and an embedded CR LF becomes one space. These values therefore come back changed, not
// byte for byte.
TEST_F(ListFileTest, ValuesThatLookLikeLineMarkersStayInTheirColumn)
{
    writeListFile(listPath, {{{u"@5"_s, u"due\r\nrighe"_s}, 1}, {{u"\tTAB"_s}, 2}});
    const auto read = readListFile(listPath);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].columns, (QStringList{u" @5"_s, u"due righe"_s}));
    EXPECT_EQ(read[0].code, 1);
    EXPECT_EQ(read[1].columns, (QStringList{u" \tTAB"_s}));
    EXPECT_EQ(read[1].code, 2);
}

// Traced: "\tstray" and "@9" come before any row and are dropped, and "A" opens the first row.
// "@12x" is not wholly a number and gives 0. A bare CR ends "\tb", so "b" joins row A, and "B"
// opens the second row. "@ 4" is read as 4 despite its space.
TEST_F(ListFileTest, ReaderToleratesOtherLineEndsStrayLinesAndBadCodes)
{
    TempProgramFolder::writeBytes(listPath, "\tstray\n@9\nA\n@12x\n\tb\rB\r\n@ 4\r\n");
    const auto read = readListFile(listPath);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].columns, (QStringList{u"A"_s, u"b"_s}));
    EXPECT_EQ(read[0].code, 0); // not a number
    EXPECT_EQ(read[1].columns, QStringList{u"B"_s});
    EXPECT_EQ(read[1].code, 4);

    // Unlike building a listing, reading a list file that does not exist is an error, not an empty
    // result.
    EXPECT_THROW(readListFile(folder.path(u"TEMP_VELARDO/MANCANTE.TXT"_s)), IoError);
}
