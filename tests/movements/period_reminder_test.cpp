/*
 * Checks the reminder to send the periodic tax summary. First it checks the pure calendar rule,
 * ReminderPeriodFor, which maps a day to the period due or to none. Then it checks
 * CheckPeriodReminder, which reads the due year's DER and RGM files through a FixedClock and
 * records what it says in a ScriptedOperator. The helpers build the records those files hold:
 * summaries of kind "E", kind "R" records and movements of kind "C". Each case writes the files it
 * needs and removes them afterwards, so no case sees another's data.
 */
#include "movements/movement_file.h"
#include "movements/period_reminder.h"
#include "movements/tax_records.h"
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Starting point for every record below: a record cleared by ClearMovement, then given a blank
// status mark and request type "I", so that only the fields each helper sets differ.
MovementRecord cleared()
{
    MovementRecord r;
    ClearMovement(r);
    r.StatusMark = u" "_s;
    r.RequestType = u"I"_s;
    return r;
}

// A kind "E" record for the given period code. The cases show that only a blank status counts as a
// recorded summary; "C" marks one that no longer counts.
MovementRecord summary(const QString &period, const QString &status = u" "_s)
{
    MovementRecord r = cleared();
    r.RecordKind = u"E"_s;
    r.PeriodCode = period;
    r.StatusMark = status;
    return r;
}

// Same as a summary except for kind "R". The cases show such a record never stands in for the
// period's summary.
MovementRecord lateCorrection(const QString &period)
{
    MovementRecord r = summary(period);
    r.RecordKind = u"R"_s;
    return r;
}

// A kind "C" movement; its stored date, made by dates::fromDate, is what places it inside or
// outside the period due.
MovementRecord movementOn(const QDate &date)
{
    MovementRecord r = cleared();
    r.RecordKind = u"C"_s;
    r.MovementDate = dates::fromDate(date);
    return r;
}

} // namespace

// From the 5th of a month the previous month is due, and days 1 to 4 are silent. December is split
// in two. From the 16th the period is "21", ending on the 16th. On the 15th November is still due.
// In January, from the 5th, the previous year's "22" is due, ending on 31 December.
TEST(PeriodReminderTest, ThePeriodDueFollowsTheCalendarRules)
{
    struct Case {
        QDate today;
        std::optional<ReminderPeriod> expected;
    };
    // Example: 5 March 2015 gives year 2015, period "02", last day 28 February. 2100 gets the 28th
    // because a year divisible by 100 but not by 400 is not a leap year, while 2000 is one.
    const std::vector<Case> cases = {
        {QDate(2015, 3, 4), std::nullopt},
        {QDate(2015, 3, 1), std::nullopt},
        {QDate(2015, 3, 5), ReminderPeriod{2015, u"02"_s, QDate(2015, 2, 28)}},
        // February ends on the 29th in leap years, as the calendar says.
        {QDate(2016, 3, 5), ReminderPeriod{2016, u"02"_s, QDate(2016, 2, 29)}},
        {QDate(2000, 3, 5), ReminderPeriod{2000, u"02"_s, QDate(2000, 2, 29)}},
        {QDate(2100, 3, 5), ReminderPeriod{2100, u"02"_s, QDate(2100, 2, 28)}},
        {QDate(2015, 5, 20), ReminderPeriod{2015, u"04"_s, QDate(2015, 4, 30)}},
        {QDate(2015, 8, 31), ReminderPeriod{2015, u"07"_s, QDate(2015, 7, 31)}},
        {QDate(2015, 12, 15), ReminderPeriod{2015, u"11"_s, QDate(2015, 11, 30)}},
        {QDate(2015, 12, 16), ReminderPeriod{2015, u"21"_s, QDate(2015, 12, 16)}},
        {QDate(2015, 12, 31), ReminderPeriod{2015, u"21"_s, QDate(2015, 12, 16)}},
        {QDate(2015, 1, 4), std::nullopt},
        {QDate(2015, 1, 5), ReminderPeriod{2014, u"22"_s, QDate(2014, 12, 31)}},
        {QDate(2015, 2, 10), ReminderPeriod{2015, u"01"_s, QDate(2015, 1, 31)}},
    };
    // The ISO date is streamed with each comparison so that a failure names the day that broke.
    for (const Case &c : cases)
        EXPECT_EQ(ReminderPeriodFor(c.today), c.expected) << c.today.toString(Qt::ISODate).toStdString();
}

// Fresh temporary folder per test. The folders reference is bound from folder, so it must stay
// declared after it, since members are built in declaration order.
class PeriodReminderFilesTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    ScriptedOperator op;

    // Each record is passed through layout::padded before being written to the year's file with
    // that extension.
    void write(int year, const QString &extension, const std::vector<MovementRecord> &records)
    {
        std::vector<MovementRecord> padded;
        for (const MovementRecord &r : records)
            padded.push_back(layout::padded(r));
        TypedRecordFile<MovementRecord>(folders.yearFile(year, extension)).writeAll(padded);
    }

    // Clearing first makes the returned texts only those produced by this one call.
    QStringList remind(const QDate &today)
    {
        op.clear();
        CheckPeriodReminder(folders, FixedClock(today), op);
        return op.texts();
    }
};

// A case writes both files even when its list is empty, so an empty but existing DER is part of
// what is checked. The "other periods recorded" case shows a DER holding only another period's
// summary is enough to remind, with no movement at all.
TEST_F(PeriodReminderFilesTest, TheReminderNamesThePeriodOnlyWhenItsSummaryIsMissingAndThereWasActivity)
{
    const QString february2015 = u"Ricorda di inviare il riepilogo dei tributi: Febbraio 2015"_s;
    struct Case {
        const char *name;
        QDate today;
        std::vector<MovementRecord> der;
        std::vector<MovementRecord> rgm;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"first four days are silent", QDate(2015, 3, 4), {}, {movementOn(QDate(2015, 2, 10))}, {}},
        {"no activity at all", QDate(2015, 3, 5), {}, {}, {}},
        {"a production in February", QDate(2015, 3, 5), {}, {movementOn(QDate(2015, 2, 10))}, {february2015}},
        {"only later activity", QDate(2015, 3, 5), {}, {movementOn(QDate(2015, 3, 2))}, {}},
        {"the summary is recorded", QDate(2015, 3, 5), {summary(u"02"_s)}, {movementOn(QDate(2015, 2, 10))}, {}},
        {"a superseded summary does not count", QDate(2015, 3, 5), {summary(u"02"_s, u"C"_s)}, {}, {february2015}},
        {"a record R does not count", QDate(2015, 3, 5), {lateCorrection(u"02"_s)}, {}, {february2015}},
        {"other periods recorded: reminded without activity", QDate(2015, 3, 5), {summary(u"01"_s)}, {},
         {february2015}},
        {"a brew on 29 February of a leap year is February's", QDate(2016, 3, 5), {},
         {movementOn(QDate(2016, 2, 29))}, {u"Ricorda di inviare il riepilogo dei tributi: Febbraio 2016"_s}},
        {"1 March is past February's last day", QDate(2016, 3, 5), {}, {movementOn(QDate(2016, 3, 1))}, {}},
        {"first half of December counted up to the 16th", QDate(2015, 12, 16), {},
         {movementOn(QDate(2015, 12, 16))}, {u"Ricorda di inviare il riepilogo dei tributi: 1^ quindicina di dicembre 2015"_s}},
        {"on 15 December November is due", QDate(2015, 12, 15), {summary(u"10"_s)}, {},
         {u"Ricorda di inviare il riepilogo dei tributi: Novembre 2015"_s}},
    };
    // Both files are removed after each case so the next case starts from missing files.
    for (const Case &c : cases) {
        write(c.today.year(), u"DER"_s, c.der);
        write(c.today.year(), u"RGM"_s, c.rgm);
        op.clear();
        CheckPeriodReminder(folders, FixedClock(c.today), op);
        EXPECT_EQ(op.texts(), c.expected) << c.name;
        QFile::remove(folders.yearFile(c.today.year(), u"DER"_s));
        QFile::remove(folders.yearFile(c.today.year(), u"RGM"_s));
    }
}

// In January the due period is December of the previous year, so a movement dated 2 January 2015
// is ignored and only the 2014 files decide.
TEST_F(PeriodReminderFilesTest, InJanuaryThePreviousYearsFilesAreExamined)
{
    write(2015, u"RGM"_s, {movementOn(QDate(2015, 1, 2))});
    EXPECT_TRUE(remind(QDate(2015, 1, 10)).isEmpty()) << "this year's activity is not December's";

    write(2014, u"RGM"_s, {movementOn(QDate(2014, 12, 20))});
    EXPECT_EQ(remind(QDate(2015, 1, 10)),
              QStringList{u"Ricorda di inviare il riepilogo dei tributi: 2^ quindicina di dicembre 2014"_s});
    // The reminder repeats on every call until the summary exists, here on the 31st as on the
    // 10th.
    EXPECT_EQ(remind(QDate(2015, 1, 31)).size(), 1) << "repeated at every activation";

    // A 2014 summary for "22" settles the period, so the same call falls silent.
    write(2014, u"DER"_s, {summary(u"22"_s)});
    EXPECT_TRUE(remind(QDate(2015, 1, 10)).isEmpty());
}

// Days 1 to 4 read nothing, so no file appears. From the 5th both year files exist even without
// data, and DER is created empty.
TEST_F(PeriodReminderFilesTest, TheYearsFilesAreCreatedWhenMissing)
{
    const QString der = folders.yearFile(2015, u"DER"_s);
    const QString rgm = folders.yearFile(2015, u"RGM"_s);
    EXPECT_TRUE(remind(QDate(2015, 3, 4)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(der)) << "the first four days read nothing";

    EXPECT_TRUE(remind(QDate(2015, 3, 5)).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(der));
    EXPECT_TRUE(QFileInfo::exists(rgm));
    EXPECT_EQ(QFileInfo(der).size(), 0);
}
