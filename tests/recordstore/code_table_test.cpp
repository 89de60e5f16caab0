/*
 * Tests CodeTable, a table of fixed-size TableRecord rows, against real files in a temporary
 * program folder. Each test inserts rows through insertInOrder and checks what rows, findByKey,
 * findByCode, deleteByCode and replaceRow return, often reading the file bytes directly through
 * the byte_probe helpers. ScriptedOperator collects the messages shown and supplies queued
 * answers, so tests can check that lookups stay silent and that a foreign lock is waited for.
 * FaultyFileSystem counts and fails file replacements, and ExciseRateTest seeds the ACCISE table
 * for exciseRateByDate.
 */
#include "byte_probe.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "recordstore/io_error.h"
#include "support/faulty_file_system.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dates are stored as day-number doubles, so they compare as numbers and a fractional part adds
// time within the day.
double day(int year, int month, int dayOfMonth)
{
    return dates::fromDate(QDate(year, month, dayOfMonth));
}

// Code is left as blank() sets it, which insertInOrder replaces with the next free code.
TableRecord row(const QString &key, const QString &second = QString())
{
    TableRecord record = TableRecord::blank();
    record.Text[0] = key;
    record.Text[1] = second;
    return record;
}

class CodeTableTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;

    // A structure whose Code declares `keyColumns` key columns.
    void writeStructure(const QString &table, qint32 keyColumns)
    {
        TableRecord structure = TableRecord::blank();
        // Code carries the number of key columns findByKey compares.
        structure.Code = keyColumns;
        structure.Extra[0] = table;
        // A test can rewrite this file between lookups to change the key width of an existing
        // table.
        TypedRecordFile<TableRecord>(folder.folders().generalDataFile(table + u".STR"))
            .writeAll({layout::padded(structure)});
    }

    std::vector<qint32> codesOf(const CodeTable &table) const
    {
        std::vector<qint32> codes;
        for (const TableRecord &r : table.rows())
            codes.push_back(r.Code);
        return codes;
    }

    QStringList keysOf(const CodeTable &table) const
    {
        QStringList keys;
        for (const TableRecord &r : table.rows())
            keys << r.Text[0];
        return keys;
    }
};

} // namespace

// Offsets follow the row layout: a 4-byte Code, ten Text fields of 251 bytes (length byte plus 250
// characters) from 4, ten Extra fields from 2514, ten 4-byte Numbers from 5024, then three sets of
// ten 8-byte doubles at 5064, 5144 and 5224, for 5304 bytes per row.
TEST_F(CodeTableTest, StoredRowHoldsEveryFieldAtItsOffset)
{
    const CodeTable table(folder.folders(), QStringLiteral("TA03"));
    TableRecord record = TableRecord::blank();
    // Distinct bytes make a byte-order slip visible: little-endian storage puts 04 first.
    record.Code = 0x01020304;
    record.Text[0] = QStringLiteral("ABC");
    record.Text[9] = QStringLiteral("Città");
    record.Extra[0] = QStringLiteral("TA03");
    record.Extra[9] = QStringLiteral("Z");
    record.Number[0] = -7;
    record.Number[9] = 123456;
    record.Value1[0] = 1.5;
    record.Value2[9] = -2.25;
    record.Value3[9] = 45000.0;
    table.insertInOrder(record, op);

    const QByteArray bytes = TempProgramFolder::readBytes(table.tablePath());
    ASSERT_EQ(bytes.size(), 5304);
    EXPECT_EQ(int32At(bytes, 0), 0x01020304);
    // The length byte records the field's room, 250, not the length of ABC, because text is stored
    // padded with blanks.
    EXPECT_EQ(lengthByteAt(bytes, 4), 250);
    EXPECT_EQ(textBytesAt(bytes, 4, 250), paddedBytes("ABC", 250));
    EXPECT_EQ(textBytesAt(bytes, 4 + 251 * 9, 250), paddedBytes("Citt\xe0", 250)); // Windows-1252
    // Fields left blank are written as 250 blanks, not zero bytes.
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(textBytesAt(bytes, 4 + 251 * i, 250), QByteArray(250, ' ')) << "Text " << i;
    EXPECT_EQ(textBytesAt(bytes, 2514, 250), paddedBytes("TA03", 250));
    EXPECT_EQ(lengthByteAt(bytes, 2514 + 251 * 9), 250);
    EXPECT_EQ(textBytesAt(bytes, 2514 + 251 * 9, 250), paddedBytes("Z", 250));
    EXPECT_EQ(int32At(bytes, 5024), -7);
    EXPECT_EQ(int32At(bytes, 5024 + 4 * 9), 123456);
    EXPECT_EQ(doubleAt(bytes, 5064), 1.5);
    EXPECT_EQ(doubleAt(bytes, 5144 + 8 * 9), -2.25);
    EXPECT_EQ(doubleAt(bytes, 5224 + 8 * 9), 45000.0);
}

TEST_F(CodeTableTest, FindByKeyPadsBothSidesAndKeepsCase)
{
    writeStructure(QStringLiteral("TA03"), 1);
    const CodeTable table(folder.folders(), QStringLiteral("TA03"));
    table.insertInOrder(row(QStringLiteral("MI1"), QStringLiteral("MILANO 1")), op);
    table.insertInOrder(row(QStringLiteral("mi2"), QStringLiteral("milano 2")), op);

    struct Case {
        const char16_t *probe;
        const char16_t *found; // description of the row found, nullptr = not found
    };
    // A probe matches when equal after padding both sides with blanks, so trailing blanks are
    // harmless while a leading blank, a change of case or an empty probe finds nothing.
    const Case cases[] = {
        {u"MI1", u"MILANO 1"},
        {u"MI1   ", u"MILANO 1"},
        {u"mi1", nullptr},
        {u"MI2", nullptr},
        {u"mi2", u"milano 2"},
        {u" MI1", nullptr},
        {u"", nullptr},
    };
    for (const Case &c : cases) {
        // The description ignored shows that only the key column counts when the structure
        // declares one.
        const auto found = table.findByKey(row(QString::fromUtf16(c.probe), QStringLiteral("ignored")), op);
        if (c.found == nullptr) {
            EXPECT_FALSE(found.has_value()) << QString::fromUtf16(c.probe).toStdString();
        } else {
            ASSERT_TRUE(found.has_value()) << QString::fromUtf16(c.probe).toStdString();
            EXPECT_EQ(found->Text[1], QString::fromUtf16(c.found));
            EXPECT_EQ(found->Text[0].size(), QString::fromUtf16(c.probe).trimmed().size()); // trimmed
        }
    }
    // Neither a hit nor a miss shows a message while the structure exists.
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(CodeTableTest, FindByKeyComparesAsManyColumnsAsTheStructureSays)
{
    const CodeTable table(folder.folders(), QStringLiteral("DOPPIA"));
    // Two rows share key A and differ only in the second column, so the key width decides which is
    // found.
    table.insertInOrder(row(QStringLiteral("A"), QStringLiteral("1")), op);
    table.insertInOrder(row(QStringLiteral("A"), QStringLiteral("2")), op);

    // The structure is written after the rows and each lookup sees the latest key count.
    writeStructure(QStringLiteral("DOPPIA"), 2);
    auto found = table.findByKey(row(QStringLiteral("A"), QStringLiteral("2")), op);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Code, 2);
    EXPECT_FALSE(table.findByKey(row(QStringLiteral("A"), QStringLiteral("3")), op));

    // With one key column the probe A/3 matches on A alone, and the first such row, code 1, comes
    // back.
    writeStructure(QStringLiteral("DOPPIA"), 1);
    found = table.findByKey(row(QStringLiteral("A"), QStringLiteral("3")), op);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Code, 1);

    // No key column: the first row of a non-empty table.
    writeStructure(QStringLiteral("DOPPIA"), 0);
    found = table.findByKey(row(QStringLiteral("ZZZ")), op);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Code, 1);
    EXPECT_TRUE(op.messages().empty());
}

// Inserting works without a structure; only findByKey needs it and reports its absence as an Info
// message.
TEST_F(CodeTableTest, FindByKeyWithoutStructureTellsTheOperatorAndFindsNothing)
{
    const CodeTable table(folder.folders(), QStringLiteral("TA03"));
    table.insertInOrder(row(QStringLiteral("MI1")), op);
    op.clear();

    EXPECT_FALSE(table.findByKey(row(QStringLiteral("MI1")), op));
    ASSERT_EQ(op.texts(), QStringList{QStringLiteral("STRUTTURA DEL FILE MANCANTE")});
    EXPECT_EQ(op.messages()[0].kind, ScriptedOperator::Kind::Info);

    // An empty structure file counts as missing.
    TempProgramFolder::writeBytes(table.structurePath(), {});
    op.clear();
    EXPECT_FALSE(table.findByKey(row(QStringLiteral("MI1")), op));
    EXPECT_EQ(op.texts(), QStringList{QStringLiteral("STRUTTURA DEL FILE MANCANTE")});
}

TEST_F(CodeTableTest, CodesStartAtOneFollowTheLargestAndAreReusedAfterDeletingIt)
{
    const CodeTable table(folder.folders(), QStringLiteral("MATPRIME"));
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("MALTO")), op), 1);
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("LUPPOLO")), op), 2);
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("ACQUA")), op), 3);

    // With codes 1 and 2 left the largest is 2, so the next code is 3 again.
    table.deleteByCode(3, op);
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("LIEVITO")), op), 3);

    // A gap below the largest is not filled; a given code is kept.
    table.deleteByCode(1, op);
    // Rows 2 and 3 remain, so ZUCCHERO gets 4.
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("ZUCCHERO")), op), 4);
    TableRecord withCode = row(QStringLiteral("FRUMENTO"));
    withCode.Code = 40;
    // A code set on the record is kept and becomes the largest, so the next automatic code is 41.
    EXPECT_EQ(table.insertInOrder(withCode, op), 40);
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("AVENA")), op), 41);

    const auto found = table.findByCode(4);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Text[0], u"ZUCCHERO");
    EXPECT_FALSE(table.findByCode(1));
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(CodeTableTest, RowsAreKeptInByteOrderOfTheirKeyWithEqualKeysInInsertionOrder)
{
    const CodeTable table(folder.folders(), QStringLiteral("TA05C"));
    const char16_t *inserted[] = {u"B", u"a", u"A", u"\u00C9", u"Z", u"A", u"AB", u"A B", u""};
    for (const char16_t *key : inserted)
        table.insertInOrder(row(QString::fromUtf16(key), QString::number(table.rows().size() + 1)), op);

    // Byte-wise on padded Windows-1252 text: blanks before letters, capitals before small
    // letters, accented capitals (0xC9) after them all.
    EXPECT_EQ(keysOf(table), (QStringList{u""_s, u"A"_s, u"A"_s, u"A B"_s, u"AB"_s, u"B"_s, u"Z"_s,
                                          u"a"_s, u"\u00C9"_s}));
    // The two "A" rows: the earlier insertion (code 3) before the later one (code 6).
    const auto codes = codesOf(table);
    EXPECT_EQ(codes[1], 3);
    EXPECT_EQ(codes[2], 6);
}

// PROTOCOLLI orders by Value1[1] and ACCISE by Value1[0]; keys are chosen so that key order
// differs from date order.
TEST_F(CodeTableTest, ProtocolsAndRatesAreOrderedByTheirDateLaterEqualOnesAfter)
{
    struct Case {
        const char16_t *table;
        int dateField; // Value1 index that orders the table
    };
    for (const Case c : {Case{u"PROTOCOLLI", 1}, Case{u"ACCISE", 0}}) {
        SCOPED_TRACE(QString::fromUtf16(c.table).toStdString());
        const CodeTable table(folder.folders(), QString::fromUtf16(c.table));
        const auto insert = [&](const char16_t *key, double date) {
            TableRecord record = row(QString::fromUtf16(key));
            record.Value1[c.dateField] = date;
            record.Value1[1 - c.dateField] = day(2000, 1, 1); // the other date must not matter
            table.insertInOrder(record, op);
        };
        insert(u"Z2021", day(2021, 1, 1));
        insert(u"A2023", day(2023, 5, 1));
        insert(u"M2022", day(2022, 3, 1));
        insert(u"B2022", day(2022, 3, 1) + 0.3); // same day: goes after the earlier one
        insert(u"C2019", day(2019, 7, 1));
        // B2022 ends up after M2022 although its key is smaller, so the key plays no part in these
        // two tables.
        EXPECT_EQ(keysOf(table), (QStringList{u"C2019"_s, u"Z2021"_s, u"M2022"_s, u"B2022"_s, u"A2023"_s}));
    }
}

TEST_F(CodeTableTest, DeleteByCodeRemovesOnlyThatRowAndAnUnknownCodeChangesNothing)
{
    const CodeTable table(folder.folders(), QStringLiteral("MATPRIME"));
    for (const char16_t *key : {u"A", u"B", u"C"})
        table.insertInOrder(row(QString::fromUtf16(key)), op);

    // Identical bytes show that an unknown code leaves the rows, their order and their padding as
    // they were.
    const QByteArray before = TempProgramFolder::readBytes(table.tablePath());
    table.deleteByCode(99, op);
    EXPECT_EQ(TempProgramFolder::readBytes(table.tablePath()), before);

    table.deleteByCode(2, op);
    EXPECT_EQ(keysOf(table), (QStringList{u"A"_s, u"C"_s}));
    // Codes are not renumbered after a delete: C keeps 3.
    EXPECT_EQ(codesOf(table), (std::vector<qint32>{1, 3}));
}

TEST_F(CodeTableTest, ModifyingARowIsOneRewriteUnderOneLock)
{
    FaultyFileSystem fs;
    const CodeTable table(folder.folders(), QStringLiteral("MATPRIME"), fs);
    for (const char16_t *key : {u"A", u"B", u"C"})
        table.insertInOrder(row(QString::fromUtf16(key)), op);
    const TableRecord loaded = table.rows()[0];

    // One rewrite: a modification made of a delete and an insert loses the row when the
    // second write fails.
    fs.replaces = 0;
    const auto code = table.replaceRow(loaded, row(QStringLiteral("D")), op);
    EXPECT_EQ(fs.replaces, 1);
    ASSERT_TRUE(code);
    // The replaced row A held code 1; the largest code left is C's 3, so the new row gets 4.
    EXPECT_EQ(*code, 4);
    EXPECT_EQ(keysOf(table), (QStringList{u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(codesOf(table), (std::vector<qint32>{2, 3, 4}));

    // A failing rewrite leaves the table as it was: the row is still there.
    const QByteArray before = TempProgramFolder::readBytes(table.tablePath());
    // The next replacement fails; replaceRow must throw IoError, keep the original bytes and
    // remove the lock marker, the table path followed by a dollar sign.
    fs.failingReplaces = 1;
    fs.replaceError = OsError{QStringLiteral("Input/output error"), false};
    EXPECT_THROW(table.replaceRow(table.rows()[0], row(QStringLiteral("E")), op), IoError);
    EXPECT_EQ(TempProgramFolder::readBytes(table.tablePath()), before);
    EXPECT_FALSE(QFile::exists(table.tablePath() + u'$'));
}

TEST_F(CodeTableTest, ARowChangedOrDeletedMeanwhileIsNotReplaced)
{
    const CodeTable table(folder.folders(), QStringLiteral("MATPRIME"));
    for (const char16_t *key : {u"A", u"B"})
        table.insertInOrder(row(QString::fromUtf16(key)), op);
    const TableRecord loadedA = table.rows()[0];
    const TableRecord loadedB = table.rows()[1];

    // Another workstation modified A (it got a new code) and deleted B.
    ASSERT_TRUE(table.replaceRow(loadedA, row(QStringLiteral("A"), QStringLiteral("altro")), op));
    table.deleteByCode(loadedB.Code, op);
    const QByteArray before = TempProgramFolder::readBytes(table.tablePath());

    // A stale row, renumbered or deleted, gives an empty result and nothing is written.
    for (const TableRecord &stale : {loadedA, loadedB}) {
        EXPECT_FALSE(table.replaceRow(stale, row(QStringLiteral("Z")), op));
        EXPECT_EQ(TempProgramFolder::readBytes(table.tablePath()), before);
    }
    // Same code, other content: refused as well.
    TableRecord changed = table.rows()[0];
    changed.Text[1] = QStringLiteral("come lo ricordavo");
    EXPECT_FALSE(table.replaceRow(changed, row(QStringLiteral("Z")), op));
    EXPECT_EQ(TempProgramFolder::readBytes(table.tablePath()), before);
}

TEST_F(CodeTableTest, InsertAndDeleteWaitForAnotherWorkstationsLock)
{
    const CodeTable table(folder.folders(), QStringLiteral("MATPRIME"));
    const QString marker = table.tablePath() + u'$';

    for (bool insert : {true, false}) {
        // The marker is recreated before each run because the previous run releases it.
        TempProgramFolder::writeBytes(marker, {});
        ScriptedOperator waiting;
        waiting.queueAnswer(true); // take over at the eleventh attempt
        if (insert)
            table.insertInOrder(row(QStringLiteral("MALTO")), waiting);
        else
            table.deleteByCode(1, waiting);
        EXPECT_EQ(waiting.messages().size(), 12u);
        EXPECT_FALSE(QFile::exists(marker)); // released afterwards
    }
    // The delete run removes the row the insert run added, so both operations went through after
    // the lock was taken over.
    EXPECT_TRUE(table.rows().empty());
}

// rows and structure on a missing file return empty without creating it; findByCode leaves a
// zero-length table file.
TEST_F(CodeTableTest, LookupsCreateTheTableButListingDoesNot)
{
    const CodeTable table(folder.folders(), QStringLiteral("TA20"));
    EXPECT_TRUE(table.rows().empty());
    EXPECT_FALSE(QFile::exists(table.tablePath()));
    EXPECT_FALSE(table.structure());

    EXPECT_FALSE(table.findByCode(1));
    EXPECT_TRUE(QFile::exists(table.tablePath()));
    EXPECT_EQ(QFileInfo(table.tablePath()).size(), 0);
}

TEST_F(CodeTableTest, ATrailingPartialRowIsIgnored)
{
    const CodeTable table(folder.folders(), QStringLiteral("MATPRIME"));
    table.insertInOrder(row(QStringLiteral("MALTO")), op);
    QFile file(table.tablePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // 100 stray bytes, less than one 5304-byte row, follow a full row.
    file.write(QByteArray(100, 'x'));
    file.close();

    EXPECT_EQ(table.rows().size(), 1u);
    EXPECT_EQ(table.insertInOrder(row(QStringLiteral("ACQUA")), op), 2);
    // The insert rewrites exactly two whole rows, so the partial bytes are gone.
    EXPECT_EQ(QFileInfo(table.tablePath()).size(), 2 * TableRecord::Size);
}

namespace {

// Each ACCISE row holds its start date in Value1[0] and its rate in Value1[1]; the key text names
// the row for the checks.
class ExciseRateTest : public CodeTableTest {
protected:
    void SetUp() override
    {
        const CodeTable rates(folder.folders(), QStringLiteral("ACCISE"));
        const auto add = [&](double date, double rate, const char16_t *chapter) {
            TableRecord record = row(QString::fromUtf16(chapter));
            record.Value1[0] = date;
            record.Value1[1] = rate;
            rates.insertInOrder(record, op);
        };
        add(day(2020, 1, 1), 2.99, u"1402");
        add(day(2022, 1, 1), 2.97, u"FIRST");
        add(day(2022, 1, 1), 2.94, u"LATER"); // same date, later in the file
        add(day(2023, 6, 1), 0.0005, u"ZERO"); // no real rate
    }
};

} // namespace

TEST_F(ExciseRateTest, RateInForceAndExactRateByDate)
{
    struct Case {
        RateMode mode;
        double date;
        const char16_t *chapter; // nullptr = not found
    };
    // In force picks the last row dated on or before the day, exact the first row of that day;
    // dates round to the nearest day, so +0.6 reaches the next day and +0.4 stays on the same one.
    const Case cases[] = {
        {RateMode::InForce, day(2019, 12, 31), nullptr},      // before the first row
        {RateMode::InForce, day(2020, 1, 1), u"1402"},
        {RateMode::InForce, day(2021, 12, 31), u"1402"},
        {RateMode::InForce, day(2022, 1, 1), u"LATER"},       // equal dates: the later row wins
        {RateMode::InForce, day(2021, 12, 31) + 0.6, u"LATER"}, // rounds to the next day
        {RateMode::InForce, day(2023, 5, 31), u"LATER"},
        {RateMode::InForce, day(2023, 6, 1), nullptr},        // the row in force has no rate
        {RateMode::InForce, day(2030, 1, 1), nullptr},
        {RateMode::Exact, day(2022, 1, 1), u"FIRST"},
        {RateMode::Exact, day(2022, 1, 1) + 0.4, u"FIRST"},
        {RateMode::Exact, day(2021, 6, 1), nullptr},
        {RateMode::Exact, day(2023, 6, 1), u"ZERO"},          // exact mode does not look at the rate
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(dates::format(c.date).toStdString() + (c.mode == RateMode::Exact ? " exact" : " in force"));
        const auto found = exciseRateByDate(folder.folders(), c.mode, c.date);
        if (c.chapter == nullptr) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->Text[0], QString::fromUtf16(c.chapter));
        }
    }
}

// Without an ACCISE file the lookup finds nothing and leaves ACCISE.TAB in the general data
// folder.
TEST(ExciseRate, EmptyFolderFindsNothingAndCreatesTheTable)
{
    TempProgramFolder folder;
    EXPECT_FALSE(exciseRateByDate(folder.folders(), RateMode::InForce, day(2024, 1, 1)));
    EXPECT_TRUE(QFile::exists(folder.folders().generalDataFile(QStringLiteral("ACCISE.TAB"))));
}
