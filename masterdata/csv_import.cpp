/*
 * Turns a CSV file's bytes into table rows: linesOf splits and decodes, isSkippedLine drops
 * comments, rowOfLine builds each row, rowsOf numbers them in file order and sorts them into
 * stored order, and importTable pads them and writes the whole table under its lock.
 */
#include "masterdata/csv_import.h"

#include "recordstore/code_table.h"
#include "recordstore/cp1252.h"
#include "recordstore/io_error.h"
#include "recordstore/lock_file.h"
#include "recordstore/record_file.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace csv_import {

namespace {

// Every line is lengthened with this many ";" before it is split, so that a short line still
// yields ten fields.
constexpr int AppendedSeparators = 39;
// Text indexes of the third and fourth fields, the marks.
constexpr int MarkColumns[] = {2, 3};

// The key compared as it is stored: padded to TextWidth and encoded, so keys sort by the code
// page's byte order.
QByteArray storedKey(const TableRecord &row)
{
    return cp1252::encode(layout::padded(row.Text[0], TableRecord::TextWidth));
}

// The table's stored order, as inserting each row in order would leave it.
void sortAsStored(std::vector<TableRecord> &rows, const QString &tableName)
{
    // Stable, so rows with the same rounded date keep their file order.
    auto byDate = [&rows](int column) {
        std::stable_sort(rows.begin(), rows.end(), [column](const TableRecord &a, const TableRecord &b) {
            return std::round(a.Value1[column]) < std::round(b.Value1[column]);
        });
    };
    if (tableName.compare(u"PROTOCOLLI", Qt::CaseInsensitive) == 0)
        byDate(1);
    else if (tableName.compare(u"ACCISE", Qt::CaseInsensitive) == 0)
        byDate(0);
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TableRecord &a, const TableRecord &b) { return storedKey(a) < storedKey(b); });
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    // Either failure raises IoError before the table is opened.
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(u"Impossibile leggere " + QDir::toNativeSeparators(path) + u": " + file.errorString());
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoError(u"Impossibile leggere " + QDir::toNativeSeparators(path) + u": " + file.errorString());
    return content;
}

} // namespace

bool isSkippedLine(const QString &line)
{
    if (line.isEmpty())
        return false;
    const QChar first = line.front();
    // Comment lines begin with a blank, "!", a byte below 0x20 or DEL (0x7F).
    return first == u' ' || first == u'!' || first.unicode() < 0x20 || first.unicode() == 0x7F;
}

QString markValue(const QString &field)
{
    // Case-sensitive: "x" is kept as "x", not turned into "S".
    if (field.isEmpty() || field == u" ")
        return QStringLiteral("N");
    if (field == u"X")
        return QStringLiteral("S");
    return field;
}

TableRecord rowOfLine(const QString &line, const QString &tableName)
{
    // Example: "A;B" gains 39 separators and splits into 41 fields; Text[0] is "A", Text[1] is
    // "B", Text[2] and Text[3] become "N", the rest are empty.
    const QString lengthened = line + QString(AppendedSeparators, u';');
    const QStringList fields = lengthened.split(u';');
    TableRecord row = TableRecord::blank();
    for (int i = 0; i < TableRecord::Columns; ++i)
        row.Text[i] = fields.value(i).left(TableRecord::TextWidth);
    for (int column : MarkColumns)
        row.Text[column] = markValue(row.Text[column]);
    row.Code = 0;
    row.Extra[0] = tableName;
    return row;
}

QStringList linesOf(const QByteArray &content)
{
    QStringList lines;
    qsizetype start = 0;
    // A CR followed by LF ends one line, so "a\r\n\r\nb" gives "a", "" and "b".
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c != '\r' && c != '\n')
            continue;
        lines << cp1252::decode(QByteArrayView(content).sliced(start, i - start));
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a terminator is kept; a final terminator adds no empty line.
    if (start < content.size())
        lines << cp1252::decode(QByteArrayView(content).sliced(start));
    return lines;
}

std::vector<TableRecord> rowsOf(const QByteArray &content, const QString &tableName)
{
    std::vector<TableRecord> rows;
    for (const QString &line : linesOf(content)) {
        if (isSkippedLine(line))
            continue;
        TableRecord row = rowOfLine(line, tableName);
        // Numbered before sorting, so codes follow file order and skipped lines use no number.
        row.Code = qint32(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    sortAsStored(rows, tableName);
    return rows;
}

QString csvPath(const Folders &folders, const QString &tableName)
{
    return folders.generalDataFile(tableName + u".CSV");
}

int importTable(const Folders &folders, const QString &tableName, Operator &op)
{
    const std::vector<TableRecord> rows = rowsOf(readWhole(csvPath(folders, tableName)), tableName);

    // The lock lives until the function returns, covering the write.
    const QString tablePath = CodeTable(folders, tableName).tablePath();
    LockFile lock(tablePath, op);
    std::vector<TableRecord> stored;
    stored.reserve(rows.size());
    for (const TableRecord &row : rows)
        stored.push_back(layout::padded(row));
    TypedRecordFile<TableRecord>(tablePath).writeAll(stored);
    return int(stored.size());
}

} // namespace csv_import
