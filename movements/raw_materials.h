#pragma once

// Raw-material loads and unloads (MPR files): the stock of a material on a day, the
// duplicate-document warning, the record a movement stores and the list the operator chooses
// a movement from.

#include "movements/movement_record.h"
#include "recordstore/list_file.h"

#include <QString>

#include <vector>

struct Folders;

inline constexpr char16_t LoadSign[] = u"C";
inline constexpr char16_t UnloadSign[] = u"S";

// The first year whose MPR file counts in a stock.
inline constexpr int FirstStockYear = 2014;

// The stock of `material` within one list of records, up to and including `date` (whole days):
// loads ("C") add, unloads ("S") subtract, each quantity rounded to 5 decimals. Material codes
// are compared at the field's full padded width.
double StockInRecords(const std::vector<MovementRecord> &records, const QString &material, double date);

// The stock of the record's material on the record's date, over the MPR files of every year from
// 2014 to the record's year (missing ones are created empty); 0 for a year before 2014. A
// record still in its file (one being modified) is part of the sum.
double MaterialStock(const Folders &folders, const MovementRecord &record);

// An unload of `quantity` exceeds the stock (a tolerance of 0.000009 absorbs rounding).
bool ExceedsStock(double stock, double quantity);

// "MAX= 100": what the stock label shows.
QString StockLabelText(double stock);

// A stored movement of the same day, document date and number, material and sign whose
// quantity differs by less than 0.000009: the same document entered twice.
bool IsDuplicateDocument(const std::vector<MovementRecord> &stored, const MovementRecord &work);

// What the operator typed for a movement.
struct MaterialMovementInput {
    QString sign; // "C" load, "S" unload
    double movementDate = 0;
    QString material;
    double documentDate = 0;
    QString documentNumber;
    QString supplier; // loads only
    double quantity = 0;
    QString note;
};
// The record a movement stores, padded: `base` (a cleared record, or a copy of the record
// being modified) with the numbering fields cleared, the constants of a raw-material movement
// and the typed values (quantity rounded to 5 decimals, dates to whole days).
MovementRecord MaterialMovementRecord(MovementRecord base, const MaterialMovementInput &input);

// The MPR file of a year.
QString materialMovementsPath(const Folders &folders, int year);

// The list of the raw-material selection screen: every record in file order, keyed by its
// RecordNumber, with the columns "DATA MOV.", "TIPO MOV.", "N. e DATA DOCUMENTO",
// "MATERIA PR.", "Quantità", "Fornitore".
std::vector<ListRow> MaterialSelectionRows(const std::vector<MovementRecord> &records);
// Caption, column titles and widths of that list; the widths of the material, quantity and
// supplier columns grow to the longest text of the rows.
TableListing MaterialSelectionListing(const std::vector<ListRow> &rows);
