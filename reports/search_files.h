#pragma once

// The files the searches read and the CSV file they write.
//
// Reads the RGM, DER or MPR year files of the range (a missing one is created empty, as every
// reader of these files does). Writes RICERCA_*.CSV in the temporary folder, rebuilt at every run.

#include "recordstore/folders.h"
#include "reports/search_rows.h"

#include <QString>

// The search's rows: the year files of the range (the DER file of the periods' year), read in
// file order, year after year, and filtered. IoError when a file cannot be read.
SearchReport loadDaySearch(const Folders &folders, SearchKind kind, const SearchDays &days,
                           const QString &material = AllMaterials);
SearchReport loadPeriodSearch(const Folders &folders, const SearchPeriods &periods);

// TempFolder/<searchCsvName>.
QString searchCsvPath(const Folders &folders, const SearchReport &report);

// Writes the report's CSV file at `path`, replacing what was there only once it is complete.
// IoError when it cannot be written (for instance while a spreadsheet holds it open).
void writeSearchCsv(const QString &path, const SearchReport &report);
