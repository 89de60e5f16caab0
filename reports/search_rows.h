#pragma once

// The five searches: which records each lists, the texts its rows show, its totals and the
// semicolon-separated file it writes beside the printed list.

#include "movements/movement_record.h"
#include "reports/search_range.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

enum class SearchKind {
    Productions,            // TFRICREGC: CauseCode "114" of the RGM files
    Washings,               // TFRICREGL: CauseCode "129" of the RGM files
    ProductionsAndWashings, // TFRICTUTTO: every record of the RGM files
    TaxRecords,             // TFRICREGDER: records E or R of one DER file
    RawMaterials,           // TFRICCARSCAMP: the MPR files, one material or all
};

// The screen's caption, which also opens the printed title.
QString searchCaption(SearchKind kind);
// The material field's word for "every material".
inline const QString AllMaterials = QStringLiteral("TUTTE");

// What a search printed and wrote: its rows (trimmed, in file order) and its title.
struct SearchReport {
    SearchKind kind = SearchKind::Productions;
    TaxRegister taxRegister = TaxRegister::Excise; // TaxRecords only
    QString title;
    std::vector<MovementRecord> rows;
};

// The caption + " dal " + first day + " al " + last day.
QString searchDaysTitle(SearchKind kind, const SearchDays &days);
// The register's name + " dal " + "MM/YYYY" + " al " + "MM" + "/" + year.
QString searchPeriodsTitle(const SearchPeriods &periods);

// The records of a date search among the (trimmed) records of the year files of the range,
// in file order, year after year. `material` is a raw-material code, or "TUTTE" for all
// (RawMaterials only; compared as stored, padded to 21 characters).
std::vector<MovementRecord> selectDayRows(SearchKind kind, const std::vector<MovementRecord> &records,
                                          const SearchDays &days, const QString &material = AllMaterials);
// The records E or R of one DER file whose period number lies in the range, in file order.
std::vector<MovementRecord> selectPeriodRows(const std::vector<MovementRecord> &records, const SearchPeriods &periods);

// A production of the productions-and-washings search; its other rows print as washings.
bool isSearchProduction(const MovementRecord &record);
// Printed struck through: superseded by a rectification, or a cancellation copy. The
// raw-material search strikes nothing through.
bool isStruckThrough(SearchKind kind, const MovementRecord &record);

// "MMDD.CNN" of the flow that carried the record (a flow of 5 November numbered 12 reads
// 1105.C12); a single blank while it was not sent.
QString flowReference(const MovementRecord &record);
// The registration number; a single blank below 1.
QString registrationNumberText(const MovementRecord &record);

// Totals printed after the rows: the productions (not superseded, insertions) of the
// production searches, and the loads and unloads of the raw-material search. Every addend is
// rounded first (litres, hectolitre-degrees and quantities to 5 decimals, excise to 2).
struct SearchTotals {
    double litres = 0;
    double hectolitreDegrees = 0;
    double excise = 0;
    double loads = 0;
    double unloads = 0;
};
SearchTotals searchTotals(const SearchReport &report);

// The CSV file's name in the temporary folder: RICERCA_P.CSV, RICERCA_L.CSV, RICERCA_PL.CSV,
// RICERCA_E.CSV, RICERCA_R.CSV or RICERCA_MP.CSV.
QString searchCsvName(SearchKind kind, TaxRegister taxRegister = TaxRegister::Excise);

// The file's lines as fields: the header, then one line per row the search writes.
std::vector<QStringList> searchCsvTable(const SearchReport &report);

// The CSV bytes: Windows-1252, every field followed by ";", lines ended by CR LF. A field that
// holds ";", a double quote or a line break is written between double quotes with its quotes
// doubled, so a note cannot shift the columns; every other field is written as it is.
QByteArray csvBytes(const std::vector<QStringList> &table);
