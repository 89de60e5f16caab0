#pragma once

// A code table T: the rows of DATI_GEN/T.TAB (TableRecords) and its description in
// DATI_GEN/T.STR (one TableRecord: key column count in Code, name, title, column titles,
// widths and labels).
//
// Inserts and deletes take the table's lock file and rewrite the file once, crash-safe;
// reads take no lock. Records handed out are trimmed; records stored are padded.

#include "recordstore/default_tables.h"
#include "recordstore/file_system.h"
#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QString>

#include <optional>
#include <vector>

class Operator;

class CodeTable {
public:
    CodeTable(const Folders &folders, QString name, FileSystem &fs = FileSystem::native());

    const QString &name() const { return m_name; }
    QString tablePath() const;
    QString structurePath() const;

    // The table's description, trimmed; nullopt when T.STR is missing or empty.
    std::optional<TableRecord> structure() const;
    // Every row in file order, trimmed; a missing table is empty (and is not created).
    std::vector<TableRecord> rows() const;

    // The first row whose first k texts (k = the structure's Code) equal the probe's, both
    // compared padded and byte for byte, so trailing blanks do not matter and case does.
    // Without a structure tells the operator "STRUTTURA DEL FILE MANCANTE" and finds nothing.
    // The table is created empty when missing. The row comes back trimmed.
    std::optional<TableRecord> findByKey(const TableRecord &probe, Operator &op) const;
    // The row with that Code, trimmed. The table is created empty when missing.
    std::optional<TableRecord> findByCode(qint32 code) const;

    // Stores the record padded in the table's order, after any rows that sort equal; a Code
    // of 0 becomes the largest Code in the table plus 1. Returns the Code stored.
    // Order: PROTOCOLLI by Value1[1] (valid-from date), ACCISE by Value1[0] (rate date),
    // every other table by Text[0] compared byte-wise.
    qint32 insertInOrder(TableRecord record, Operator &op) const;
    // Modifies a row: the row `loaded` (as read before) leaves the table and `record` takes a new
    // Code and its sorted place, in one rewrite under one lock, so no failure can lose the row.
    // Returns the new Code; nullopt, and nothing written, when the row is no longer in the table
    // as `loaded` shows it (changed or deleted on another workstation).
    std::optional<qint32> replaceRow(const TableRecord &loaded, TableRecord record, Operator &op) const;
    // Removes the row with that Code; a missing code changes nothing.
    void deleteByCode(qint32 code, Operator &op) const;

private:
    QString m_name;
    QString m_tablePath;
    QString m_structurePath;
    FileSystem &m_fs;
};

// Excise rate lookup in ACCISE.TAB (created empty when missing); dates compared in whole days.
enum class RateMode {
    Exact = 0,  // the first row whose date is the given day
    InForce = 1 // the last row (in file order) dated on or before the day, if its rate > 0.001
};
std::optional<TableRecord> exciseRateByDate(const Folders &folders, RateMode mode, double date);
