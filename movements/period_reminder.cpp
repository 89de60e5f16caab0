/*
 * Finds the excise period that has just ended and whether its summary is still missing, then tells
 * the operator. ReminderPeriodFor picks the period from today's date. ReminderDue checks the DER
 * records and reads RGM movements only when the DER file is empty. CheckPeriodReminder reads the
 * period year's files and shows ReminderText.
 */
#include "movements/period_reminder.h"

#include "movements/movement_state.h"
#include "movements/tax_records.h"
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "recordstore/folders.h"
#include "recordstore/numbers.h"
#include "recordstore/operator.h"
#include "recordstore/periods.h"
#include "recordstore/record_file.h"

#include <algorithm>

std::optional<ReminderPeriod> ReminderPeriodFor(const QDate &today)
{
    // An invalid date also gives no period.
    if (!today.isValid() || today.day() < 5)
        return std::nullopt;
    const int month = today.month();
    const int year = today.year();
    if (month == 1)
        return ReminderPeriod{year - 1, QStringLiteral("22"), QDate(year - 1, 12, 31)};
    if (month == 12 && today.day() > 15)
        return ReminderPeriod{year, QStringLiteral("21"), QDate(year, 12, 16)};
    const int previous = month - 1;
    // On 10 March 2015, previous is 2, giving code "02" and a last day of 28 February 2015.
    return ReminderPeriod{year, QStringLiteral("%1").arg(previous, 2, 10, QLatin1Char('0')),
                          QDate(year, previous, 1).addMonths(1).addDays(-1)};
}

bool ReminderDue(const ReminderPeriod &period, const std::vector<MovementRecord> &derRecords,
                 const std::function<std::vector<MovementRecord>()> &readRgm)
{
    const bool recorded = std::any_of(derRecords.begin(), derRecords.end(), [&](const MovementRecord &r) {
        return QStringView(r.RecordKind).trimmed() == ExciseSummaryKind
            && QStringView(r.RequestType).trimmed() == u"I" && !IsSuperseded(r)
            && QStringView(r.PeriodCode).trimmed() == period.code;
    });
    if (recorded)
        return false;
    // Any DER record, of any kind or state, makes the missing summary due without reading RGM.
    if (!derRecords.empty())
        return true;
    // A year without any tax record yet: remind only when there was activity to summarise.
    const double lastDay = dates::fromDate(period.lastDay);
    const std::vector<MovementRecord> rgm = readRgm();
    // Dates are rounded to whole days, so a time of day cannot push a last-day movement past
    // lastDay.
    return std::any_of(rgm.begin(), rgm.end(),
                       [&](const MovementRecord &r) { return RoundTo(r.MovementDate, 0) <= lastDay; });
}

QString ReminderText(const ReminderPeriod &period)
{
    return u"Ricorda di inviare il riepilogo dei tributi: " + PeriodName(period.code).trimmed() + u' '
        + QString::number(period.year);
}

void CheckPeriodReminder(const Folders &folders, const Clock &clock, Operator &op)
{
    const std::optional<ReminderPeriod> period = ReminderPeriodFor(clock.today());
    if (!period)
        return;
    using MovementFile = TypedRecordFile<MovementRecord>;
    const auto der = MovementFile(folders.yearFile(period->year, QStringLiteral("DER"))).readAll();
    // A reader, so the RGM file is opened only if ReminderDue asks.
    const auto readRgm = [&] { return MovementFile(folders.yearFile(period->year, QStringLiteral("RGM"))).readAll(); };
    if (ReminderDue(*period, der, readRgm))
        op.info(ReminderText(*period));
}
