/*
 * Exercises the movement file functions on the year files of a temporary program folder.
 * InsertMovement numbers a record and finds its place; DeleteMovement, RectifyMovement and
 * ModifyUnsentMovement change records already stored; ReadMovements returns them trimmed, and the
 * state predicates classify a record. Records are 592-byte blocks stored padded. Each write takes
 * a lock marker beside the data file, keeps the operator waiting while another marker is there,
 * and leaves no marker behind, even when it throws. The helpers build records of each kind, and
 * markSent does what an accepted flow does.
 */
#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/lock_file.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Dates are day serials from dates::fromDate; a fraction adds a time of day, so day(10) + 0.3 is
// 07:12 on 10 March.
double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

MovementRecord blankRecord()
{
    MovementRecord r;
    ClearMovement(r);
    r.StatusMark = QStringLiteral(" ");
    r.RecordKind = QStringLiteral("C");
    r.RequestType = QStringLiteral("I");
    return r;
}

// Cause 114 with subcode 001; litres are the meter difference, for example 100 for readings 100
// and 200.
MovementRecord production(double date, qint32 meterStart, qint32 meterEnd)
{
    MovementRecord r = blankRecord();
    r.MovementDate = date;
    r.MeterStart = meterStart;
    r.MeterEnd = meterEnd;
    r.CauseCode = QStringLiteral("114");
    r.SubCode = QStringLiteral("001");
    r.Litres = meterEnd - meterStart;
    return r;
}

// A washing keeps the meter readings but has cause 129, a blank subcode and no litres.
MovementRecord washing(double date, qint32 meterStart, qint32 meterEnd)
{
    MovementRecord r = production(date, meterStart, meterEnd);
    r.CauseCode = QStringLiteral("129");
    r.SubCode = QStringLiteral("   ");
    r.Litres = 0;
    return r;
}

// In the ordering tests, sign C is a load and S an unload; the document number tells the records
// apart.
MovementRecord material(double date, const char *sign, const char *document)
{
    MovementRecord r = blankRecord();
    r.MovementDate = date;
    r.MovementSign = QString::fromLatin1(sign);
    r.DocumentNumber = QString::fromLatin1(document);
    return r;
}

// A tax record of kind E or R for a two-character period code, with protocol year 2015.
MovementRecord taxRecord(const char *kind, const char *period, double amount = 0)
{
    MovementRecord r = blankRecord();
    r.RecordKind = QString::fromLatin1(kind);
    r.PeriodCode = QString::fromLatin1(period);
    r.ProtocolYear = QStringLiteral("2015");
    r.Amount = amount;
    return r;
}

class MovementFileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    // These initialisers read folder, which is declared before them and so is constructed first.
    QString rgm = folder.folders().yearFile(2015, QStringLiteral("RGM"));
    QString mpr = folder.folders().yearFile(2015, QStringLiteral("MPR"));
    QString der = folder.folders().yearFile(2015, QStringLiteral("DER"));
    ScriptedOperator op;

    MovementRecord insert(const QString &path, const MovementRecord &record,
                          const MovementRecord *modified = nullptr)
    {
        return InsertMovement(path, record, modified, op);
    }

    // What the flow creation does to a record once its flow is accepted.
    void markSent(const QString &path, std::initializer_list<qint32> recordNumbers)
    {
        // Rewrites the whole file directly, without the lock, setting flow number 1 and flow date
        // 31 March on the given numbers; flow number 1 is enough for IsSent to hold.
        const TypedRecordFile<MovementRecord> file(path);
        auto records = file.readAll();
        for (MovementRecord &r : records)
            if (std::find(recordNumbers.begin(), recordNumbers.end(), r.RecordNumber) != recordNumbers.end()) {
                r.FlowNumber = 1;
                r.FlowDate = day(31);
            }
        file.writeAll(records);
    }

    // Writes records exactly as given, numbers included (a file as another program left it).
    void writeFile(const QString &path, const std::vector<MovementRecord> &records)
    {
        TypedRecordFile<MovementRecord>(path).writeAll(records);
    }

    static std::vector<qint32> recordNumbers(const std::vector<MovementRecord> &records)
    {
        std::vector<qint32> numbers;
        for (const MovementRecord &r : records)
            numbers.push_back(r.RecordNumber);
        return numbers;
    }

    static std::vector<QString> documents(const std::vector<MovementRecord> &records)
    {
        std::vector<QString> all;
        for (const MovementRecord &r : records)
            all.push_back(r.DocumentNumber);
        return all;
    }

    static std::vector<std::pair<qint32, qint32>> meters(const std::vector<MovementRecord> &records)
    {
        std::vector<std::pair<qint32, qint32>> all;
        for (const MovementRecord &r : records)
            all.emplace_back(r.MeterStart, r.MeterEnd);
        return all;
    }

    static std::vector<QString> kindsAndPeriods(const std::vector<MovementRecord> &records)
    {
        std::vector<QString> all;
        for (const MovementRecord &r : records)
            all.push_back(r.RecordKind + r.PeriodCode);
        return all;
    }

    // A marker found afterwards means a write did not release its lock.
    bool markerLeft(const QString &path) const { return QFile::exists(LockFile::markerPath(path)); }
};

} // namespace

// --- numbering -------------------------------------------------------------------------------

TEST_F(MovementFileTest, FirstRecordOfAMissingOrEmptyFileIsNumberedOneAndOne)
{
    // Both a missing and an empty file give numbers 1 and 1; the file is removed first so that
    // each pass starts clean.
    for (bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "empty file" : "missing file");
        QFile::remove(rgm);
        if (fileExists)
            TempProgramFolder::writeBytes(rgm, {});

        const MovementRecord stored = insert(rgm, production(day(10), 100, 200));
        EXPECT_EQ(stored.RecordNumber, 1);
        EXPECT_EQ(stored.RegistrationNumber, 1);
        EXPECT_EQ(stored.StatusMark, QString()); // handed back trimmed

        const QByteArray bytes = TempProgramFolder::readBytes(rgm);
        // A single insertion writes exactly one 592-byte record.
        ASSERT_EQ(bytes.size(), 592);
        // Stored padded: every text fills its field.
        EXPECT_EQ(bytes.mid(20, 2), QByteArray("\x01 ", 2));
        EXPECT_EQ(bytes.mid(68, 3), QByteArray("\x64  ", 3));
        EXPECT_EQ(bytes.mid(336, 1), QByteArray("\xfa", 1));
        EXPECT_FALSE(markerLeft(rgm));
    }
    // With no marker in the way, nothing is shown to the operator.
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(MovementFileTest, RegistrationNumberCountsOnlyActiveInsertions)
{
    struct Stored {
        qint32 recordNumber, registrationNumber;
        const char *statusMark, *requestType;
    };
    struct Case {
        const char *name;
        std::vector<Stored> stored;
        qint32 nextRecordNumber, nextRegistrationNumber;
    };
    // The record number is the highest stored plus one, so 7, 3, 5 give 8. The registration is the
    // highest among the records that count, plus one, so 2, 4, 1 give 5. Superseded records (mark
    // C) and cancellation copies (request C) are skipped, so "superseded skipped" gives 2. A new
    // version (mark R) counts, and when nothing counts the registration starts at 1.
    const Case cases[] = {
        {"plain sequence", {{1, 1, " ", "I"}, {2, 2, " ", "I"}}, 3, 3},
        {"numbers out of order", {{7, 2, " ", "I"}, {3, 4, " ", "I"}, {5, 1, " ", "I"}}, 8, 5},
        {"superseded skipped", {{1, 1, " ", "I"}, {2, 2, "C", "I"}}, 3, 2},
        {"cancellation copy skipped", {{1, 1, " ", "I"}, {9, 6, " ", "C"}}, 10, 2},
        {"new version counts", {{1, 1, "C", "I"}, {2, 1, " ", "C"}, {3, 1, "R", "I"}}, 4, 2},
        {"older request type A counts", {{1, 4, " ", "A"}}, 2, 5},
        {"nothing counts", {{4, 3, "C", "I"}}, 5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MovementRecord> records;
        for (const Stored &s : c.stored) {
            MovementRecord r = production(day(1), 0, 1);
            r.RecordNumber = s.recordNumber;
            r.RegistrationNumber = s.registrationNumber;
            r.StatusMark = QString::fromLatin1(s.statusMark);
            r.RequestType = QString::fromLatin1(s.requestType);
            records.push_back(r);
        }
        writeFile(rgm, records);
        const MovementRecord stored = insert(rgm, production(day(20), 500, 600));
        EXPECT_EQ(stored.RecordNumber, c.nextRecordNumber);
        EXPECT_EQ(stored.RegistrationNumber, c.nextRegistrationNumber);
    }
}

TEST_F(MovementFileTest, AModifiedUnsentRecordPassesOnItsRegistrationNumber)
{
    for (int i = 0; i < 4; ++i)
        insert(rgm, production(day(10 + i), 100 * i, 100 * i + 50));

    // Record 2 of four unsent productions: passing it as the modified record hands its
    // registration 2 to the new record instead of the next free 5.
    MovementRecord modified = ReadMovements(rgm)[1];
    ASSERT_EQ(modified.RegistrationNumber, 2);
    EXPECT_EQ(insert(rgm, production(day(20), 900, 950), &modified).RegistrationNumber, 2);

    // A "modified" record that carries no numbers is no modification.
    MovementRecord unnumbered = modified;
    unnumbered.RegistrationNumber = 0;
    // The registrations now run 1, 2, 3, 4 and 2, so the unnumbered "modified" record gets 4 + 1 =
    // 5, and the next insertion gets 6.
    EXPECT_EQ(insert(rgm, production(day(21), 950, 990), &unnumbered).RegistrationNumber, 5);
    unnumbered = modified;
    unnumbered.RecordNumber = 0;
    EXPECT_EQ(insert(rgm, production(day(22), 990, 999), &unnumbered).RegistrationNumber, 6);
}

TEST_F(MovementFileTest, ARecordNumberAlreadyInTheFileIsReplacedByTheNextFree)
{
    insert(rgm, production(day(10), 100, 200));
    insert(rgm, production(day(11), 200, 300));

    // Numbers 1 and 1 are already taken, so the record gets the next free record number 3 and,
    // with no modified record passed, registration 3 as well.
    MovementRecord clash = production(day(12), 300, 400);
    clash.RecordNumber = 1;
    clash.RegistrationNumber = 1;
    const MovementRecord stored = insert(rgm, clash);
    EXPECT_EQ(stored.RecordNumber, 3);
    EXPECT_EQ(stored.RegistrationNumber, 3);
    EXPECT_EQ(recordNumbers(ReadMovements(rgm)), (std::vector<qint32>{1, 2, 3}));
}

// --- order of register movements ------------------------------------------------------------

TEST_F(MovementFileTest, RegisterMovementsStandByDayAndMeterReading)
{
    using Meters = std::vector<std::pair<qint32, qint32>>;
    struct Case {
        const char *name;
        std::vector<MovementRecord> inserted;
        Meters expected;
    };
    // Within a day, records go by meter reading, so 500..600 goes between 300..400 and 600..700; a
    // washing that reads on from a production follows it; across days, the earlier day comes
    // first.
    const Case cases[] = {
        {"a production between the readings of its day",
         {production(day(10), 300, 400), production(day(10), 600, 700), production(day(10), 500, 600)},
         {{300, 400}, {500, 600}, {600, 700}}},
        {"a washing after the production of the same day",
         {production(day(10), 500, 600), washing(day(10), 600, 650)},
         {{500, 600}, {600, 650}}},
        {"an earlier day before a later one",
         {production(day(12), 700, 800), production(day(10), 100, 200), washing(day(11), 200, 250)},
         {{100, 200}, {200, 250}, {700, 800}}},
        {"an earlier reading of the same day before a later day",
         {production(day(10), 300, 400), production(day(11), 400, 500), production(day(10), 100, 300)},
         {{100, 300}, {300, 400}, {400, 500}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(rgm);
        for (const MovementRecord &r : c.inserted)
            insert(rgm, r);
        EXPECT_EQ(meters(ReadMovements(rgm)), c.expected);
    }
}

TEST_F(MovementFileTest, DatesAreComparedAsWholeDays)
{
    // 10 March 07:12 is still 10 March: the same day, not a later one.
    MovementRecord early = production(day(10) + 0.3, 100, 200);
    early.RecordNumber = 1;
    writeFile(rgm, {early});
    // The stored time 0.3 of day 10 still counts as day 10, so the new day-10 record with higher
    // readings goes after it.
    const MovementRecord stored = insert(rgm, production(day(10), 300, 400));
    EXPECT_EQ(meters(ReadMovements(rgm)), (std::vector<std::pair<qint32, qint32>>{{100, 200}, {300, 400}}));

    // A new record's time of day is dropped (half a day or more counts as the next day).
    const MovementRecord late = insert(rgm, production(day(11) + 0.6, 900, 950));
    // day(11) + 0.6 rounds up to 12 March, while a whole day stays as it is.
    EXPECT_EQ(late.MovementDate, day(12));
    EXPECT_EQ(stored.MovementDate, day(10));
}

TEST_F(MovementFileTest, CancellationCopiesAndSupersededRecordsOfLaterDaysDoNotStopTheScan)
{
    MovementRecord superseded = production(day(12), 200, 300);
    superseded.RecordNumber = 1;
    superseded.StatusMark = QStringLiteral("C");
    MovementRecord copy = production(day(12), 200, 300);
    copy.RecordNumber = 2;
    copy.RequestType = QStringLiteral("C");
    MovementRecord active = production(day(13), 300, 400);
    active.RecordNumber = 3;
    writeFile(rgm, {superseded, copy, active});

    // The day-11 record goes after the day-12 superseded record and copy and just before active
    // record 3, because only the active record of a later day stops the scan.
    insert(rgm, production(day(11), 100, 200));
    EXPECT_EQ(recordNumbers(ReadMovements(rgm)), (std::vector<qint32>{1, 2, 4, 3}));
}

TEST_F(MovementFileTest, LoadsOfADayStayAheadOfItsUnloads)
{
    // A new load goes after the day's loads and ahead of its unloads; a new unload goes right
    // after the loads, ahead of the older unloads, hence L1, L2, U2, U1.
    insert(mpr, material(day(10), "C", "L1"));
    insert(mpr, material(day(10), "S", "U1"));
    insert(mpr, material(day(10), "C", "L2"));
    insert(mpr, material(day(10), "S", "U2"));
    EXPECT_EQ(documents(ReadMovements(mpr)),
              (std::vector<QString>{u"L1"_s, u"L2"_s, u"U2"_s, u"U1"_s}));

    // Other days keep to the date order.
    insert(mpr, material(day(11), "C", "L3"));
    insert(mpr, material(day(9), "S", "U0"));
    EXPECT_EQ(documents(ReadMovements(mpr)),
              (std::vector<QString>{u"U0"_s, u"L1"_s, u"L2"_s, u"U2"_s, u"U1"_s, u"L3"_s}));
}

// --- tax records ----------------------------------------------------------------------------

TEST_F(MovementFileTest, ANewExciseSummaryReplacesTheUnsentOneOfItsPeriod)
{
    insert(der, taxRecord("E", "02", 10));
    insert(der, taxRecord("E", "03", 20));
    insert(der, taxRecord("R", "03", 30));
    insert(der, taxRecord("E", "04", 40));
    const QByteArray before = TempProgramFolder::readBytes(der);

    // The unsent E 03 is overwritten in place: same position, record number 5 (highest 4 plus
    // one), and the records before and after it keep their bytes. R 03 of the same period is not
    // replaced.
    const MovementRecord stored = insert(der, taxRecord("E", "03", 99));
    const auto records = ReadMovements(der);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(kindsAndPeriods(records), (std::vector<QString>{u"E02"_s, u"E03"_s, u"R03"_s, u"E04"_s}));
    EXPECT_EQ(records[1].Amount, 99.0);
    EXPECT_EQ(records[1].RecordNumber, stored.RecordNumber);
    EXPECT_EQ(stored.RecordNumber, 5);
    // The other records are untouched, byte for byte.
    const QByteArray after = TempProgramFolder::readBytes(der);
    EXPECT_EQ(after.left(592), before.left(592));
    EXPECT_EQ(after.mid(2 * 592), before.mid(2 * 592));
}

TEST_F(MovementFileTest, ASentExciseSummaryIsNotReplaced)
{
    insert(der, taxRecord("E", "03", 20));
    insert(der, taxRecord("R", "05", 30));
    // With E 03 sent, the new E 03 is stored beside it and the sent amount 20 stays.
    markSent(der, {1});

    insert(der, taxRecord("E", "03", 25));
    const auto records = ReadMovements(der);
    EXPECT_EQ(kindsAndPeriods(records), (std::vector<QString>{u"E03"_s, u"E03"_s, u"R05"_s}));
    EXPECT_EQ(records[0].Amount, 20.0);
    EXPECT_EQ(records[1].Amount, 25.0);
}

TEST_F(MovementFileTest, TaxRecordsStandByPeriodAsText)
{
    insert(der, taxRecord("R", "03"));
    insert(der, taxRecord("E", "11"));
    insert(der, taxRecord("E", "21"));
    insert(der, taxRecord("E", "22"));
    // Order goes by the period text alone, whatever the kind, so R 05 falls between R 03 and E 11;
    // the first record is not rewritten.
    const QByteArray r03Before = TempProgramFolder::readBytes(der).left(592);

    insert(der, taxRecord("R", "05"));
    const auto records = ReadMovements(der);
    EXPECT_EQ(kindsAndPeriods(records),
              (std::vector<QString>{u"R03"_s, u"R05"_s, u"E11"_s, u"E21"_s, u"E22"_s}));
    EXPECT_EQ(TempProgramFolder::readBytes(der).left(592), r03Before);
}

// --- rectifications -------------------------------------------------------------------------

TEST_F(MovementFileTest, RectifyingAProductionKeepsTheThreeRecordsTogether)
{
    // Five sent productions; record 3 is then rectified with data dated 28 March.
    for (int i = 0; i < 5; ++i)
        insert(rgm, production(day(10 + i), 100 * i, 100 * i + 100));
    markSent(rgm, {1, 2, 3, 4, 5});
    const MovementRecord selected = ReadMovements(rgm)[2];

    // The new data carry a later date: a rectification applies no ordering rule.
    MovementRecord newData = production(day(28), 200, 290);
    newData.Note = QStringLiteral("litri corretti");
    ASSERT_TRUE(RectifyMovement(rgm, selected, newData, RectifyKind::Modify, u"errore di lettura"_s, op));

    const auto records = ReadMovements(rgm);
    ASSERT_EQ(records.size(), 7u);
    // Copy 6 and new version 7 follow record 3 at once, not at the place their later date would
    // give.
    EXPECT_EQ(recordNumbers(records), (std::vector<qint32>{1, 2, 3, 6, 7, 4, 5}));

    // The superseded record stays sent, keeps registration 3 and takes the reason as its note.
    const MovementRecord &rectified = records[2];
    EXPECT_TRUE(IsSuperseded(rectified));
    EXPECT_TRUE(IsSent(rectified));
    EXPECT_EQ(rectified.Note, u"errore di lettura"_s);
    EXPECT_EQ(rectified.RegistrationNumber, 3);

    // The copy repeats the old date and readings, is unsent with flow date 0, and points back to
    // record 3 with its registration.
    const MovementRecord &copy = records[3];
    EXPECT_TRUE(IsCancellationCopy(copy));
    EXPECT_FALSE(IsSuperseded(copy));
    EXPECT_FALSE(IsSent(copy));
    EXPECT_EQ(copy.FlowDate, 0.0);
    EXPECT_EQ(copy.RectifiedRecordNumber, 3);
    EXPECT_EQ(copy.RegistrationNumber, 3);
    EXPECT_EQ(copy.Note, u"errore di lettura"_s);
    EXPECT_EQ(copy.MovementDate, selected.MovementDate);
    EXPECT_EQ(meters({copy}), meters({selected}));

    // The new version is a fresh insertion, request I, carrying the new data and its own note, and
    // it also points back to record 3.
    const MovementRecord &version = records[4];
    EXPECT_TRUE(IsNewVersion(version));
    EXPECT_EQ(version.RequestType, u"I"_s);
    EXPECT_FALSE(IsSent(version));
    EXPECT_EQ(version.RectifiedRecordNumber, 3);
    EXPECT_EQ(version.RegistrationNumber, 3);
    EXPECT_EQ(version.MovementDate, day(28));
    EXPECT_EQ(version.Note, u"litri corretti"_s);
    EXPECT_EQ(meters({version}), meters({newData}));

    EXPECT_FALSE(markerLeft(rgm));
}

TEST_F(MovementFileTest, RegistrationNumbersAfterARectificationOfTheLastMovement)
{
    struct Case {
        RectifyKind kind;
        std::size_t recordsAfter;
        qint32 nextRegistrationNumber;
    };
    // Modify adds copy 6 and new version 7; the new version keeps registration 5 and counts, so
    // the next is 6. Cancel adds copy 6 only; superseded 5 and the copy do not count, so the
    // highest counting registration is 4 and the next is 5. Record numbers follow on from the
    // record count: 8 and 7.
    for (const Case &c : {Case{RectifyKind::Modify, 7u, 6}, Case{RectifyKind::Cancel, 6u, 5}}) {
        SCOPED_TRACE(c.kind == RectifyKind::Modify ? "modify" : "cancel");
        QFile::remove(rgm);
        for (int i = 0; i < 5; ++i)
            insert(rgm, production(day(10 + i), 100 * i, 100 * i + 100));
        markSent(rgm, {1, 2, 3, 4, 5});
        const MovementRecord highest = ReadMovements(rgm)[4];
        ASSERT_EQ(highest.RegistrationNumber, 5);

        ASSERT_TRUE(RectifyMovement(rgm, highest, production(day(14), 400, 450), c.kind, u"nota"_s, op));
        const auto records = ReadMovements(rgm);
        ASSERT_EQ(records.size(), c.recordsAfter);
        EXPECT_EQ(records[5].RecordNumber, 6);
        if (c.kind == RectifyKind::Modify) {
            EXPECT_EQ(records[6].RecordNumber, 7);
            EXPECT_EQ(records[6].RegistrationNumber, 5);
        }

        const MovementRecord next = insert(rgm, production(day(20), 500, 600));
        EXPECT_EQ(next.RegistrationNumber, c.nextRegistrationNumber);
        EXPECT_EQ(next.RecordNumber, qint32(c.recordsAfter) + 1);
    }
}

TEST_F(MovementFileTest, RectifyingATaxRecordKeepsItsNoteAndLeavesTheNewVersionUnregistered)
{
    MovementRecord e = taxRecord("E", "03", 20);
    e.Note = QStringLiteral("nota originale");
    insert(der, e);
    insert(der, taxRecord("E", "04", 30));
    markSent(der, {1, 2});
    const MovementRecord selected = ReadMovements(der)[0];
    ASSERT_EQ(selected.RegistrationNumber, 1);

    // A tax rectification leaves the original note on the superseded record and puts the reason on
    // copy 3, which keeps the old amount 20 and registration 1; new version 4 carries 22 and
    // registration 0.
    ASSERT_TRUE(RectifyMovement(der, selected, taxRecord("E", "03", 22), RectifyKind::Modify,
                                u"importo errato"_s, op));
    const auto records = ReadMovements(der);
    EXPECT_EQ(recordNumbers(records), (std::vector<qint32>{1, 3, 4, 2}));
    EXPECT_TRUE(IsSuperseded(records[0]));
    EXPECT_EQ(records[0].Note, u"nota originale"_s);
    EXPECT_EQ(records[1].Note, u"importo errato"_s);
    EXPECT_EQ(records[1].RegistrationNumber, 1);
    EXPECT_EQ(records[1].Amount, 20.0);
    EXPECT_EQ(records[2].RegistrationNumber, 0);
    EXPECT_EQ(records[2].Amount, 22.0);
    EXPECT_TRUE(IsNewVersion(records[2]));
}

TEST_F(MovementFileTest, ARectificationWritesNothingUnlessTheRecordIsStillSentAndActive)
{
    insert(rgm, production(day(10), 100, 200));
    insert(rgm, production(day(11), 200, 300));
    insert(rgm, production(day(12), 300, 400));
    markSent(rgm, {1, 2});
    // Cancelling sent record 2 places copy 4 after it; sending the copy too sets up all four
    // refusal cases below.
    ASSERT_TRUE(RectifyMovement(rgm, ReadMovements(rgm)[1], {}, RectifyKind::Cancel, u"x"_s, op));
    markSent(rgm, {4}); // the cancellation copy went out too
    const auto records = ReadMovements(rgm);
    ASSERT_EQ(recordNumbers(records), (std::vector<qint32>{1, 2, 4, 3}));

    MovementRecord missing = records[0];
    missing.RecordNumber = 42;
    struct Case {
        const char *name;
        MovementRecord selected;
    };
    // Each case fails for a different reason: number 42 is not stored, record 2 is superseded,
    // record 4 is a copy and record 3 was never sent. Both kinds must return false, leave the file
    // as it was and release the lock.
    const Case cases[] = {
        {"not in the file", missing},
        {"already rectified", records[1]},
        {"a cancellation copy", records[2]},
        {"never sent", records[3]},
    };
    const QByteArray before = TempProgramFolder::readBytes(rgm);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (RectifyKind kind : {RectifyKind::Cancel, RectifyKind::Modify})
            EXPECT_FALSE(RectifyMovement(rgm, c.selected, production(day(13), 1, 2), kind, u"y"_s, op));
        EXPECT_EQ(TempProgramFolder::readBytes(rgm), before);
        EXPECT_FALSE(markerLeft(rgm));
    }
}

// --- removal, in-memory insertion, modification of unsent records ------------------------------

TEST_F(MovementFileTest, DeleteRemovesOneRecordAndLeavesTheRestAsTheyWere)
{
    for (int i = 0; i < 3; ++i)
        insert(rgm, production(day(10 + i), 100 * i, 100 * i + 100));
    const QByteArray before = TempProgramFolder::readBytes(rgm);

    // An unknown number returns false and writes nothing.
    EXPECT_FALSE(DeleteMovement(rgm, 9, op));
    EXPECT_EQ(TempProgramFolder::readBytes(rgm), before);

    EXPECT_TRUE(DeleteMovement(rgm, 3, op));
    // Removing the last record shortens the file; removing the first then moves record 2 to the
    // start with its bytes unchanged.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm), before.left(2 * 592));

    EXPECT_TRUE(DeleteMovement(rgm, 1, op));
    EXPECT_EQ(TempProgramFolder::readBytes(rgm), before.mid(592, 592));

    // After a removal the highest number may be given again.
    EXPECT_EQ(insert(rgm, production(day(20), 500, 600)).RecordNumber, 3);
    EXPECT_FALSE(markerLeft(rgm));
}

TEST_F(MovementFileTest, InsertMovementAtShiftsTheFollowingRecordsAndPads)
{
    struct Case {
        std::size_t position;
        std::vector<qint32> expected;
    };
    // Position 7 is past the end of two records and appends; the inserted record comes out padded,
    // with its note filled to 250 characters.
    for (const Case &c : {Case{0, {9, 1, 2}}, Case{1, {1, 9, 2}}, Case{2, {1, 2, 9}}, Case{7, {1, 2, 9}}}) {
        SCOPED_TRACE(c.position);
        std::vector<MovementRecord> records(2, blankRecord());
        records[0].RecordNumber = 1;
        records[1].RecordNumber = 2;
        MovementRecord added = blankRecord();
        added.RecordNumber = 9;
        added.Note = QStringLiteral("breve");
        InsertMovementAt(records, c.position, added);
        EXPECT_EQ(recordNumbers(records), c.expected);
        const auto inserted = std::find_if(records.begin(), records.end(),
                                           [](const MovementRecord &r) { return r.RecordNumber == 9; });
        EXPECT_EQ(inserted->Note.size(), 250);
    }
}

TEST_F(MovementFileTest, ModifyingAnUnsentRecordInTheSameYearMovesItAndKeepsItsRegistration)
{
    insert(rgm, production(day(10), 100, 200));
    insert(rgm, production(day(11), 200, 300));
    insert(rgm, production(day(12), 300, 400));
    const MovementRecord selected = ReadMovements(rgm)[0];

    // In the same file, record 1 is removed and the new data are stored by date after record 3,
    // with the next record number 4 and the original registration 1.
    const auto stored = ModifyUnsentMovement(rgm, selected, rgm, production(day(13), 400, 480), op);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->RegistrationNumber, 1);
    EXPECT_EQ(stored->RecordNumber, 4);
    const auto records = ReadMovements(rgm);
    EXPECT_EQ(recordNumbers(records), (std::vector<qint32>{2, 3, 4}));
    EXPECT_EQ(records[2].MeterEnd, 480);
    EXPECT_FALSE(markerLeft(rgm));
}

TEST_F(MovementFileTest, ModifyingAnUnsentRecordIntoAnotherYearMovesItBetweenFiles)
{
    const QString rgm2016 = folder.folders().yearFile(2016, QStringLiteral("RGM"));
    insert(rgm, production(day(10), 100, 200));
    insert(rgm, production(day(11), 200, 300));
    insert(rgm2016, production(day(5, 1, 2016), 900, 950));
    const MovementRecord selected = ReadMovements(rgm)[1];

    // Into 2016, record 2 leaves the 2015 file and is placed by date before the 5 January record,
    // keeping registration 2; record number 2 is the next free one in the 2016 file.
    const auto stored = ModifyUnsentMovement(rgm, selected, rgm2016, production(day(4, 1, 2016), 300, 400), op);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->RegistrationNumber, 2);
    EXPECT_EQ(stored->RecordNumber, 2);
    EXPECT_EQ(recordNumbers(ReadMovements(rgm)), (std::vector<qint32>{1}));
    EXPECT_EQ(meters(ReadMovements(rgm2016)), (std::vector<std::pair<qint32, qint32>>{{300, 400}, {900, 950}}));
    EXPECT_FALSE(markerLeft(rgm));
    EXPECT_FALSE(markerLeft(rgm2016));
}

TEST_F(MovementFileTest, ModifyingAnUnsentRecordChangedMeanwhileWritesNothing)
{
    const QString rgm2016 = folder.folders().yearFile(2016, QStringLiteral("RGM"));
    // What another workstation did between the listing and the confirmation.
    struct Case {
        const char *name;
        // Each case changes the chosen record after it was read, as another workstation might, and
        // is run for a same-year and a cross-year target.
        std::function<void(const MovementRecord &chosen)> meanwhile;
    };
    const Case cases[] = {
        {"sent", [this](const MovementRecord &chosen) { markSent(rgm, {chosen.RecordNumber}); }},
        {"deleted", [this](const MovementRecord &chosen) { DeleteMovement(rgm, chosen.RecordNumber, op); }},
        {"deleted, its number taken by a new record",
         [this](const MovementRecord &chosen) {
             DeleteMovement(rgm, chosen.RecordNumber, op);
             insert(rgm, production(day(25), 700, 800));
             // Record 2 was the highest, so after its removal the next insertion reuses number 2,
             // and the stored record 2 is now a different one.
             ASSERT_EQ(ReadMovements(rgm).back().RecordNumber, chosen.RecordNumber);
         }},
        {"modified", [this](const MovementRecord &chosen) {
             ASSERT_TRUE(ModifyUnsentMovement(rgm, chosen, rgm, production(day(11), 200, 310), op));
         }},
    };
    for (const Case &c : cases) {
        for (const QString &target : {rgm, rgm2016}) {
            SCOPED_TRACE(std::string(c.name) + (target == rgm ? " (same year)" : " (to 2016)"));
            QFile::remove(rgm);
            QFile::remove(rgm2016);
            insert(rgm, production(day(10), 100, 200));
            insert(rgm, production(day(11), 200, 300));
            const MovementRecord chosen = ReadMovements(rgm).back();
            c.meanwhile(chosen);
            const QByteArray before = TempProgramFolder::readBytes(rgm);

            const double date = target == rgm ? day(12) : day(4, 1, 2016);
            // Every case returns nothing, leaves both files as before with the 2016 file still
            // empty of records, and leaves no marker behind.
            EXPECT_FALSE(ModifyUnsentMovement(rgm, chosen, target, production(date, 300, 400), op));
            EXPECT_EQ(TempProgramFolder::readBytes(rgm), before);
            EXPECT_TRUE(ReadMovements(rgm2016).empty());
            EXPECT_FALSE(markerLeft(rgm));
            EXPECT_FALSE(markerLeft(rgm2016));
        }
    }
}

// --- reading ----------------------------------------------------------------------------------

TEST_F(MovementFileTest, ReadingTrimsIgnoresAPartialTailAndCreatesNothing)
{
    // Reading a missing file gives no records and does not create it.
    EXPECT_TRUE(ReadMovements(rgm).empty());
    EXPECT_FALSE(QFile::exists(rgm));

    MovementRecord r = production(day(10), 1, 2);
    r.Description = QStringLiteral("  Ambrata  ");
    insert(rgm, r);
    QFile file(rgm);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Thirteen bytes, short of a full record, are appended; the reader skips this partial tail and
    // trims the blanks around the description.
    file.write("half a record");
    file.close();

    const auto records = ReadMovements(rgm);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Description, u"Ambrata"_s);
    EXPECT_EQ(records[0].CauseCode, u"114"_s);
}

// --- the lock -------------------------------------------------------------------------------

namespace {

// A write under test, with a name for the trace, run on the given path with the given operator.
struct WritingOperation {
    const char *name;
    std::function<void(const QString &path, Operator &)> run;
};

std::vector<WritingOperation> writingOperations()
{
    // Delete targets record 1, rectify the first record, which is sent by then, and modify unsent
    // the last record, which is unsent.
    return {
        {"insert", [](const QString &path, Operator &op) { InsertMovement(path, production(day(20), 5, 6), nullptr, op); }},
        {"delete", [](const QString &path, Operator &op) { DeleteMovement(path, 1, op); }},
        {"rectify",
         [](const QString &path, Operator &op) {
             RectifyMovement(path, ReadMovements(path).front(), {}, RectifyKind::Cancel, u"n"_s, op);
         }},
        {"modify unsent",
         [](const QString &path, Operator &op) {
             ModifyUnsentMovement(path, ReadMovements(path).back(), path, production(day(21), 6, 7), op);
         }},
    };
}

} // namespace

TEST_F(MovementFileTest, EveryWriteWaitsForAMarkerLeftOnDisk)
{
    for (const WritingOperation &operation : writingOperations()) {
        SCOPED_TRACE(operation.name);
        QFile::remove(rgm);
        insert(rgm, production(day(10), 1, 2));
        insert(rgm, production(day(11), 2, 3));
        markSent(rgm, {1});
        const QByteArray before = TempProgramFolder::readBytes(rgm);

        // An empty marker file stands for a lock held elsewhere. The operator gets twelve texts,
        // the first naming the file and the last a question whose yes answer lets the write take
        // over.
        TempProgramFolder::writeBytes(LockFile::markerPath(rgm), {});
        ScriptedOperator waiting;
        waiting.queueAnswer(true); // take over at the eleventh attempt
        operation.run(rgm, waiting);

        const QStringList texts = waiting.texts();
        ASSERT_EQ(texts.size(), 12);
        EXPECT_TRUE(texts.front().startsWith(u"ATTENDERE! IL FILE: " + QDir::toNativeSeparators(rgm)));
        EXPECT_EQ(waiting.messages().back().kind, ScriptedOperator::Kind::Question);
        // After taking over, the write went through and removed the marker.
        EXPECT_NE(TempProgramFolder::readBytes(rgm), before); // it did write, after taking over
        EXPECT_FALSE(markerLeft(rgm));
    }
}

TEST_F(MovementFileTest, TheLockIsReleasedWhenTheOperationFails)
{
    // A folder where the data file should be: reading it fails once the lock is taken.
    const QString blocked = folder.folders().yearFile(2017, QStringLiteral("RGM"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    MovementRecord selected = production(day(10), 1, 2);
    selected.RecordNumber = 1;
    selected.FlowNumber = 1;
    const WritingOperation failing[] = {
        {"insert", [&](const QString &path, Operator &o) { InsertMovement(path, selected, nullptr, o); }},
        {"delete", [&](const QString &path, Operator &o) { DeleteMovement(path, 1, o); }},
        {"rectify",
         [&](const QString &path, Operator &o) { RectifyMovement(path, selected, selected, RectifyKind::Modify, u"n"_s, o); }},
        {"modify unsent", [&](const QString &path, Operator &o) { ModifyUnsentMovement(path, selected, path, selected, o); }},
    };
    for (const WritingOperation &operation : failing) {
        SCOPED_TRACE(operation.name);
        // Each operation throws IoError, still removes its marker, and shows the operator no
        // message.
        EXPECT_THROW(operation.run(blocked, op), IoError);
        EXPECT_FALSE(markerLeft(blocked));
    }
    EXPECT_TRUE(op.messages().empty());
}

TEST(MovementState, StatesReadTheSameOnPaddedAndTrimmedRecords)
{
    struct Case {
        qint32 flowNumber;
        const char *statusMark, *requestType, *recordKind;
        bool sent, superseded, copy, newVersion, counts, tax;
    };
    // Flow number 3 makes a record sent. Status C makes it superseded and out of the registration
    // count, and request C makes it a copy. Status R makes it a new version that counts, and kinds
    // E and R make it a tax record. A flow number of -1 with empty fields is none of these. Each
    // row is checked on both the padded and the trimmed form.
    const Case cases[] = {
        {0, " ", "I", "C", false, false, false, false, true, false},
        {3, " ", "I", "C", true, false, false, false, true, false},
        {3, "C", "I", "C", true, true, false, false, false, false},
        {0, " ", "C", "C", false, false, true, false, false, false},
        {0, "R", "I", "E", false, false, false, true, true, true},
        {1, " ", "A", "R", true, false, false, false, true, true},
        {-1, "", "", "", false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        MovementRecord r = blankRecord();
        r.FlowNumber = c.flowNumber;
        r.StatusMark = QString::fromLatin1(c.statusMark);
        r.RequestType = QString::fromLatin1(c.requestType);
        r.RecordKind = QString::fromLatin1(c.recordKind);
        for (const MovementRecord &form : {layout::padded(r), layout::trimmed(r)}) {
            SCOPED_TRACE(testing::Message() << c.flowNumber << "/" << c.statusMark << "/" << c.requestType
                                            << "/" << c.recordKind);
            EXPECT_EQ(IsSent(form), c.sent);
            EXPECT_EQ(IsSuperseded(form), c.superseded);
            EXPECT_EQ(IsCancellationCopy(form), c.copy);
            EXPECT_EQ(IsNewVersion(form), c.newVersion);
            EXPECT_EQ(CountsForRegistration(form), c.counts);
            EXPECT_EQ(IsTaxRecord(form), c.tax);
        }
    }
}
