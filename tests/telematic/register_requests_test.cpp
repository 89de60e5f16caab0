/*
 * Tests the register-request store and the PROTOCOLLI code table that records register protocols.
 * Appended requests are numbered after the largest stored record number. A protocol either updates
 * the table row with the same validity start or is inserted in validity order with the next free
 * code. A released register is paired with the first release request that still lacks a protocol
 * number, and stamping marks only the chosen requests as sent. Each fixture test starts from an
 * empty temporary program folder and a scripted operator, and builds its records through
 * blank-padded layouts as they sit on disk.
 */
#include "telematic/register_requests.h"

#include "flow_fixtures.h"
#include "recordstore/code_table.h"
#include "recordstore/lock_file.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;
using TableFile = TypedRecordFile<TableRecord>;

// Gives each test its own program folder, so register requests and code tables written by one test
// never reach another.
class RegisterRequestsTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;

    // Path of the PROTOCOLLI table inside the temporary folder, so a test can seed rows before the
    // code under test reads them.
    QString protocols() const { return CodeTable(folder.folders(), u"PROTOCOLLI"_s).tablePath(); }

    // A release request ('R') whose MovementDate is its validity start, with family 518 and
    // `title` in Note; callers set any protocol fields they need.
    static MovementRecord release(double validFrom, const QString &title = u"MOSTO di BIRRA"_s)
    {
        MovementRecord r = NewRegisterRequest(u'R');
        r.MovementDate = validFrom;
        r.MeterStart = 518;
        r.Note = title;
        return r;
    }

    // Starts from a trimmed blank row so unset fields are empty, then pads it back to the stored
    // width. As the insertion test shows, Value1[0] holds the protocol date and Value1[1] the
    // validity start; here both start equal.
    static TableRecord protocolRow(qint32 code, const QString &number, double validFrom)
    {
        TableRecord row = layout::trimmed(layout::blank<TableRecord>());
        row.Code = code;
        row.Text[0] = number;
        row.Value1[0] = validFrom;
        row.Value1[1] = validFrom;
        return layout::padded(row);
    }
};

// Both bounds are inclusive, so each boundary is checked from both sides.
TEST(FamilyCode, AcceptsFrom500To9999)
{
    EXPECT_FALSE(IsValidFamilyCode(499));
    EXPECT_TRUE(IsValidFamilyCode(500));
    EXPECT_TRUE(IsValidFamilyCode(9999));
    EXPECT_FALSE(IsValidFamilyCode(10000));
}

TEST_F(RegisterRequestsTest, AppendedRequestsAreNumberedAfterTheLargestIdentifier)
{
    MovementRecord first = release(day(1, 1, 2017));
    // With the only stored record numbered 7, the appended one must become 8 (largest plus one),
    // not 2 (count plus one).
    first.RecordNumber = 7;
    MovementFile(RegisterRequestsPath(folder.folders())).writeAll({layout::padded(first)});

    const MovementRecord stored = AppendRegisterRequest(folder.folders(), release(day(1, 1, 2018)), op);

    EXPECT_EQ(stored.RecordNumber, 8);
    const auto records = MovementFile(RegisterRequestsPath(folder.folders())).readAll();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].RecordKind, u"B"_s);
    EXPECT_EQ(records[1].RequestType, u"R"_s);
    // Note is written padded with blanks to its full 250-character width.
    EXPECT_EQ(records[1].Note.size(), 250); // stored blank-padded
    // The lock marker taken for the append must be gone afterwards, or the next writer would find
    // the file locked.
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(RegisterRequestsPath(folder.folders()))));
}

TEST_F(RegisterRequestsTest, AProtocolForAnExistingValidityStartUpdatesThatRow)
{
    // Rows for 2016 (code 2 is the 2017 row). The register's validity start of 1/1/2017 matches
    // row 2, so that row is rewritten in place and no row is added.
    TableFile(protocols()).writeAll({protocolRow(1, u"100"_s, day(1, 1, 2016)), protocolRow(2, u"200"_s, day(1, 1, 2017))});
    MovementRecord reg = release(day(1, 1, 2017));
    reg.ProtocolNumber = u"999"_s;
    reg.FlowDate = day(15, 12, 2016);

    RecordProtocolRow(folder.folders(), reg, op);

    const auto rows = TableFile(protocols()).readAll();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].Code, 2);
    EXPECT_EQ(rows[1].Text[0].trimmed(), u"999"_s);
    EXPECT_EQ(rows[1].Value1[0], day(15, 12, 2016));
}

TEST_F(RegisterRequestsTest, AProtocolBetweenTwoRowsIsInsertedThereWithTheNextCode)
{
    // Codes 4 then 2 are out of order on purpose. A 2017 validity falls between the 2016 and 2018
    // rows, so the new row goes to index 1 with code 5, the largest code plus one, not the last
    // row's code plus one.
    TableFile(protocols()).writeAll({protocolRow(4, u"100"_s, day(1, 1, 2016)), protocolRow(2, u"300"_s, day(1, 1, 2018))});
    MovementRecord reg = release(day(1, 1, 2017), u"REGISTRO 2017"_s);
    reg.ProtocolNumber = u"200"_s;
    reg.FlowDate = day(20, 12, 2016);

    RecordProtocolRow(folder.folders(), reg, op);

    const auto rows = TableFile(protocols()).readAll();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].Code, 5);
    EXPECT_EQ(rows[1].Text[0].trimmed(), u"200"_s);
    // Text[2] takes the register's title, while Value1[0] takes the flow date and Value1[1] the
    // validity start.
    EXPECT_EQ(rows[1].Text[2].trimmed(), u"REGISTRO 2017"_s);
    EXPECT_EQ(rows[1].Value1[0], day(20, 12, 2016));
    EXPECT_EQ(rows[1].Value1[1], day(1, 1, 2017));
    EXPECT_EQ(rows[2].Text[0].trimmed(), u"300"_s);
}

TEST_F(RegisterRequestsTest, ARegisterWithoutProtocolDateShowsToday)
{
    MovementRecord reg = release(day(1, 1, 2017));
    // With no FlowDate the given today is shown. Once FlowDate is set, it wins over today.
    EXPECT_EQ(ProtocolDateToShow(reg, day(3, 3, 2017)), day(3, 3, 2017));
    reg.FlowDate = day(20, 12, 2016);
    EXPECT_EQ(ProtocolDateToShow(reg, day(3, 3, 2017)), day(20, 12, 2016));
}

TEST_F(RegisterRequestsTest, AReleasedRegisterIsPairedWithTheFirstReleaseRequestWithoutNumber)
{
    MovementRecord done = release(day(1, 1, 2016));
    done.ProtocolNumber = u"100"_s;
    MovementRecord closure = NewRegisterRequest(u'F');
    // Stored as records 1 to 4: a release already numbered 100, a closure ('F'), then two
    // unnumbered releases for 2017 and 2018.
    AppendRegisterRequest(folder.folders(), done, op);
    AppendRegisterRequest(folder.folders(), closure, op);
    AppendRegisterRequest(folder.folders(), release(day(1, 1, 2017)), op);
    AppendRegisterRequest(folder.folders(), release(day(1, 1, 2018)), op);

    MovementRecord released = NewRegisterRequest(u' ');
    released.FlowDate = day(5, 2, 2017);
    released.ProtocolNumber = u"4711"_s;
    // Records 1 and 2 are skipped, one for having a number and the other for not being a release,
    // so record 3 is returned. It is returned as a copy that carries the released register's
    // protocol number and flow date.
    const auto paired = ReleaseRequestFor(folder.folders(), released);

    ASSERT_TRUE(paired.has_value());
    EXPECT_EQ(paired->RecordNumber, 3);
    EXPECT_EQ(paired->ProtocolNumber, u"4711"_s);
    EXPECT_EQ(paired->FlowDate, day(5, 2, 2017));

    // Once its protocol is recorded the next released register goes to the next request.
    MovementRecord recorded = *paired;
    // Storing record 3 with its protocol gives it a number, so the same released register now
    // pairs with record 4.
    recorded.ProtocolYear = u"2017"_s;
    ASSERT_TRUE(RecordRegisterProtocol(folder.folders(), recorded, op));
    EXPECT_EQ(ReleaseRequestFor(folder.folders(), released)->RecordNumber, 4);
}

TEST_F(RegisterRequestsTest, StampingRequestsLeavesTheOthersUnsent)
{
    AppendRegisterRequest(folder.folders(), release(day(1, 1, 2017)), op);
    AppendRegisterRequest(folder.folders(), NewRegisterRequest(u'F'), op);
    const auto unsent = ReadUnsentRegisterRequests(folder.folders());
    ASSERT_EQ(unsent.size(), 2u);

    // Only the second unsent request is stamped, with flow date 5/2/2018 and flow number 3. Record
    // 1 stays unsent.
    const StampOutcome outcome = StampRegisterRequests(folder.folders(), {unsent[1]}, {day(5, 2, 2018), 3}, op);

    EXPECT_EQ(outcome.written, 1);
    const auto now = ReadUnsentRegisterRequests(folder.folders());
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0].RecordNumber, 1);
}

} // namespace
