/*
 * Maps excise periods to their two-character codes and Italian names. PeriodCodes builds the list
 * of codes once, and PeriodName, PeriodCodeOfDate and IsValidPeriodCode all read that list. The
 * two December half codes come from one function each, so every place spells them the same way.
 * MonthName serves PeriodName and any caller that names a whole calendar month.
 */
#include "recordstore/periods.h"

#include <array>

namespace {

const std::array<QString, 12> &monthNames()
{
    static const std::array<QString, 12> names = {
        QStringLiteral("Gennaio"),   QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),    QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),    QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"),   QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    return names;
}

const QString &firstHalfOfDecember()
{
    static const QString code = QStringLiteral("21");
    return code;
}

const QString &secondHalfOfDecember()
{
    static const QString code = QStringLiteral("22");
    return code;
}

} // namespace

const QStringList &PeriodCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        // Month 1 gives "01" and month 11 gives "11", zero-padded to two digits; December gets no
        // code of its own.
        for (int month = 1; month <= 11; ++month)
            list << QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
        list << firstHalfOfDecember() << secondHalfOfDecember();
        return list;
    }();
    return codes;
}

QString PeriodName(QStringView code)
{
    // The December halves are checked first because toInt on "21" gives 21, which MonthName would
    // turn into an empty text.
    if (code == firstHalfOfDecember())
        return QStringLiteral("1^ quindicina di dicembre");
    if (code == secondHalfOfDecember())
        return QStringLiteral("2^ quindicina di dicembre");
    if (!IsValidPeriodCode(code))
        return {};
    // A code that passed the check is "01" to "11", so toInt gives 1 to 11.
    return MonthName(code.toInt());
}

QString MonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return monthNames()[std::size_t(month - 1)];
}

QString PeriodCodeOfDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Day 15 still falls in "21"; day 16 and later fall in "22".
    if (date.month() == 12)
        return date.day() <= 15 ? firstHalfOfDecember() : secondHalfOfDecember();
    // For January to November, index month - 1 picks the matching code, since the list starts with
    // those eleven months in order.
    return PeriodCodes()[date.month() - 1];
}

bool IsValidPeriodCode(QStringView code)
{
    return PeriodCodes().contains(code);
}
