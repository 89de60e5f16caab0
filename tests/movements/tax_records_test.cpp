/*
 * Checks the tax-record rules, first on record lists built in memory and then on real files in a
 * temporary program folder. The first tests feed NextSummaryPeriod, NormalizedPeriodCode,
 * LimitsOfPeriod, FindPeriodRecord and SummarisePeriod with records made by the helpers below, so
 * each case changes only the mark, request type, kind or period that matters. TaxFilesTest writes
 * rates into the ACCISE code table and records into year files, then reads the bytes back to see
 * where each figure lands and how it is rounded. The last test goes through StoreTaxRecord, whose
 * outcome depends on what the file already holds, so its steps must run in the order shown.
 */
#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "movements/tax_records.h"
#include "recordstore/byte_probe.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Turns a calendar day into the serial double that records keep as a date. The year defaults to
// 2015, which every fixture here uses.
double day(int d, int month, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

// Starts from ClearMovement and then sets a blank status mark and request type "I", the pair the
// tax functions treat as an active insertion. superseded() and cancellationCopy() each change one
// of these two fields to take a record out of that set.
MovementRecord cleared()
{
    MovementRecord r;
    ClearMovement(r);
    r.StatusMark = u" "_s;
    r.RequestType = u"I"_s;
    return r;
}

// FlowNumber defaults to 0. Tests pass a nonzero flow to make a record count as sent, as the
// IsSent check on the R record with flow 1 shows.
MovementRecord tax(const QString &kind, const QString &period, qint32 flow = 0)
{
    MovementRecord r = cleared();
    r.RecordKind = kind;
    r.PeriodCode = period;
    r.ProtocolYear = u"2015"_s;
    r.FlowNumber = flow;
    return r;
}

// The record is taken by value, so the caller's copy keeps its blank mark.
MovementRecord superseded(MovementRecord r)
{
    r.StatusMark = u"C"_s;
    return r;
}

MovementRecord cancellationCopy(MovementRecord r)
{
    r.RequestType = u"C"_s;
    return r;
}

// Cause 114 with sub-code 001 is what the totals count as production. washing() below changes only
// those codes, and the totals leave it out.
MovementRecord production(double date, double litres, double plato, double excise)
{
    MovementRecord r = cleared();
    r.RecordKind = u"C"_s;
    r.MovementDate = date;
    r.CauseCode = u"114"_s;
    r.SubCode = u"001"_s;
    r.Litres = litres;
    r.DegreesPlato = plato;
    r.Excise = excise;
    return r;
}

MovementRecord washing(double date)
{
    MovementRecord r = production(date, 0, 0, 0);
    r.CauseCode = u"129"_s;
    r.SubCode = QString();
    r.Excise = 99; // never counted, whatever it holds
    return r;
}

} // namespace

TEST(TaxRecordsTest, TheNextPeriodFollowsTheLastActiveSummaryInFileOrder)
{
    const MovementRecord e03 = tax(u"E"_s, u"03"_s, 1);
    struct Case {
        const char *name;
        std::vector<MovementRecord> der;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, u"01"_s},
        {"after March", {tax(u"E"_s, u"01"_s, 1), e03}, u"04"_s},
        {"after October", {tax(u"E"_s, u"10"_s)}, u"11"_s},
        {"after November", {tax(u"E"_s, u"11"_s)}, u"21"_s},
        {"after the first half of December", {tax(u"E"_s, u"21"_s)}, u"22"_s},
        {"the second half of December stays", {tax(u"E"_s, u"22"_s)}, u"22"_s},
        {"records R do not count", {e03, tax(u"R"_s, u"07"_s)}, u"04"_s},
        {"superseded summaries do not count", {e03, superseded(tax(u"E"_s, u"05"_s, 1))}, u"04"_s},
        {"cancellation copies do not count", {e03, cancellationCopy(tax(u"E"_s, u"05"_s))}, u"04"_s},
        {"the last in file order, not the highest", {tax(u"E"_s, u"06"_s), e03}, u"04"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextSummaryPeriod(c.der), c.expected) << c.name;
}

// A one-digit code is padded to two, so "3" becomes "03". "12", "20", "23", "0" and the empty
// string give nullopt, because December exists only as "21" and "22".
TEST(TaxRecordsTest, OnlyTheThirteenPeriodCodesAreAccepted)
{
    const std::map<QString, std::optional<QString>> cases = {
        {u"3"_s, u"03"_s},  {u"03"_s, u"03"_s}, {u"1"_s, u"01"_s},     {u"11"_s, u"11"_s},
        {u"21"_s, u"21"_s}, {u"22"_s, u"22"_s}, {u"12"_s, std::nullopt}, {u"20"_s, std::nullopt},
        {u"23"_s, std::nullopt}, {u"0"_s, std::nullopt}, {u"00"_s, std::nullopt}, {u""_s, std::nullopt},
        {u"1-"_s, std::nullopt},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(NormalizedPeriodCode(typed), expected) << typed.toStdString();
    EXPECT_EQ(PeriodDescription(u"21", u"2015"), u"1^ quindicina di dicembre - 2015"_s);
    EXPECT_EQ(PeriodDescription(u"03", u"2015"), u"Marzo - 2015"_s);
}

// The February 2016 case shows that leap years are honoured. "21" ends on the 15th, "22" starts on
// the 16th, and "12" has no limits.
TEST(TaxRecordsTest, PeriodLimitsFollowTheCalendarAndSplitDecember)
{
    struct Case {
        QString code;
        int year;
        QDate first;
        QDate last;
    };
    const std::vector<Case> cases = {
        {u"01"_s, 2015, QDate(2015, 1, 1), QDate(2015, 1, 31)},
        {u"02"_s, 2015, QDate(2015, 2, 1), QDate(2015, 2, 28)},
        {u"02"_s, 2016, QDate(2016, 2, 1), QDate(2016, 2, 29)},
        {u"04"_s, 2015, QDate(2015, 4, 1), QDate(2015, 4, 30)},
        {u"11"_s, 2015, QDate(2015, 11, 1), QDate(2015, 11, 30)},
        {u"21"_s, 2015, QDate(2015, 12, 1), QDate(2015, 12, 15)},
        {u"22"_s, 2015, QDate(2015, 12, 16), QDate(2015, 12, 31)},
    };
    for (const Case &c : cases) {
        const auto limits = LimitsOfPeriod(c.code, c.year);
        ASSERT_TRUE(limits) << c.code.toStdString();
        EXPECT_EQ(limits->first, c.first) << c.code.toStdString();
        EXPECT_EQ(limits->last, c.last) << c.code.toStdString();
    }
    EXPECT_FALSE(LimitsOfPeriod(u"12", 2015));
}

// Ahead of the unsent E03 numbered 7, the vector holds a superseded E03, an R03 and a cancellation
// copy of E03. Finding 7 shows that all three are skipped, by mark, by kind and by request type.
// Adding the sent E03 numbered 4 after it makes the lookup return 4 even though it comes later, so
// a sent record takes precedence over an unsent one of the same period.
TEST(TaxRecordsTest, ThePeriodRecordIsTheActiveInsertionOfItsKindAndASentOneWins)
{
    MovementRecord unsent = tax(u"E"_s, u"03"_s);
    unsent.RecordNumber = 7;
    MovementRecord sent = tax(u"E"_s, u"03"_s, 2);
    sent.RecordNumber = 4;
    const std::vector<MovementRecord> der = {superseded(tax(u"E"_s, u"03"_s, 1)), tax(u"R"_s, u"03"_s, 1),
                                             cancellationCopy(tax(u"E"_s, u"03"_s)), unsent, tax(u"E"_s, u"04"_s, 3)};

    const auto found = FindPeriodRecord(der, u"E", u"03");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->RecordNumber, 7) << "superseded records and cancellation copies are skipped";
    EXPECT_FALSE(FindPeriodRecord(der, u"E", u"05"));

    std::vector<MovementRecord> both = der;
    both.push_back(sent);
    EXPECT_EQ(FindPeriodRecord(both, u"E", u"03")->RecordNumber, 4) << "a sent one forbids a new record";
    EXPECT_TRUE(IsSent(*FindPeriodRecord(der, u"R", u"03")));
}

TEST(TaxRecordsTest, ThePeriodTotalSumsOnlyTheActiveProductionsWithinTheLimits)
{
    // The 2 December washing, the 4 December superseded record and its cancellation copy add
    // nothing. The version marked "R", inserted below, is what the total uses for 4 December.
    std::vector<MovementRecord> rgm = {
        production(day(30, 11), 900, 12, 500),         // before the period
        production(day(1, 12), 1000, 12, 120.25),
        washing(day(2, 12)),
        production(day(3, 12), 500, 12, 60.13),
        superseded(production(day(4, 12), 800, 14, 50)),
        cancellationCopy(production(day(4, 12), 800, 14, 50)),
        production(day(15, 12), 200.5, 14, 33.33),    // the last day of "21"
        production(day(16, 12), 700, 12, 90),          // "22"
    };
    MovementRecord newVersion = production(day(4, 12), 810, 14, 51);
    newVersion.StatusMark = u"R"_s;
    // Index 6 places the new version after the two 4 December records it stands beside, ahead of
    // the 15 December production.
    rgm.insert(rgm.begin() + 6, newVersion);

    // The rate changes on 10 December.
    const RateLookup rateAt = [](double date) -> std::optional<double> {
        return date < day(10, 12) ? 0.01 : 0.0273;
    };
    // Worked total for "21": the records from 1, 3, 4 and 15 December give 120.25 + 60.13 + 51 +
    // 33.33 = 264.71. The 30 November and 16 December records fall outside the limits.
    const PeriodTotal first = SummarisePeriod(rgm, *LimitsOfPeriod(u"21", 2015), rateAt);
    EXPECT_DOUBLE_EQ(first.amount, 120.25 + 60.13 + 51 + 33.33);

    // Rows group by degrees Plato and rate. 1 and 3 December (Plato 12, rate 0.01) merge into 1500
    // litres. 4 December (Plato 14, rate 0.01) gives 810. 15 December (Plato 14, rate 0.0273)
    // gives 200.5, so equal Plato under a different rate still makes its own row.
    ASSERT_EQ(first.summaryRows.size(), 3u) << "one row per degree Plato and rate";
    EXPECT_DOUBLE_EQ(first.summaryRows[0].Litres, 1500);
    EXPECT_DOUBLE_EQ(first.summaryRows[0].Excise, 0.01);
    EXPECT_DOUBLE_EQ(first.summaryRows[0].MovementDate, day(1, 12)) << "a copy of the first production";
    EXPECT_DOUBLE_EQ(first.summaryRows[1].Litres, 810);
    EXPECT_DOUBLE_EQ(first.summaryRows[1].DegreesPlato, 14);
    EXPECT_DOUBLE_EQ(first.summaryRows[2].Litres, 200.5);
    EXPECT_DOUBLE_EQ(first.summaryRows[2].Excise, 0.03) << "0.0273 rounded to 2 decimals";

    // Only the 16 December production falls in "22", hence an amount of 90 and a single row.
    const PeriodTotal second = SummarisePeriod(rgm, *LimitsOfPeriod(u"22", 2015), rateAt);
    EXPECT_DOUBLE_EQ(second.amount, 90);
    ASSERT_EQ(second.summaryRows.size(), 1u);

    // Without a rate in force a production keeps its own excise in the rate slot.
    const PeriodTotal noRate = SummarisePeriod(rgm, *LimitsOfPeriod(u"22", 2015),
                                               [](double) { return std::optional<double>(); });
    EXPECT_DOUBLE_EQ(noRate.amount, 90);
    EXPECT_DOUBLE_EQ(noRate.summaryRows.at(0).Excise, 90);
}

TEST(TaxRecordsTest, ThePeriodTotalAddsEachExciseAsStoredAndRoundsOnlyTheSum)
{
    // Records of an older installation may hold a typed excise with more than 2 decimals: the
    // total is what the records hold, rounded once (34.25, not 17.13 + 17.13).
    const std::vector<MovementRecord> rgm = {
        production(day(2, 3), 100, 12, 17.125),
        production(day(3, 3), 100, 12, 17.125),
        production(day(4, 3), 100, 12, 10.004),
    };
    const RateLookup noRate = [](double) { return std::optional<double>(); };
    // Worked: 17.125 + 17.125 + 10.004 = 44.254, rounded once to 44.25. Rounding each record first
    // would give 17.13 + 17.13 + 10.00 = 44.26.
    EXPECT_DOUBLE_EQ(SummarisePeriod(rgm, *LimitsOfPeriod(u"03", 2015), noRate).amount, 44.25);
}

// Each test gets a fresh temporary program folder. folders refers into it, and op is passed
// wherever the code under test takes an operator.
class TaxFilesTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    ScriptedOperator op;

    // Adds one row to the ACCISE code table through CodeTable::insertInOrder. Text[0] holds the
    // chapter, Value1[0] the date the rate starts and Value1[1] the rate.
    void addRate(const QDate &from, double rate, const QString &chapter)
    {
        TableRecord row = TableRecord::blank();
        row.Text[0] = chapter;
        row.Value1[0] = dates::fromDate(from);
        row.Value1[1] = rate;
        CodeTable(folders, u"ACCISE"_s).insertInOrder(row, op);
    }
};

TEST_F(TaxFilesTest, ThePeriodTotalRebuildsTheSummaryFileFromTheYearsProductions)
{
    addRate(QDate(2014, 1, 1), 2.7, u"1402"_s);
    const QString rgm = folders.yearFile(2015, u"RGM"_s);
    // Records pass through layout::padded before writeAll, so their texts sit padded on disk, as
    // the check at offset 318 expects.
    TypedRecordFile<MovementRecord>(rgm).writeAll(
        {layout::padded(production(day(3, 3), 1000, 12.345678, 333.33)),
         layout::padded(production(day(9, 3), 250, 12.345678, 83.33)),
         layout::padded(production(day(2, 4), 100, 12, 32.4))});

    // March total: 333.33 + 83.33 = 416.66. The 2 April production falls outside the limits.
    const PeriodTotal total = ComputePeriodTotal(folders, 2015, *LimitsOfPeriod(u"03", 2015));
    EXPECT_DOUBLE_EQ(total.amount, 416.66);

    const QByteArray bytes = TempProgramFolder::readBytes(periodSummaryFilePath(folders));
    // The file holds exactly one record. Both March productions share Plato and rate, so they
    // merge into a single row of 1000 + 250 = 1250 litres.
    ASSERT_EQ(bytes.size(), MovementRecord::Size);
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 208), 1250) << "Litres";
    // 12.345678 rounded to five decimals gives 12.34568.
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 232), 12.34568) << "DegreesPlato, 5 decimals";
    // The 2.7 comes from the ACCISE row in force since 2014, not from the productions' own excise
    // figures.
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 328), 2.7) << "Excise holds the rate";
    EXPECT_EQ(textBytesAt(bytes, 318, 3), "114") << "texts stored padded, as every record file";

    // A period without productions leaves the scratch file empty.
    EXPECT_DOUBLE_EQ(ComputePeriodTotal(folders, 2015, *LimitsOfPeriod(u"05", 2015)).amount, 0);
    EXPECT_TRUE(TempProgramFolder::readBytes(periodSummaryFilePath(folders)).isEmpty());
}

// ChapterInForce reads the same ACCISE rows. With no row, or a date before the first row, it
// returns an empty string. 31 May still falls under the 2014 row. From 1 June the 2015 row
// applies, and its "14031X" is cut to "14031".
TEST_F(TaxFilesTest, TheChapterIsTheOneOfTheRateInForce)
{
    EXPECT_EQ(ChapterInForce(folders, QDate(2015, 3, 1)), QString()) << "no rate at all";
    addRate(QDate(2014, 1, 1), 2.7, u"1402"_s);
    addRate(QDate(2015, 6, 1), 2.97, u"14031X"_s);
    EXPECT_EQ(ChapterInForce(folders, QDate(2013, 12, 31)), QString());
    EXPECT_EQ(ChapterInForce(folders, QDate(2015, 5, 31)), u"1402"_s);
    EXPECT_EQ(ChapterInForce(folders, QDate(2015, 6, 1)), u"14031"_s) << "five characters at most";
}

TEST_F(TaxFilesTest, TaxRecordsAreStoredWithTheirFiguresInTheDerFileBytes)
{
    // The figures carry more than two decimals and a fractional day, so the stored bytes show each
    // rounding: -3.456 becomes -3.46, 7.1234 becomes 7.12, 0.125 becomes 0.13, and the payment
    // date becomes its whole day.
    LatePaymentFigures figures;
    figures.additionalTaxes = 1234.5;
    figures.minimumSanction = -3.456;
    figures.reductionPercentage = 0;
    figures.sanctionAmount = 1234.5;
    figures.legalInterestRate = 7.1234;
    figures.daysElapsed = 45;
    figures.interestAmount = 0.125;
    figures.paymentDate = day(20, 4) + 0.25;
    const QString der = taxRecordsPath(folders, u"2015"_s);
    InsertMovement(der, LatePaymentRecord(u"2015"_s, u"03"_s, u"1402"_s, figures, u"ritardo"_s), nullptr, op);
    InsertMovement(der, ExciseSummaryRecord(u"2015"_s, u"02"_s, u"1402"_s, 416.666, u""_s), nullptr, op);

    const QByteArray bytes = TempProgramFolder::readBytes(der);
    ASSERT_EQ(bytes.size(), 2 * MovementRecord::Size);
    // The late-payment record for period 03 is inserted first, yet it ends up second. The summary
    // for 02 is placed ahead of it, so the file follows period order rather than insertion order.
    const QByteArray e = bytes.left(MovementRecord::Size);
    const QByteArray r = bytes.mid(MovementRecord::Size);

    EXPECT_EQ(textBytesAt(e, 32, 1), "E");
    EXPECT_EQ(textBytesAt(e, 34, 1), "I");
    EXPECT_EQ(textBytesAt(e, 20, 1), " ");
    EXPECT_EQ(textBytesAt(e, 47, 4), "2015");
    EXPECT_EQ(textBytesAt(e, 296, 2), "02");
    // The length byte at 299 reads 16, the full field width, because the chapter is stored padded
    // to 16 characters.
    EXPECT_EQ(lengthByteAt(e, 299), 16);
    EXPECT_EQ(textBytesAt(e, 299, 16), paddedBytes("1402", 16));
    // The summary was given 416.666 and is stored as 416.67.
    EXPECT_DOUBLE_EQ(doubleAt(e, 192), 416.67);
    EXPECT_DOUBLE_EQ(doubleAt(e, 24), 0) << "no movement date";
    EXPECT_EQ(textBytesAt(e, 316, 1), " ") << "other fields as cleared";

    EXPECT_EQ(textBytesAt(r, 32, 1), "R");
    EXPECT_EQ(textBytesAt(r, 296, 2), "03");
    EXPECT_DOUBLE_EQ(doubleAt(r, 192), 1234.5);
    EXPECT_DOUBLE_EQ(doubleAt(r, 200), -3.46) << "negative figures are stored as typed";
    EXPECT_DOUBLE_EQ(doubleAt(r, 208), 0);
    EXPECT_EQ(int32At(r, 216), 45);
    EXPECT_DOUBLE_EQ(doubleAt(r, 224), 1234.5);
    EXPECT_DOUBLE_EQ(doubleAt(r, 232), 7.12);
    EXPECT_DOUBLE_EQ(doubleAt(r, 248), 0.13);
    EXPECT_DOUBLE_EQ(doubleAt(r, 288), day(20, 4));
    EXPECT_EQ(textBytesAt(r, 336, 250), paddedBytes("ritardo", 250));

    // Reading back through ReadMovements and FiguresOf must yield the figures with the same
    // roundings the bytes showed. expected therefore copies figures and changes only the four
    // rounded members.
    const MovementRecord stored = ReadMovements(der).at(1);
    LatePaymentFigures expected = figures;
    expected.minimumSanction = -3.46;
    expected.legalInterestRate = 7.12;
    expected.interestAmount = 0.13;
    expected.paymentDate = day(20, 4);
    EXPECT_EQ(FiguresOf(stored), expected);
}

TEST_F(TaxFilesTest, TheScreenModeDecidesHowATaxRecordIsStored)
{
    // The mode letters are case-sensitive: 'T' cancels and 't' modifies.
    EXPECT_EQ(TaxEntryModeOf(u'I'), TaxEntryMode::Insert);
    EXPECT_EQ(TaxEntryModeOf(u'T'), TaxEntryMode::RectifyCancel);
    EXPECT_EQ(TaxEntryModeOf(u't'), TaxEntryMode::RectifyModify);

    const QString der = taxRecordsPath(folders, u"2015"_s);
    const MovementRecord march = ExciseSummaryRecord(u"2015"_s, u"03"_s, u"1402"_s, 100, u""_s);
    // Two inserts of an unsent March summary leave one record, because the second replaces the
    // first instead of being added.
    ASSERT_TRUE(StoreTaxRecord(folders, TaxEntryMode::Insert, march, {}, {}, op));
    ASSERT_TRUE(StoreTaxRecord(folders, TaxEntryMode::Insert,
                               ExciseSummaryRecord(u"2015"_s, u"03"_s, u"1402"_s, 120, u""_s), {}, {}, op));
    ASSERT_EQ(ReadMovements(der).size(), 1u) << "the unsent summary of the period is replaced";

    // Sent by a flow, then rectified with a new amount.
    auto records = TypedRecordFile<MovementRecord>(der).readAll();
    // The test makes the summary count as sent by writing FlowNumber and FlowDate straight into
    // the file, before rectifying it.
    records[0].FlowNumber = 4;
    records[0].FlowDate = day(10, 4);
    TypedRecordFile<MovementRecord>(der).writeAll(records);
    const MovementRecord sent = ReadMovements(der).at(0);

    const MovementRecord corrected = ExciseSummaryRecord(u"2015"_s, u"03"_s, u"1402"_s, 130, u"errore di calcolo"_s);
    // A modify rectification leaves three records: the original marked "C", a cancellation copy
    // carrying the note, and a new record marked "R". The new record holds the corrected amount
    // and a RectifiedRecordNumber that points at the original.
    ASSERT_TRUE(StoreTaxRecord(folders, TaxEntryMode::RectifyModify, corrected, sent, u"2015"_s, op));
    const auto after = ReadMovements(der);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].StatusMark, u"C"_s);
    EXPECT_EQ(after[1].RequestType, u"C"_s);
    EXPECT_EQ(after[1].Note, u"errore di calcolo"_s);
    EXPECT_EQ(after[2].StatusMark, u"R"_s);
    EXPECT_DOUBLE_EQ(after[2].Amount, 130);
    EXPECT_EQ(after[2].RectifiedRecordNumber, sent.RecordNumber);

    // The same choice again: the record is no longer a sent, active one.
    EXPECT_FALSE(StoreTaxRecord(folders, TaxEntryMode::RectifyCancel, corrected, sent, u"2015"_s, op));
    EXPECT_EQ(ReadMovements(der).size(), 3u);
}
