/*
 * Tests the preventive module on its year files. It covers the next annual number proposed from
 * the PRV file, the meter reading proposed from the RGM productions, the record built from the
 * form fields, and the storing of a new or modified communication. Tests write padded records as
 * raw bytes and read them back trimmed, so byte preservation and order can both be checked. In
 * these records RecordNumber is the identifier and MeterEnd the annual number. The order helper
 * lists both in file order, and storing keeps the file sorted by annual number.
 */
#include "pec/preventive_file.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

double day(int y, int m, int d)
{
    return dates::fromDate(QDate(y, m, d));
}

MovementRecord communication(qint32 id, qint32 number, double brewDate)
{
    MovementRecord record;
    ClearMovement(record);
    record.RecordNumber = id;
    record.MeterEnd = number;
    record.MovementDate = brewDate;
    record.DocumentDate = brewDate;
    record.Description = u"BIONDA"_s;
    PadMovement(record);
    return record;
}

// A production as the register stores it: an insertion, or a superseded record / a
// cancellation copy that the meter default must pass over.
MovementRecord production(double date, qint32 meterEnd, QString status = u" "_s, QString request = u"I"_s)
{
    // An active insertion has StatusMark blank and RequestType "I". A StatusMark of "C" marks a
    // superseded record, and a RequestType of "C" a cancellation copy.
    MovementRecord record;
    ClearMovement(record);
    record.MovementDate = date;
    record.MeterEnd = meterEnd;
    record.StatusMark = status;
    record.RequestType = request;
    record.CauseCode = u"114"_s;
    PadMovement(record);
    return record;
}

QByteArray bytesOf(const std::vector<MovementRecord> &records)
{
    QByteArray bytes;
    // Each record is padded before conversion, so every text has its full field width in the
    // bytes.
    for (const MovementRecord &record : records)
        bytes += layout::toBytes(layout::padded(record));
    return bytes;
}

// Something in the gaps between fields, as another program may leave there.
QByteArray withForeignBytes(QByteArray bytes)
{
    // Bytes in the gaps between fields; storing must keep them in records it does not touch.
    bytes[22] = '\x5a';
    bytes[63] = '\x01';
    return bytes;
}

class PreventiveFileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;

    QString prv(int year) const { return preventive::communicationsPath(folder.folders(), year); }
    QString rgm(int year) const { return folder.folders().yearFile(year, u"RGM"_s); }

    std::vector<MovementRecord> stored(int year) const
    {
        const QByteArray bytes = TempProgramFolder::readBytes(prv(year));
        std::vector<MovementRecord> records;
        // Only whole records are read back; a short tail is ignored.
        for (qsizetype at = 0; at + MovementRecord::Size <= bytes.size(); at += MovementRecord::Size)
            records.push_back(layout::trimmed(layout::fromBytes<MovementRecord>(bytes.mid(at, MovementRecord::Size))));
        return records;
    }

    // (identifier, annual number) of each stored communication, in file order.
    std::vector<std::pair<qint32, qint32>> order(int year) const
    {
        std::vector<std::pair<qint32, qint32>> pairs;
        for (const MovementRecord &record : stored(year))
            pairs.emplace_back(record.RecordNumber, record.MeterEnd);
        return pairs;
    }

    preventive::CommunicationFields fields(QDate brewDate, qint32 number) const
    {
        preventive::CommunicationFields f;
        f.brewDate = brewDate;
        f.annualNumber = number;
        f.beerType = u"ROSSA DOPPIO MALTO"_s;
        f.platoDegrees = 14.5;
        f.tanks = u"F1 - M2"_s;
        // Stored, this comes back as 1234.56789, so fewer decimals are kept.
        f.litres = 1234.567891;
        f.meterReading = 4500;
        f.note = u"Cotta serale"_s;
        return f;
    }
};

} // namespace

TEST_F(PreventiveFileTest, ProposedAnnualNumberFollowsTheLastCommunicationBeforeTheBrew)
{
    // Missing file: 1, and the file is created empty.
    EXPECT_EQ(preventive::proposedAnnualNumber(folder.folders(), QDate(2024, 3, 10)), 1);
    EXPECT_TRUE(QFile::exists(prv(2024)));
    EXPECT_EQ(QFile(prv(2024)).size(), 0);

    // The third communication carries a fraction of a day, 0.4, on top of 01/03/2024.
    TempProgramFolder::writeBytes(prv(2024), bytesOf({communication(1, 1, day(2024, 2, 1)),
                                                      communication(2, 2, day(2024, 2, 15)),
                                                      communication(3, 3, day(2024, 3, 1) + 0.4)}));
    struct Case {
        QDate brew;
        qint32 expected;
    };
    // The proposal is the number of the last communication dated on or before the brew day, plus
    // one. Brewing on 01/03 still counts the one at 01/03 + 0.4 and gives 4. Brewing on 20/02
    // follows number 2 and gives 3. Brewing on 31/01 has none before it and gives 1.
    for (const Case &c : {Case{QDate(2024, 3, 10), 4}, Case{QDate(2024, 3, 1), 4}, Case{QDate(2024, 2, 20), 3},
                          Case{QDate(2024, 1, 31), 1}}) {
        SCOPED_TRACE(c.brew.toString().toStdString());
        EXPECT_EQ(preventive::proposedAnnualNumber(folder.folders(), c.brew), c.expected);
    }
    EXPECT_TRUE(op.texts().isEmpty());
}

TEST_F(PreventiveFileTest, ProposedMeterReadingComesFromTheLastActiveProductionOnOrBeforeTheBrew)
{
    struct Case {
        const char *what;
        std::vector<MovementRecord> thisYear;
        std::vector<MovementRecord> lastYear;
        std::optional<qint32> expected;
    };
    // The brew date is 05/03/2024 in every case. Only active productions dated on or before it
    // count. If the last one reads 0, or there is none this year, the previous year's last one is
    // used. A negative reading gives no proposal and no fallback, even when the previous year has
    // one.
    const Case cases[] = {
        {"nothing anywhere", {}, {}, std::nullopt},
        {"last one on or before the brew date",
         {production(day(2024, 3, 1), 100), production(day(2024, 3, 5), 250), production(day(2024, 3, 6), 300)},
         {production(day(2023, 12, 1), 50)},
         250},
        {"superseded records and cancellation copies do not count",
         {production(day(2024, 3, 1), 100), production(day(2024, 3, 2), 180, u"C"_s),
          production(day(2024, 3, 2), 180, u" "_s, u"C"_s)},
         {},
         100},
        {"none this year: the previous year's last",
         {production(day(2024, 3, 9), 999)},
         {production(day(2023, 11, 1), 40), production(day(2023, 12, 20), 70)},
         70},
        {"this year's last reads 0: the previous year's",
         {production(day(2024, 1, 5), 0)},
         {production(day(2023, 12, 20), 70)},
         70},
        {"a negative reading is no proposal", {production(day(2024, 1, 5), -5)}, {production(day(2023, 1, 1), 9)},
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no register files and writes only the years it lists.
        QFile::remove(rgm(2024));
        QFile::remove(rgm(2023));
        if (!c.thisYear.empty())
            TempProgramFolder::writeBytes(rgm(2024), bytesOf(c.thisYear));
        if (!c.lastYear.empty())
            TempProgramFolder::writeBytes(rgm(2023), bytesOf(c.lastYear));
        EXPECT_EQ(preventive::proposedMeterReading(folder.folders(), QDate(2024, 3, 5)), c.expected);
        // Both files are opened as the register's files are: created when missing.
        EXPECT_TRUE(QFile::exists(rgm(2024)));
    }
}

TEST_F(PreventiveFileTest, BuildsAFreshRecordOrACopyOfTheOneBeingModified)
{
    const preventive::CommunicationFields f = fields(QDate(2024, 3, 5), 2);

    const MovementRecord fresh = layout::trimmed(preventive::buildCommunication(nullptr, f));
    // A fresh record has identifier 0; storing assigns the real one.
    EXPECT_EQ(fresh.RecordNumber, 0);
    EXPECT_EQ(fresh.MovementDate, day(2024, 3, 5));
    EXPECT_EQ(fresh.DocumentDate, day(2024, 3, 5));
    EXPECT_EQ(fresh.MeterEnd, 2);
    EXPECT_EQ(fresh.Description, u"ROSSA DOPPIO MALTO");
    EXPECT_EQ(fresh.DegreesPlato, 14.5);
    // The tanks go into DocumentNumber, the meter reading into MeterStart and the annual number
    // into MeterEnd.
    EXPECT_EQ(fresh.DocumentNumber, u"F1 - M2");
    EXPECT_EQ(fresh.Litres, 1234.56789);
    EXPECT_EQ(fresh.MeterStart, 4500);
    EXPECT_EQ(fresh.Note, u"Cotta serale");
    EXPECT_EQ(fresh.PecDate, 0);
    EXPECT_EQ(fresh.RecordKind, u"");
    // Stored padded, every text its full width.
    EXPECT_EQ(preventive::buildCommunication(nullptr, f).Note.size(), 250);

    MovementRecord sent = layout::trimmed(communication(7, 1, day(2024, 3, 1)));
    sent.PecDate = day(2024, 2, 28);
    sent.PecTime = u"09:30"_s;
    // A modified record takes the new fields but keeps the PEC date and time of the one selected,
    // and its identifier is still 0.
    const MovementRecord modified = layout::trimmed(preventive::buildCommunication(&sent, f));
    EXPECT_EQ(modified.RecordNumber, 0);
    EXPECT_EQ(modified.PecDate, day(2024, 2, 28));
    EXPECT_EQ(modified.PecTime, u"09:30");
    EXPECT_EQ(modified.MeterEnd, 2);
    EXPECT_EQ(modified.Description, u"ROSSA DOPPIO MALTO");
}

TEST_F(PreventiveFileTest, NewCommunicationsStandInAnnualNumberOrderWithTheNextIdentifier)
{
    // Identifiers out of step with the numbers, as after modifications.
    const QByteArray first = withForeignBytes(layout::toBytes(communication(5, 1, day(2024, 2, 1))));
    const QByteArray third = withForeignBytes(layout::toBytes(communication(2, 3, day(2024, 3, 1))));
    TempProgramFolder::writeBytes(prv(2024), first + third);

    // The new number 2 goes between numbers 1 and 3 and takes identifier 6, the largest stored
    // identifier, 5, plus one.
    const MovementRecord second = preventive::storeCommunication(
        folder.folders(), preventive::buildCommunication(nullptr, fields(QDate(2024, 2, 20), 2)), nullptr, op);
    EXPECT_EQ(second.RecordNumber, 6);
    // The stored record is handed back trimmed.
    EXPECT_EQ(second.Note, u"Cotta serale") << "handed back trimmed";
    EXPECT_EQ(order(2024), (std::vector<std::pair<qint32, qint32>>{{5, 1}, {6, 2}, {2, 3}}));

    const QByteArray bytes = TempProgramFolder::readBytes(prv(2024));
    ASSERT_EQ(bytes.size(), 3 * MovementRecord::Size);
    // Inserting rewrites the file but keeps the neighbours' bytes, the foreign ones included.
    EXPECT_EQ(bytes.mid(0, MovementRecord::Size), first) << "the others keep their bytes";
    EXPECT_EQ(bytes.mid(2 * MovementRecord::Size), third);

    // A greater number goes last; an equal one after those already there.
    preventive::storeCommunication(folder.folders(),
                                   preventive::buildCommunication(nullptr, fields(QDate(2024, 4, 1), 9)), nullptr, op);
    preventive::storeCommunication(folder.folders(),
                                   preventive::buildCommunication(nullptr, fields(QDate(2024, 4, 2), 3)), nullptr, op);
    // Number 9 got identifier 7 and went last. The later number 3 got identifier 8 and went after
    // the number 3 already there.
    EXPECT_EQ(order(2024), (std::vector<std::pair<qint32, qint32>>{{5, 1}, {6, 2}, {2, 3}, {8, 3}, {7, 9}}));
    // No '$' file remains after the inserts.
    EXPECT_FALSE(QFile::exists(prv(2024) + u'$'));

    // Into a missing file: identifier 1.
    const MovementRecord lone = preventive::storeCommunication(
        folder.folders(), preventive::buildCommunication(nullptr, fields(QDate(2025, 1, 3), 1)), nullptr, op);
    // In a missing year file, the first identifier is 1.
    EXPECT_EQ(lone.RecordNumber, 1);
    EXPECT_EQ(order(2025), (std::vector<std::pair<qint32, qint32>>{{1, 1}}));
    EXPECT_TRUE(op.texts().isEmpty());
}

TEST_F(PreventiveFileTest, ModifyingReplacesTheOldRecordAndKeepsTheSending)
{
    MovementRecord sent = communication(4, 2, day(2024, 2, 20));
    sent.PecDate = day(2024, 2, 19);
    sent.PecTime = u"18:05"_s;
    PadMovement(sent);
    TempProgramFolder::writeBytes(prv(2024), bytesOf({communication(1, 1, day(2024, 2, 1)), sent,
                                                      communication(3, 3, day(2024, 3, 1))}));
    const MovementRecord selected = layout::trimmed(sent);

    // Same year, new number 5: the old record leaves, the new one takes largest + 1.
    const MovementRecord stored = preventive::storeCommunication(
        folder.folders(), preventive::buildCommunication(&selected, fields(QDate(2024, 3, 10), 5)), &selected, op);
    EXPECT_EQ(stored.RecordNumber, 4) << "the largest after the removal is 3";
    EXPECT_EQ(order(2024), (std::vector<std::pair<qint32, qint32>>{{1, 1}, {3, 3}, {4, 5}}));
    EXPECT_EQ(stored.PecDate, day(2024, 2, 19));
    EXPECT_EQ(stored.PecTime, u"18:05");
    EXPECT_EQ(stored.Litres, 1234.56789);
    EXPECT_EQ(stored.MovementDate, day(2024, 3, 10));

    // Into another year: stored there, removed from its own year's file.
    const MovementRecord moved = preventive::storeCommunication(
        folder.folders(), preventive::buildCommunication(&stored, fields(QDate(2025, 1, 2), 1)), &stored, op);
    EXPECT_EQ(moved.RecordNumber, 1);
    EXPECT_EQ(order(2024), (std::vector<std::pair<qint32, qint32>>{{1, 1}, {3, 3}}));
    EXPECT_EQ(order(2025), (std::vector<std::pair<qint32, qint32>>{{1, 1}}));
    EXPECT_EQ(stored.PecTime, u"18:05");
    EXPECT_FALSE(QFile::exists(prv(2024) + u'$'));
    EXPECT_FALSE(QFile::exists(prv(2025) + u'$'));
}

TEST_F(PreventiveFileTest, AFailedStoreLosesNothingAndReleasesTheLock)
{
    const MovementRecord selected = layout::trimmed(communication(1, 1, day(2024, 2, 1)));
    TempProgramFolder::writeBytes(prv(2024), bytesOf({selected}));
    const QByteArray before = TempProgramFolder::readBytes(prv(2024));

    // The new year's file cannot be written (a folder stands in its place).
    ASSERT_TRUE(QDir().mkpath(prv(2025)));
    // The failure reaches the caller as an IoError.
    EXPECT_THROW(preventive::storeCommunication(folder.folders(),
                                                preventive::buildCommunication(&selected, fields(QDate(2025, 1, 2), 1)),
                                                &selected, op),
                 IoError);
    // The 2024 file is unchanged, so the old record was not removed before the new one could be
    // written.
    EXPECT_EQ(TempProgramFolder::readBytes(prv(2024)), before) << "the old communication is still there";
    // No '$' file is left behind for the year that could not be written.
    EXPECT_FALSE(QFile::exists(prv(2025) + u'$'));
}
