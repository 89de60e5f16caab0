#pragma once

// The arithmetic of a brew and the checks of the production and washing fields, as pure
// functions: the screens gather the typed values, these decide.

#include "movements/movement_file.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a field check concluded. A refusal keeps the operator on the field; a warning is shown
// and the operator goes on. Messages are shown in order; a refusal without messages is silent.
struct FieldVerdict {
    enum class Kind { Accepted, Refused, Warned };

    Kind kind = Kind::Accepted;
    QStringList messages;

    static FieldVerdict accepted() { return {}; }
    static FieldVerdict refused(QStringList messages = {}) { return {Kind::Refused, std::move(messages)}; }
    static FieldVerdict refused(const QString &message) { return refused(QStringList{message}); }
    static FieldVerdict warned(const QString &message) { return {Kind::Warned, {message}}; }

    bool isRefused() const { return kind == Kind::Refused; }
    bool operator==(const FieldVerdict &) const = default;
};

// --- The company's rules ---------------------------------------------------------------------

// The province of the excise code: its characters 5 and 6 ("IT00VRA01234B" -> "VR").
QString ProvinceCode(const QString &exciseCode);

// How the company's excise code shapes the computation of a brew.
struct ExciseRules {
    // Hectolitre-degrees in whole units: the provinces "VR", "GO", "BZ", "PN", and the one excise
    // code configured for it. Otherwise 5 decimals.
    bool wholeUnitDegrees = false;
    // Province "AO": the operator types the excise; "Calcola" proposes the computed one.
    bool typedExcise = false;
};
ExciseRules ExciseRulesFor(const QString &exciseCode, const QString &wholeUnitExciseCode);

// --- Computation -----------------------------------------------------------------------------

// Degree Plato x litres / 100, rounded to whole units or to 5 decimals.
double HectolitreDegrees(double litres, double degreesPlato, bool wholeUnits);
// Hectolitre-degrees x the rate per hectolitre-degree, rounded to cents.
double ExciseDue(double hectolitreDegrees, double rate);

struct BrewAmounts {
    double litres = 0;
    double degreesPlato = 0;
    double hectolitreDegrees = 0;
    double excise = 0;
};
// Litres and degree Plato (each taken to 5 decimals), the hectolitre-degrees they give and the
// excise: typed (5 decimals) under the typed-excise rule, else computed from the rate in force
// (0 when none is).
BrewAmounts ComputeBrewAmounts(double litres, double degreesPlato, const ExciseRules &rules,
                               std::optional<double> rateInForce, double typedExcise);

// The litres a brew's meter readings give. An energy meter measures energy, turned into litres
// by the yield coefficient and rounded to whole litres when the rounding rule is "A" (else to
// 5 decimals); a litre counter gives the litres directly.
double LitresFromMeter(qint32 meterStart, qint32 meterEnd, double yieldCoefficient, bool energyMeter,
                       const QString &litreRounding);

// The preventive communication precedes the brew: a PEC date on or after the production date
// (whole days) moves to the day before; an earlier one stays.
double PecDateBeforeProduction(double pecDate, double productionDate);

// --- Field checks ----------------------------------------------------------------------------

// The PEC date, which must precede the production date (a warning only).
FieldVerdict CheckPecDate(double pecDate, double productionDate);
// "HH:MM" with hour digits 0-2, 0-9 and minute digits 0-5, 0-9, at most 23 hours.
FieldVerdict CheckPecTime(const QString &text);
FieldVerdict CheckYieldCoefficient(double coefficient);
FieldVerdict CheckLitres(double litres);
// Above the maximum refused; below 7 only remarked upon.
FieldVerdict CheckDegreesPlato(double degreesPlato);
// A brew's final meter reading must exceed the initial one.
FieldVerdict CheckProductionMeter(qint32 meterStart, qint32 meterEnd);
// A washing's final reading must be above zero and above the initial one; both messages are
// given when both fail.
FieldVerdict CheckWashingMeter(qint32 meterStart, qint32 meterEnd);
// A rectification must say why.
FieldVerdict CheckRectificationNote(const QString &note);

namespace production_messages {
inline const QString NoProtocol = QStringLiteral("Manca il protocollo del Registro delle Produzioni");
inline const QString PecDateNotBefore =
    QStringLiteral("ATTENZIONE LA DATA DELLA PEC DEVE ESSERE PRECEDENTE A QUELLA DELLA PRODUZIONE");
inline const QString TimeFormat = QStringLiteral("FORMATO DELL'ORARIO NON AMMESSO");
inline const QString HourRange = QStringLiteral("INDICARE UN VALORE COMPRESO TRA 00 e 23");
inline const QString MinuteRange = QStringLiteral("INDICARE UN VALORE COMPRESO TRA 0 e 59");
inline const QString NoCustomsCode = QStringLiteral("Codice doganale non trovato");
inline const QString CoefficientPositive = QStringLiteral("Il valore deve essere maggiore di zero");
inline const QString CoefficientMaximum = QStringLiteral("VALORE MASSIM0: 99.999,99999");
inline const QString FinalAboveInitial =
    QStringLiteral("IL VALORE FINALE DEL MISURATORE DEVE ESSERE MAGGIORE DI QUELLO INIZIALE");
inline const QString FinalPositive = QStringLiteral("IL VALORE DEVE ESSERE MAGGIORE DI ZERO");
inline const QString LitresRequired = QStringLiteral("quantità obbligatoria");
inline const QString LitresMaximum = QStringLiteral("quantità MASSIMA: 99.999.999.999,99999");
inline const QString PlatoMaximum = QStringLiteral("valore MASSIMO: 99,99999");
inline const QString PlatoLow = QStringLiteral("CONTROLLA IL VALORE DEL GRADO PLATO");
inline const QString NoteRequired = QStringLiteral("Nota obbligatoria per le rettifiche");
inline const QString ProductionDuplicate = QStringLiteral("ATTENZIONE PRODUZIONE GIA` IN MEMORIA !");
inline const QString WashingDuplicate = QStringLiteral("ATTENZIONE LAVAGGIO GIA` IN MEMORIA !");
inline const QString &SelectedRecordChanged = SelectedMovementChanged;
} // namespace production_messages
