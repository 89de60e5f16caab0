#pragma once

// The days a production register prints and the checks the operator's entries go through
// before it runs. The checks show no message: a refused entry only sends the operator back
// to the field.

#include <QDate>
#include <QString>

#include <optional>

// One run of the register covers whole days of one calendar year.
struct RegisterRange {
    QDate RangeStart;
    QDate RangeEnd;

    int RegisterYear() const { return RangeStart.year(); }
    qint64 RangeDays() const { return RangeStart.daysTo(RangeEnd) + 1; }
};

inline constexpr int FirstRegisterYear = 2000;
inline constexpr int LastRegisterYear = 2100;

// Which entry a refused range sends the operator back to.
enum class RangeFault {
    None,
    Start, // "Dalla data" is no date, or its year lies outside 2000-2100
    End,   // "Alla data" is no date, lies in another year or before the first day
};

struct RangeCheck {
    std::optional<RegisterRange> range; // set exactly when fault is None
    RangeFault fault = RangeFault::None;
};

// The range typed as two DD/MM/YYYY texts.
RangeCheck checkRegisterRange(const QString &fromText, const QString &toText);

// PageCounter, the number of the next sheet minus one, from the typed first page number
// (read as ParseInteger reads it: empty is 0). Negative means the sheets are not numbered.
int pageCounterFromText(const QString &firstPageText);

// The text printed after the page number when the operator gives the number of sheets:
// " di " + sheets + " Es. Fin. " + the year of the last day as typed.
QString sheetsOfYearText(const QString &sheetsText, const QString &toText);
