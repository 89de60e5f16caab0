#pragma once

// Dates in the data files are doubles counting days since 30 December 1899, the fraction
// being the time of day. Every date shown, typed or written as text is DD/MM/YYYY.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace dates {

inline const QDate &epoch()
{
    static const QDate day(1899, 12, 30);
    return day;
}

// Whole days of a date (no time of day).
double fromDate(const QDate &date);
// Days with the time of day as fraction.
double fromDateTime(const QDateTime &moment);
// The calendar day of a stored value (its fraction ignored); invalid for values out of range.
QDate toDate(double value);

// "DD/MM/YYYY"; an empty text for a value that is no date (0 or out of range).
QString format(double value);
QString format(const QDate &date);
// Strict DD/MM/YYYY (two-digit day and month, four-digit year); nullopt when not a date.
std::optional<QDate> parse(const QString &text);
// The stored value of a typed DD/MM/YYYY text; 0 when the text is no date.
double parseValue(const QString &text);

} // namespace dates
