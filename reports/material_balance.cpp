/*
 * Computes the figures behind the raw-material totals and the annual balance. Movements from the
 * yearly MPR files are folded into one record per material, and the year's RGM movements into
 * per-beer-type brew counts plus meter readings. Sums are kept in number fields of MovementRecord
 * copies, and every addition goes through addTo(). The two load functions read their files,
 * compute, overwrite the matching temp file and return the result.
 */
#include "reports/material_balance.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"
#include "reports/material_register_book.h"

#include <algorithm>

namespace {

void addTo(double &sum, double amount)
{
    // Rounding after each addition keeps the running sum at 5 decimals. For example, 0.1 + 0.2 is
    // stored as 0.3, not 0.30000000000000004.
    sum = RoundTo(sum + amount, 5);
}

bool isActiveInsertion(const MovementRecord &movement)
{
    // Both codes are trimmed first, so a padded "I " still counts as an insertion.
    return movement.RequestType.trimmed() == u"I" && movement.StatusMark.trimmed() != u"C";
}

} // namespace

std::vector<MovementRecord> collectMaterialTotals(const std::vector<MaterialYearFile> &files, int year,
                                                  std::optional<QDate> upTo)
{
    const std::optional<double> lastDay = upTo ? std::optional<double>(dates::fromDate(*upTo)) : std::nullopt;
    std::vector<MovementRecord> totals;
    for (const MaterialYearFile &file : files) {
        for (const MovementRecord &movement : file.records) {
            // Movement dates are rounded to a whole day before being compared with the cut-off
            // day.
            if (lastDay && RoundTo(movement.MovementDate, 0) > *lastDay)
                continue;
            const double amount = RoundTo(movement.Amount, 5);
            auto found = std::find_if(totals.begin(), totals.end(), [&](const MovementRecord &total) {
                return total.ProductCode == movement.ProductCode;
            });
            if (found == totals.end()) {
                // A new total copies the material's first movement and zeroes the three fields
                // that then serve as sums.
                MovementRecord total = movement;
                total.HectolitreDegrees = 0;
                total.YieldCoefficient = 0;
                total.Litres = 0;
                totals.push_back(total);
                found = totals.end() - 1;
            }
            // Example for 2024: a 2023 load of 100 and unload of 30 give carried 70; a 2024 load
            // of 50 goes to YieldCoefficient and an unload of 20 to Litres. stockAtEnd() is then
            // 70 + 50 - 20 = 100.
            if (file.year < year)
                addTo(found->HectolitreDegrees, isMaterialLoad(movement) ? amount : -amount);
            else if (isMaterialLoad(movement))
                addTo(found->YieldCoefficient, amount);
            else
                addTo(found->Litres, amount);
        }
    }
    return totals;
}

double carriedStock(const MovementRecord &total)
{
    return total.HectolitreDegrees;
}

double yearLoads(const MovementRecord &total)
{
    return total.YieldCoefficient;
}

double yearUnloads(const MovementRecord &total)
{
    return total.Litres;
}

double stockAtEnd(const MovementRecord &total)
{
    // The result is rounded again, since the three sums are combined here.
    return RoundTo(carriedStock(total) + yearLoads(total) - yearUnloads(total), 5);
}

std::vector<MovementRecord> loadMaterialTotals(const Folders &folders, int year, std::optional<QDate> upTo)
{
    std::vector<MaterialYearFile> files;
    // Every year from FirstMaterialYear through `year` is read, so the carried stock covers all
    // earlier years.
    for (int fileYear = FirstMaterialYear; fileYear <= year; ++fileYear)
        files.push_back({fileYear, TypedRecordFile<MovementRecord>(folders.yearFile(fileYear, QStringLiteral("MPR"))).readAll()});
    const std::vector<MovementRecord> totals = collectMaterialTotals(files, year, upTo);
    // TOTALI.MP is overwritten with exactly the records returned.
    TypedRecordFile<MovementRecord>(materialTotalsPath(folders)).writeAll(totals);
    return totals;
}

QStringList materialTotalLines(const std::vector<MovementRecord> &totals)
{
    QStringList lines;
    for (const MovementRecord &total : totals) {
        // The code is cut to MaterialCodeWidth, because leftJustified() truncates when asked.
        lines << total.ProductCode.leftJustified(MaterialCodeWidth, u' ', true) + QString(5, u' ')
                     + FormatNumber(yearLoads(total), 15, 0) + QString(4, u' ') + FormatNumber(stockAtEnd(total), 16, 0);
    }
    return lines;
}

BeerBalance collectBeerBalance(const std::vector<MovementRecord> &yearFile, bool energyMeter)
{
    BeerBalance balance;
    // This flag carries across movements: the last production's coefficient decides which meter
    // every later movement's readings and washing advance go to.
    bool meterIsEnergy = energyMeter;
    for (const MovementRecord &movement : yearFile) {
        if (!isActiveInsertion(movement))
            continue;
        const QString cause = movement.CauseCode.trimmed();
        const qint32 advance = movement.MeterEnd - movement.MeterStart;
        // Cause 114 movements feed the year's litres and the beer types; cause 129 movements only
        // add their advance to the washing total of the meter in force.
        if (cause == u"114") {
            meterIsEnergy = movement.YieldCoefficient != 1;
            addTo(balance.YearLitres, movement.Litres);
            auto found = std::find_if(balance.beerTypes.begin(), balance.beerTypes.end(),
                                      [&](const MovementRecord &type) { return type.Description == movement.Description; });
            if (found == balance.beerTypes.end()) {
                MovementRecord type = movement;
                // A type's first production starts the count at 1 with its own advance. Later ones
                // with the same description add to count, litres and advance.
                type.FlowNumber = 1;
                type.RegistrationNumber = advance;
                balance.beerTypes.push_back(type);
            } else {
                found->FlowNumber += 1;
                addTo(found->Litres, movement.Litres);
                found->RegistrationNumber += advance;
            }
        } else if (cause == u"129") {
            (meterIsEnergy ? balance.EnergyWashAdvance : balance.LitreWashAdvance) += advance;
        }
        // Every counted movement updates the readings, whatever its cause. The first MeterStart is
        // kept and MeterEnd is replaced each time, so readings 100–150 then 150–180 give 100 and
        // 180.
        if (meterIsEnergy) {
            if (!balance.INIENE)
                balance.INIENE = movement.MeterStart;
            balance.FINENE = movement.MeterEnd;
        } else {
            if (!balance.INICON)
                balance.INICON = movement.MeterStart;
            balance.FINCON = movement.MeterEnd;
        }
    }
    return balance;
}

BeerBalance loadBeerBalance(const Folders &folders, int year, const QString &meterType)
{
    const auto yearFile = TypedRecordFile<MovementRecord>(folders.yearFile(year, QStringLiteral("RGM"))).readAll();
    BeerBalance balance = collectBeerBalance(yearFile, meterType.trimmed() == u"E");
    // COTTE.DAT is overwritten with the beer types just computed.
    TypedRecordFile<MovementRecord>(beerTypesPath(folders)).writeAll(balance.beerTypes);
    return balance;
}

QStringList beerTypeLines(const std::vector<MovementRecord> &beerTypes)
{
    QStringList lines;
    for (const MovementRecord &type : beerTypes) {
        // The description is cut to 68 characters and the brew count right-justified in 4.
        lines << type.Description.leftJustified(68, u' ', true) + QString::number(type.FlowNumber).rightJustified(4)
                     + FormatNumber(type.Litres, 16, 0);
    }
    return lines;
}

QString effectiveYieldText(const MovementRecord &beerType)
{
    // A zero advance returns empty before any division by zero.
    if (beerType.RegistrationNumber == 0)
        return {};
    // Example: 1000 litres over an advance of 800 gives 1.25, which is printed; 500 over 500 gives
    // 1, which stays empty.
    const double coefficient = RoundTo(beerType.Litres / beerType.RegistrationNumber, 5);
    return coefficient == 1 ? QString() : FormatNumber(coefficient, 0, 0);
}

QString materialTotalsPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("TOTALI.MP"));
}

QString beerTypesPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("COTTE.DAT"));
}
