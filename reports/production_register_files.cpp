/*
 * Reads and writes the files around the production register. readProductionYear loads and trims a
 * year's RGM file. loadRegisterBook turns that data into a RegisterBook and then rewrites NOTE.TXT
 * in the temporary folder with the notes of the range's last day. findRegisterProtocol picks the
 * protocol row in force on a date. rebuildAuthorisedCodes derives CP.DAT from the beer type table
 * and returns its codes as one text.
 */
#include "reports/production_register_files.h"

#include "recordstore/cp1252.h"
#include "recordstore/dates.h"
#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <QFileInfo>

#include <algorithm>

std::vector<MovementRecord> readProductionYear(const Folders &folders, int year)
{
    std::vector<MovementRecord> records =
        TypedRecordFile<MovementRecord>(folders.yearFile(year, QStringLiteral("RGM"))).readAll();
    for (MovementRecord &record : records)
        TrimMovement(record);
    return records;
}

RegisterBook loadRegisterBook(const Folders &folders, const RegisterRange &range)
{
    RegisterBook book = collectRegisterBook(readProductionYear(folders, range.RegisterYear()), range);
    // Notes are written only when the range's last day has rows; otherwise the file is rewritten
    // empty, so earlier notes do not remain.
    const bool lastDayHasRows = !book.days.empty() && book.days.back().day == range.RangeEnd;
    writeDayNotes(folders, lastDayHasRows ? book.days.back().notes() : QStringList());
    return book;
}

std::optional<TableRecord> findRegisterProtocol(const Folders &folders, const QDate &rangeStart)
{
    const double start = dates::fromDate(rangeStart);
    std::optional<TableRecord> found;
    const auto rows =
        TypedRecordFile<TableRecord>(folders.generalDataFile(QStringLiteral("PROTOCOLLI.TAB"))).readAll();
    for (const TableRecord &row : rows) {
        // The last row in file order whose Value1[1] day is on or before the start wins, whatever
        // the order of the rows.
        if (RoundTo(row.Value1[1], 0) <= start)
            found = row;
    }
    if (found)
        *found = layout::trimmed(*found);
    return found;
}

QString protocolOfficeText(const TableRecord &protocol)
{
    return protocol.Text[2].trimmed();
}

QString missingRegisterProtocolMessage()
{
    return QStringLiteral("Manca il protocollo del Registro delle Produzioni");
}

QString authorisedCodesPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("CP.DAT"));
}

QString dayNotesPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("NOTE.TXT"));
}

QString rebuildAuthorisedCodes(const Folders &folders)
{
    const TypedRecordFile<TableRecord> beerTypes(folders.generalDataFile(QStringLiteral("PRAZ.TAB")));
    if (!beerTypes.exists())
        throw IoError(QStringLiteral("File non trovato: %1").arg(QFileInfo(beerTypes.path()).absoluteFilePath()));

    std::vector<TableRecord> codes;
    for (const TableRecord &beerType : beerTypes.readAll()) {
        // The code is Text[1] cut to AuthorisedCodeLength. A later beer type with the same code is
        // skipped, so the first occurrence and file order are kept.
        const QString code = beerType.Text[1].left(AuthorisedCodeLength);
        const bool known = std::any_of(codes.begin(), codes.end(), [&](const TableRecord &stored) {
            return stored.Text[0].left(AuthorisedCodeLength) == code;
        });
        if (known)
            continue;
        TableRecord record = beerType;
        record.Text[0] = code;
        // Padded before storing; the duplicate check above compares only the first
        // AuthorisedCodeLength characters, so the padding does not affect it.
        codes.push_back(layout::padded(record));
    }
    TypedRecordFile<TableRecord>(authorisedCodesPath(folders)).writeAll(codes);

    QString text;
    for (const TableRecord &record : codes)
        text += record.Text[0].trimmed() + u" / ";
    return text;
}

void writeDayNotes(const Folders &folders, const QStringList &lines)
{
    QByteArray content;
    for (const QString &line : lines)
        content += cp1252::encode(line) + "\r\n";
    file_replace::replaceContent(dayNotesPath(folders), content);
}
