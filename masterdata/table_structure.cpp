/*
 * Converts between the structure editor's typed form and the single TableRecord kept in a table's
 * structure file, and saves or loads that record through CodeTable. structureRecord and
 * structureForm fill the same slots in opposite directions, so a slot added to one must be added
 * to the other. Saving checks the trimmed name before it becomes part of a file path.
 */
#include "masterdata/table_structure.h"

#include "recordstore/code_table.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <algorithm>
#include <stdexcept>

bool isValidTableName(QStringView name)
{
    // The empty name is refused first, because all_of returns true on an empty range. Only ASCII
    // letters, digits and "_" pass, so an accented letter or a space fails.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

TableRecord structureRecord(const StructureForm &form)
{
    TableRecord record = TableRecord::blank();
    record.Extra[0] = form.name;
    record.Extra[1] = form.title;
    record.Extra[2] = form.columnTitles;
    for (int i = 0; i < TableRecord::Columns; ++i) {
        record.Number[i] = ParseInteger(form.widths[i]);
        record.Text[i] = form.labels[i];
    }
    record.Code = ParseInteger(form.keyColumns);
    return record;
}

StructureForm structureForm(const TableRecord &structure)
{
    StructureForm form;
    form.name = structure.Extra[0].trimmed();
    form.title = structure.Extra[1].trimmed();
    form.columnTitles = structure.Extra[2].trimmed();
    form.keyColumns = QString::number(structure.Code);
    for (int i = 0; i < TableRecord::Columns; ++i) {
        form.widths[i] = QString::number(structure.Number[i]);
        form.labels[i] = structure.Text[i].trimmed();
    }
    return form;
}

void saveTableStructure(const Folders &folders, const TableRecord &structure)
{
    const QString name = structure.Extra[0].trimmed();
    if (!isValidTableName(name))
        throw std::invalid_argument("structure of a table without a valid name");
    TypedRecordFile<TableRecord>(CodeTable(folders, name).structurePath()).writeAll({layout::padded(structure)});
}

std::optional<TableRecord> loadTableStructure(const Folders &folders, const QString &name)
{
    return CodeTable(folders, name).structure();
}
