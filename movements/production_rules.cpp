/*
 * Computes a brew's amounts and checks the production and washing fields from their arguments
 * alone, without reading any file. ExciseRulesFor reads the excise code, and ComputeBrewAmounts
 * applies those rules to litres and degree Plato. Each check returns a FieldVerdict carrying
 * production_messages texts. Only the PEC date and a low degree Plato give warnings; every other
 * failure is a refusal.
 */
#include "movements/production_rules.h"

#include "recordstore/numbers.h"

#include <QRegularExpression>

namespace msg = production_messages;

QString ProvinceCode(const QString &exciseCode)
{
    // A code shorter than six characters gives a shorter or empty string, which matches no
    // province.
    return exciseCode.mid(4, 2);
}

ExciseRules ExciseRulesFor(const QString &exciseCode, const QString &wholeUnitExciseCode)
{
    // Both codes are trimmed. An empty configured code never matches, not even an empty excise
    // code.
    const QString code = exciseCode.trimmed();
    const QString province = ProvinceCode(code);
    const QString wholeUnitCode = wholeUnitExciseCode.trimmed();
    ExciseRules rules;
    rules.wholeUnitDegrees = province == u"VR" || province == u"GO" || province == u"BZ"
        || province == u"PN" || (!wholeUnitCode.isEmpty() && code == wholeUnitCode);
    rules.typedExcise = province == u"AO";
    return rules;
}

double HectolitreDegrees(double litres, double degreesPlato, bool wholeUnits)
{
    // Example: 1234 litres at 12.3 degrees give 151.782 hectolitre-degrees at 5 decimals.
    return RoundTo(degreesPlato * litres / 100.0, wholeUnits ? 0 : 5);
}

double ExciseDue(double hectolitreDegrees, double rate)
{
    return RoundTo(hectolitreDegrees * rate, 2);
}

BrewAmounts ComputeBrewAmounts(double litres, double degreesPlato, const ExciseRules &rules,
                               std::optional<double> rateInForce, double typedExcise)
{
    BrewAmounts amounts;
    // The inputs are rounded before the product, so the hectolitre-degrees come from the same
    // values that are stored.
    amounts.litres = RoundTo(litres, 5);
    amounts.degreesPlato = RoundTo(degreesPlato, 5);
    amounts.hectolitreDegrees =
        HectolitreDegrees(amounts.litres, amounts.degreesPlato, rules.wholeUnitDegrees);
    // Under the typed rule, any rate in force is ignored.
    if (rules.typedExcise)
        amounts.excise = RoundTo(typedExcise, 5);
    else if (rateInForce)
        amounts.excise = ExciseDue(amounts.hectolitreDegrees, *rateInForce);
    return amounts;
}

double LitresFromMeter(qint32 meterStart, qint32 meterEnd, double yieldCoefficient, bool energyMeter,
                       const QString &litreRounding)
{
    // In 64 bits: two readings far apart must not wrap around.
    const double difference = double(qint64(meterEnd) - qint64(meterStart));
    // A litre counter returns the raw difference and ignores the coefficient and the rounding
    // rule. Example: readings 1200 and 1500 with coefficient 2.5 give 300 on a counter and 750 on
    // an energy meter.
    if (!energyMeter)
        return difference;
    const bool wholeLitres = litreRounding.trimmed() == u"A";
    return RoundTo(difference * yieldCoefficient, wholeLitres ? 0 : 5);
}

double PecDateBeforeProduction(double pecDate, double productionDate)
{
    const double production = RoundTo(productionDate, 0);
    // Whole days are compared, so a PEC dated on the production day also moves back. Example:
    // production 45001 with PEC 45001.3 gives 45000. An earlier PEC date keeps any fraction it
    // has.
    if (RoundTo(pecDate, 0) >= production)
        return production - 1;
    return pecDate;
}

FieldVerdict CheckPecDate(double pecDate, double productionDate)
{
    if (RoundTo(pecDate, 0) >= RoundTo(productionDate, 0))
        return FieldVerdict::warned(msg::PecDateNotBefore);
    return FieldVerdict::accepted();
}

FieldVerdict CheckPecTime(const QString &text)
{
    // The pattern is static so it is built once. The anchors make "9:05" a format error.
    static const QRegularExpression pattern(QStringLiteral("^([0-2][0-9]):([0-5][0-9])$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return FieldVerdict::refused(msg::TimeFormat);
    // The digit range still lets hours 24 to 29 through the pattern. Example: "25:10" gets
    // HourRange.
    if (match.captured(1).toInt() > 23)
        return FieldVerdict::refused(msg::HourRange);
    // The pattern already keeps the minutes below 60; the rule stands for a wider pattern.
    if (match.captured(2).toInt() > 59)
        return FieldVerdict::refused(msg::MinuteRange);
    return FieldVerdict::accepted();
}

FieldVerdict CheckYieldCoefficient(double coefficient)
{
    // The bounds themselves pass; zero and negative values are refused.
    if (coefficient < 0.000001)
        return FieldVerdict::refused(msg::CoefficientPositive);
    if (coefficient > 99999.99999)
        return FieldVerdict::refused(msg::CoefficientMaximum);
    return FieldVerdict::accepted();
}

FieldVerdict CheckLitres(double litres)
{
    if (litres < 0.000001)
        return FieldVerdict::refused(msg::LitresRequired);
    if (litres > 99999999999.99999)
        return FieldVerdict::refused(msg::LitresMaximum);
    return FieldVerdict::accepted();
}

FieldVerdict CheckDegreesPlato(double degreesPlato)
{
    // Any value below 7, zero and negatives included, is only warned about and never refused.
    if (degreesPlato > 99.99999)
        return FieldVerdict::refused(msg::PlatoMaximum);
    if (degreesPlato < 7)
        return FieldVerdict::warned(msg::PlatoLow);
    return FieldVerdict::accepted();
}

FieldVerdict CheckProductionMeter(qint32 meterStart, qint32 meterEnd)
{
    // Equal readings are refused, since they would give zero litres.
    if (meterEnd <= meterStart)
        return FieldVerdict::refused(msg::FinalAboveInitial);
    return FieldVerdict::accepted();
}

FieldVerdict CheckWashingMeter(qint32 meterStart, qint32 meterEnd)
{
    // Example: start 5 and end 0 give FinalPositive, then FinalAboveInitial.
    QStringList messages;
    if (meterEnd <= 0)
        messages << msg::FinalPositive;
    if (meterStart >= meterEnd)
        messages << msg::FinalAboveInitial;
    return messages.isEmpty() ? FieldVerdict::accepted() : FieldVerdict::refused(messages);
}

FieldVerdict CheckRectificationNote(const QString &note)
{
    // A note made only of blanks counts as empty.
    if (note.trimmed().isEmpty())
        return FieldVerdict::refused(msg::NoteRequired);
    return FieldVerdict::accepted();
}
