#pragma once

// What the two raw-material registers print, taken from the per-year MPR files.
//
// The raw-material register follows one material: the stock carried from every movement since
// 2014 dated before the first day of the range, then the material's movements of the range. The
// daily register lists every movement of each day of the range, all materials together. Both
// take every record that passes the date and material filters, whatever its status.

#include "movements/movement_record.h"
#include "recordstore/folders.h"
#include "reports/production_register_range.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Operator;

// The first year whose movements count in a carried stock.
inline constexpr int FirstMaterialYear = 2014;
// Material codes are compared at the field's full width, trailing blanks included.
inline constexpr int MaterialCodeWidth = 21;

// A load ("C"); any other sign is an unload.
bool isMaterialLoad(const MovementRecord &movement);

struct MaterialRegisterBook {
    double openingStock = 0;          // loads minus unloads dated before the range, since 2014
    std::vector<MovementRecord> rows; // the range's movements of the material, trimmed, in file order
};

// The book of `material` from the records of the MPR files of 2014 up to the range's year, the
// files in year order and each as stored (padded). Quantities are rounded to 5 decimals.
MaterialRegisterBook collectMaterialRegister(const std::vector<MovementRecord> &storedRecords,
                                             const QString &material, const RegisterRange &range);

struct MaterialDay {
    QDate day;
    std::vector<MovementRecord> movements; // trimmed, in file order; row n is movements[n - 1]
};

// The days of the range that have movements, in date order, from the records of one year file.
std::vector<MaterialDay> collectMaterialDays(const std::vector<MovementRecord> &yearFile, const RegisterRange &range);

// The records of the MPR files of 2014 to `lastYear` one after the other, as stored; missing
// files are created empty. Nothing for a year before 2014.
std::vector<MovementRecord> readMaterialYears(const Folders &folders, int lastYear);

MaterialRegisterBook loadMaterialRegister(const Folders &folders, const QString &material, const RegisterRange &range);
std::vector<MaterialDay> loadMaterialDays(const Folders &folders, const RegisterRange &range);

// Whether `code` is a row of the raw-material table MATPRIME (found by key; without the
// table's structure file the operator is told "STRUTTURA DEL FILE MANCANTE").
bool isKnownMaterial(const Folders &folders, const QString &code, Operator &op);

// PROTMP.TXT in DATI_GEN: the customs protocol lines of the raw-material register's office box.
QString materialProtocolPath(const Folders &folders);
// Its lines joined with "\n"; nullopt when the file does not exist.
std::optional<QString> readMaterialProtocol(const Folders &folders);
// Rewrites it with the lines of `text` (Windows-1252, each ended by CR LF).
void writeMaterialProtocol(const Folders &folders, const QString &text);
// What the office box holds when the screen opens: PROTMP.TXT when it exists, else the
// company's customs office code.
QString materialRegisterOfficeText(const Folders &folders, const QString &customsOfficeCode);
