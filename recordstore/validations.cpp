#include "recordstore/validations.h"

#include <algorithm>
#include <array>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isDigitOrCapital(QChar c)
{
    return isDigit(c) || isCapital(c);
}

// Value of a tax-code character in an odd position (1st, 3rd, ... 15th). A digit counts as
// the letter in the same place of the alphabet (0 as A, 1 as B, ...).
int oddValue(QChar c)
{
    static constexpr std::array<int, 26> byLetter = {
        1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23,
    };
    const int index = isDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A';
    return byLetter[std::size_t(index)];
}

// Value of a tax-code character in an even position (2nd, 4th, ... 14th): digits count as
// themselves, letters as their place in the alphabet from 0.
int evenValue(QChar c)
{
    return isDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A';
}

} // namespace

bool IsValidVatNumber(QStringView text)
{
    if (text.size() != 11 || !std::all_of(text.begin(), text.end(), isDigit))
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        const int digit = text[i].unicode() - u'0';
        if (i % 2 == 0) {
            sum += digit;
        } else {
            const int doubled = digit * 2;
            sum += doubled / 10 + doubled % 10;
        }
    }
    const int check = (10 - sum % 10) % 10;
    return text[10].unicode() - u'0' == check;
}

bool IsValidTaxCode(QStringView text)
{
    if (text.size() != 16)
        return true;
    if (!std::all_of(text.begin(), text.end(), isDigitOrCapital))
        return false;
    int sum = 0;
    for (qsizetype i = 0; i < 15; ++i)
        sum += i % 2 == 0 ? oddValue(text[i]) : evenValue(text[i]);
    return text[15] == QChar(u'A' + sum % 26);
}

bool IsValidExciseCode(QStringView text)
{
    return text.size() == 13 && text.startsWith(u"IT00") && text[6] == u'A'
           && std::all_of(text.begin(), text.end(), isDigitOrCapital);
}
