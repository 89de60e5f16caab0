/*
 * Holds the widget-free helpers that the code editors share: when a product code or key counts as
 * typed, the protocol heading text, and the shown form of an excise amount.
 */
#include "masterdata/code_editor_rules.h"

#include "recordstore/numbers.h"

#include <algorithm>

namespace code_editor {

bool isProductCodeEntered(QStringView code)
{
    // For example, "ABCD-1" has '1' in its sixth position and counts as entered, while "ABCD-_" or
    // a shorter text does not.
    return code.size() > 5 && code[5] >= u'0' && code[5] <= u'9';
}

bool isKeyEntered(QStringView key)
{
    return !key.isEmpty() && !key.front().isSpace();
}

QString protocolOfficeText(const QString &officeCode, const std::optional<QString> &officeDescription,
                           const QString &protocolNumber, const QString &protocolDate)
{
    return officeCode + u" di " + officeDescription.value_or(QStringLiteral(" ")) + u" protocollo n. "
        + protocolNumber + u" del " + protocolDate;
}

QString exciseAmountText(double amount)
{
    // FormatNumber with automatic decimals shows exactly the decimals the value holds (up to 5).
    const QString automatic = FormatNumber(amount, 0, 0);
    const qsizetype comma = automatic.indexOf(u',');
    // The number of decimals is counted after the comma. "0,12345" holds 5 and is shown with 5,
    // while "3" holds 0 and is shown with 2.
    const int held = comma < 0 ? 0 : int(automatic.size() - comma - 1);
    return FormatNumber(amount, 0, std::max(2, held));
}

} // namespace code_editor
