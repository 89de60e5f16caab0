/*
 * Unit tests of the code_editor rules that need no screen: when a product code or a key counts as
 * entered, the wording of the protocol heading, and the formatting of excise amounts, each of
 * which must also read back through ParseDecimal.
 */
#include "masterdata/code_editor_rules.h"
#include "recordstore/numbers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace code_editor;

TEST(CodeEditorRulesTest, AProductCodeCountsAsEnteredFromTheFirstDigitOfItsNcPart)
{
    EXPECT_TRUE(isProductCodeEntered(u"2203-00010000-00-0000"));
    // The part before the dash may be blank; a digit after the first dash is enough.
    EXPECT_TRUE(isProductCodeEntered(u"    -2"));
    // Blanks after the dash count as nothing entered, and so does a letter where the first digit
    // belongs.
    EXPECT_FALSE(isProductCodeEntered(u"2203-        -  -    "));
    EXPECT_FALSE(isProductCodeEntered(u"2203-X0010000"));
    EXPECT_FALSE(isProductCodeEntered(u"2203-"));
    EXPECT_FALSE(isProductCodeEntered(u""));
}

TEST(CodeEditorRulesTest, AKeyIsEnteredWhenItDoesNotBeginWithABlank)
{
    EXPECT_TRUE(isKeyEntered(u"ITBGU100"));
    EXPECT_FALSE(isKeyEntered(u""));
    EXPECT_FALSE(isKeyEntered(u" ITBGU100"));
}

TEST(CodeEditorRulesTest, TheProtocolHeadingNamesTheOfficeOrLeavesABlankForAnUnknownOne)
{
    EXPECT_EQ(protocolOfficeText(u"ITBGU100"_s, u"UFFICIO DELLE DOGANE DI BERGAMO"_s, u"1234/RU"_s, u"02/01/2015"_s),
              u"ITBGU100 di UFFICIO DELLE DOGANE DI BERGAMO protocollo n. 1234/RU del 02/01/2015"_s);
    // With no office name the text between "di" and "protocollo" is a single blank, giving three
    // spaces in a row.
    EXPECT_EQ(protocolOfficeText(u"ITXXX999"_s, std::nullopt, u"7"_s, u"31/12/2014"_s),
              u"ITXXX999 di   protocollo n. 7 del 31/12/2014"_s);
}

TEST(CodeEditorRulesTest, AnExciseAmountShowsTwoDecimalsOrEveryDecimalItHolds)
{
    // Two decimals at least (2.5 shows "2,50"), every decimal beyond that kept (3.12345), comma as
    // decimal sign and dot as thousands separator (1234.5 shows "1.234,50").
    const std::pair<double, QString> cases[] = {
        {2.98, u"2,98"_s},     {2.5, u"2,50"_s},       {3, u"3,00"_s},
        {3.12345, u"3,12345"_s}, {2.704, u"2,704"_s}, {1234.5, u"1.234,50"_s},
    };
    for (const auto &[amount, text] : cases) {
        EXPECT_EQ(exciseAmountText(amount), text) << amount;
        // What is shown reads back as the stored amount.
        EXPECT_DOUBLE_EQ(ParseDecimal(text, AmountDecimals), amount) << amount;
    }
}
