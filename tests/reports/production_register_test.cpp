/*
 * Tests the production register report in three parts: checking the date range and page-counter
 * input, building the register book from a year's movement file, and the table and text files the
 * report reads and writes. The book tests compare collectRegisterBook with dayByDayBook, a slow
 * reference that rescans the whole file for each day. The comparison is run over a generated year
 * that mixes every kind of movement. The file tests use a fixture whose TempProgramFolder is built
 * again for each test, so every test starts with no tables and writes only the ones it needs.
 */
#include "recordstore/cp1252.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"
#include "reports/production_register_book.h"
#include "reports/production_register_files.h"
#include "reports/production_register_range.h"
#include "support/qt_printers.h"
#include "support/temp_program_folder.h"

#include "register_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace register_fixtures;

namespace {

// --- Range -----------------------------------------------------------------------------------

struct RangeCase {
    const char16_t *from;
    const char16_t *to;
    // The date the check blames for the error, or None when it accepts the range.
    RangeFault fault;
};

TEST(RegisterRangeTest, AcceptsOneYearAndSendsTheOperatorBackToTheWrongDate)
{
    // Accepted ranges fall within a single year from 2000 to 2100. A blank, impossible or
    // out-of-range start date blames Start. An end date in another year, before the start,
    // impossible or empty blames End.
    const RangeCase cases[] = {
        {u"01/03/2015", u"31/03/2015", RangeFault::None},
        {u"10/03/2015", u"10/03/2015", RangeFault::None},
        {u"01/01/2000", u"31/12/2000", RangeFault::None},
        {u"01/01/2100", u"31/12/2100", RangeFault::None},
        {u"  /  /    ", u"31/03/2015", RangeFault::Start},
        {u"30/02/2015", u"31/03/2015", RangeFault::Start},
        {u"31/12/1999", u"31/12/1999", RangeFault::Start},
        {u"01/01/2101", u"02/01/2101", RangeFault::Start},
        {u"01/12/2015", u"10/01/2016", RangeFault::End}, // two years
        {u"10/03/2015", u"09/03/2015", RangeFault::End}, // before the first day
        {u"01/03/2015", u"31/04/2015", RangeFault::End},
        {u"01/03/2015", u"", RangeFault::End},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString() + " - " + QString::fromUtf16(c.to).toStdString());
        const RangeCheck check = checkRegisterRange(QString::fromUtf16(c.from), QString::fromUtf16(c.to));
        EXPECT_EQ(check.fault, c.fault);
        // A range comes back exactly when there is no fault, so callers can test either one.
        EXPECT_EQ(check.range.has_value(), c.fault == RangeFault::None);
    }
    const RangeCheck march = checkRegisterRange(u"01/03/2015"_s, u"31/03/2015"_s);
    ASSERT_TRUE(march.range);
    EXPECT_EQ(march.range->RegisterYear(), 2015);
    // Both ends count, so 1 to 31 March gives 31 days.
    EXPECT_EQ(march.range->RangeDays(), 31);
}

TEST(RegisterRangeTest, PageCounterAndSheetsText)
{
    // The counter is the typed page number minus one, so "5" gives 4. Leading blanks are accepted,
    // while empty, zero or negative text gives -1.
    EXPECT_EQ(pageCounterFromText(u"5"_s), 4);
    EXPECT_EQ(pageCounterFromText(u"    1"_s), 0);
    EXPECT_EQ(pageCounterFromText(u""_s), -1);
    EXPECT_EQ(pageCounterFromText(u"0"_s), -1);
    EXPECT_EQ(pageCounterFromText(u"-3"_s), -1);
    // The year comes from the end date and the sheet count from the first argument.
    EXPECT_EQ(sheetsOfYearText(u"3"_s, u"31/03/2015"_s), u" di 3 Es. Fin. 2015"_s);
}

// --- Book ------------------------------------------------------------------------------------

// The register's content as a scan of the whole file for each day of the range finds it.
RegisterBook dayByDayBook(const std::vector<MovementRecord> &file, const RegisterRange &range)
{
    RegisterBook book;
    // Serial day number of the first day, compared below with movement dates rounded to whole
    // days.
    const double first = dates::fromDate(range.RangeStart);
    for (const MovementRecord &m : file) {
        // The year load counts only requests of type "I" with cause "114" and no "C" mark, dated
        // before the first day. Each amount is rounded to 5 decimals before it is added.
        if (RoundTo(m.MovementDate, 0) < first && m.RequestType == u"I" && m.CauseCode == u"114"
            && m.StatusMark != u"C") {
            book.YearLoad.litres += RoundTo(m.Litres, 5);
            book.YearLoad.hectolitreDegrees += RoundTo(m.HectolitreDegrees, 5);
        }
    }
    // Walks each day of the range, ends included, and keeps only the days that have movements.
    // Washings and superseded rows stay in the day here, because RegisterDay::load filters them.
    for (QDate day = range.RangeStart; day <= range.RangeEnd; day = day.addDays(1)) {
        RegisterDay taken{day, {}};
        for (const MovementRecord &m : file) {
            // Rounding to whole days moves a time past noon to the next day.
            if (RoundTo(m.MovementDate, 0) == dates::fromDate(day) && m.RequestType == u"I")
                taken.movements.push_back(m);
        }
        if (!taken.movements.empty())
            book.days.push_back(taken);
    }
    return book;
}

QString shown(double value)
{
    // Totals are compared in printed form: 1500.123456 rounded to 1500.12346 shows as 1.500,12346.
    // The two summations therefore only need to agree in the digits shown.
    return FormatNumber(value, 0, 0);
}

// A year with productions, washings, rectifications, movements out of date order (a new version
// written next to the record it rectifies) and times of day, some past noon.
std::vector<MovementRecord> mixedYear()
{
    std::vector<MovementRecord> file;
    for (int i = 0; i < 400; ++i) {
        // Scatters the records over the first 200 days of 2015 out of order. For example, i=1
        // falls on day 37 (7 February) and i=6 on day 22 (23 January).
        const QDate day = QDate(2015, 1, 1).addDays((i * 37) % 200);
        // Every fifth record is a washing.
        MovementRecord m = i % 5 == 0 ? washing(day, 1000 + i, 1010 + i)
                                      : production(day, 100.123456 + i, 12.3456789 + i / 7.0, 25.555 + i);
        // Every 11th record is superseded and every 13th is a cancellation copy. i=0 is all of
        // these, and also gets both time shifts, 0.75 + 0.25, which add up to a whole day.
        if (i % 11 == 0)
            m = superseded(m, u"Rettifica n. "_s + QString::number(i));
        if (i % 13 == 0)
            m = cancellationCopy(m);
        if (i % 17 == 0)
            m.MovementDate += 0.75; // rounds to the next day
        // A quarter of a day still rounds to the same day.
        if (i % 19 == 0)
            m.MovementDate += 0.25;
        // Record numbers start at 1 and follow file order.
        m.RecordNumber = i + 1;
        file.push_back(m);
    }
    return file;
}

TEST(RegisterBookTest, OneReadingGivesTheRowsAndTotalsOfADayByDayScan)
{
    const std::vector<MovementRecord> file = mixedYear();
    // The last movement falls on day 199 (19 July), or the day after with the shift. The November
    // range therefore has no days, only the year load.
    const RegisterRange ranges[] = {
        {QDate(2015, 1, 1), QDate(2015, 12, 31)},
        {QDate(2015, 3, 1), QDate(2015, 3, 31)},
        {QDate(2015, 2, 14), QDate(2015, 2, 14)},
        {QDate(2015, 11, 1), QDate(2015, 11, 30)}, // after the last movement
    };
    for (const RegisterRange &range : ranges) {
        SCOPED_TRACE(range.RangeStart.toString(Qt::ISODate).toStdString());
        const RegisterBook expected = dayByDayBook(file, range);
        const RegisterBook actual = collectRegisterBook(file, range);
        EXPECT_EQ(shown(actual.YearLoad.litres), shown(expected.YearLoad.litres));
        EXPECT_EQ(shown(actual.YearLoad.hectolitreDegrees), shown(expected.YearLoad.hectolitreDegrees));
        ASSERT_EQ(actual.days.size(), expected.days.size());
        for (std::size_t d = 0; d < actual.days.size(); ++d)
            EXPECT_TRUE(actual.days[d] == expected.days[d]) << actual.days[d].day.toString().toStdString();
    }
    // Guards against the comparison passing only because both totals are zero: March has
    // productions before it.
    EXPECT_GT(collectRegisterBook(file, ranges[1]).YearLoad.litres, 0);
}

TEST(RegisterBookTest, DayLoadLeavesOutWashingsAndSupersededRowsAndNotesNameTheirRows)
{
    const QDate day(2015, 3, 10);
    RegisterDay register_day{day,
                             {production(day, 1000.123456, 50.5, 100.005),
                              superseded(production(day, 999, 49, 98), u"Annullata per errore di lettura"_s),
                              washing(day, 2000, 2050),
                              production(day, 500, 25.25, 50.004)}};
    // The superseded row and the washing are left out. Litres are 1000.123456 + 500, rounded to
    // 1.500,12346. Hectolitre degrees are 50.5 + 25.25. Excise is 100.005 + 50.004 = 150.009,
    // shown with two decimals as 150,01.
    const RegisterLoad load = register_day.load();
    EXPECT_EQ(shown(load.litres), u"1.500,12346"_s);
    EXPECT_EQ(shown(load.hectolitreDegrees), u"75,75"_s);
    EXPECT_EQ(FormatNumber(load.excise, 0, 2), u"150,01"_s);
    // Rows are numbered from 1 within the day, so the superseded second movement is "Riga n. 2".
    EXPECT_EQ(register_day.notes(), QStringList{u"Riga n. 2: Annullata per errore di lettura"_s});

    const QString longNote(250, u'x');
    const QString line = supersededNoteLine(12, longNote);
    // An overlong note is cut to the maximum line length, and the row prefix is kept.
    EXPECT_EQ(line.size(), NoteLineMaxLength);
    EXPECT_TRUE(line.startsWith(u"Riga n. 12: xxx"_s));
}

TEST(RegisterBookTest, YearLoadCountsActiveProductionsBeforeTheFirstDayOnly)
{
    const std::vector<MovementRecord> file = {
        production(QDate(2015, 1, 5), 1000, 50, 100),
        superseded(production(QDate(2015, 1, 6), 700, 35, 70), u"sostituita"_s),
        cancellationCopy(production(QDate(2015, 1, 6), 700, 35, 70)),
        washing(QDate(2015, 1, 7), 1, 2),
        production(QDate(2015, 2, 28), 250.5, 12.525, 25),
        production(QDate(2015, 3, 1), 333, 16, 33), // first day: not part of the year's load
    };
    // The year load is 1000 + 250.5 litres and 50 + 12.525 hectolitre degrees. The superseded row,
    // its cancellation copy and the washing are left out. The 1 March production belongs to the
    // first day, not to the year load.
    const RegisterBook book = collectRegisterBook(file, {QDate(2015, 3, 1), QDate(2015, 3, 31)});
    EXPECT_EQ(shown(book.YearLoad.litres), u"1.250,5"_s);
    EXPECT_EQ(shown(book.YearLoad.hectolitreDegrees), u"62,525"_s);
    ASSERT_EQ(book.days.size(), 1u);
    EXPECT_EQ(book.days[0].day, QDate(2015, 3, 1));
}

// --- Files -----------------------------------------------------------------------------------

class RegisterFilesTest : public ::testing::Test {
protected:
    TempProgramFolder folder;

    QString general(const QString &name) const { return folder.folders().generalDataFile(name); }

    // Writes the protocol table from scratch. Codes count from 1 in the order given, with the
    // office in Text[2] and the valid-from date as a serial in Value1[1].
    void writeProtocols(const std::vector<std::pair<QDate, QString>> &rows)
    {
        std::vector<TableRecord> records;
        int code = 0;
        for (const auto &[validFrom, office] : rows) {
            TableRecord r = TableRecord::blank();
            r.Code = ++code;
            r.Text[0] = QString::number(code);
            r.Text[2] = office;
            r.Value1[1] = dates::fromDate(validFrom);
            records.push_back(r);
        }
        TypedRecordFile<TableRecord>(general(u"PROTOCOLLI.TAB"_s)).writeAll(records);
    }

    // Writes the beer type table from scratch. Codes count from 1, and the product code is in
    // Text[1].
    void writeBeerTypes(const QStringList &codes)
    {
        std::vector<TableRecord> records;
        for (const QString &code : codes) {
            TableRecord r = TableRecord::blank();
            r.Code = int(records.size()) + 1;
            r.Text[0] = u"BIRRA "_s + QString::number(r.Code);
            r.Text[1] = code;
            r.Value1[0] = 1;
            records.push_back(r);
        }
        TypedRecordFile<TableRecord>(general(u"PRAZ.TAB"_s)).writeAll(records);
    }
};

TEST_F(RegisterFilesTest, ProtocolInForceIsTheLastValidOneInFileOrder)
{
    // B and C are both valid from 1 March 2015, so the one later in the file must win.
    writeProtocols({{QDate(2014, 1, 1), u"UFFICIO A"_s},
                    {QDate(2015, 3, 1), u"UFFICIO B"_s},
                    {QDate(2015, 3, 1), u"UFFICIO C"_s},
                    {QDate(2015, 6, 1), u"UFFICIO D"_s}});
    // On 28 February B is not yet valid, so A stays in force. On 1 March the later C replaces it.
    const struct {
        QDate start;
        const char16_t *office;
    } cases[] = {
        {QDate(2014, 6, 1), u"UFFICIO A"},
        {QDate(2015, 2, 28), u"UFFICIO A"},
        {QDate(2015, 3, 1), u"UFFICIO C"},
        {QDate(2015, 12, 31), u"UFFICIO D"},
    };
    for (const auto &c : cases) {
        const auto protocol = findRegisterProtocol(folder.folders(), c.start);
        ASSERT_TRUE(protocol) << c.start.toString().toStdString();
        EXPECT_EQ(protocolOfficeText(*protocol), QString::fromUtf16(c.office));
    }
    // A date before every valid-from date finds no protocol.
    EXPECT_FALSE(findRegisterProtocol(folder.folders(), QDate(2013, 12, 31)));
}

TEST_F(RegisterFilesTest, MissingProtocolTableIsCreatedEmptyAndFindsNothing)
{
    // No table was written: the lookup finds nothing but leaves an empty table behind.
    EXPECT_FALSE(findRegisterProtocol(folder.folders(), QDate(2015, 3, 1)));
    EXPECT_TRUE(QFile::exists(general(u"PROTOCOLLI.TAB"_s)));
    EXPECT_EQ(missingRegisterProtocolMessage(), u"Manca il protocollo del Registro delle Produzioni"_s);
}

TEST_F(RegisterFilesTest, AuthorisedCodesAreTheDistinctFirstNineCharactersInOrderOfAppearance)
{
    // The first, second and fourth codes share their first nine characters, "B000-2203". The third
    // gives "B001-2203".
    writeBeerTypes({u"B000-22030001-00-0000"_s, u"B000-22030099-00-0000"_s, u"B001-22030001-00-0000"_s,
                    u"B000-2203"_s});
    // Each code is followed by " / ", the last one included.
    EXPECT_EQ(rebuildAuthorisedCodes(folder.folders()), u"B000-2203 / B001-2203 / "_s);

    // One record per distinct code. It copies the first beer type with that prefix, so the codes
    // are 1 and 3.
    const auto stored = TypedRecordFile<TableRecord>(authorisedCodesPath(folder.folders())).readAll();
    ASSERT_EQ(stored.size(), 2u);
    // A copy of the first beer type with each code, every text padded as on disk.
    EXPECT_EQ(stored[0].Text[0], u"B000-2203"_s.leftJustified(TableRecord::TextWidth));
    EXPECT_EQ(stored[0].Code, 1);
    EXPECT_EQ(stored[0].Text[1].trimmed(), u"B000-22030001-00-0000"_s);
    EXPECT_EQ(stored[1].Text[0].trimmed(), u"B001-2203"_s);
    EXPECT_EQ(stored[1].Code, 3);
    EXPECT_EQ(stored[1].Extra[9].size(), TableRecord::TextWidth);

    // Rebuilt from scratch at every use.
    writeBeerTypes({u"B002-22030001-00-0000"_s});
    EXPECT_EQ(rebuildAuthorisedCodes(folder.folders()), u"B002-2203 / "_s);
    EXPECT_EQ(TypedRecordFile<TableRecord>(authorisedCodesPath(folder.folders())).count(), 1);
}

TEST_F(RegisterFilesTest, MissingBeerTypesStopTheOperation)
{
    // Without the beer type table the rebuild throws instead of returning an empty list.
    EXPECT_THROW(rebuildAuthorisedCodes(folder.folders()), IoError);
}

TEST_F(RegisterFilesTest, LoadingTheBookCreatesAMissingYearFileAndLeavesTheLastDaysNotes)
{
    const RegisterRange march{QDate(2015, 3, 1), QDate(2015, 3, 31)};
    // With no year file for 2015, loading gives an empty book, creates the file, and leaves the
    // day notes file empty.
    const RegisterBook empty = loadRegisterBook(folder.folders(), march);
    EXPECT_TRUE(empty.days.empty());
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2015, u"RGM"_s)));
    EXPECT_EQ(TempProgramFolder::readBytes(dayNotesPath(folder.folders())), QByteArray());

    const QDate last(2015, 3, 31);
    // Only notes from the last day of the range go to the day notes file, so the 2 March note is
    // not written.
    std::vector<MovementRecord> file = {
        superseded(production(QDate(2015, 3, 2), 10, 1, 1), u"altro giorno"_s),
        production(last, 10, 1, 1),
        superseded(production(last, 20, 2, 2), u"Riduzione di €50"_s),
    };
    // Pads the fields as they are stored on disk. Loading must trim them back.
    for (MovementRecord &m : file)
        PadMovement(m);
    TypedRecordFile<MovementRecord>(folder.folders().yearFile(2015, u"RGM"_s)).writeAll(file);

    const RegisterBook book = loadRegisterBook(folder.folders(), march);
    ASSERT_EQ(book.days.size(), 2u);
    EXPECT_EQ(book.days[1].movements[1].Note, u"Riduzione di €50"_s); // trimmed
    // The notes file is CP1252 text with CRLF endings, and the euro sign is one of its characters.
    // Row 2 is the second movement of 31 March.
    EXPECT_EQ(TempProgramFolder::readBytes(dayNotesPath(folder.folders())),
              cp1252::encode(u"Riga n. 2: Riduzione di €50"_s) + "\r\n");
}

} // namespace
