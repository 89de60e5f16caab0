/*
 * Checks the typed range, and turns the first page number and sheet count into the counter and
 * text the register prints. The start is checked first, so a bad start reports Start even when the
 * end is also bad.
 */
#include "reports/production_register_range.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"

RangeCheck checkRegisterRange(const QString &fromText, const QString &toText)
{
    const std::optional<QDate> start = dates::parse(fromText);
    if (!start || start->year() < FirstRegisterYear || start->year() > LastRegisterYear)
        return {std::nullopt, RangeFault::Start};
    const std::optional<QDate> end = dates::parse(toText);
    if (!end || end->year() != start->year() || *end < *start)
        return {std::nullopt, RangeFault::End};
    return {RegisterRange{*start, *end}, RangeFault::None};
}

int pageCounterFromText(const QString &firstPageText)
{
    // Zero, nothing or a negative number all mean unnumbered sheets.
    const qint32 first = ParseInteger(firstPageText);
    // A first page of 1 gives counter 0, so the first heading prints "Pagina 1".
    return first > 0 ? first - 1 : -1;
}

QString sheetsOfYearText(const QString &sheetsText, const QString &toText)
{
    // Characters 7 to 10 of the DD/MM/YYYY text, taken as typed.
    return u" di " + sheetsText + u" Es. Fin. " + toText.mid(6, 4);
}
