#pragma once

// What the searches list: a range of days (productions, washings, raw materials), or a range
// of excise periods of one year (records E and R), and the checks the operator's entries go
// through. The checks show no message: a refused entry only sends the operator back to it.

#include "reports/production_register_range.h"

#include <QDate>
#include <QString>

#include <optional>

// Whole days; the two days may lie in different years, and every year file between them is read.
struct SearchDays {
    QDate first;
    QDate last;
};

struct SearchDaysCheck {
    std::optional<SearchDays> days; // set exactly when fault is None
    RangeFault fault = RangeFault::None;
};

// "Dalla data" and "Alla data" as DD/MM/YYYY: each a date of the years 2000-2100, the second
// not before the first.
SearchDaysCheck checkSearchDays(const QString &fromText, const QString &toText);

// The records E or the records R.
enum class TaxRegister { Excise, Corrections };

// "Registro accise" or "Registro ravvedimenti".
QString taxRegisterText(TaxRegister which);
// "E" or "R": the RecordKind listed, and the letter of the CSV file.
QString taxRecordKind(TaxRegister which);

// The periods of one year's DER file: the month typed with its year ("03/2015") up to a period
// number ("22"); December's halves are 21 and 22.
struct SearchPeriods {
    TaxRegister which = TaxRegister::Excise;
    int year = 0;
    int firstPeriod = 0;
    int lastPeriod = 0;
    QString fromText; // as typed: "MM/YYYY"
    QString toText;   // as typed: "MM"
};

struct SearchPeriodsCheck {
    std::optional<SearchPeriods> periods; // set exactly when fault is None
    RangeFault fault = RangeFault::None;
};

// "Dal mese/anno" must make a date with "01/" in front, of the years 2000-2100; "Al mese" must
// be a number from 1 to 22, not below the month.
SearchPeriodsCheck checkSearchPeriods(TaxRegister which, const QString &fromText, const QString &toText);
