/*
 * Checks the demo-data generator WriteDemoBrewery and the command-line tool built on it. The first
 * test writes a year of 400 movements and checks the register, code tables, excise summaries and
 * raw-material store against each other. The second shows that equal options give byte-identical
 * books and that a year already written is refused. The third checks that a last-day option cuts
 * off movements and periods. The last test runs the built tool's demo-data and check commands as
 * processes.
 */
#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "movements/raw_materials.h"
#include "movements/tax_records.h"
#include "recordstore/code_table.h"
#include "recordstore/company_profile.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/unattended_operator.h"
#include "tools/demo_brewery.h"
#include "support/temp_program_folder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class DemoBreweryTest : public ::testing::Test {
protected:
    static constexpr int Year = 2015;
    TempProgramFolder folder;
    UnattendedOperator op;

    const Folders &folders() const { return folder.folders(); }
    std::vector<MovementRecord> read(const char16_t *extension) const
    {
        return ReadMovements(folders().yearFile(Year, QString::fromUtf16(extension)));
    }
};

} // namespace

TEST_F(DemoBreweryTest, WritesAYearWhoseRegisterTablesAndTaxRecordsAgree)
{
    const DemoSummary summary = WriteDemoBrewery(folders(), {Year, 400, {}}, op);
    EXPECT_EQ(summary.productions + summary.washings, 400);
    EXPECT_EQ(loadCompanyProfile(folders()).CustomsOfficeCode, QStringLiteral("ITMIA001"));
    for (const char16_t *table : {u"TA03", u"TA05C", u"TA20", u"PRAZ", u"MATPRIME", u"PROTOCOLLI", u"ACCISE"})
        EXPECT_FALSE(CodeTable(folders(), QString::fromUtf16(table)).rows().empty()) << QString::fromUtf16(table).toStdString();

    // The register: 400 insertions plus the rectification's copy and new version; numbering
    // unique; days in order; from one insertion to the next the meter runs on without gaps
    // (the copy and the new version of a rectification repeat the readings they rectify).
    const auto rgm = read(u"RGM");
    // 402 = 400 insertions plus the two extra records of the single rectification.
    ASSERT_EQ(rgm.size(), 402u);
    std::set<qint32> numbers;
    qint32 meter = 0;
    double lastDay = 0;
    int superseded = 0;
    // A meter of 0 means no earlier reading yet, so the first counted record is not compared.
    // Cancellation copies and new versions are skipped because they repeat readings. For cause
    // code 114 the litres must equal the meter difference.
    for (const MovementRecord &r : rgm) {
        EXPECT_TRUE(numbers.insert(r.RecordNumber).second) << r.RecordNumber;
        EXPECT_GE(r.MovementDate, lastDay);
        lastDay = r.MovementDate;
        superseded += IsSuperseded(r);
        if (IsCancellationCopy(r) || IsNewVersion(r))
            continue;
        if (meter != 0) {
            EXPECT_EQ(r.MeterStart, meter) << "record " << r.RecordNumber;
        }
        meter = r.MeterEnd;
        if (r.CauseCode == u"114") {
            EXPECT_DOUBLE_EQ(r.Litres, r.MeterEnd - r.MeterStart);
        }
    }
    EXPECT_EQ(meter, summary.finalMeterReading);
    // The meter chain must end at the generator's reported final reading, with exactly one
    // superseded record.
    EXPECT_EQ(superseded, 1);
    // Months before December went out with monthly flows; December's movements wait.
    for (const MovementRecord &r : rgm) {
        const QDate day = dates::toDate(r.MovementDate);
        if (!IsCancellationCopy(r) && !IsNewVersion(r)) {
            EXPECT_EQ(IsSent(r), day.month() < 12) << dates::format(day).toStdString();
        }
    }

    // Every period of the year has its excise summary, equal to the sum of its productions.
    const auto der = read(u"DER");
    // Only RecordKind E records are summaries. Each must equal ComputePeriodTotal for its period's
    // limits and be positive. There must be 13 of them and exactly one R record.
    int summaries = 0;
    for (const MovementRecord &r : der) {
        if (r.RecordKind != u"E")
            continue;
        ++summaries;
        const auto limits = LimitsOfPeriod(r.PeriodCode, Year);
        ASSERT_TRUE(limits);
        EXPECT_DOUBLE_EQ(r.Amount, ComputePeriodTotal(folders(), Year, *limits).amount) << r.PeriodCode.toStdString();
        EXPECT_GT(r.Amount, 0);
    }
    EXPECT_EQ(summaries, 13);
    EXPECT_EQ(std::count_if(der.begin(), der.end(), [](const MovementRecord &r) { return r.RecordKind == u"R"; }), 1);

    // The raw-material store never goes below zero.
    const auto mpr = read(u"MPR");
    EXPECT_EQ(int(mpr.size()), summary.materialMovements);
    for (const MovementRecord &r : mpr) {
        const MovementRecord padded = layout::padded(r);
        // Stock is computed at each movement's own date. The small negative bound allows for
        // rounding in the sums.
        EXPECT_GE(StockInRecords(mpr, padded.ProductCode, r.MovementDate), -0.000009);
    }
}

// Two separate folders written with the same options must match byte for byte in all three year
// files. A third write into a filled year throws std::invalid_argument.
TEST_F(DemoBreweryTest, TheSameOptionsGiveTheSameBooksAndAFilledYearIsRefused)
{
    TempProgramFolder other;
    WriteDemoBrewery(folders(), {Year, 120, {}}, op);
    WriteDemoBrewery(other.folders(), {Year, 120, {}}, op);
    for (const char16_t *extension : {u"RGM", u"DER", u"MPR"}) {
        const QString name = QString::number(Year) + u'.' + QString::fromUtf16(extension);
        EXPECT_EQ(TempProgramFolder::readBytes(folder.path(u"REGISTRI/"_s + name)),
                  TempProgramFolder::readBytes(other.path(u"REGISTRI/"_s + name)));
    }
    EXPECT_THROW(WriteDemoBrewery(folders(), {Year, 120, {}}, op), std::invalid_argument);
}

// With the last day in the fourth month, no register record comes after it. DER only has periods
// 01 to 03, so the unfinished period gets no summary.
TEST_F(DemoBreweryTest, ACurrentYearStopsAtTheLastDay)
{
    WriteDemoBrewery(folders(), {Year, 200, QDate(Year, 4, 20)}, op);
    for (const MovementRecord &r : read(u"RGM"))
        EXPECT_LE(dates::toDate(r.MovementDate), QDate(Year, 4, 20));
    std::set<QString> periods;
    for (const MovementRecord &r : read(u"DER"))
        periods.insert(r.PeriodCode);
    EXPECT_EQ(periods, (std::set<QString>{u"01"_s, u"02"_s, u"03"_s}));
}

// 300 movements split 225 to 75, and the register holds 302 records counting the rectification.
// The check command must exit 0 on the result, and a non-numeric year makes demo-data exit with
// code 2.
TEST(DemoDataCommand, WritesAFolderThatTheCheckFindsSound)
{
    TempProgramFolder folder;
    const QString root = folder.path(QString());
    QProcess demo;
    demo.start(QStringLiteral(VELARDO_TOOL_PATH),
               {u"demo-data"_s, u"--year"_s, u"2016"_s, u"--movements"_s, u"300"_s, u"--folder"_s, root});
    ASSERT_TRUE(demo.waitForFinished(60000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    EXPECT_TRUE(demo.readAllStandardOutput().contains("225 productions, 75 washings"));
    EXPECT_EQ(ReadMovements(folder.folders().yearFile(2016, u"RGM"_s)).size(), 302u);

    QProcess check;
    check.start(QStringLiteral(VELARDO_TOOL_PATH), {u"check"_s, root});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    QProcess bad;
    bad.start(QStringLiteral(VELARDO_TOOL_PATH), {u"demo-data"_s, u"--year"_s, u"dieci"_s, u"--movements"_s, u"3"_s});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_EQ(bad.exitCode(), 2);
}
