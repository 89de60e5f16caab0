/*
 * Tests the lookups behind register entry against tables and yearly register files written into a
 * temporary program folder. It covers the protocol and the excise rate in force on a date, the
 * meter reading to prefill, and the beer type with its customs code. row() builds a padded
 * code-table record from one or two texts and two values, and writeRegister turns Reading entries
 * into padded movement records of a year's RGM file.
 */
#include "movements/register_lookup.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/default_tables.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

TableRecord row(const QString &text0, double value0 = 0, double value1 = 0, const QString &text1 = {})
{
    TableRecord r = TableRecord::blank();
    r.Text[0] = text0;
    r.Text[1] = text1;
    r.Value1[0] = value0;
    r.Value1[1] = value1;
    return layout::padded(r);
}

// One register line for PrefillMeterReading; the status and request type default to an active
// insertion.
struct Reading {
    double date;
    qint32 meterEnd;
    const char *statusMark = " ";
    const char *requestType = "I";
};

MovementRecord movement(const Reading &reading)
{
    MovementRecord r;
    ClearMovement(r);
    r.MovementDate = reading.date;
    // MeterStart stays 100 below the end, or 0 for small readings, so only MeterEnd varies between
    // cases.
    r.MeterStart = reading.meterEnd > 100 ? reading.meterEnd - 100 : 0;
    r.MeterEnd = reading.meterEnd;
    r.StatusMark = QString::fromLatin1(reading.statusMark);
    r.RecordKind = u"C"_s;
    r.RequestType = QString::fromLatin1(reading.requestType);
    r.CauseCode = u"114"_s;
    return layout::padded(r);
}

class RegisterLookupTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    ScriptedOperator op;

    // Replaces the whole table file with these rows.
    void writeTable(const QString &name, const std::vector<TableRecord> &rows)
    {
        TypedRecordFile<TableRecord>(CodeTable(folders, name).tablePath()).writeAll(rows);
    }

    void writeRegister(int year, const std::vector<Reading> &readings)
    {
        std::vector<MovementRecord> records;
        for (const Reading &reading : readings)
            records.push_back(movement(reading));
        TypedRecordFile<MovementRecord>(folders.yearFile(year, u"RGM"_s)).writeAll(records);
    }
};

} // namespace

TEST_F(RegisterLookupTest, TheProtocolInForceIsTheLastOneValidByTheDate)
{
    // As the editor keeps them: by valid-from date; two valid from the same day, the later wins.
    writeTable(u"PROTOCOLLI"_s, {
        row(u"100"_s, day(20, 12, 2014), day(1, 1)),
        row(u"200"_s, day(25, 2), day(1, 3)),
        row(u"201"_s, day(26, 2), day(1, 3)),
        row(u"300"_s, day(1, 4), day(15, 4)),
    });
    struct Case {
        double date;
        std::optional<RegisterProtocol> protocol;
    };
    // Worked: protocol 100 is dated 20 December 2014 but applies from 1 January, so 31 December
    // has none, and its caption year 2014 comes from the first value. From 1 March both 200 and
    // 201 apply, and 201, listed later, wins. 300 takes over on 15 April, and a time of day (+0.3)
    // does not change the day.
    const Case cases[] = {
        {day(31, 12, 2014), std::nullopt},
        {day(1, 1), RegisterProtocol{u"100"_s, u"2014"_s}},
        {day(28, 2), RegisterProtocol{u"100"_s, u"2014"_s}},
        {day(1, 3), RegisterProtocol{u"201"_s, u"2015"_s}},
        {day(1, 3) + 0.3, RegisterProtocol{u"201"_s, u"2015"_s}},
        {day(14, 4), RegisterProtocol{u"201"_s, u"2015"_s}},
        {day(15, 4), RegisterProtocol{u"300"_s, u"2015"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(dates::format(c.date).toStdString());
        EXPECT_EQ(ProtocolInForce(folders, c.date), c.protocol);
    }
    EXPECT_EQ((RegisterProtocol{u"201"_s, u"2015"_s}).caption(), u"prot. 201/2015"_s);
}

TEST_F(RegisterLookupTest, AMissingProtocolTableIsCreatedEmptyAndHasNoProtocol)
{
    const QString path = CodeTable(folders, u"PROTOCOLLI"_s).tablePath();
    // Asking with no table creates an empty file as a side effect.
    EXPECT_EQ(ProtocolInForce(folders, day(10)), std::nullopt);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(RegisterLookupTest, TheRateInForceAndItsCaption)
{
    // In this table the first value is the valid-from date and the second is the rate.
    writeTable(u"ACCISE"_s, {row(u"1402"_s, day(1, 1), 2.77), row(u"1402"_s, day(1, 3), 2.99)});
    EXPECT_EQ(ExciseRateInForce(folders, day(31, 12, 2014)), std::nullopt);
    EXPECT_EQ(ExciseRateInForce(folders, day(28, 2)), 2.77);
    EXPECT_EQ(ExciseRateInForce(folders, day(1, 3)), 2.99);
    EXPECT_EQ(ExciseRateCaption(2.99), u"Accisa (2.99)"_s);
    // Shown with two decimals and a point.
    EXPECT_EQ(ExciseRateCaption(3.0), u"Accisa (3.00)"_s);
    EXPECT_EQ(ExciseRateCaption(std::nullopt), QString());
}

TEST_F(RegisterLookupTest, MeterPrefillTakesTheLastActiveInsertionNotAfterTheDate)
{
    struct Case {
        const char *name;
        std::vector<Reading> thisYear, previousYear;
        double date;
        std::optional<qint32> reading;
    };
    // Worked for the last-with-0 case: this year's last active reading is 0, so the 300 before it
    // is not used and the 450 of 2014 is taken.
    const Case cases[] = {
        {"nothing anywhere", {}, {}, day(10), std::nullopt},
        {"last in file order, not the largest", {{day(1), 900}, {day(2), 700}}, {}, day(10), 700},
        {"later dates ignored", {{day(1), 500}, {day(11), 800}}, {}, day(10), 500},
        {"same day counts", {{day(1), 500}, {day(10) + 0.3, 650}}, {}, day(10), 650},
        {"superseded skipped", {{day(1), 500}, {day(2), 600, "C"}}, {}, day(10), 500},
        {"cancellation copy skipped", {{day(1), 500}, {day(2), 600, " ", "C"}}, {}, day(10), 500},
        {"new version counts", {{day(1), 500}, {day(2), 600, "R"}}, {}, day(10), 600},
        {"previous year when none this year", {}, {{day(1, 12, 2014), 400}, {day(30, 12, 2014), 450}}, day(10), 450},
        {"previous year when all later", {{day(20), 900}}, {{day(30, 12, 2014), 450}}, day(10), 450},
        {"previous year when the reading is 0", {{day(1), 0}}, {{day(30, 12, 2014), 450}}, day(10), 450},
        {"the last one decides even with 0", {{day(1), 300}, {day(2), 0}}, {{day(30, 12, 2014), 450}}, day(10), 450},
        {"no reading above 0", {{day(1), 0}}, {{day(30, 12, 2014), 0}}, day(10), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both years are rewritten for each case, with an empty list leaving an empty file, so no
        // case sees another's records.
        writeRegister(2015, c.thisYear);
        writeRegister(2014, c.previousYear);
        EXPECT_EQ(PrefillMeterReading(folders, c.date), c.reading);
    }
}

TEST_F(RegisterLookupTest, BeerTypeAndItsCustomsCode)
{
    // Supplies the structure FindBeerType needs; without it the next test gets STRUTTURA DEL FILE
    // MANCANTE.
    installDefaultTableFiles(folders);
    writeTable(u"TA20"_s, {row(u"2203-00010000-00-0000"_s, 0, 0, u"Birra"_s)});
    // Each beer row holds the name, the yield coefficient, the degrees Plato and the customs code,
    // which is looked up in TA20.
    writeTable(u"PRAZ"_s, {
        row(u"BIONDA"_s, 1.875, 12, u"2203-00010000-00-0000"_s),
        row(u"ROSSA"_s, 0, 0, u"2203-00010000-00-0000"_s),
        row(u"SPECIALE"_s, 1, 14, u"2203-99999999-00-0000"_s),
    });
    using Outcome = BeerTypeLookup::Outcome;
    struct Case {
        const char *typed;
        Outcome outcome;
        const char *productCode;
        double coefficient, plato;
    };
    // Trailing spaces are ignored but case matters; the code of SPECIALE is absent from TA20,
    // which gives NoCustomsCode with nothing filled in.
    const Case cases[] = {
        {"BIONDA", Outcome::Found, "2203-00010000-00-0000", 1.875, 12},
        {"BIONDA   ", Outcome::Found, "2203-00010000-00-0000", 1.875, 12},
        {"ROSSA", Outcome::Found, "2203-00010000-00-0000", 0, 0},
        {"bionda", Outcome::UnknownBeerType, "", 0, 0},
        {"NERA", Outcome::UnknownBeerType, "", 0, 0},
        {"SPECIALE", Outcome::NoCustomsCode, "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const BeerTypeLookup lookup = FindBeerType(folders, QString::fromLatin1(c.typed), op);
        EXPECT_EQ(lookup.outcome, c.outcome);
        EXPECT_EQ(lookup.productCode, QString::fromLatin1(c.productCode));
        EXPECT_EQ(lookup.yieldCoefficient, c.coefficient);
        EXPECT_EQ(lookup.fixedPlato, c.plato);
    }
    // None of these outcomes is reported to the operator.
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(RegisterLookupTest, WithoutTheBeerTypeStructureTheOperatorIsToldAndNothingIsFound)
{
    writeTable(u"PRAZ"_s, {row(u"BIONDA"_s, 1.875, 12, u"2203-00010000-00-0000"_s)});
    const BeerTypeLookup lookup = FindBeerType(folders, u"BIONDA"_s, op);
    EXPECT_EQ(lookup.outcome, BeerTypeLookup::Outcome::UnknownBeerType);
    EXPECT_EQ(op.texts(), QStringList{u"STRUTTURA DEL FILE MANCANTE"_s});
}
