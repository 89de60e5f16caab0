#pragma once

// The structure file of a code table (DATI_GEN/<name>.STR) as the structure editor writes it.

#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// A table name becomes a file name in DATI_GEN: only letters, digits and "_" are allowed, so
// a name can never reach outside that folder, and it may not be empty.
bool isValidTableName(QStringView name);

// What the structure editor shows: the texts as typed.
struct StructureForm {
    QString name;
    QString title;
    QString columnTitles; // separated by ";"
    QString keyColumns;   // how many leading columns form the key
    std::array<QString, TableRecord::Columns> widths;
    std::array<QString, TableRecord::Columns> labels;
};

// The structure record: Extra[0] name, Extra[1] title, Extra[2] column titles, Number[i] the
// width of column i and Text[i] its label, Code the key column count (numbers read with
// ParseInteger).
TableRecord structureRecord(const StructureForm &form);
// The form of a stored structure.
StructureForm structureForm(const TableRecord &structure);

// Replaces <name>.STR with the single record (no lock: one record written whole).
// The name must be valid (isValidTableName).
void saveTableStructure(const Folders &folders, const TableRecord &structure);
// The structure of <name>.STR, trimmed; nullopt when the file is missing or holds no record.
std::optional<TableRecord> loadTableStructure(const Folders &folders, const QString &name);
