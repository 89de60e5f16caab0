/*
 * Tests for the period codes: eleven month codes "01" to "11", plus "21" and "22" for the two
 * halves of December. Each code is checked against its name, every other string against being
 * rejected, and PeriodCodes() against the order of the table. A second test checks MonthName,
 * which names all twelve months. The last maps dates to codes with PeriodCodeOfDate, including the
 * mid-December split. It also walks every day of a year to show that each code is reached and
 * reached in order.
 */
#include "recordstore/periods.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Also fixes the expected order of PeriodCodes(), since the array is listed in that order.
struct PeriodCase {
    const char16_t *code;
    const char16_t *name;
};

struct DateCase {
    QDate date;
    const char16_t *code;
};

} // namespace

TEST(Periods, NameEveryCodeAndNothingElse)
{
    const PeriodCase periods[] = {
        {u"01", u"Gennaio"},   {u"02", u"Febbraio"},  {u"03", u"Marzo"},
        {u"04", u"Aprile"},    {u"05", u"Maggio"},    {u"06", u"Giugno"},
        {u"07", u"Luglio"},    {u"08", u"Agosto"},    {u"09", u"Settembre"},
        {u"10", u"Ottobre"},   {u"11", u"Novembre"},
        {u"21", u"1^ quindicina di dicembre"},
        {u"22", u"2^ quindicina di dicembre"},
    };
    // Built in table order, so the comparison with PeriodCodes() checks the order as well as the
    // set.
    QStringList expectedCodes;
    for (const auto &p : periods) {
        const QString code = QString::fromUtf16(p.code);
        expectedCodes << code;
        EXPECT_TRUE(IsValidPeriodCode(code)) << code.toStdString();
        EXPECT_EQ(PeriodName(code), QString::fromUtf16(p.name)) << code.toStdString();
    }
    EXPECT_EQ(PeriodCodes(), expectedCodes);

    // December has only its two halves.
    for (const char16_t *code : {u"12", u"00", u"1", u"011", u"13", u"20", u"23", u" 1", u"", u"ab"}) {
        // An invalid code also has no name, so callers can test validity or an empty name alike.
        EXPECT_FALSE(IsValidPeriodCode(QStringView(code))) << QString::fromUtf16(code).toStdString();
        EXPECT_TRUE(PeriodName(QStringView(code)).isEmpty()) << QString::fromUtf16(code).toStdString();
    }
}

// MonthName covers December even though no period code "12" exists; anything outside 1 to 12 gives
// an empty string.
TEST(Periods, MonthNamesIncludeDecember)
{
    const char16_t *names[] = {u"Gennaio", u"Febbraio", u"Marzo",     u"Aprile",  u"Maggio",   u"Giugno",
                               u"Luglio",  u"Agosto",   u"Settembre", u"Ottobre", u"Novembre", u"Dicembre"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(MonthName(month), QString::fromUtf16(names[month - 1])) << month;
    EXPECT_TRUE(MonthName(0).isEmpty());
    EXPECT_TRUE(MonthName(13).isEmpty());
    EXPECT_TRUE(MonthName(-1).isEmpty());
}

// The fifteenth of December is the last day of "21" and the sixteenth the first of "22". An
// invalid QDate gives an empty code.
TEST(Periods, EachDayFallsInOnePeriod)
{
    const DateCase cases[] = {
        {QDate(2015, 1, 1), u"01"},
        {QDate(2024, 2, 29), u"02"},
        {QDate(2015, 9, 30), u"09"},
        {QDate(2015, 10, 1), u"10"},
        {QDate(2015, 11, 30), u"11"},
        {QDate(2015, 12, 1), u"21"},
        {QDate(2015, 12, 15), u"21"},
        {QDate(2015, 12, 16), u"22"},
        {QDate(2015, 12, 31), u"22"},
        {QDate(), u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PeriodCodeOfDate(c.date), QString::fromUtf16(c.code)) << c.date.toString().toStdString();

    // Every day of a year lands on a valid code, and every code is reached.
    QStringList reached;
    // Codes are collected in first-seen order, so matching PeriodCodes() also shows the periods
    // follow one another through the calendar.
    for (QDate day(2023, 1, 1); day.year() == 2023; day = day.addDays(1)) {
        const QString code = PeriodCodeOfDate(day);
        ASSERT_TRUE(IsValidPeriodCode(code)) << day.toString().toStdString();
        if (!reached.contains(code))
            reached << code;
    }
    EXPECT_EQ(reached, PeriodCodes());
}
