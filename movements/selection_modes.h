#pragma once

// What the movement selection lists in each of its modes: the file it reads, the records it
// offers and in which order, and the columns of each row. Pure rules over records, so the
// screen only shows what these functions build.
//
// Modes (the run state's ScreenMode):
//   'M' unsent productions and washings (modify)        YYYY.RGM
//   'E' / 'e' sent productions and washings (rectify)   YYYY.RGM
//   'D' every active production and washing (details)   YYYY.RGM
//   'T' / 't' sent tax records E and R (rectify)        YYYY.DER
//   'C' every preventive communication, 'I' the ones not yet sent by PEC   YYYY.PRV
//   'P', 'F', 'm', 'A' register releases already sent   DATI_GEN/PROTRETE.DAT

#include "movements/movement_record.h"
#include "recordstore/folders.h"
#include "recordstore/list_file.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

enum class SelectionFile {
    Movements,        // REGISTRI/<year>.RGM
    TaxRecords,       // REGISTRI/<year>.DER
    Preventive,       // REGISTRI/<year>.PRV
    RegisterRequests, // DATI_GEN/PROTRETE.DAT (one file for every year)
};

struct SelectionColumn {
    QString title;
    int width = 0;      // in characters
    bool grows = false; // raised to the longest text of the column
};

struct SelectionMode {
    QChar letter;
    QString caption;
    SelectionFile file = SelectionFile::Movements;
    bool lastRecordFirst = true; // otherwise file order
    std::vector<SelectionColumn> columns;
};

// The mode of a ScreenMode letter; nullopt for a letter the selection does not know.
std::optional<SelectionMode> selectionMode(QChar letter);

// The years LANNO accepts.
inline constexpr int kFirstSelectableYear = 2008;
inline constexpr int kLastSelectableYear = 2060;
// True for a four-digit year within those bounds.
bool isSelectableYear(const QString &year);

// The file a mode reads for `year` (the year is ignored for PROTRETE.DAT).
QString selectionFilePath(SelectionFile file, const Folders &folders, const QString &year);

// Whether the record is offered in the mode. Superseded records never are.
bool isListedInSelection(const SelectionMode &mode, const MovementRecord &record);

// The texts of the record's row, one per column of the mode.
QStringList selectionRowColumns(const SelectionMode &mode, const MovementRecord &record);

struct SelectionList {
    TableListing listing;      // caption, column titles, widths (grown)
    std::vector<ListRow> rows; // keyed by RecordNumber, in the mode's order
};

// The rows the mode lists out of the records of its file (in file order).
SelectionList buildSelectionList(const SelectionMode &mode, const std::vector<MovementRecord> &records);

// Reads the mode's file of `year` (missing or unreadable: no rows), rewrites the list file
// TABELLA.TXT in the temporary folder with its rows and returns the list as read back from it.
// IoError when the list file cannot be written or read.
SelectionList buildSelectionListFile(const SelectionMode &mode, const Folders &folders, const QString &year);

// The record with that RecordNumber in the mode's file of `year`, trimmed; nullopt when the file
// is missing or does not hold it.
std::optional<MovementRecord> findSelectedRecord(const SelectionMode &mode, const Folders &folders,
                                                 const QString &year, qint32 recordNumber);
