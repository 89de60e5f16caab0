/*
 * Turns the stored MPR movement records into the data of the two raw-material registers, and reads
 * and writes the protocol text of the register's office box. The load functions read the year
 * files and hand the records to the collect functions, which compare each movement's whole day
 * number with the range. collectMaterialRegister folds the material's earlier movements into an
 * opening stock and keeps those of the range as rows, while collectMaterialDays groups every
 * movement of the range by day. The protocol is kept as Windows-1252 lines, and
 * materialRegisterOfficeText uses the customs office code only when no protocol file exists.
 */
#include "reports/material_register_book.h"

#include "recordstore/code_table.h"
#include "recordstore/cp1252.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <map>

bool isMaterialLoad(const MovementRecord &movement)
{
    // Only a trimmed sign of exactly "C" is a load, so a blank or lowercase sign counts as an
    // unload wherever this is used.
    return movement.MovementSign.trimmed() == u"C";
}

MaterialRegisterBook collectMaterialRegister(const std::vector<MovementRecord> &storedRecords,
                                             const QString &material, const RegisterRange &range)
{
    // Both sides are padded or cut to MaterialCodeWidth, so "ABC" matches "ABC" stored with
    // trailing blanks, and codes longer than the width are compared only on their first 21
    // characters.
    const QString chosen = material.leftJustified(MaterialCodeWidth, u' ', true);
    const double first = dates::fromDate(range.RangeStart);
    const double last = dates::fromDate(range.RangeEnd);
    MaterialRegisterBook book;
    for (const MovementRecord &stored : storedRecords) {
        if (stored.ProductCode.leftJustified(MaterialCodeWidth, u' ', true) != chosen)
            continue;
        // Rounding to zero decimals compares movements by whole day number; e.g. a stored date of
        // 45000.4 becomes 45000 and falls in a range whose first and last days are both 45000.
        const double day = RoundTo(stored.MovementDate, 0);
        if (day < first) {
            const double amount = RoundTo(stored.Amount, 5);
            // Each earlier movement adds to or subtracts from the opening stock, rounded to 5
            // decimals after every step; e.g. a load of 10 then an unload of 2.5 gives 7.5.
            // Movements after the range's last day are dropped.
            book.openingStock = RoundTo(book.openingStock + (isMaterialLoad(stored) ? amount : -amount), 5);
        } else if (day <= last) {
            // The row is a copy, so trimming and rounding leave the caller's records as they were.
            MovementRecord row = stored;
            TrimMovement(row);
            row.Amount = RoundTo(row.Amount, 5);
            book.rows.push_back(row);
        }
    }
    return book;
}

std::vector<MaterialDay> collectMaterialDays(const std::vector<MovementRecord> &yearFile, const RegisterRange &range)
{
    const double first = dates::fromDate(range.RangeStart);
    const double last = dates::fromDate(range.RangeEnd);
    // The map orders the days by ascending day number, and each day's vector keeps its records in
    // file order.
    std::map<double, std::vector<MovementRecord>> byDay;
    for (const MovementRecord &stored : yearFile) {
        const double day = RoundTo(stored.MovementDate, 0);
        if (day < first || day > last)
            continue;
        MovementRecord row = stored;
        TrimMovement(row);
        row.Amount = RoundTo(row.Amount, 5);
        byDay[day].push_back(row);
    }
    std::vector<MaterialDay> days;
    // One entry per distinct day; days of the range without movements get no entry.
    days.reserve(byDay.size());
    for (auto &[day, movements] : byDay)
        days.push_back({dates::toDate(day), std::move(movements)});
    return days;
}

std::vector<MovementRecord> readMaterialYears(const Folders &folders, int lastYear)
{
    std::vector<MovementRecord> records;
    // Years are appended in ascending order, so the opening stock counts every year from
    // FirstMaterialYear on; a lastYear below it leaves the vector empty.
    for (int year = FirstMaterialYear; year <= lastYear; ++year) {
        const auto file = TypedRecordFile<MovementRecord>(folders.yearFile(year, QStringLiteral("MPR"))).readAll();
        records.insert(records.end(), file.begin(), file.end());
    }
    return records;
}

MaterialRegisterBook loadMaterialRegister(const Folders &folders, const QString &material, const RegisterRange &range)
{
    return collectMaterialRegister(readMaterialYears(folders, range.RegisterYear()), material, range);
}

std::vector<MaterialDay> loadMaterialDays(const Folders &folders, const RegisterRange &range)
{
    // Unlike the material register, the daily register reads only the register year's file, so it
    // lists only movements stored there.
    const auto yearFile =
        TypedRecordFile<MovementRecord>(folders.yearFile(range.RegisterYear(), QStringLiteral("MPR"))).readAll();
    return collectMaterialDays(yearFile, range);
}

bool isKnownMaterial(const Folders &folders, const QString &code, Operator &op)
{
    // A blank table record with only the first text field set serves as the search key.
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = code;
    return CodeTable(folders, QStringLiteral("MATPRIME")).findByKey(probe, op).has_value();
}

QString materialProtocolPath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("PROTMP.TXT"));
}

std::optional<QString> readMaterialProtocol(const Folders &folders)
{
    QFile file(materialProtocolPath(folders));
    // A missing file gives nullopt, which lets the caller fall back to the office code; an
    // existing empty file gives an empty string instead.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QStringLiteral("Impossibile leggere il file %1: %2").arg(file.fileName(), file.errorString()));
    QString text = cp1252::decode(file.readAll());
    // Any of CR LF, CR or LF ends a line; e.g. "A\r\nB\r\n" splits into "A", "B" and "", and
    // dropping the final empty piece gives "A\nB".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the break that ends the last line
    return lines.join(u'\n');
}

void writeMaterialProtocol(const Folders &folders, const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QByteArray content;
    // Every line gets a CR LF, so reading the file back drops the last break and returns the same
    // text; an empty text writes a zero-byte file.
    if (!text.isEmpty()) {
        for (const QString &line : text.split(lineBreak))
            content += cp1252::encode(line) + "\r\n";
    }
    QSaveFile file(materialProtocolPath(folders));
    // QSaveFile replaces the file only on commit, so a failed open, a short write or a failed
    // commit leaves the previous protocol file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw IoError(QStringLiteral("Impossibile scrivere il file %1: %2").arg(file.fileName(), file.errorString()));
}

QString materialRegisterOfficeText(const Folders &folders, const QString &customsOfficeCode)
{
    // The trimmed office code is used only when the file is absent; an existing empty file yields
    // an empty box.
    return readMaterialProtocol(folders).value_or(customsOfficeCode.trimmed());
}
