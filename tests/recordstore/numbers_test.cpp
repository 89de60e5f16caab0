#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct IntegerCase {
    const char16_t *text;
    qint32 expected;
};

struct DecimalCase {
    const char16_t *text;
    int decimals;
    double expected;
};

struct FormatCase {
    double value;
    int width;
    int decimals;
    const char16_t *expected;
};

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

struct GroupCase {
    const char16_t *typed;
    const char16_t *expected;
};

} // namespace

TEST(ParseInteger, CollectsEveryDigitAndTakesTheSignFromAnyMinus)
{
    const IntegerCase cases[] = {
        {u"a-12b3", -123},
        {u"1.234", 1234},
        {u"12-3", -123},
        {u"5-", -5},
        {u"  42  ", 42},
        {u"007", 7},
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<qint32>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseInteger(QStringView(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(ParseInteger, ReadsOnlyTheFirstTwentyCharacters)
{
    // The 20th character is the "1"; the "2" and the "-" after it are not read.
    const QString digitAfterLimit = QString(19, u' ') + u"12";
    EXPECT_EQ(ParseInteger(digitAfterLimit), 1);
    const QString minusAfterLimit = u"123" + QString(17, u' ') + u"-";
    EXPECT_EQ(ParseInteger(minusAfterLimit), 123);
    const QString minusAtLimit = u"123" + QString(16, u' ') + u"-";
    EXPECT_EQ(ParseInteger(minusAtLimit), -123);
}

TEST(ParseInteger, StopsAtTheLimitsOfItsRange)
{
    EXPECT_EQ(ParseInteger(u"2147483648"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ParseInteger(u"99999999999999999999"), std::numeric_limits<qint32>::max());
    EXPECT_EQ(ParseInteger(u"-2147483649"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(ParseInteger(u"-9999999999999999999"), std::numeric_limits<qint32>::min());
}

TEST(ParseDecimal, ReadsItalianNumbersAndRoundsThem)
{
    const DecimalCase cases[] = {
        {u"1.234,5", 2, 1234.5},
        {u"-1.234,567", 2, -1234.57},
        {u"1.234.567,891", 3, 1234567.891},
        {u"12,3456", 0, 12.0},
        {u"12,5", 0, 13.0},
        {u",5", 2, 0.5},
        {u"7", 2, 7.0},
        {u"7,", 2, 7.0},
        // Points before the comma are thousands separators, wherever they stand.
        {u"1.5", 2, 15.0},
        // Only the first comma separates; the digits after it are all fraction.
        {u"1,2,3", 2, 1.23},
        {u"1,2.3", 2, 1.23},
        {u"5-", 2, -5.0},
        {u"EUR -3,25 ", 2, -3.25},
        // Half away from zero, also where the binary value lies just below the half.
        {u"1,005", 2, 1.01},
        {u"2,675", 2, 2.68},
        {u"-2,675", 2, -2.68},
        {u"", 2, 0.0},
        {u"abc", 2, 0.0},
        {u"-,", 2, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseDecimal(QStringView(c.text), c.decimals), c.expected)
            << QString::fromUtf16(c.text).toStdString() << " with " << c.decimals << " decimals";
}

TEST(ParseDecimal, ReadsOnlyTheFirstTwentyCharacters)
{
    // 20 characters exactly, then digits and a minus that are not read.
    const QString text = QStringLiteral("1234567890,12345678999-");
    ASSERT_EQ(QStringView(text).left(20), u"1234567890,123456789");
    EXPECT_EQ(ParseDecimal(text, 5), 1234567890.12346);
    EXPECT_EQ(ParseDecimal(QString(QString(20, u' ') + u"5"), 2), 0.0);
}

TEST(FormatNumber, WritesTheItalianDisplayForm)
{
    const FormatCase cases[] = {
        {1234567.5, 0, 2, u"1.234.567,50"},
        {1234.5, 0, 0, u"1.234,5"},
        {1234, 0, 0, u"1.234"},
        {-0.5, 0, 2, u"-0,50"},
        {0, 0, 0, u"0"},
        {0, 0, 2, u"0,00"},
        {-1.25, 0, 0, u"-1,25"},
        {0.25, 0, 0, u"0,25"},
        {123, 0, 0, u"123"},
        {1000, 0, 0, u"1.000"},
        {999999, 0, -1, u"999.999"},
        {-1234567.891, 0, 2, u"-1.234.567,89"},
        {12.5, 0, 4, u"12,5000"},
        // None: the value is rounded to units.
        {1234.5, 0, -1, u"1.235"},
        {-1234.4, 0, -1, u"-1.234"},
        // Automatic: as many decimals as the fraction needs once rounded to 5 decimals.
        {0.1 + 0.2, 0, 0, u"0,3"},
        {0.123456, 0, 0, u"0,12346"},
        {1234.999996, 0, 0, u"1.235"},
        {2.000004, 0, 0, u"2"},
        {-0.000001, 0, 0, u"0"},
        // Decimals are rounded half away from zero, past the binary noise.
        {2.675, 0, 2, u"2,68"},
        {1.005, 0, 2, u"1,01"},
        {-1.005, 0, 2, u"-1,01"},
        {9.995, 0, 2, u"10,00"},
        // A value that shows as zero carries no sign.
        {-0.004, 0, 2, u"0,00"},
        {-0.0000004, 0, 6, u"0,000000"},
        // Large values: four separators, and more digits than that keep them all.
        {123456789012345.0, 0, 0, u"123.456.789.012.345"},
        {-123456789012345.0, 0, -1, u"-123.456.789.012.345"},
        {1e18, 0, -1, u"1.000.000.000.000.000.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), QString::fromUtf16(c.expected))
            << c.value << " width " << c.width << " decimals " << c.decimals;
}

TEST(FormatNumber, RightAlignsTheIntegerPartInOneMoreThanTheWidth)
{
    const FormatCase cases[] = {
        {7, 8, 2, u"        7,00"},
        {7, 1, 0, u" 7"},
        {-7, 3, -1, u"  -7"},
        {1234.5, 6, 1, u"  1.234,5"},
        {-1234567.891, 12, 2, u"   -1.234.567,89"},
        // A wider integer part is never cut.
        {1234567, 3, -1, u"1.234.567"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.decimals), QString::fromUtf16(c.expected))
            << c.value << " width " << c.width << " decimals " << c.decimals;
    // The integer part, sign included, fills width + 1 characters whatever the decimals.
    EXPECT_EQ(FormatNumber(-3.5, 5, 1).indexOf(u','), 6);
    EXPECT_EQ(FormatNumber(12345.25, 5, 0).indexOf(u','), 6);
}

TEST(FormatNumber, ShowsNonNumbersAsZero)
{
    EXPECT_EQ(FormatNumber(std::nan(""), 0, 2), u"0,00");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 3, 0), u"   0");
}

TEST(FormatNumber, ReadsBackAsTheSameValue)
{
    for (const double value : {0.0, 1.5, -1234.56, 98765.4321, 1234567.89, -0.01}) {
        const QString text = FormatNumber(value, 0, 0);
        EXPECT_EQ(ParseDecimal(text, 5), value) << text.toStdString();
    }
}

TEST(Power, MultipliesTheBaseByItself)
{
    EXPECT_EQ(Power(2, 10), 1024.0);
    EXPECT_EQ(Power(10, 1), 10.0);
    EXPECT_EQ(Power(10, 5), 100000.0);
    EXPECT_EQ(Power(1.5, 2), 2.25);
    EXPECT_EQ(Power(-2, 3), -8.0);
    EXPECT_EQ(Power(10, 0), 1.0);
    EXPECT_EQ(Power(10, -2), 1.0);
}

TEST(RoundTo, RoundsHalfAwayFromZero)
{
    const RoundCase cases[] = {
        {2.3456, 2, 2.35},
        {-2.3456, 2, -2.35},
        {1.5, 0, 2.0},
        {-1.5, 0, -2.0},
        {2.5, 0, 3.0},
        {0.5, 0, 1.0},
        {0.49, 0, 0.0},
        {2.344, 2, 2.34},
        {9.995, 2, 10.0},
        {99.5, 0, 100.0},
        {-99.5, 0, -100.0},
        {123456789.125, 2, 123456789.13},
        {1234567890123.5, 0, 1234567890124.0},
        // Binary noise: these doubles lie just below the half.
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {1.115, 2, 1.12},
        {0.285, 2, 0.29},
        {0.1 + 0.2, 1, 0.3},
        {0.1 + 0.2, 5, 0.3},
        // The value is taken to 5 decimals first, and only then to the decimals asked.
        {1.004996, 2, 1.01},
        {1.004994, 2, 1.0},
        {1.123456789, 8, 1.12346},
        // Zero or fewer decimals: whole units (dates are compared so).
        {45000.5, 0, 45001.0},
        {45000.49999, 0, 45000.0},
        {15.5, -1, 16.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(RoundTo, NeverGivesNegativeZero)
{
    EXPECT_FALSE(std::signbit(RoundTo(-0.001, 2)));
    EXPECT_FALSE(std::signbit(RoundTo(-0.4, 0)));
}

TEST(CompactDate, WritesYearMonthDay)
{
    EXPECT_EQ(CompactDate(dates::fromDate(QDate(2015, 3, 7))), u"20150307");
    EXPECT_EQ(CompactDate(dates::fromDate(QDate(1999, 12, 31))), u"19991231");
    // The time of day does not move the date.
    EXPECT_EQ(CompactDate(dates::fromDate(QDate(2024, 2, 29)) + 0.99), u"20240229");
}

TEST(CompactDate, DayZeroIsTheThirtiethOfDecember1899)
{
    // A date never set (0) is still a day: the flows write it as such.
    EXPECT_EQ(CompactDate(0.0), u"18991230");
    EXPECT_EQ(CompactDate(0.5), u"18991230");
    EXPECT_EQ(CompactDate(-1.0), u"18991229");
}

TEST(CompactDate, GivesZerosWhenThereIsNoDate)
{
    for (const double value : {1e9, -1e9, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(CompactDate(value), u"00000000") << value;
}

TEST(GroupAmountText, RegroupsTheIntegerDigitsAsTheOperatorTypes)
{
    const GroupCase cases[] = {
        {u"", u""},
        {u"1", u"1"},
        {u"123", u"123"},
        {u"1234", u"1.234"},
        {u"1234567", u"1.234.567"},
        // The points already shown are dropped and the digits grouped anew.
        {u"1.2345", u"12.345"},
        {u"1.000.0000", u"10.000.000"},
        {u"12.34", u"1.234"},
        // The comma part stays as typed.
        {u"1234567,5", u"1.234.567,5"},
        {u"1234,", u"1.234,"},
        {u"1234,5678", u"1.234,5678"},
        {u",5", u",5"},
        {u"-", u"-"},
        {u"-1234", u"-1.234"},
        {u"-1234567,25", u"-1.234.567,25"},
        {u"-,5", u"-,5"},
        {u"123456789012345", u"123.456.789.012.345"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GroupAmountText(QStringView(c.typed)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.typed).toStdString();
}

TEST(GroupAmountText, ReadsBackAsTheTypedNumber)
{
    for (const char16_t *typed : {u"1234567,891", u"-98765,4", u"1.23456"}) {
        const QString grouped = GroupAmountText(QStringView(typed));
        EXPECT_EQ(ParseDecimal(grouped, 3), ParseDecimal(QStringView(typed), 3)) << grouped.toStdString();
    }
}
