#pragma once

// The list file TABELLA.TXT that fills the list screens. Per row, in order:
//   the first column (a line that begins with neither "@" nor a tab),
//   "@" followed by the row's code in decimal (what picking the row returns),
//   one line per following column, each beginning with a tab (not part of the value).
// Written in Windows-1252 with CRLF line ends; read with CR, LF or CRLF.

#include "recordstore/folders.h"

#include <QString>
#include <QStringList>

#include <vector>

struct ListRow {
    QStringList columns; // first column, then the following ones
    qint32 code = 0;
};

// Replaces the file with the rows (IoError on failure).
void writeListFile(const QString &path, const std::vector<ListRow> &rows);
// The rows of a list file (IoError when it cannot be read). Column and code lines before
// the first row are ignored; a code that is not a number reads as 0.
std::vector<ListRow> readListFile(const QString &path);

struct TableListing {
    QString title;            // the table's title (structure Extra[1])
    QStringList columnTitles; // structure Extra[2] split at ";", each trimmed
    std::vector<int> widths;  // one per column of the rows, in characters
};

// Rebuilds TempFolder/TABELLA.TXT with every row of the code table, in file order, and
// describes its columns. A missing structure or table gives an empty list.
TableListing buildTableListFile(const Folders &folders, const QString &tableName);

inline QString listFilePath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("TABELLA.TXT"));
}
