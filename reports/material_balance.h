#pragma once

// The figures of the annual balance of materials and energy and of the raw-material totals.
//
// TOTALI.MP (TempFolder): one record per raw material (ProductCode compared as stored), in the
// order materials are first met (earliest year first, file order within a year); each is a copy
// of the material's first movement whose number fields hold the sums:
//   HectolitreDegrees  the stock carried from the years before the chosen one
//   YieldCoefficient   the loads of the chosen year
//   Litres             the unloads of the chosen year
// COTTE.DAT (TempFolder): one record per beer type (Description compared as stored) of the
// year's active productions, a copy of the type's first production with:
//   FlowNumber          the number of brews
//   Litres              their litres
//   RegistrationNumber  their meter advances (MeterEnd - MeterStart)
// Both are rebuilt at every computation.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// --- Raw materials ---------------------------------------------------------------------------

struct MaterialYearFile {
    int year = 0;
    std::vector<MovementRecord> records; // as stored
};

// TOTALI.MP's records for `year` from the MPR files of 2014 up to `year`, in year order. With
// `upTo`, movements dated after that day are left out (in every year).
std::vector<MovementRecord> collectMaterialTotals(const std::vector<MaterialYearFile> &files, int year,
                                                  std::optional<QDate> upTo = std::nullopt);

double carriedStock(const MovementRecord &total);
double yearLoads(const MovementRecord &total);
double yearUnloads(const MovementRecord &total);
// carried + loads - unloads
double stockAtEnd(const MovementRecord &total);

// Reads the MPR files (missing ones are created empty), rebuilds TOTALI.MP and returns its records.
std::vector<MovementRecord> loadMaterialTotals(const Folders &folders, int year, std::optional<QDate> upTo = std::nullopt);

// The lines of the screen's raw-material list: the code as stored (21 characters), 5 blanks,
// the loads in 15, 4 blanks, the stock at the end of the year in 16.
QStringList materialTotalLines(const std::vector<MovementRecord> &totals);

// --- Beer and meters -------------------------------------------------------------------------

struct BeerBalance {
    std::vector<MovementRecord> beerTypes; // the records of COTTE.DAT
    double YearLitres = 0;
    // First initial and last final reading of each meter; none when the meter had no movement.
    std::optional<qint32> INICON, FINCON, INIENE, FINENE;
    qint32 LitreWashAdvance = 0;
    qint32 EnergyWashAdvance = 0;
};

// From the records of the year's RGM file, in file order. Only insertions that are not
// superseded count. A production on a coefficient other than 1 was measured by the energy
// meter, and the washings after it follow it; before any production `energyMeter` (the
// company's MeterType "E") decides.
BeerBalance collectBeerBalance(const std::vector<MovementRecord> &yearFile, bool energyMeter);

// Reads the year's RGM file (created empty when missing), rebuilds COTTE.DAT and returns the figures.
BeerBalance loadBeerBalance(const Folders &folders, int year, const QString &meterType);

// The lines of the screen's beer-type list: the description as stored cut to 68 characters, the
// brew count in 4, the litres in 16.
QStringList beerTypeLines(const std::vector<MovementRecord> &beerTypes);

// Litres over meter advance, rounded to 5 decimals, as printed: empty when it is 1 (a litre
// counter) or when the advances sum to 0 (no coefficient can be given).
QString effectiveYieldText(const MovementRecord &beerType);

QString materialTotalsPath(const Folders &folders); // TempFolder/TOTALI.MP
QString beerTypesPath(const Folders &folders);      // TempFolder/COTTE.DAT

// The years the balance accepts.
inline constexpr int FirstBalanceYear = 2008;
inline constexpr int LastBalanceYear = 2060;
