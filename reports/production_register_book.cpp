/*
 * Classifies movement records and sums their loads for the production register.
 * collectRegisterBook makes one pass over a year's records. Insertion rows dated before the range
 * add to YearLoad, and rows within it are grouped per day in a map. The map yields the days in
 * ascending order, with each day's rows kept in file order. RegisterDay then derives its load and
 * note lines from those rows, and every sum goes through RegisterLoad::add, which rounds at each
 * step.
 */
#include "reports/production_register_book.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_layout.h"

#include <map>

void RegisterLoad::add(const RegisterLoad &other)
{
    // The sums are rounded too, so that adding many 5-decimal values leaves no binary noise.
    litres = RoundTo(litres + other.litres, 5);
    hectolitreDegrees = RoundTo(hectolitreDegrees + other.hectolitreDegrees, 5);
    excise = RoundTo(excise + other.excise, 2);
}

bool isRegisterProduction(const MovementRecord &movement)
{
    // Codes are trimmed, so padded fixed-width fields still compare equal.
    return movement.CauseCode.trimmed() == u"114";
}

bool isSupersededMovement(const MovementRecord &movement)
{
    return movement.StatusMark.trimmed() == u"C";
}

bool isRegisterRow(const MovementRecord &movement)
{
    return movement.RequestType.trimmed() == u"I";
}

RegisterLoad loadOf(const MovementRecord &movement)
{
    if (!isRegisterProduction(movement) || isSupersededMovement(movement))
        return {};
    // Each stored value is rounded before use. For example, 12.3456789 litres counts as 12.34568.
    return {RoundTo(movement.Litres, 5), RoundTo(movement.HectolitreDegrees, 5), RoundTo(movement.Excise, 2)};
}

QString supersededNoteLine(int rowNumber, const QString &note)
{
    const QString line = u"Riga n. " + QString::number(rowNumber) + u": " + note;
    // The 160-character cut applies to the whole line, including the "Riga n." prefix.
    return line.left(NoteLineMaxLength);
}

RegisterLoad RegisterDay::load() const
{
    RegisterLoad total;
    for (const MovementRecord &movement : movements)
        total.add(loadOf(movement));
    return total;
}

QStringList RegisterDay::notes() const
{
    QStringList lines;
    for (std::size_t i = 0; i < movements.size(); ++i) {
        if (isSupersededMovement(movements[i]))
            lines << supersededNoteLine(int(i) + 1, movements[i].Note);
    }
    return lines;
}

bool operator==(const RegisterDay &a, const RegisterDay &b)
{
    if (a.day != b.day || a.movements.size() != b.movements.size())
        return false;
    for (std::size_t i = 0; i < a.movements.size(); ++i) {
        // Comparing the byte layouts makes every field count, including fields the register does
        // not print.
        if (layout::toBytes(a.movements[i]) != layout::toBytes(b.movements[i]))
            return false;
    }
    return true;
}

RegisterBook collectRegisterBook(const std::vector<MovementRecord> &yearFile, const RegisterRange &range)
{
    // Days compared as the stored numbers they are, so that a record with a date no calendar
    // can show is treated as a day-by-day scan treats it.
    const double first = dates::fromDate(range.RangeStart);
    const double last = dates::fromDate(range.RangeEnd);
    RegisterBook book;
    std::map<double, std::vector<MovementRecord>> byDay;
    for (const MovementRecord &movement : yearFile) {
        if (!isRegisterRow(movement))
            continue;
        const double day = RoundTo(movement.MovementDate, 0);
        // Rows before the range are only summed, never kept. Rows after the last day are dropped.
        if (day < first)
            book.YearLoad.add(loadOf(movement));
        else if (day >= first && day <= last)
            byDay[day].push_back(movement);
    }
    book.days.reserve(byDay.size());
    for (auto &[day, movements] : byDay)
        book.days.push_back({dates::toDate(day), std::move(movements)});
    return book;
}
