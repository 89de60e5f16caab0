#pragma once

// What the production register prints, taken from the year's movement file: the load of the
// year before the first day, and for every day of the range that has rows its movements in
// file order. The file is read once for the whole range; the rows and totals are those a scan
// of the whole file for each day would give.

#include "movements/movement_record.h"
#include "reports/production_register_range.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// Litres and hectolitre-degrees loaded, and the excise paid on them; every addend is rounded
// (5 decimals, excise 2) before it is added, as stored values are.
struct RegisterLoad {
    double litres = 0;
    double hectolitreDegrees = 0;
    double excise = 0;

    void add(const RegisterLoad &other);

    friend bool operator==(const RegisterLoad &, const RegisterLoad &) = default;
};

// A production ("114"); any other cause prints as a washing.
bool isRegisterProduction(const MovementRecord &movement);
// Printed struck through and left out of every total: superseded by a rectification.
bool isSupersededMovement(const MovementRecord &movement);
// A row of the register: an insertion (cancellation copies never print).
bool isRegisterRow(const MovementRecord &movement);
// What a row adds to the load: a production that is not superseded; nothing otherwise.
RegisterLoad loadOf(const MovementRecord &movement);

// "Riga n. " + row number + ": " + note, cut to 160 characters: the line under the day
// totals that tells why a struck-through row was superseded.
QString supersededNoteLine(int rowNumber, const QString &note);
inline constexpr int NoteLineMaxLength = 160;

struct RegisterDay {
    QDate day;
    std::vector<MovementRecord> movements; // trimmed, in file order; row n is movements[n - 1]

    // DayLoad: what the day's rows add to the year.
    RegisterLoad load() const;
    // The day's note lines (the content of NOTE.TXT for the day), one per struck-through row.
    QStringList notes() const;

    friend bool operator==(const RegisterDay &, const RegisterDay &);
};

struct RegisterBook {
    RegisterLoad YearLoad;         // loaded from 1 January to the day before RangeStart
    std::vector<RegisterDay> days; // the days of the range that have rows, in date order

    friend bool operator==(const RegisterBook &, const RegisterBook &) = default;
};

// The register's content from the (trimmed) records of the range's year file.
RegisterBook collectRegisterBook(const std::vector<MovementRecord> &yearFile, const RegisterRange &range);
