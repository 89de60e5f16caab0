#pragma once

// The reminder of an excise period whose summary (record E) has not been recorded yet. It runs
// each time the main window becomes active again and decides from today's date and the DER and
// RGM files of the period's year; there is no counter, so it repeats while the condition holds.

#include "movements/movement_record.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class Operator;
struct Folders;

// The period that has just ended on `today` and the day its activity is counted up to.
struct ReminderPeriod {
    int year = 0;
    QString code;
    QDate lastDay;

    bool operator==(const ReminderPeriod &) const = default;
};

// Nothing in the first four days of a month. In January the second half of December of the
// previous year (last day 31 December); after the 15th of December the first half of December
// (its activity counted up to the 16th); otherwise the previous month up to its last calendar
// day (29 February in leap years).
std::optional<ReminderPeriod> ReminderPeriodFor(const QDate &today);

// Whether the reminder is due, given the records of the period year's DER file and a reader of
// its RGM file (called only when the DER file holds no record at all): not when the summary of
// the period is recorded (an active insertion E); otherwise when the DER file holds records of
// any kind, or when the RGM file holds a movement dated on or before the period's last day.
bool ReminderDue(const ReminderPeriod &period, const std::vector<MovementRecord> &derRecords,
                 const std::function<std::vector<MovementRecord>()> &readRgm);

// "Ricorda di inviare il riepilogo dei tributi: Febbraio 2015".
QString ReminderText(const ReminderPeriod &period);

// The whole reminder: reads REGISTRI/<year>.DER and, when needed, <year>.RGM (each created
// empty when missing) and tells the operator when it is due. IoError when a file cannot be
// created or read.
void CheckPeriodReminder(const Folders &folders, const Clock &clock, Operator &op);
