/*
 * Checks the helpers behind the structure editor without any screen. They decide which table names
 * are allowed and turn a StructureForm into one structure record. That record is saved to NAME.STR
 * in the general data folder, loaded back and turned into form fields again.
 */
#include "masterdata/table_structure.h"
#include "recordstore/code_table.h"
#include "recordstore/record_file.h"
#include "support/temp_program_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TableStructureTest, ATableNameIsLettersDigitsAndUnderscoresOnly)
{
    // A leading underscore, lower case and a name made only of digits are all accepted.
    for (const auto *valid : {u"TA03", u"TA05C", u"MY_TABLE", u"_X", u"abc", u"9"})
        EXPECT_TRUE(isValidTableName(QStringView(valid))) << QString::fromUtf16(valid).toStdString();
    // Rejected: empty, any space, dot, slash, backslash, colon, hyphen and the non-ASCII letter À.
    for (const auto *invalid : {u"", u" TA03", u"TA 03", u"../UTENTE", u"A.B", u"A/B", u"A\\B", u"C:", u"CITTÀ", u"-X"})
        EXPECT_FALSE(isValidTableName(QStringView(invalid))) << QString::fromUtf16(invalid).toStdString();
}

TEST(TableStructureTest, TheFormBecomesOneStructureRecordAndBack)
{
    TempProgramFolder folder;
    StructureForm form;
    form.name = u"BOTTI"_s;
    form.title = u"Botti di maturazione"_s;
    form.columnTitles = u"Botte;Capacità"_s;
    form.keyColumns = u"1"_s;
    // "010" shows that widths are normalised on the round trip: stored as 10 and shown again as
    // "10", while the empty third width comes back as "0".
    form.widths[0] = u"010"_s;
    form.widths[1] = u"8"_s;
    form.widths[2] = u""_s;
    form.labels[0] = u"Codice botte"_s;
    form.labels[1] = u"Capacità in litri"_s;

    const TableRecord record = structureRecord(form);
    EXPECT_EQ(record.Code, 1);
    EXPECT_EQ(record.Extra[0], u"BOTTI"_s);
    EXPECT_EQ(record.Extra[1], u"Botti di maturazione"_s);
    EXPECT_EQ(record.Extra[2], u"Botte;Capacità"_s);
    EXPECT_EQ(record.Number[0], 10);
    EXPECT_EQ(record.Number[1], 8);
    EXPECT_EQ(record.Number[2], 0);
    EXPECT_EQ(record.Text[1], u"Capacità in litri"_s);

    saveTableStructure(folder.folders(), record);
    const QString path = folder.folders().generalDataFile(u"BOTTI.STR"_s);
    EXPECT_EQ(QFileInfo(path).size(), TableRecord::Size) << "exactly one record";
    // Saved again, it is replaced, not appended to.
    saveTableStructure(folder.folders(), record);
    EXPECT_EQ(QFileInfo(path).size(), TableRecord::Size);

    const auto loaded = loadTableStructure(folder.folders(), u"BOTTI"_s);
    ASSERT_TRUE(loaded);
    const StructureForm shown = structureForm(*loaded);
    EXPECT_EQ(shown.title, form.title);
    EXPECT_EQ(shown.columnTitles, form.columnTitles);
    EXPECT_EQ(shown.keyColumns, u"1"_s);
    EXPECT_EQ(shown.widths[0], u"10"_s);
    EXPECT_EQ(shown.widths[2], u"0"_s);
    EXPECT_EQ(shown.labels[0], u"Codice botte"_s);

    EXPECT_FALSE(loadTableStructure(folder.folders(), u"NESSUNA"_s));
    StructureForm invalid = form;
    invalid.name = u"../UTENTE"_s;
    // A name that would leave the folder is refused with std::invalid_argument before anything is
    // written.
    EXPECT_THROW(saveTableStructure(folder.folders(), structureRecord(invalid)), std::invalid_argument);
}
