/*
 * Tests the CSV import that replaces a code table with the rows read from that table's CSV file.
 * The line helpers are tested on their own. linesOf splits raw bytes into lines, isSkippedLine
 * drops comment lines, and rowOfLine turns a line into a TableRecord, using markValue to normalise
 * the two mark fields. The fixture builds a temporary program folder holding the default table
 * files, writes the CSV at csvPath, and reads the table back through CodeTable.
 */
#include "masterdata/csv_import.h"
#include "recordstore/code_table.h"
#include "recordstore/default_tables.h"
#include "recordstore/io_error.h"
#include "recordstore/lock_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CsvImportTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;

    // Each test starts from the default table files, so every table named below already exists.
    void SetUp() override { installDefaultTableFiles(folder.folders()); }

    void writeCsv(const QString &table, const QByteArray &content)
    {
        TempProgramFolder::writeBytes(csv_import::csvPath(folder.folders(), table), content);
    }

    // Returns text column i of every row, in the order CodeTable yields them.
    QStringList column(const QString &table, int i) const
    {
        QStringList texts;
        for (const TableRecord &row : CodeTable(folder.folders(), table).rows())
            texts << row.Text[i];
        return texts;
    }
};

} // namespace

TEST(CsvLineTest, LinesBeginningWithABlankAnExclamationMarkOrAControlCharacterAreSkipped)
{
    // A line is skipped when it starts with a blank, an exclamation mark or a control character
    // such as tab or 0x1a. Empty lines and lines of bare separators are kept.
    const std::pair<QString, bool> cases[] = {
        {u"ITBGU100;BERGAMO"_s, false}, {u""_s, false},          {u";;"_s, false},
        {u" ITBGU100"_s, true},         {u"!commento"_s, true},  {u"\tITBGU100"_s, true},
        {u"\x1a"_s, true},              {u"_X"_s, false},
    };
    for (const auto &[line, skipped] : cases)
        EXPECT_EQ(csv_import::isSkippedLine(line), skipped) << line.toStdString();
}

TEST(CsvLineTest, TenFieldsAsWrittenWithTheThirdAndFourthAsMarks)
{
    // Fields are split on semicolons into Text[0..9] without trimming. Code stays 0 until the row
    // is inserted, and Extra[0] holds the table name.
    const TableRecord row = csv_import::rowOfLine(u"A1; due ;X; ;5;6;7;8;9;10;11;12"_s, u"TAB"_s);
    EXPECT_EQ(row.Code, 0);
    EXPECT_EQ(row.Extra[0], u"TAB"_s);
    EXPECT_EQ(row.Text[0], u"A1"_s);
    EXPECT_EQ(row.Text[1], u" due "_s) << "fields are not trimmed";
    EXPECT_EQ(row.Text[2], u"S"_s);
    EXPECT_EQ(row.Text[3], u"N"_s);
    EXPECT_EQ(row.Text[9], u"10"_s) << "fields past the tenth are dropped";

    // Only an empty or single-blank mark becomes N, and only an upper-case X becomes S; anything
    // else is kept as written.
    const std::pair<QString, QString> marks[] = {
        {u""_s, u"N"_s}, {u" "_s, u"N"_s}, {u"X"_s, u"S"_s}, {u"x"_s, u"x"_s}, {u"  "_s, u"  "_s}, {u"SI"_s, u"SI"_s},
    };
    for (const auto &[written, stored] : marks)
        EXPECT_EQ(csv_import::markValue(written), stored) << written.toStdString();

    // Missing fields are empty text, except the two marks, which default to N.
    const TableRecord shortLine = csv_import::rowOfLine(u"SOLO"_s, u"TAB"_s);
    EXPECT_EQ(shortLine.Text[0], u"SOLO"_s);
    EXPECT_EQ(shortLine.Text[1], u""_s);
    EXPECT_EQ(shortLine.Text[2], u"N"_s);
    EXPECT_EQ(shortLine.Text[3], u"N"_s);
    EXPECT_EQ(shortLine.Text[4], u""_s);

    // Each field is cut to 250 characters, and the following field still comes through intact.
    const TableRecord longField = csv_import::rowOfLine(QString(300, u'Z') + u";B"_s, u"TAB"_s);
    EXPECT_EQ(longField.Text[0], QString(250, u'Z'));
    EXPECT_EQ(longField.Text[1], u"B"_s);
}

TEST(CsvLineTest, LinesEndWithCrLfLfOrCrAndTheLastNeedsNoEnd)
{
    // CR LF, LF and a lone CR each end a line. A final line ending adds no empty line, and empty
    // input gives no lines at all.
    EXPECT_EQ(csv_import::linesOf("A\r\nB\nC\rD"), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(csv_import::linesOf("A\r\n\r\nB\r\n"), (QStringList{u"A"_s, u""_s, u"B"_s}));
    EXPECT_EQ(csv_import::linesOf(""), QStringList());
    EXPECT_EQ(csv_import::linesOf("\x80 birr\xe0"), QStringList{u"€ birrà"_s}) << "Windows code page";
}

TEST_F(CsvImportTest, TheTableIsReplacedByTheRowsInKeyOrderWithCodesInFileOrder)
{
    // This old row must disappear, because the import replaces the table rather than merging into
    // it.
    const CodeTable offices(folder.folders(), u"TA03"_s);
    TableRecord old = TableRecord::blank();
    old.Text[0] = u"OLDROW"_s;
    offices.insertInOrder(old, op);

    // The comment line and the line with a leading blank are skipped while the empty line is kept,
    // which leaves four rows.
    writeCsv(u"TA03"_s, "ITMIU200;MILANO 2\r\n"
                        "! offices of the north\r\n"
                        "ITBGU100;BERGAMO\r\n"
                        " ITXXX;skipped\r\n"
                        "\r\n"
                        "ITAQU100;L'AQUILA;X\r\n");
    // The return value is the number of rows written.
    EXPECT_EQ(csv_import::importTable(folder.folders(), u"TA03"_s, op), 4);

    const auto rows = offices.rows();
    ASSERT_EQ(rows.size(), 4u);
    // The empty line is a row of its own, with an empty key and its marks at "N"; it sorts first.
    EXPECT_EQ(column(u"TA03"_s, 0), (QStringList{u""_s, u"ITAQU100"_s, u"ITBGU100"_s, u"ITMIU200"_s}));
    EXPECT_EQ(column(u"TA03"_s, 2), (QStringList{u"N"_s, u"S"_s, u"N"_s, u"N"_s}));
    EXPECT_EQ(column(u"TA03"_s, 3), (QStringList{u"N"_s, u"N"_s, u"N"_s, u"N"_s}));
    std::vector<qint32> codes;
    for (const TableRecord &row : rows) {
        codes.push_back(row.Code);
        EXPECT_EQ(row.Extra[0], u"TA03"_s);
    }
    EXPECT_EQ(codes, (std::vector<qint32>{3, 4, 2, 1}));
    // No lock marker is left behind after the import.
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(offices.tablePath())));
    EXPECT_TRUE(op.messages().empty());

    // The rows are ordinary rows: the next insert continues the codes.
    TableRecord next = TableRecord::blank();
    next.Text[0] = u"ITZZZ"_s;
    // Inserting continues after the highest imported code, 4, so the new row gets 5.
    EXPECT_EQ(offices.insertInOrder(next, op), 5);
}

TEST_F(CsvImportTest, DateOrderedTablesKeepTheFileOrder)
{
    // PROTOCOLLI is not sorted by key, so its rows stay B, A, C as written.
    writeCsv(u"PROTOCOLLI"_s, "B;;;\nA;;;\nC\n");
    csv_import::importTable(folder.folders(), u"PROTOCOLLI"_s, op);
    EXPECT_EQ(column(u"PROTOCOLLI"_s, 0), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
}

TEST_F(CsvImportTest, AMissingCsvFileLeavesTheTableAsItWas)
{
    const CodeTable materials(folder.folders(), u"MATPRIME"_s);
    for (const QString &key : {u"MALTO"_s, u"LUPPOLO"_s}) {
        TableRecord row = TableRecord::blank();
        row.Text[0] = key;
        materials.insertInOrder(row, op);
    }
    const QByteArray before = TempProgramFolder::readBytes(materials.tablePath());

    // A missing CSV raises IoError and leaves the table's bytes unchanged, with no lock marker
    // left behind.
    EXPECT_THROW(csv_import::importTable(folder.folders(), u"MATPRIME"_s, op), IoError);
    EXPECT_EQ(TempProgramFolder::readBytes(materials.tablePath()), before);
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(materials.tablePath())));
}

TEST_F(CsvImportTest, OddLinesNeverStopTheImport)
{
    // Every odd line still becomes a row: an embedded NUL, bytes with no character in the code
    // page, a 5000-character field cut to 250 and a line of nothing but separators. Six lines
    // therefore give six rows.
    QByteArray content;
    content += "PRIMA;uno\r\n";
    content += QByteArray("NUL\0DENTRO;due\r\n", 16);
    content += "\x81\x8d\x8f\x90\x9d;bytes without a character\r\n";
    content += QByteArray(5000, 'L') + ";very long\r\n";
    content += ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;\r\n";
    content += "ULTIMA;fine";
    writeCsv(u"TA05C"_s, content);

    EXPECT_EQ(csv_import::importTable(folder.folders(), u"TA05C"_s, op), 6);
    const QStringList keys = column(u"TA05C"_s, 0);
    EXPECT_TRUE(keys.contains(u"PRIMA"_s));
    EXPECT_TRUE(keys.contains(u"ULTIMA"_s));
    EXPECT_TRUE(keys.contains(QString(250, u'L')));
}
