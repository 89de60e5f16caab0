/*
 * Writes and reads the list file, and builds it from a code table. buildTableListFile reads the
 * table's structure and rows through CodeTable. It then picks a Layout by table name, giving
 * column widths and a function that turns a row into column values. writeListFile serialises each
 * row as a first-column line, an "@code" line and tab-prefixed lines, then encodes to Windows-1252
 * and replaces the file. readListFile parses that shape back, attaching each code or tab line to
 * the last row started.
 */
#include "recordstore/list_file.h"

#include "recordstore/code_table.h"
#include "recordstore/cp1252.h"
#include "recordstore/dates.h"
#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>

namespace {

// A value is one line: line breaks inside it would start new rows or columns.
QString oneLine(QString value)
{
    // CRLF is replaced first, so each pair becomes one blank rather than two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// A first column that starts like a code or column line gets a leading blank, so that it
// still starts a row (the list screens show values trimmed).
QString firstColumnLine(const QString &value)
{
    const QString line = oneLine(value);
    // A value "@5" would read back as a code line; written as " @5", it starts a row.
    if (line.startsWith(u'@') || line.startsWith(u'\t'))
        return u' ' + line;
    return line;
}

QString describe(const QString &action, const QString &path, const QString &reason)
{
    return action + u' ' + QDir::toNativeSeparators(path) + u": " + reason;
}

QString dateText(double value)
{
    return dates::format(value);
}

// Length of the longest trimmed value of a column over all rows; at least 1 so that a
// column that is in the rows is never taken for an unused one (width 0).
int longest(const std::vector<TableRecord> &rows, int column)
{
    // For trimmed values "AB" and "XYZ" the result is 3; with no rows it is 1.
    qsizetype width = 1;
    for (const TableRecord &row : rows)
        width = std::max(width, row.Text[column].trimmed().size());
    return int(width);
}

struct Layout {
    std::vector<int> widths;
    std::function<QStringList(const TableRecord &)> columns;
};

Layout layoutFor(const QString &tableName, const TableRecord &structure, const std::vector<TableRecord> &rows)
{
    const auto is = [&](const char16_t *name) {
        return tableName.compare(QStringView(name), Qt::CaseInsensitive) == 0;
    };

    // Four tables have fixed layouts mixing text with dates and numbers taken from Value1. Table
    // names match regardless of case.
    if (is(u"PROTOCOLLI")) {
        return {{11, 11, 11}, [](const TableRecord &r) {
                    return QStringList{r.Text[0], dateText(r.Value1[0]), dateText(r.Value1[1])};
                }};
    }
    if (is(u"ACCISE")) {
        return {{11, 11, 9}, [](const TableRecord &r) {
                    return QStringList{dateText(r.Value1[0]), FormatNumber(r.Value1[1], 3, 5), r.Text[0]};
                }};
    }
    if (is(u"PRAZ")) {
        return {{longest(rows, 0), 15, 20, 15}, [](const TableRecord &r) {
                    return QStringList{r.Text[0], FormatNumber(r.Value1[0], 0, 0), r.Text[1],
                                       FormatNumber(r.Value1[1], 0, 0)};
                }};
    }
    if (is(u"TA20")) {
        return {{longest(rows, 0), longest(rows, 1), 10, 10}, [](const TableRecord &r) {
                    return QStringList{r.Text[0], r.Text[1], dateText(r.Value1[0]), dateText(r.Value1[1])};
                }};
    }

    // Any other table shows Text[0], then each Text[i] whose structure width Number[i] is above 0,
    // in slot order. With Number[1] = 0 and Number[2] = 80, the columns are Text[0] and Text[2].
    std::vector<int> used;
    std::vector<int> widths{longest(rows, 0)};
    for (int i = 1; i < TableRecord::Columns; ++i) {
        if (structure.Number[i] > 0) {
            used.push_back(i);
            widths.push_back(longest(rows, i));
        }
    }
    // `used` is captured by value because the function outlives this call.
    return {widths, [used](const TableRecord &r) {
                QStringList columns{r.Text[0]};
                for (int i : used)
                    columns << r.Text[i];
                return columns;
            }};
}

} // namespace

void writeListFile(const QString &path, const std::vector<ListRow> &rows)
{
    QString text;
    for (const ListRow &row : rows) {
        // value(0) gives an empty string for a row with no columns, so such a row still gets its
        // first line.
        text += firstColumnLine(row.columns.value(0)) + u"\r\n";
        text += u'@' + QString::number(row.code) + u"\r\n";
        for (qsizetype i = 1; i < row.columns.size(); ++i)
            text += u'\t' + oneLine(row.columns[i]) + u"\r\n";
    }
    const QByteArray content = cp1252::encode(text);

    file_replace::replaceContent(path, content);
}

std::vector<ListRow> readListFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(describe(QStringLiteral("Impossibile aprire"), path, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoError(describe(QStringLiteral("Errore di lettura"), path, file.errorString()));

    QString text = cp1252::decode(content);
    // CRLF is collapsed first so that a CRLF pair does not become two line breaks, which would
    // read as an extra empty row.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Without this, a file ending with a line end would yield a final empty row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty row

    std::vector<ListRow> rows;
    for (const QString &line : std::as_const(lines)) {
        if (line.startsWith(u'@')) {
            if (!rows.empty()) {
                bool ok = false;
                // At most 20 characters after "@" are parsed. "@ 42 " gives 42, and "@x" gives 0.
                const qint32 code = line.mid(1, 20).trimmed().toInt(&ok);
                rows.back().code = ok ? code : 0;
            }
        } else if (line.startsWith(u'\t')) {
            if (!rows.empty())
                rows.back().columns << line.mid(1);
        } else {
            // Any other line, including an empty one, starts a new row whose code stays 0 until
            // its "@" line.
            rows.push_back({QStringList{line}, 0});
        }
    }
    return rows;
}

TableListing buildTableListFile(const Folders &folders, const QString &tableName)
{
    const CodeTable table(folders, tableName);
    const auto structure = table.structure();

    TableListing listing;
    std::vector<ListRow> listRows;
    // Without a structure the listing stays empty, but an empty file is still written, so rows
    // from an earlier table are not shown.
    if (structure) {
        listing.title = structure->Extra[1];
        if (!structure->Extra[2].isEmpty()) {
            // Titles split at ";", so "Codice ufficio;Descrizione" gives two titles.
            for (const QString &title : structure->Extra[2].split(u';'))
                listing.columnTitles << title.trimmed();
        }
        const auto rows = table.rows();
        const Layout layout = layoutFor(tableName, *structure, rows);
        listing.widths = layout.widths;
        for (const TableRecord &row : rows)
            listRows.push_back({layout.columns(row), row.Code});
    }
    writeListFile(listFilePath(folders), listRows);
    return listing;
}
