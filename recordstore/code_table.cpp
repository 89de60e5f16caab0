/*
 * Reads and edits a code table kept as two record files in the general data folder: <name>.TAB
 * holds the rows, and the first record of <name>.STR describes them, its Code giving the number of
 * key columns. Reads open the file afresh on each call and return trimmed records. Each edit locks
 * the table file, reads all rows, changes the vector and writes it back whole, placing new rows by
 * the second Value1 date for PROTOCOLLI, by the first for ACCISE, and by the first text for any
 * other table.
 */
#include "recordstore/code_table.h"

#include "recordstore/cp1252.h"
#include "recordstore/lock_file.h"
#include "recordstore/operator.h"
#include "recordstore/record_file.h"

#include <algorithm>
#include <cmath>

namespace {

using TableFile = TypedRecordFile<TableRecord>;

// Texts compare as they are stored: padded to the field and in Windows-1252 bytes.
QByteArray storedBytes(const QString &text)
{
    // Texts are compared as bytes, so order follows Windows-1252 byte values: upper case sorts
    // before lower case.
    return cp1252::encode(layout::padded(text, TableRecord::TextWidth));
}

double wholeDays(double date)
{
    // Dates are day numbers that may carry a fraction of a day; rounding makes 44999.6 and 45000.4
    // the same day, 45000.
    return std::round(date);
}

// Whether `row` belongs after `record` in the table's order (strictly: equal rows stay first).
using SortsAfter = bool (*)(const TableRecord &row, const TableRecord &record);

bool textSortsAfter(const TableRecord &row, const TableRecord &record)
{
    return storedBytes(row.Text[0]) > storedBytes(record.Text[0]);
}

bool validFromSortsAfter(const TableRecord &row, const TableRecord &record)
{
    return wholeDays(row.Value1[1]) > wholeDays(record.Value1[1]);
}

bool rateDateSortsAfter(const TableRecord &row, const TableRecord &record)
{
    return wholeDays(row.Value1[0]) > wholeDays(record.Value1[0]);
}

SortsAfter orderOf(const QString &tableName)
{
    // Table names match in any case.
    if (tableName.compare(u"PROTOCOLLI", Qt::CaseInsensitive) == 0)
        return validFromSortsAfter;
    if (tableName.compare(u"ACCISE", Qt::CaseInsensitive) == 0)
        return rateDateSortsAfter;
    return textSortsAfter;
}

} // namespace

CodeTable::CodeTable(const Folders &folders, QString name, FileSystem &fs)
    : m_name(std::move(name)),
      m_tablePath(folders.generalDataFile(m_name + u".TAB")),
      m_structurePath(folders.generalDataFile(m_name + u".STR")),
      m_fs(fs)
{
}

QString CodeTable::tablePath() const
{
    return m_tablePath;
}

QString CodeTable::structurePath() const
{
    return m_structurePath;
}

std::optional<TableRecord> CodeTable::structure() const
{
    // A missing or empty structure file gives no structure; only its first record counts.
    const auto records = TableFile(m_structurePath).readIfPresent();
    if (records.empty())
        return std::nullopt;
    return layout::trimmed(records.front());
}

std::vector<TableRecord> CodeTable::rows() const
{
    auto records = TableFile(m_tablePath).readIfPresent();
    for (TableRecord &record : records)
        record = layout::trimmed(record);
    return records;
}

std::optional<TableRecord> CodeTable::findByKey(const TableRecord &probe, Operator &op) const
{
    const auto description = structure();
    if (!description) {
        op.info(QStringLiteral("STRUTTURA DEL FILE MANCANTE"));
        return std::nullopt;
    }
    // The key width is the structure's Code clamped to 0..Columns. With 0, nothing is compared and
    // the first row matches.
    const int keyColumns = std::clamp(description->Code, 0, TableRecord::Columns);

    std::array<QByteArray, TableRecord::Columns> key;
    for (int i = 0; i < keyColumns; ++i)
        key[i] = storedBytes(probe.Text[i]);

    // Rows are compared untrimmed, on their first keyColumns texts, each padded and encoded like
    // the probe.
    for (const TableRecord &row : TableFile(m_tablePath).readAll()) {
        bool equal = true;
        for (int i = 0; i < keyColumns && equal; ++i)
            equal = storedBytes(row.Text[i]) == key[i];
        if (equal)
            return layout::trimmed(row);
    }
    return std::nullopt;
}

std::optional<TableRecord> CodeTable::findByCode(qint32 code) const
{
    for (const TableRecord &row : TableFile(m_tablePath).readAll()) {
        if (row.Code == code)
            return layout::trimmed(row);
    }
    return std::nullopt;
}

namespace {

// Puts the record (padded) in the table's order, after any rows that sort equal; a Code of 0
// becomes the largest Code in the table plus 1. Returns the Code stored.
qint32 placeInOrder(std::vector<TableRecord> &rows, TableRecord record, const QString &tableName)
{
    // Codes 3, 7 and 5 give a new row Code 8, and an empty table gives 1. A non-zero Code is kept
    // even when another row already has it.
    record = layout::padded(record);
    if (record.Code == 0) {
        qint32 largest = 0;
        for (const TableRecord &row : rows)
            largest = std::max(largest, row.Code);
        record.Code = largest + 1;
    }
    const SortsAfter sortsAfter = orderOf(tableName);
    // The search is linear; the record goes before the first row that sorts strictly after it.
    const auto position = std::find_if(rows.begin(), rows.end(),
        [&](const TableRecord &row) { return sortsAfter(row, record); });
    rows.insert(position, record);
    return record.Code;
}

bool sameRow(const TableRecord &a, const TableRecord &b)
{
    // Both rows are trimmed and serialized, so rows that differ only in padding count as the same.
    return layout::toBytes(layout::trimmed(a)) == layout::toBytes(layout::trimmed(b));
}

} // namespace

qint32 CodeTable::insertInOrder(TableRecord record, Operator &op) const
{
    const TableFile file(m_tablePath, m_fs);
    // The lock lives until the function returns, so it covers both the read and the write.
    LockFile lock(m_tablePath, op, m_fs);
    auto rows = file.readAll();
    const qint32 code = placeInOrder(rows, std::move(record), m_name);
    file.writeAll(rows);
    return code;
}

// The row with loaded's Code must still equal loaded, or nothing is written and nullopt comes
// back. The record is then placed as a new row: with Codes 1, 2 and 3, replacing 3 gives Code 3
// again, but replacing 1 gives Code 4.
std::optional<qint32> CodeTable::replaceRow(const TableRecord &loaded, TableRecord record, Operator &op) const
{
    const TableFile file(m_tablePath, m_fs);
    LockFile lock(m_tablePath, op, m_fs);
    auto rows = file.readAll();
    const auto found = std::find_if(rows.begin(), rows.end(),
        [&](const TableRecord &row) { return row.Code == loaded.Code; });
    if (found == rows.end() || !sameRow(*found, loaded))
        return std::nullopt;
    rows.erase(found);
    record.Code = 0;
    const qint32 code = placeInOrder(rows, std::move(record), m_name);
    file.writeAll(rows);
    return code;
}

void CodeTable::deleteByCode(qint32 code, Operator &op) const
{
    const TableFile file(m_tablePath, m_fs);
    LockFile lock(m_tablePath, op, m_fs);
    auto rows = file.readAll();
    const auto found = std::find_if(rows.begin(), rows.end(),
        [code](const TableRecord &row) { return row.Code == code; });
    // An unknown code changes nothing, and the file is not rewritten.
    if (found == rows.end())
        return;
    rows.erase(found);
    file.writeAll(rows);
}

std::optional<TableRecord> exciseRateByDate(const Folders &folders, RateMode mode, double date)
{
    const double day = wholeDays(date);
    const auto rows = TableFile(CodeTable(folders, QStringLiteral("ACCISE")).tablePath()).readAll();

    // Exact mode returns the first row whose first date is that very day.
    if (mode == RateMode::Exact) {
        for (const TableRecord &row : rows) {
            if (wholeDays(row.Value1[0]) == day)
                return layout::trimmed(row);
        }
        return std::nullopt;
    }

    // Otherwise the last row dated on or before the day wins; with rows kept in date order, that
    // is the latest such rate.
    const TableRecord *inForce = nullptr;
    for (const TableRecord &row : rows) {
        if (wholeDays(row.Value1[0]) <= day)
            inForce = &row;
    }
    // No row, or a second value not above 0.001 (NaN included), gives no rate.
    if (inForce == nullptr || !(inForce->Value1[1] > 0.001))
        return std::nullopt;
    return layout::trimmed(*inForce);
}
