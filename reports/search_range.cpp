/*
 * Checks the operator's search entries and builds the ranges from them. A day range needs two
 * parsable dates in register years, the last not before the first. A period range turns "MM/YYYY"
 * into the first of that month, whose month is the first period, and takes a plain number as the
 * last period. A refusal only names which entry, Start or End, is wrong.
 */
#include "reports/search_range.h"

#include "recordstore/dates.h"

#include <QRegularExpression>

namespace {

bool isRegisterYear(int year)
{
    return year >= FirstRegisterYear && year <= LastRegisterYear;
}

} // namespace

SearchDaysCheck checkSearchDays(const QString &fromText, const QString &toText)
{
    const std::optional<QDate> first = dates::parse(fromText);
    // The start is checked first, so when both entries are bad the fault reported is Start.
    if (!first || !isRegisterYear(first->year()))
        return {std::nullopt, RangeFault::Start};
    const std::optional<QDate> last = dates::parse(toText);
    if (!last || !isRegisterYear(last->year()) || *last < *first)
        return {std::nullopt, RangeFault::End};
    return {SearchDays{*first, *last}, RangeFault::None};
}

QString taxRegisterText(TaxRegister which)
{
    return which == TaxRegister::Excise ? QStringLiteral("Registro accise") : QStringLiteral("Registro ravvedimenti");
}

QString taxRecordKind(TaxRegister which)
{
    return which == TaxRegister::Excise ? QStringLiteral("E") : QStringLiteral("R");
}

SearchPeriodsCheck checkSearchPeriods(TaxRegister which, const QString &fromText, const QString &toText)
{
    // "03/2015" becomes "01/03/2015"; its month, 3, is the first period.
    const std::optional<QDate> first = dates::parse(u"01/" + fromText.trimmed());
    if (!first || !isRegisterYear(first->year()))
        return {std::nullopt, RangeFault::Start};
    static const QRegularExpression period(QStringLiteral("^\\d{1,2}$"));
    const QString last = toText.trimmed();
    if (!period.match(last).hasMatch())
        return {std::nullopt, RangeFault::End};
    const int lastPeriod = last.toInt();
    // The end may run past 12, up to 22, but not below the start month. From "03/2015", "2" is
    // refused and "22" accepted.
    if (lastPeriod < 1 || lastPeriod > 22 || lastPeriod < first->month())
        return {std::nullopt, RangeFault::End};
    // Both texts are kept trimmed for the title.
    return {SearchPeriods{which, first->year(), first->month(), lastPeriod, fromText.trimmed(), last},
            RangeFault::None};
}
