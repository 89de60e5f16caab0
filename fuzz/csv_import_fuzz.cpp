// Arbitrary bytes as the CSV file of a code table: every line is skipped or becomes a row, each
// row fits the table record, and the codes run 1, 2, ... The table name is taken from the first
// byte, so the ordered tables (PROTOCOLLI, ACCISE) and a text-ordered one are all reached.

#include "masterdata/csv_import.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString names[] = {QStringLiteral("PRAZ"), QStringLiteral("PROTOCOLLI"), QStringLiteral("ACCISE")};
    const QString &name = names[size > 0 ? data[0] % 3 : 0];
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto rows = csv_import::rowsOf(content, name);
    if (qsizetype(rows.size()) > csv_import::linesOf(content).size())
        __builtin_trap();
    std::vector<bool> seen(rows.size() + 1, false);
    for (const TableRecord &row : rows) {
        if (row.Code < 1 || std::size_t(row.Code) > rows.size() || seen[std::size_t(row.Code)])
            __builtin_trap();
        seen[std::size_t(row.Code)] = true;
        if (layout::toBytes(layout::padded(row)).size() != TableRecord::Size)
            __builtin_trap();
    }
    return 0;
}
