/*
 * Checks the pure rules behind production entry. ExciseRulesFor picks the excise rules from the
 * excise code's province or a configured company code. Brew amounts, and litres from meter
 * readings, are computed and rounded to five decimals, with the excise taken to the cent. The
 * field checks return a FieldVerdict that accepts, warns or refuses, carrying the texts from
 * production_messages.
 */
#include "movements/production_rules.h"
#include "recordstore/dates.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
namespace msg = production_messages;

namespace {

double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

} // namespace

// The province is the two letters after "IT00", so "IT00VRA00001X" gives "VR". VR, GO, BZ and PN
// count hectolitre degrees in whole units, and AO uses a typed excise. Another province gets whole
// units only when its code equals the configured one after trimming spaces. The match is
// case-sensitive, and an empty setting never matches.
TEST(ExciseRulesTest, TheProvinceOfTheExciseCodeAndTheConfiguredCodeChooseTheRules)
{
    struct Case {
        const char *exciseCode;
        const char *configured;
        bool wholeUnits, typedExcise;
    };
    const Case cases[] = {
        {"IT00MIA00001X", "", false, false},
        {"IT00VRA00001X", "", true, false},
        {"IT00GOA00001X", "", true, false},
        {"IT00BZA00001X", "", true, false},
        {"IT00PNA00001X", "", true, false},
        {"IT00AOA00001X", "", false, true},
        {"IT00MIA00001X", "IT00MIA00001X", true, false},
        {"IT00MIA00002X", "IT00MIA00001X", false, false},
        {"IT00MIA00001X", " IT00MIA00001X ", true, false},
        // An empty setting selects nothing, not even a company whose code is still blank.
        {"", "", false, false},
        {"IT00vrA00001X", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exciseCode);
        const ExciseRules rules = ExciseRulesFor(QString::fromLatin1(c.exciseCode), QString::fromLatin1(c.configured));
        EXPECT_EQ(rules.wholeUnitDegrees, c.wholeUnits);
        EXPECT_EQ(rules.typedExcise, c.typedExcise);
    }
    EXPECT_EQ(ProvinceCode(u"IT00VRA00001X"_s), u"VR"_s);
}

// Examples: 1000 × 12 / 100 = 120 and 120 × 2.99 = 358.80. 1234.5 × 11.25 / 100 = 138.88125, or
// 139 in whole units. 1000 × 12.45 / 100 = 124.5 rounds half up to 125. 138.88125 × 2.99 =
// 415.2549… gives 415.25. With no rate the excise is 0, and a typed excise is kept to five
// decimals.
TEST(BrewAmountsTest, HectolitreDegreesAndExciseOfABrew)
{
    const ExciseRules decimals{false, false};
    const ExciseRules wholeUnits{true, false};
    const ExciseRules typed{false, true};
    struct Case {
        const char *name;
        double litres, plato;
        ExciseRules rules;
        std::optional<double> rate;
        double typedExcise;
        double hectolitreDegrees, excise;
    };
    const Case cases[] = {
        {"1000 L at 12", 1000, 12, decimals, 2.99, 0, 120, 358.80},
        {"5 decimals", 1234.5, 11.25, decimals, std::nullopt, 0, 138.88125, 0},
        {"whole units", 1234.5, 11.25, wholeUnits, std::nullopt, 0, 139, 0},
        {"whole units round half up", 1000, 12.45, wholeUnits, 1, 0, 125, 125},
        {"excise to cents", 1234.5, 11.25, decimals, 2.99, 0, 138.88125, 415.25},
        {"no rate in force", 1000, 12, decimals, std::nullopt, 0, 120, 0},
        {"typed excise kept", 1000, 12, typed, 2.99, 123.456789, 120, 123.45679},
        {"typed excise empty", 1000, 12, typed, 2.99, 0, 120, 0},
        {"inputs taken to 5 decimals", 1000.000004, 12.000004, decimals, std::nullopt, 0, 120, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BrewAmounts amounts = ComputeBrewAmounts(c.litres, c.plato, c.rules, c.rate, c.typedExcise);
        EXPECT_DOUBLE_EQ(amounts.hectolitreDegrees, c.hectolitreDegrees);
        EXPECT_DOUBLE_EQ(amounts.excise, c.excise);
    }
    // The excise is the stored value, to the cent: 120 x 2.99 is 358.8 exactly, not 358.80000001.
    EXPECT_EQ(ComputeBrewAmounts(1000, 12, decimals, 2.99, 0).excise, 358.8);
    EXPECT_EQ(HectolitreDegrees(1234.5, 11.25, false), 138.88125);
    EXPECT_EQ(ExciseDue(120, 2.99), 358.8);
}

// An energy meter multiplies the difference by the coefficient: 500 × 1.875 = 937.5. Rule "A"
// rounds that to 938, while "D" or blank keeps five decimals, so 3 × 0.1234567 gives 0.37037. A
// litre counter ignores both and gives 500. Readings 4 billion apart show the difference is taken
// beyond 32-bit range.
TEST(LitresFromMeterTest, EnergyMetersUseTheCoefficientAndTheRoundingRule)
{
    struct Case {
        const char *name;
        qint32 start, end;
        double coefficient;
        bool energyMeter;
        const char *rounding;
        double litres;
    };
    const Case cases[] = {
        {"energy, decimals kept", 1000, 1500, 1.875, true, "D", 937.5},
        {"energy, whole litres", 1000, 1500, 1.875, true, "A", 938},
        {"energy, blank rule keeps decimals", 1000, 1500, 1.875, true, " ", 937.5},
        {"energy, 5 decimals", 0, 3, 0.1234567, true, "D", 0.37037},
        {"litre counter", 1000, 1500, 1.875, false, "A", 500},
        {"readings far apart", -2000000000, 2000000000, 1, false, "", 4000000000.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(LitresFromMeter(c.start, c.end, c.coefficient, c.energyMeter, QString::fromLatin1(c.rounding)),
                         c.litres);
    }
}

// A PEC date on or after the production day, even the same day at a later hour, is moved to the
// day before and warned. A zero date means none and is left alone. On 1 January 2016 the day
// before is 31 December 2015.
TEST(PecDateTest, ThePreventiveCommunicationMovesBeforeTheBrew)
{
    struct Case {
        const char *name;
        double pecDate, productionDate, adjusted;
        bool warns;
    };
    const Case cases[] = {
        {"same day", day(10), day(10), day(9), true},
        {"later", day(20), day(10), day(9), true},
        {"same day, later hour", day(10) + 0.4, day(10), day(9), true},
        {"day before", day(9), day(10), day(9), false},
        {"long before", day(1, 1), day(10), day(1, 1), false},
        {"no PEC date", 0, day(10), 0, false},
        {"across the year", day(1, 1, 2016), day(1, 1, 2016), day(31, 12, 2015), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PecDateBeforeProduction(c.pecDate, c.productionDate), c.adjusted);
        EXPECT_EQ(CheckPecDate(c.pecDate, c.productionDate),
                  c.warns ? FieldVerdict::warned(msg::PecDateNotBefore) : FieldVerdict::accepted());
    }
}

// Only exactly five characters in the form HH:MM pass. Hours 24 and 29 get HourRange, while hour
// 30, minute 75, a missing digit, a dot or a trailing space get TimeFormat.
TEST(FieldChecksTest, PecTime)
{
    struct Case {
        const char *text;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {"00:00", std::nullopt},
        {"23:59", std::nullopt},
        {"09:05", std::nullopt},
        {"24:00", msg::HourRange},
        {"29:59", msg::HourRange},
        {"12:75", msg::TimeFormat},
        {"30:00", msg::TimeFormat},
        {"", msg::TimeFormat},
        {":", msg::TimeFormat},
        {"1:30", msg::TimeFormat},
        {"12:3", msg::TimeFormat},
        {"12.30", msg::TimeFormat},
        {"12:30 ", msg::TimeFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CheckPecTime(QString::fromLatin1(c.text)),
                  c.refusal ? FieldVerdict::refused(*c.refusal) : FieldVerdict::accepted());
    }
}

// The coefficient must be above 0 and below 100000, and the litres above 0 and below 10^11.
// Degrees Plato below 7, zero included, only warn; 100 or more is refused.
TEST(FieldChecksTest, AmountLimits)
{
    using Check = FieldVerdict (*)(double);
    struct Case {
        const char *name;
        Check check;
        double value;
        FieldVerdict verdict;
    };
    const Case cases[] = {
        {"coefficient zero", CheckYieldCoefficient, 0, FieldVerdict::refused(msg::CoefficientPositive)},
        {"coefficient negative", CheckYieldCoefficient, -1, FieldVerdict::refused(msg::CoefficientPositive)},
        {"coefficient smallest", CheckYieldCoefficient, 0.000001, FieldVerdict::accepted()},
        {"coefficient largest", CheckYieldCoefficient, 99999.99999, FieldVerdict::accepted()},
        {"coefficient too large", CheckYieldCoefficient, 100000, FieldVerdict::refused(msg::CoefficientMaximum)},
        {"litres zero", CheckLitres, 0, FieldVerdict::refused(msg::LitresRequired)},
        {"litres smallest", CheckLitres, 0.000001, FieldVerdict::accepted()},
        {"litres largest", CheckLitres, 99999999999.99999, FieldVerdict::accepted()},
        {"litres too many", CheckLitres, 100000000000.0, FieldVerdict::refused(msg::LitresMaximum)},
        {"plato 12", CheckDegreesPlato, 12, FieldVerdict::accepted()},
        {"plato 7", CheckDegreesPlato, 7, FieldVerdict::accepted()},
        {"plato 6.5 warns", CheckDegreesPlato, 6.5, FieldVerdict::warned(msg::PlatoLow)},
        {"plato 0 warns", CheckDegreesPlato, 0, FieldVerdict::warned(msg::PlatoLow)},
        {"plato largest", CheckDegreesPlato, 99.99999, FieldVerdict::accepted()},
        {"plato 100 refused", CheckDegreesPlato, 100, FieldVerdict::refused(msg::PlatoMaximum)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check(c.value), c.verdict);
    }
}

// Both kinds need the final reading above the initial one. A washing also needs a positive final
// reading, so 0 → 0 yields both messages, in this order, and negative readings are refused only
// for a washing.
TEST(FieldChecksTest, MeterReadings)
{
    struct Case {
        qint32 start, end;
        FieldVerdict production, washing;
    };
    const FieldVerdict ok = FieldVerdict::accepted();
    const Case cases[] = {
        {500, 600, ok, ok},
        {1200, 1200, FieldVerdict::refused(msg::FinalAboveInitial), FieldVerdict::refused(msg::FinalAboveInitial)},
        {600, 500, FieldVerdict::refused(msg::FinalAboveInitial), FieldVerdict::refused(msg::FinalAboveInitial)},
        {0, 0, FieldVerdict::refused(msg::FinalAboveInitial),
         FieldVerdict::refused(QStringList{msg::FinalPositive, msg::FinalAboveInitial})},
        {-10, -5, ok, FieldVerdict::refused(msg::FinalPositive)},
        {0, 1, ok, ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
        EXPECT_EQ(CheckProductionMeter(c.start, c.end), c.production);
        EXPECT_EQ(CheckWashingMeter(c.start, c.end), c.washing);
    }
}

// Spaces alone count as no note, like a null string; a note with surrounding spaces is accepted.
TEST(FieldChecksTest, ARectificationNeedsANote)
{
    EXPECT_EQ(CheckRectificationNote(u"   "_s), FieldVerdict::refused(msg::NoteRequired));
    EXPECT_EQ(CheckRectificationNote(QString()), FieldVerdict::refused(msg::NoteRequired));
    EXPECT_EQ(CheckRectificationNote(u" errore di lettura "_s), FieldVerdict::accepted());
}
