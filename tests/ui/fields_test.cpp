/*
 * Drives the input-field widgets with simulated key clicks and checks the text shown, the cursor
 * position, the edit signal and the value read back. AmountField gets most of the cases: keys are
 * filtered, a typed point turns into the one decimal comma, the integer part is regrouped with
 * thousands points after every key, no digit goes before the sign, and the value is read from at
 * most 20 characters. IntegerField, DateField, TimeField, UpperTextField and ConfirmField each
 * have a table of cases. Every row builds a new field, so nothing carries over from one row to the
 * next.
 */
#include "recordstore/dates.h"
#include "ui/fields.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One row: the keys typed into an empty field, the text expected after them and the number value()
// must return.
struct TypingCase {
    const char *keys;
    const char *shown;
    double value;
};

class AmountTyping : public ::testing::TestWithParam<TypingCase> {};

} // namespace

// keyClicks sends one key event per character, so the filtering and regrouping run after each key:
// typing "1234" passes through "123" and then becomes "1.234".
TEST_P(AmountTyping, KeysAreFilteredAndTheIntegerPartRegroupedAfterEachKey)
{
    const TypingCase &c = GetParam();
    AmountField field;
    QTest::keyClicks(&field, QString::fromUtf8(c.keys));
    EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a value such as -1234.56789 only
    // has to read as the nearest double.
    EXPECT_DOUBLE_EQ(field.value(), c.value);
}

// The limit in the last two rows, traced: 15 digits with 4 points make 19 characters, and a 16th
// digit would need 5 points and 21 characters, so the "6" and "7" are refused. In the second row
// 11 digits take 14 characters, the comma makes 15 and five decimals reach 20, so the sixth "9" is
// refused.
INSTANTIATE_TEST_SUITE_P(Keys, AmountTyping, ::testing::Values(
    TypingCase{"1234.5", "1.234,5", 1234.5},          // "." typed becomes ","
    TypingCase{"1234567", "1.234.567", 1234567},
    TypingCase{"-1234,56789", "-1.234,56789", -1234.56789},
    TypingCase{"12a3 b", "123", 123},                   // letters and spaces refused
    TypingCase{"1-2", "12", 12},                        // "-" only into an empty field
    TypingCase{"--5", "-5", -5},
    TypingCase{"1,2,3", "1,23", 1.23},                  // one comma only
    TypingCase{"1.2.3", "1,23", 1.23},
    TypingCase{",5", ",5", 0.5},
    TypingCase{"1234,5678", "1.234,5678", 1234.5678},   // the comma part is never regrouped
    // The value is read from the first 20 characters: keys that would go beyond are refused.
    TypingCase{"12345678901234567", "123.456.789.012.345", 123456789012345.0},
    TypingCase{"99999999999,999999", "99.999.999.999,99999", 99999999999.99999}));

// The field is regrouped around the cursor. Typing 9 after "1" gives "19.234,5" with the cursor at
// 2. A third digit adds a point: "1.987.234,5", and the cursor moves from 3 to 5 so that it stays
// right of the "7".
TEST(AmountFieldTest, TypingInsideTheNumberKeepsTheCursorBesideTheSameDigit)
{
    AmountField field;
    field.setText(QStringLiteral("1.234,5"));
    field.setCursorPosition(1); // after "1"
    QTest::keyClick(&field, Qt::Key_9);
    EXPECT_EQ(field.text(), u"19.234,5");
    EXPECT_EQ(field.cursorPosition(), 2);
    QTest::keyClick(&field, Qt::Key_8);
    EXPECT_EQ(field.text(), u"198.234,5");
    EXPECT_EQ(field.cursorPosition(), 3);
    QTest::keyClick(&field, Qt::Key_7);
    EXPECT_EQ(field.text(), u"1.987.234,5");
    EXPECT_EQ(field.cursorPosition(), 5); // "1.987|"
}

// Backspace at 2 in "1.234.567,5" steps over the point and removes the "1", leaving the cursor at
// 0. Delete at 3 in "234.567,5" steps over the point and removes the "5": the digits 23467 regroup
// as "23.467,5".
TEST(AmountFieldTest, BackspaceAndDeleteSkipThousandsPointsAndRegroup)
{
    AmountField field;
    field.setText(QStringLiteral("1.234.567,5"));
    field.setCursorPosition(2); // just after the first point
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), u"234.567,5");
    EXPECT_EQ(field.cursorPosition(), 0);
    field.setCursorPosition(3); // just before a point
    QTest::keyClick(&field, Qt::Key_Delete);
    EXPECT_EQ(field.text(), u"23.467,5");
    // Moves the cursor to the end without selecting, so the two backspaces remove "5" and then
    // ",".
    field.end(false);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), u"23.467");
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_Backspace); // nothing before the cursor
    EXPECT_EQ(field.text(), u"23.467");
}

// After selectAll the typed minus replaces the whole text, so the field counts as empty and the
// sign is taken. The digit 5 typed at position 0 lands after the sign, giving -51234.
TEST(AmountFieldTest, ASignGoesOnlyIntoAnEmptyFieldAndNothingGoesBeforeIt)
{
    AmountField field;
    field.setText(QStringLiteral("12"));
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Minus); // replacing everything: the field is empty
    EXPECT_EQ(field.text(), u"-");
    QTest::keyClicks(&field, QStringLiteral("1234"));
    EXPECT_EQ(field.text(), u"-1.234");
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_5);
    EXPECT_EQ(field.text(), u"-51.234");
    EXPECT_DOUBLE_EQ(field.value(), -51234);
}

// "12x34" has four accepted keys, so textEdited fires four times and "x" fires nothing. The last
// signal already carries the regrouped "1.234".
TEST(AmountFieldTest, EveryAcceptedKeyReportsTheEditAndRefusedKeysDoNot)
{
    AmountField field;
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QTest::keyClicks(&field, QStringLiteral("12x34"));
    ASSERT_EQ(edited.size(), 4);
    EXPECT_EQ(edited.last().first().toString(), u"1.234");
}

// setValue with a count of decimals pads to that count ("1.234.567,50"). Without a count no
// trailing zero is shown. value(2) rounds to two decimals: 2.345678 reads as 2.35.
TEST(AmountFieldTest, ValuesWrittenBackUseTheDisplayForm)
{
    AmountField field;
    field.setValue(1234567.5, 2);
    EXPECT_EQ(field.text(), u"1.234.567,50");
    field.setValue(1234.5);
    EXPECT_EQ(field.text(), u"1.234,5");
    EXPECT_DOUBLE_EQ(field.value(2), 1234.5);
    field.setValue(2.345678);
    EXPECT_DOUBLE_EQ(field.value(2), 2.35);
}

// Backspace is ignored as well as the digits.
TEST(AmountFieldTest, AReadOnlyFieldIgnoresTyping)
{
    AmountField field;
    field.setText(QStringLiteral("1.234"));
    field.setReadOnly(true);
    QTest::keyClicks(&field, QStringLiteral("56"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), u"1.234");
}

namespace {

// negativeAllowed chooses whether a leading minus is taken at all.
struct IntegerCase {
    bool negativeAllowed;
    const char *keys;
    const char *shown;
    qint32 value;
};

class IntegerTyping : public ::testing::TestWithParam<IntegerCase> {};

} // namespace

// There is no regrouping here: "1234567" stays as typed, points and commas are dropped ("12.5,0"
// becomes "1250"), and an empty field reads 0.
TEST_P(IntegerTyping, OnlyDigitsAndALeadingSignAreTakenAndTheTextIsNotReformatted)
{
    const IntegerCase &c = GetParam();
    IntegerField field;
    field.setNegativeAllowed(c.negativeAllowed);
    QTest::keyClicks(&field, QString::fromUtf8(c.keys));
    EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(field.value(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Keys, IntegerTyping, ::testing::Values(
    IntegerCase{true, "1234567", "1234567", 1234567},
    IntegerCase{true, "12a3", "123", 123},
    IntegerCase{true, "12.5,0", "1250", 1250},
    IntegerCase{true, "-12", "-12", -12},
    IntegerCase{true, "1-2", "12", 12},
    IntegerCase{false, "-5", "5", 5},
    IntegerCase{true, "", "", 0}));

// Unlike AmountField, a digit typed at position 0 in front of a sign is refused outright rather
// than placed after the sign, so the text stays "-12".
TEST(IntegerFieldTest, BackspaceEditsAndNoDigitGoesBeforeTheSign)
{
    IntegerField field;
    QTest::keyClicks(&field, QStringLiteral("-120"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), u"-12");
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_7);
    EXPECT_EQ(field.text(), u"-12");
    field.setValue(650);
    EXPECT_EQ(field.text(), u"650");
    EXPECT_EQ(field.value(), 650);
}

// Each field starts with its cursor at 0, so the typed digits fill the mask from its first
// position. A date is returned only when all eight digits form a real day: 29/02 is valid in 2016
// but not in 2015, and an incomplete or empty mask gives no date and a value of 0.0.
TEST(DateFieldTest, TheMaskedTextGivesTheDateOnlyWhenItIsOne)
{
    const struct {
        const char *keys;
        std::optional<QDate> date;
    } cases[] = {
        {"01032015", QDate(2015, 3, 1)},
        {"29022016", QDate(2016, 2, 29)},
        {"29022015", std::nullopt}, // not a leap year
        {"3112", std::nullopt},     // incomplete
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        DateField field;
        field.setCursorPosition(0);
        QTest::keyClicks(&field, QString::fromUtf8(c.keys));
        EXPECT_EQ(field.date(), c.date);
        EXPECT_DOUBLE_EQ(field.value(), c.date ? dates::fromDate(*c.date) : 0.0);
    }
}

// Letters are refused, and the typed slash lands on the mask's own slash, so the text matches what
// the digits alone would give.
TEST(DateFieldTest, SlashesAreTheMasksAndStoredValuesRoundTrip)
{
    DateField field;
    field.setCursorPosition(0);
    QTest::keyClicks(&field, QStringLiteral("0a1/03x2015"));
    EXPECT_EQ(field.text(), u"01/03/2015");

    // A stored value of a day plus 0.75 shows only the day. setValue(0) and an invalid QDate both
    // leave the field with no date.
    field.setValue(dates::fromDate(QDate(2014, 12, 31)) + 0.75); // the time of day is dropped
    EXPECT_EQ(field.text(), u"31/12/2014");
    EXPECT_EQ(field.date(), QDate(2014, 12, 31));
    field.setValue(0);
    EXPECT_EQ(field.date(), std::nullopt);
    field.setDate(QDate(2015, 1, 2));
    EXPECT_DOUBLE_EQ(field.value(), dates::fromDate(QDate(2015, 1, 2)));
    field.setDate(QDate());
    EXPECT_EQ(field.date(), std::nullopt);
}

// 2400 and 1275 fill the mask but fall outside 00:00–23:59, and "12" leaves it incomplete. setTime
// pads each part to two digits ("09:05").
TEST(TimeFieldTest, HoursAndMinutesMustBeInRange)
{
    const struct {
        const char *keys;
        std::optional<QTime> time;
    } cases[] = {
        {"1230", QTime(12, 30)},
        {"0000", QTime(0, 0)},
        {"2359", QTime(23, 59)},
        {"2400", std::nullopt},
        {"1275", std::nullopt},
        {"12", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        TimeField field;
        field.setCursorPosition(0);
        QTest::keyClicks(&field, QString::fromUtf8(c.keys));
        EXPECT_EQ(field.time(), c.time);
    }
    TimeField field;
    field.setTime(QTime(9, 5));
    EXPECT_EQ(field.text(), u"09:05");
}

// With a maximum length of 13, the 19 typed keys are cut after "X". insert(), the path a paste
// takes, also raises accented letters ("à" becomes "À").
TEST(UpperTextFieldTest, LettersBecomeCapitalsWithinTheMaximumLength)
{
    UpperTextField field(13);
    QTest::keyClicks(&field, QStringLiteral("it00mia00001x-extra"));
    EXPECT_EQ(field.text(), u"IT00MIA00001X");
    field.clear();
    field.insert(QStringLiteral("città")); // what a paste does
    EXPECT_EQ(field.text(), u"CITTÀ");
}

// Upper raises the letters as they are typed and keeps only two of them ("SIX" becomes "SI").
// AsTyped confirms only "SI" typed in capitals, and a lone "S" never confirms.
TEST(ConfirmFieldTest, OnlyExactlySIConfirms)
{
    const struct {
        ConfirmField::LetterCase letterCase;
        const char *keys;
        const char *shown;
        bool confirmed;
    } cases[] = {
        {ConfirmField::LetterCase::Upper, "si", "SI", true},
        {ConfirmField::LetterCase::Upper, "SIX", "SI", true},
        {ConfirmField::LetterCase::Upper, "no", "NO", false},
        {ConfirmField::LetterCase::AsTyped, "si", "si", false},
        {ConfirmField::LetterCase::AsTyped, "SI", "SI", true},
        {ConfirmField::LetterCase::AsTyped, "S", "S", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        ConfirmField field(c.letterCase);
        QTest::keyClicks(&field, QString::fromUtf8(c.keys));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(field.isConfirmed(), c.confirmed);
    }
}
