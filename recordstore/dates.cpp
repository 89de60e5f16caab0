/*
 * Converts between QDate and the stored day-count doubles, and between those doubles and
 * DD/MM/YYYY text.
 */
#include "recordstore/dates.h"

#include <QRegularExpression>

#include <cmath>

namespace dates {

double fromDate(const QDate &date)
{
    return date.isValid() ? double(epoch().daysTo(date)) : 0.0;
}

double fromDateTime(const QDateTime &moment)
{
    const QTime time = moment.time();
    // For example, 06:00 adds 0.25 to the whole day count.
    return fromDate(moment.date()) + time.msecsSinceStartOfDay() / 86'400'000.0;
}

QDate toDate(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 3'000'000.0)
        return {};
    // floor keeps negative values on the right day: -0.5 is 29 December 1899, not the epoch.
    return epoch().addDays(static_cast<qint64>(std::floor(value)));
}

QString format(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString format(double value)
{
    // Zero is the epoch itself, so 30/12/1899 is never shown.
    if (value == 0.0)
        return {};
    return format(toDate(value));
}

std::optional<QDate> parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // A text like 31/02/2024 passes the pattern but is not a valid QDate, so it gives nullopt.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

double parseValue(const QString &text)
{
    const auto date = parse(text);
    return date ? fromDate(*date) : 0.0;
}

} // namespace dates
