#pragma once

// What the production and washing screens look up in the data files: the register protocol and
// the excise rate in force on a day, the meter reading a new movement starts from, a beer type
// with its customs product code.

#include "movements/movement_record.h"
#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QString>

#include <optional>

class Operator;

// The register of productions in force: a row of PROTOCOLLI.TAB.
struct RegisterProtocol {
    QString number; // Text[0], 10 characters at most
    QString year;   // year of the protocol date, 4 digits

    // "prot. <number>/<year>", the register line of the entry screens.
    QString caption() const;
    bool operator==(const RegisterProtocol &) const = default;
};

// The last row of PROTOCOLLI.TAB, in file order, valid from a day not after `date` (whole
// days). The table is created empty when missing; none in force gives nullopt.
std::optional<RegisterProtocol> ProtocolInForce(const Folders &folders, double date);

// The excise rate per hectolitre-degree in force on `date` (ACCISE.TAB, rate in force).
std::optional<double> ExciseRateInForce(const Folders &folders, double date);
// "Accisa (2.99)": the rate with two decimals and a point; empty without a rate.
QString ExciseRateCaption(std::optional<double> rate);

// The final meter reading a new movement dated `date` starts from: of the active insertions of
// the year's RGM file dated on or before `date`, the last in file order; when that gives no
// reading above 0, the same in the previous year's file. nullopt when neither has one.
std::optional<qint32> PrefillMeterReading(const Folders &folders, double date);

// A beer type of PRAZ.TAB and the customs product code of TA20.TAB it names.
struct BeerTypeLookup {
    enum class Outcome {
        Found,
        UnknownBeerType, // no PRAZ row with that key (or no PRAZ structure)
        NoCustomsCode,   // the beer type names a code TA20.TAB does not hold
    };
    Outcome outcome = Outcome::UnknownBeerType;
    QString productCode;      // TA20 Text[0]
    double yieldCoefficient = 0; // PRAZ Value1[0]; 0 = none
    double fixedPlato = 0;       // PRAZ Value1[1]; 0 = not fixed
};
// Looks the typed beer type up as a key of PRAZ (trailing blanks ignored, case significant).
// A missing PRAZ structure tells the operator "STRUTTURA DEL FILE MANCANTE".
BeerTypeLookup FindBeerType(const Folders &folders, const QString &beerType, Operator &op);
