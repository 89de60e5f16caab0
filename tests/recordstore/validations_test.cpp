/*
 * Tests three code validators by running tables of inputs and expected verdicts through each one.
 * IsValidVatNumber must accept only eleven digits that carry a matching check digit.
 * IsValidTaxCode checks a sixteen-character upper-case code with its control letter, and lets
 * every other length through. IsValidExciseCode checks a fixed thirteen-character shape. Each
 * failure message shows the offending input in quotes.
 */
#include "recordstore/validations.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// One input, as a UTF-16 literal that converts straight to QStringView, and whether the validator
// must accept it.
struct CodeCase {
    const char16_t *text;
    bool valid;
};

// Quotes the text so that leading or trailing spaces and the empty string can be seen in a failure
// message.
std::string shown(const char16_t *text)
{
    return '"' + QString::fromUtf16(text).toStdString() + '"';
}

} // namespace

TEST(IsValidVatNumber, AcceptsOnlyElevenDigitsWithTheirCheckDigit)
{
    const CodeCase cases[] = {
        {u"00743110157", true},
        {u"12114700151", true},
        {u"01234567897", true},
        {u"12345678903", true},
        // Doubled digits of 10 or more count with the sum of their digits.
        {u"99999999990", true},
        {u"00743110158", false},
        {u"12345678900", false},
        {u"99999999995", false},
        // Two neighbouring digits swapped.
        {u"07043110157", false},
        {u"0074311015", false},
        {u"007431101570", false},
        {u"0074311015A", false},
        {u" 0743110157", false},
        {u"IT00743110157", false},
        {u"", false},
    };
    // EXPECT rather than ASSERT, so one run reports every failing case.
    for (const auto &c : cases)
        EXPECT_EQ(IsValidVatNumber(QStringView(c.text)), c.valid) << shown(c.text);
}

TEST(IsValidTaxCode, ChecksTheControlLetterOfSixteenCharacters)
{
    // Cases cover a lower-case code, a lower-case control letter alone, a space or hyphen inside
    // the code, and a non-ASCII control letter.
    const CodeCase cases[] = {
        {u"RSSMRA85T10A562S", true},
        {u"BNCLRA70A41F205E", true},
        {u"MRNLCU99E20L219P", true},
        // A letter standing for a digit (homocode) is valued by the same tables.
        {u"RSSMRA85T10A56NH", true},
        {u"RSSMRA85T10A562T", false},
        {u"RSSMRA85T10A56NS", false},
        // What the odd and even tables would give if swapped.
        {u"RSSMRA85T10A562Q", false},
        {u"BNCLRA70A41F250E", false},
        {u"rssmra85t10a562s", false},
        {u"RSSMRA85T10A562s", false},
        {u"RSSMRA85T10A56 S", false},
        {u"RSSMRA85T10A5-2S", false},
        {u"RSSMRA85T10A562\u00c8", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidTaxCode(QStringView(c.text)), c.valid) << shown(c.text);
}

TEST(IsValidTaxCode, LetsEveryOtherLengthPassUnchecked)
{
    // A company's tax code is its 11-digit number.
    for (const char16_t *text : {u"00743110157", u"", u"x", u"RSSMRA85T10A562", u"RSSMRA85T10A562SX"})
        EXPECT_TRUE(IsValidTaxCode(QStringView(text))) << shown(text);
}

TEST(IsValidExciseCode, WantsItsShape)
{
    // The shape is exactly thirteen characters with the leading IT00 fixed; a B where every valid
    // case has A is rejected, as is lower case anywhere.
    const CodeCase cases[] = {
        {u"IT00BSA00123Z", true},
        {u"IT00RMA000010", true},
        {u"IT0012A3456XY", true},
        {u"IT00BSA00123", false},
        {u"IT00BSA00123ZZ", false},
        {u"IT01BSA00123Z", false},
        {u"XT00BSA00123Z", false},
        {u"IT00BSB00123Z", false},
        {u"IT00BSa00123Z", false},
        {u"it00bsa00123z", false},
        {u"IT00BSA0012-Z", false},
        {u"IT00BSA00123 ", false},
        {u"IT00", false},
        {u"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidExciseCode(QStringView(c.text)), c.valid) << shown(c.text);
}
