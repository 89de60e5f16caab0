// Arbitrary text into the number and date readers every field goes through: no fault, and what
// they accept reads back the same (a parsed date formats to the typed text without the blanks
// around it; an amount regrouped parses to the same value).

#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include <QRegularExpression>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ParseInteger(text);
    for (int decimals = 0; decimals <= 5; ++decimals) {
        const double value = ParseDecimal(text, decimals);
        if (std::isnan(value))
            __builtin_trap();
    }
    // What an amount field can hold: an optional leading "-", digits and points, a comma and
    // digits. Regrouping it keeps its value.
    static const QRegularExpression amount(QStringLiteral("^-?[0-9.]*(,[0-9]*)?$"));
    const QString grouped = GroupAmountText(text);
    if (amount.match(text).hasMatch() && text.size() <= 20 && grouped.size() <= 20
        && ParseDecimal(grouped, 5) != ParseDecimal(text, 5))
        __builtin_trap();

    if (const auto day = dates::parse(text)) {
        if (dates::format(*day) != text.trimmed())
            __builtin_trap();
        if (dates::parseValue(text) != dates::fromDate(*day))
            __builtin_trap();
    }
    double stored = 0;
    if (size >= sizeof stored) {
        std::memcpy(&stored, data, sizeof stored);
        dates::format(stored);
        dates::toDate(stored);
        CompactDate(stored);
        FormatNumber(stored, 0, int(data[0] % 6));
        RoundTo(stored, int(data[1] % 6));
    }
    return 0;
}
