/*
 * Builds the structure records of the code tables the program ships, and installs them with the
 * washing code file into the general data folder. The constant array kShipped drives all three
 * public paths. defaultTableNames lists its names in order. defaultStructure turns one entry into
 * a padded TableRecord through structureOf. installDefaultTableFiles writes a one-record .STR file
 * for each entry whose file is missing. readWashingCode first makes sure the washing code file
 * exists, then returns its first line decoded from Windows-1252.
 */
#include "recordstore/default_tables.h"

#include "recordstore/cp1252.h"
#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One editable column of a shipped table: the Text/Number slot it fills, its width and its label.
// The default index -1 makes structureOf skip the column.
struct Column {
    int index = -1; // Text column; -1 = none
    int width = 0;
    const char16_t *label = nullptr; // label in an editing screen
};

// An entry that lists one column leaves the second element of columns default-initialised, so its
// index is -1.
struct Shipped {
    const char16_t *name;
    const char16_t *title;
    const char16_t *columnTitles; // separated by ";", one per listed column
    Column columns[2];
};

// One key column each. Widths are the lengths the editing screens allow; the column titles
// follow the columns of the list picker for each table.
const Shipped kShipped[] = {
    {u"TA20", u"Codici doganali identificativi dei prodotti (TA20)",
     u"Codice doganale;Descrizione;Valido dal;Valido al",
     {{0, 21, u"Codice doganale"}, {1, 250, u"Descrizione"}}},
    {u"TA03", u"Uffici doganali (TA03)",
     u"Codice ufficio;Descrizione",
     {{0, 8, u"Codice ufficio"}, {1, 80, u"Descrizione"}}},
    {u"TA05C", u"Tipi di documento (TA05C)",
     u"Tipo documento;Descrizione",
     {{0, 10, u"Tipo documento"}, {1, 80, u"Descrizione"}}},
    {u"PRAZ", u"Tipi di birra prodotti",
     u"Tipo di birra;Coefficiente di resa;Codice doganale;Grado Plato",
     {{0, 100, u"Tipo di birra in produzione"}, {1, 21, u"Codice doganale del prodotto"}}},
    {u"MATPRIME", u"Tabella Materie Prime",
     u"Materia prima",
     {{0, 21, u"Materia Prima"}}},
    {u"PROTOCOLLI", u"Protocollo dei Registri delle produzioni proprie",
     u"N. Protocollo;Data protocollo;Valido dal",
     {{0, 10, u"N. del Protocollo"}, {2, 200, u"Dati dell'ufficio vidimante"}}},
    {u"ACCISE", u"Tabella delle Accise",
     u"Dalla data;Accisa su Hlg;Capitolo",
     {{0, 5, u"Capitolo"}}},
};

TableRecord structureOf(const Shipped &shipped)
{
    TableRecord record = TableRecord::blank();
    record.Code = 1;
    record.Extra[0] = QString::fromUtf16(shipped.name);
    record.Extra[1] = QString::fromUtf16(shipped.title);
    record.Extra[2] = QString::fromUtf16(shipped.columnTitles);
    // Each column with an index of 0 or more puts its width in Number[index] and its label in
    // Text[index]. For PROTOCOLLI this sets slots 0 and 2 and leaves slot 1 as blank() made it.
    for (const Column &column : shipped.columns) {
        if (column.index < 0)
            continue;
        record.Number[column.index] = column.width;
        record.Text[column.index] = QString::fromUtf16(column.label);
    }
    return layout::padded(record);
}

void writeTextFile(const QString &path, const QByteArray &content)
{
    file_replace::replaceContent(path, content);
}

void installWashingCode(const Folders &folders)
{
    const QString path = washingCodePath(folders);
    // The file is created only when missing, so an existing file is kept whatever line it holds.
    // New content is the default code in Windows-1252 followed by CRLF.
    if (!QFileInfo::exists(path))
        writeTextFile(path, cp1252::encode(QString::fromUtf16(DefaultWashingCode)) + "\r\n");
}

} // namespace

QStringList defaultTableNames()
{
    QStringList names;
    for (const Shipped &shipped : kShipped)
        names << QString::fromUtf16(shipped.name);
    return names;
}

std::optional<TableRecord> defaultStructure(const QString &tableName)
{
    for (const Shipped &shipped : kShipped) {
        if (tableName == QString::fromUtf16(shipped.name))
            return structureOf(shipped);
    }
    return std::nullopt;
}

void installDefaultTableFiles(const Folders &folders)
{
    for (const Shipped &shipped : kShipped) {
        // Each table's structure lives in <name>.STR in the general data folder, for example
        // TA20.STR.
        const TypedRecordFile<TableRecord> file(folders.generalDataFile(QString::fromUtf16(shipped.name) + u".STR"));
        // An existing file is never rewritten, so a structure edited later is kept.
        if (!file.exists())
            file.writeAll({structureOf(shipped)});
    }
    installWashingCode(folders);
}

QString washingCodePath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("CODLAVAGGI.TXT"));
}

QString readWashingCode(const Folders &folders)
{
    // Installing first means a missing file is created with the default code before it is opened.
    // The open and read below then fail only on I/O errors.
    installWashingCode(folders);
    const QString path = washingCodePath(folders);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(u"Impossibile aprire " + QDir::toNativeSeparators(path) + u": " + file.errorString());
    // readLine keeps the line end, and trimmed() removes it with any blanks. A file holding
    // "22021000\r\n" gives "22021000".
    const QByteArray line = file.readLine();
    if (file.error() != QFileDevice::NoError)
        throw IoError(u"Errore di lettura " + QDir::toNativeSeparators(path) + u": " + file.errorString());
    return cp1252::decode(line).trimmed();
}
