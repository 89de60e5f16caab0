#pragma once

// Excise tax periods. Summaries (record E) and late-payment corrections (record R) name their
// period with a two-character code: "01" ... "11" for January ... November, "21" and "22" for
// the two halves of December (1-15 and 16-31). There is no "12".

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

// Every period code in calendar order: "01" ... "11", "21", "22".
const QStringList &PeriodCodes();

// "Gennaio" ... "Novembre", "1^ quindicina di dicembre", "2^ quindicina di dicembre";
// an empty text for a code that is no period.
QString PeriodName(QStringView code);

// "Gennaio" ... "Dicembre" for 1 ... 12; an empty text for any other number.
QString MonthName(int month);

// The period a day falls in; an empty text for an invalid date.
QString PeriodCodeOfDate(const QDate &date);

bool IsValidPeriodCode(QStringView code);
