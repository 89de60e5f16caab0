#pragma once

// Import of a code table from DATI_GEN/<name>.CSV: one row per line, the first ten
// ";"-separated fields into Text[0..9].
//
// The CSV file is read whole before the table is touched, and the table is replaced in one
// crash-safe write only when every row is ready: a file that cannot be read leaves the table as
// it was. No line can stop the import half-way: every line either is skipped or becomes a row.

#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class Operator;

namespace csv_import {

// Lines whose first character is a blank, "!" or a control character are comments and are
// skipped. An empty line is not skipped: it becomes a row of empty texts.
bool isSkippedLine(const QString &line);

// The third and fourth fields are marks: empty or a single blank means "N", "X" means "S",
// anything else is kept as written.
QString markValue(const QString &field);

// The row of one line: the first ten fields (missing ones empty), not trimmed, each cut at 250
// characters; the marks translated; Code 0 and Extra[0] = the table name.
TableRecord rowOfLine(const QString &line, const QString &tableName);

// The lines of a file in the Windows code page; lines end with CR LF, LF or CR.
QStringList linesOf(const QByteArray &content);

// Every row of the file, in file order, each with the Code it receives (1, 2, ...), already in
// the table's stored order (by key; PROTOCOLLI and ACCISE by their dates, which imported rows
// leave at 0, so file order), rows that sort equal keeping file order.
std::vector<TableRecord> rowsOf(const QByteArray &content, const QString &tableName);

QString csvPath(const Folders &folders, const QString &tableName);

// Replaces <name>.TAB with the rows of <name>.CSV under the table's lock. Returns how many
// rows the table now holds. IoError, with the table untouched, when the CSV file cannot be
// read; IoError when the table cannot be written (the old table stays).
int importTable(const Folders &folders, const QString &tableName, Operator &op);

} // namespace csv_import
