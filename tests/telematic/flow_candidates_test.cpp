/*
 * Tests how unsent movement records are gathered from the 2015 year files RGM and DER into the
 * working file from which a flow is built. BuildFlowCandidates is called first: it returns display
 * rows, the records and a warning flag, and it rewrites the working file. StampCandidates and
 * ReadFlowCandidates then act on that file by row index. The records come from the hand-written
 * fixtures, so the expected rows can be checked as literal text.
 */
#include "telematic/flow_candidates.h"

#include "flow_fixtures.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

class FlowCandidatesTest : public ::testing::Test {
protected:
    TempProgramFolder folder;

    QString rgm() const { return folder.folders().yearFile(2015, u"RGM"_s); }
    QString der() const { return folder.folders().yearFile(2015, u"DER"_s); }

    // Gives the record flow 1 of 01/09/2015, which marks it as already sent, so it is never
    // offered.
    static MovementRecord sent(MovementRecord r)
    {
        r.FlowNumber = 1;
        r.FlowDate = day(1, 9, 2015);
        return r;
    }
    // Sets the record number and pads the fields as stored, so byte comparisons with what the
    // record file writes can match.
    static MovementRecord numbered(MovementRecord r, qint32 number)
    {
        r.RecordNumber = number;
        return layout::padded(r);
    }
};

TEST_F(FlowCandidatesTest, OffersTheUnsentRecordsOfRgmThenDerAndCopiesThemToTheWorkingFile)
{
    // The fixture washing is dated 2016; moving it to 04/09/2015 places it in the year and before
    // the day of the call.
    MovementRecord washingOf2015 = washing();
    washingOf2015.MovementDate = day(4, 9, 2015);
    MovementFile(rgm()).writeAll({numbered(sent(production()), 1), numbered(production(), 2), numbered(washingOf2015, 3)});
    MovementFile(der()).writeAll({numbered(correction(), 1), numbered(summary(), 2)});

    const FlowCandidates list = BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 10));

    // RGM's unsent records 2 and 3 come first, then DER's records in file order; the sent RGM
    // record 1 has no row.
    const QStringList expected{
        u"Produzione del 03/09/2015 <INS>  doc.45 del 03/09/2015 Litri 1.234,5 Gr. 12,5 Accise 456,78 BIONDA"_s,
        u"Lavaggio del 04/09/2015 <INS>  misuratore dal 5.000 al 5.010"_s,
        u"2015 03 <INS>  Ravvedimento | Importo sanzione 3,01| Importo interessi 0,03 | RAVV"_s,
        u"2015 03 <INS>  Riepilogo accisa | Importo 1.234,56"_s,
    };
    EXPECT_EQ(list.rows, expected);
    EXPECT_FALSE(list.laterThanToday);
    const std::vector<MovementRecord> copies = MovementFile(FlowCandidatesPath(folder.folders())).readAll();
    ASSERT_EQ(copies.size(), 4u);
    // The first copy equals RGM's second stored record, the first unsent one.
    EXPECT_EQ(layout::toBytes(copies[0]), layout::toBytes(MovementFile(rgm()).readAll()[1]));
    EXPECT_EQ(copies[3].RecordKind, u"E"_s);
}

TEST_F(FlowCandidatesTest, OnlyAMovementDatedAfterTodayCallsForTheWarning)
{
    MovementFile(rgm()).writeAll({numbered(production(), 1)});
    // The production is dated 03/09/2015: a call on 02/09 sees it as later than today, while a
    // call on the same day does not.
    EXPECT_TRUE(BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 2)).laterThanToday);
    EXPECT_FALSE(BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 3)).laterThanToday);
}

TEST_F(FlowCandidatesTest, MissingYearFilesAreCreatedEmptyAndOfferNothing)
{
    // Neither year file exists before this call.
    const FlowCandidates list = BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 2));
    EXPECT_TRUE(list.records.empty());
    EXPECT_TRUE(QFile::exists(rgm()));
    EXPECT_TRUE(QFile::exists(der()));
    EXPECT_EQ(MovementFile(FlowCandidatesPath(folder.folders())).count(), 0);
}

TEST_F(FlowCandidatesTest, TheWorkingFileHoldsTheUnsentRecordsByteForByteAndNothingOfAnEarlierList)
{
    // Another program left bytes after a short text that reading ignores: the copy keeps them.
    MovementRecord unsent = production();
    unsent.RecordNumber = 2;
    QByteArray stored = layout::toBytes(unsent);
    // Adding 6, the length of "BIONDA", points past the description; the assertion rejects a
    // failed search, where -1 + 6 gives 5.
    const qsizetype afterDescription = stored.indexOf("BIONDA") + 6;
    ASSERT_GT(afterDescription, 6);
    stored[afterDescription] = 'Z';
    TempProgramFolder::writeBytes(rgm(), layout::toBytes(numbered(sent(production()), 1)) + stored);
    // An earlier list of records 7 and 8 that the new one must replace.
    MovementFile(FlowCandidatesPath(folder.folders())).writeAll({numbered(production(), 7), numbered(production(), 8)});

    const FlowCandidates list = BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 10));

    ASSERT_EQ(list.records.size(), 1u);
    EXPECT_EQ(list.records[0].RecordNumber, 2);
    // The working file holds only record 2, byte for byte with the 'Z' included, and none of
    // records 7 and 8.
    EXPECT_EQ(TempProgramFolder::readBytes(FlowCandidatesPath(folder.folders())).toHex(), stored.toHex());
}

TEST_F(FlowCandidatesTest, AYearFileThatCannotBeReadLeavesNoCandidatesOfAnEarlierList)
{
    MovementFile(FlowCandidatesPath(folder.folders())).writeAll({numbered(production(), 7)});
    ASSERT_TRUE(QDir().mkpath(der())); // a folder where the year file should be

    EXPECT_THROW(BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 10)), IoError);
    // The failed read still empties the working file, so no record of the earlier list can be
    // stamped afterwards.
    EXPECT_EQ(MovementFile(FlowCandidatesPath(folder.folders())).count(), 0);
}

TEST_F(FlowCandidatesTest, StampingTheChosenRowsLeavesTheOthersUnsent)
{
    MovementFile(rgm()).writeAll({numbered(production(), 1), numbered(production(), 2), numbered(production(), 3)});
    BuildFlowCandidates(folder.folders(), u"2015"_s, QDate(2015, 9, 10));

    // Indices 2 and 0 choose the third and first rows; 7 is past the three rows and chooses
    // nothing. The first result is row 2, record 3, and still shows flow 0, while its copy in the
    // working file gets flow 4.
    const std::vector<MovementRecord> chosen = StampCandidates(folder.folders(), {2, 0, 7}, day(5, 9, 2015), 4);

    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].RecordNumber, 3);
    EXPECT_EQ(chosen[0].FlowNumber, 0);
    const std::vector<MovementRecord> copies = ReadFlowCandidates(folder.folders());
    EXPECT_EQ(copies[0].FlowNumber, 4);
    EXPECT_EQ(copies[1].FlowNumber, 0);
    EXPECT_EQ(copies[2].FlowNumber, 4);
    EXPECT_EQ(copies[2].FlowDate, day(5, 9, 2015));
}

TEST(FlowMemberRow, NumbersTheRowAndShowsTheOperationLetterOfTaxRecords)
{
    EXPECT_EQ(FlowMemberRow(2, summary()), u"2 | 2015 03 I Riepilogo accisa | Importo 1.234,56"_s);
    EXPECT_EQ(FlowMemberRow(3, production()),
              u"3 | Produzione del 03/09/2015 <INS>  doc.45 del 03/09/2015 Litri 1.234,5 Gr. 12,5 Accise 456,78 BIONDA"_s);
}

} // namespace
