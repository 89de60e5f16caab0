/*
 * Tests the installation of default table files. Every catalogue table gets a one-record structure
 * file whose header says one key column, with its name, a title and column data, but the table
 * file itself is not created. Files that already exist are never overwritten. The washing-code
 * text file is created with a default value, and only its first line is read, trimmed.
 */
#include "byte_probe.h"
#include "recordstore/code_table.h"
#include "recordstore/default_tables.h"
#include "recordstore/record_file.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(DefaultTables, EveryCatalogueTableGetsAStructureWithOneKeyColumn)
{
    TempProgramFolder folder;
    installDefaultTableFiles(folder.folders());

    struct Expected {
        const char16_t *name;
        const char16_t *title;
    };
    // A null title means only that the title must be non-empty.
    const Expected catalogue[] = {
        {u"TA20", u"Codici doganali identificativi dei prodotti (TA20)"},
        {u"TA03", nullptr},
        {u"TA05C", nullptr},
        {u"PRAZ", u"Tipi di birra prodotti"},
        {u"MATPRIME", u"Tabella Materie Prime"},
        {u"PROTOCOLLI", u"Protocollo dei Registri delle produzioni proprie"},
        {u"ACCISE", u"Tabella delle Accise"},
    };
    // The list must match defaultTableNames exactly in count, so adding a table without adding it
    // here fails.
    ASSERT_EQ(defaultTableNames().size(), std::size(catalogue));
    for (const Expected &e : catalogue) {
        const QString name = QString::fromUtf16(e.name);
        SCOPED_TRACE(name.toStdString());
        const CodeTable table(folder.folders(), name);
        const QByteArray bytes = TempProgramFolder::readBytes(table.structurePath());
        // The file holds exactly one TableRecord and nothing after it.
        ASSERT_EQ(bytes.size(), TableRecord::Size); // exactly one record
        EXPECT_EQ(int32At(bytes, 0), 1);            // one key column

        const auto structure = table.structure();
        ASSERT_TRUE(structure);
        EXPECT_EQ(structure->Extra[0], name);
        if (e.title)
            EXPECT_EQ(structure->Extra[1], QString::fromUtf16(e.title));
        else
            EXPECT_FALSE(structure->Extra[1].isEmpty());
        EXPECT_GT(structure->Number[0], 0);
        EXPECT_FALSE(structure->Text[0].isEmpty());
        EXPECT_FALSE(structure->Extra[2].isEmpty());
    }
    // The customs offices list their description.
    EXPECT_GT(CodeTable(folder.folders(), u"TA03"_s).structure()->Number[1], 0);
    // The tables themselves are not created.
    EXPECT_FALSE(QFile::exists(CodeTable(folder.folders(), u"TA20"_s).tablePath()));
}

TEST(DefaultTables, ExistingFilesAreNeverOverwritten)
{
    TempProgramFolder folder;
    const CodeTable praz(folder.folders(), u"PRAZ"_s);
    TableRecord edited = TableRecord::blank();
    edited.Code = 2;
    edited.Extra[1] = u"Birre della casa"_s;
    TypedRecordFile<TableRecord>(praz.structurePath()).writeAll({edited});
    // A pre-existing washing-code file with a non-default value must survive the install.
    TempProgramFolder::writeBytes(washingCodePath(folder.folders()), "22029100\r\n");
    const QByteArray before = TempProgramFolder::readBytes(praz.structurePath());

    installDefaultTableFiles(folder.folders());
    EXPECT_EQ(TempProgramFolder::readBytes(praz.structurePath()), before);
    EXPECT_EQ(readWashingCode(folder.folders()), u"22029100");
    // Tables without a file of their own are still installed.
    EXPECT_TRUE(CodeTable(folder.folders(), u"MATPRIME"_s).structure().has_value());
}

TEST(DefaultTables, WashingCodeFileIsCreatedWithTheDefaultAndItsFirstLineIsRead)
{
    TempProgramFolder folder;
    const QString path = washingCodePath(folder.folders());
    EXPECT_TRUE(path.endsWith(u"DATI_GEN/CODLAVAGGI.TXT"));
    // Reading the code when the file is missing creates it with the default value and a CRLF line
    // ending.
    EXPECT_EQ(readWashingCode(folder.folders()), u"22021000");
    EXPECT_EQ(TempProgramFolder::readBytes(path), QByteArray("22021000\r\n"));

    // Only the first line counts, and the spaces around it are trimmed.
    TempProgramFolder::writeBytes(path, " 22030001 \nsecond line\n");
    EXPECT_EQ(readWashingCode(folder.folders()), u"22030001");
}
