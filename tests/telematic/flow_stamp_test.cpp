/*
 * Tests StampFlowRecords, ClearFlowStamps and StampChosenCandidates, which write or clear a flow
 * date and number on movement records in the 2015 year files RGM and DER. Each test fills those
 * files in a temporary program folder, lists records from them, runs one call with a scripted
 * operator, and rereads the files. A listed record whose stored copy differs, or is gone, is
 * returned in changedMeanwhile and left as it is. Other tests check that lock markers are removed
 * afterwards, that two threads stamping the same file lose no write, and that a missing year file
 * is not created.
 */
#include "telematic/flow_stamp.h"

#include "flow_fixtures.h"
#include "recordstore/lock_file.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "telematic/flow_candidates.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

class FlowStampTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    // Every test stamps with flow number 7 dated 5/9/2015, so a FlowNumber of 7 read back marks a
    // stamped record and 0 marks an untouched one.
    const FlowStamp stamp{day(5, 9, 2015), 7};

    QString rgm() const { return folder.folders().yearFile(2015, u"RGM"_s); }
    QString der() const { return folder.folders().yearFile(2015, u"DER"_s); }

    // Pads the record with layout::padded after numbering it, so the fixture holds the same
    // fixed-width fields that come back when the file is read.
    static MovementRecord numbered(MovementRecord r, qint32 number)
    {
        r.RecordNumber = number;
        return layout::padded(r);
    }

    // RGM: productions 1, 2, 3; DER: summary 1, correction 2.
    void writeYear()
    {
        MovementFile(rgm()).writeAll({numbered(production(), 1), numbered(washing(), 2), numbered(production(), 3)});
        MovementFile(der()).writeAll({numbered(summary(), 1), numbered(correction(), 2)});
    }

    // Rereads the whole file on each call, so it always reflects the last write; vector::at throws
    // if the index is past the end.
    static MovementRecord at(const QString &path, std::size_t i) { return MovementFile(path).readAll().at(i); }
};

TEST_F(FlowStampTest, StampsEachRecordInItsYearFileAndKeepsEveryOtherByte)
{
    writeYear();
    // A stray byte in a gap between fields must survive the rewrite.
    QByteArray raw = TempProgramFolder::readBytes(rgm());
    // Offset 21 of the first record lies in the region from byte 20 onwards, which the loop below
    // requires to come back unchanged.
    raw[21] = 'x';
    TempProgramFolder::writeBytes(rgm(), raw);
    // The records are listed after the stray byte is written, so the listed copies still match
    // what is on disk.
    const std::vector<MovementRecord> listed = MovementFile(rgm()).readAll();
    const std::vector<MovementRecord> listedTax = MovementFile(der()).readAll();

    // Passes RGM records 1 and 3 and DER record 2; the washing in RGM and the first DER record are
    // left out.
    const StampOutcome outcome =
        StampFlowRecords(folder.folders(), u"2015"_s, {listed[0], listed[2], listedTax[1]}, stamp, op);

    EXPECT_EQ(outcome.written, 3);
    EXPECT_TRUE(outcome.changedMeanwhile.empty());
    const QByteArray after = TempProgramFolder::readBytes(rgm());
    ASSERT_EQ(after.size(), raw.size());
    // Only bytes 8 to 19 of each record may change. For example, for i = 1 the bytes from Size to
    // Size + 7 and from Size + 20 to the end of that record must match the original.
    for (int i = 0; i < 3; ++i) {
        const qsizetype base = i * MovementRecord::Size;
        EXPECT_EQ(after.mid(base, 8), raw.mid(base, 8));
        EXPECT_EQ(after.mid(base + 20, MovementRecord::Size - 20), raw.mid(base + 20, MovementRecord::Size - 20));
    }
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 7);
    EXPECT_EQ(at(rgm(), 0).FlowDate, stamp.FlowDate);
    EXPECT_EQ(at(rgm(), 1).FlowNumber, 0);
    EXPECT_EQ(at(rgm(), 2).FlowNumber, 7);
    EXPECT_EQ(at(der(), 0).FlowNumber, 0);
    EXPECT_EQ(at(der(), 1).FlowNumber, 7);
    // Both stamped files have had their lock markers removed by the time the call returns.
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(rgm())));
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(der())));
}

TEST_F(FlowStampTest, ARecordChangedSinceItWasListedIsNotStampedAndIsReported)
{
    writeYear();
    const std::vector<MovementRecord> listed = MovementFile(rgm()).readAll();

    // Meanwhile another workstation sends record 1, rectifies record 2's note and deletes 3.
    std::vector<MovementRecord> now = listed;
    now[0].FlowNumber = 3;
    now[0].FlowDate = day(4, 9, 2015);
    now[1].Note = u"CORRETTO"_s;
    now.pop_back();
    MovementFile(rgm()).writeAll(now);
    const QByteArray before = TempProgramFolder::readBytes(rgm());

    // All three listed records differ from the disk: the first is already sent, the second has a
    // new note and the third is gone.
    const StampOutcome outcome = StampFlowRecords(folder.folders(), u"2015"_s, listed, stamp, op);

    EXPECT_EQ(outcome.written, 0);
    // The deleted record is still reported, and the reports follow the listing order, so the third
    // entry is record 3.
    ASSERT_EQ(outcome.changedMeanwhile.size(), 3u);
    EXPECT_EQ(outcome.changedMeanwhile[0].RecordNumber, 1);
    EXPECT_EQ(outcome.changedMeanwhile[2].RecordNumber, 3);
    // The file stays byte for byte as the other workstation left it.
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
    // The message text is a heading followed by one line per record, with the lines joined by a
    // carriage return.
    const QString message = ChangedMeanwhileMessage(outcome.changedMeanwhile);
    EXPECT_TRUE(message.startsWith(
        u"I SEGUENTI MOVIMENTI SONO STATI MODIFICATI DA UN ALTRO UTENTE E NON SONO STATI AGGIORNATI:\rProduzione del 03/09/2015"_s))
        << message.toStdString();
}

TEST_F(FlowStampTest, OfTwoRecordsWithTheSameIdentifierOnlyTheFirstIsStamped)
{
    // Both records are identical, including RecordNumber 5.
    MovementFile(rgm()).writeAll({numbered(production(), 5), numbered(production(), 5)});
    // Only the first match on disk is stamped, so the duplicate at index 1 keeps FlowNumber 0.
    const StampOutcome outcome = StampFlowRecords(folder.folders(), u"2015"_s, {at(rgm(), 0)}, stamp, op);
    EXPECT_EQ(outcome.written, 1);
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 7);
    EXPECT_EQ(at(rgm(), 1).FlowNumber, 0);
}

TEST_F(FlowStampTest, ClearingTakesTheStampAwayFromStampedRecordsOnly)
{
    writeYear();
    StampFlowRecords(folder.folders(), u"2015"_s, {at(rgm(), 1), at(der(), 0)}, stamp, op);
    // The records are listed again after stamping, so they carry the stamp and match the disk when
    // the stamp is cleared.
    const std::vector<MovementRecord> listed{at(rgm(), 1), at(der(), 0)};

    // Clearing sets both FlowNumber and FlowDate back to 0.
    const StampOutcome outcome = ClearFlowStamps(folder.folders(), u"2015"_s, listed, op);

    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(at(rgm(), 1).FlowNumber, 0);
    EXPECT_EQ(at(rgm(), 1).FlowDate, 0);
    EXPECT_EQ(at(der(), 0).FlowNumber, 0);
    EXPECT_EQ(at(der(), 0).FlowDate, 0);
}

TEST_F(FlowStampTest, TheChosenCandidatesAreStampedAfterTheFlowWasAccepted)
{
    writeYear();
    // The five candidates are the three RGM records and the two DER records. The checks below show
    // that index 0 is RGM's first record and index 3 is DER's first.
    const FlowCandidates candidates = BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 5));
    ASSERT_EQ(candidates.records.size(), 5u);
    // StampCandidates only marks the chosen candidates; StampChosenCandidates is what writes the
    // marks into the year files.
    StampCandidates(folder.folders(), {0, 3}, stamp.FlowDate, stamp.FlowNumber);

    const StampOutcome outcome = StampChosenCandidates(folder.folders(), u"2015"_s, op);

    EXPECT_EQ(outcome.written, 2);
    EXPECT_EQ(at(rgm(), 0).FlowNumber, 7);
    EXPECT_EQ(at(rgm(), 1).FlowNumber, 0);
    EXPECT_EQ(at(rgm(), 2).FlowNumber, 0);
    EXPECT_EQ(at(der(), 0).FlowNumber, 7);
    EXPECT_EQ(at(der(), 1).FlowNumber, 0);

    // Accepting the same flow twice stamps nothing more.
    EXPECT_EQ(StampChosenCandidates(folder.folders(), u"2015"_s, op).written, 0);
}

TEST_F(FlowStampTest, TwoWorkstationsStampingTheSameYearFileAtOnceLoseNothing)
{
    // Sixty records give each thread thirty separate rewrites of the same file.
    constexpr int Records = 60;
    std::vector<MovementRecord> records;
    for (int n = 1; n <= Records; ++n)
        records.push_back(numbered(production(), n));
    MovementFile(rgm()).writeAll(records);

    // Each workstation stamps every other record, one record per rewrite, so that the two
    // interleave as much as they can.
    const auto workstation = [&](int first, FlowStamp flow) {
        // Each thread has its own operator, while the records vector and the folder are shared by
        // reference.
        ScriptedOperator own;
        for (int i = first; i < Records; i += 2)
            StampFlowRecords(folder.folders(), u"2015"_s, {records[std::size_t(i)]}, flow, own);
    };
    std::thread one(workstation, 0, FlowStamp{day(5, 9, 2015), 1});
    std::thread two(workstation, 1, FlowStamp{day(5, 9, 2015), 2});
    one.join();
    two.join();

    const std::vector<MovementRecord> stored = MovementFile(rgm()).readAll();
    ASSERT_EQ(stored.size(), std::size_t(Records));
    for (int i = 0; i < Records; ++i)
        EXPECT_EQ(stored[std::size_t(i)].FlowNumber, i % 2 == 0 ? 1 : 2) << "record " << i + 1;
}

TEST_F(FlowStampTest, AMissingYearFileIsNotCreated)
{
    // Since there is no file to match against, the record counts as changed meanwhile.
    const StampOutcome outcome = StampFlowRecords(folder.folders(), u"2015"_s, {production()}, stamp, op);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(outcome.changedMeanwhile.size(), 1u);
    EXPECT_FALSE(QFile::exists(rgm()));
}

} // namespace
