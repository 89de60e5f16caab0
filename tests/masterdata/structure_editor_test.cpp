/*
 * Drives TFSTRUTAB through the shared fixture. Tests type a structure and confirm it, reload one
 * by leaving the name field, check what the name field accepts, and import a CSV into the named
 * table. Each test reads the stored structure or rows back through CodeTable to check what the
 * screen wrote. The screen is a fixture member, so each test gets a fresh one on a fresh program
 * folder.
 */
#include "masterdata/USTRUTAB.h"
#include "masterdata/csv_import.h"
#include "recordstore/code_table.h"

#include "screen_fixture.h"
#include "ui/message_box_closer.h"

#include <QFile>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class StructureEditorTest : public ScreenFixture {
protected:
    TFSTRUTAB screen{context};

    QLineEdit *name() { return child<QLineEdit>(&screen, u"E02250"_s); }
    QPushButton *button(const QString &objectName) { return child<QPushButton>(&screen, objectName); }
};

} // namespace

TEST_F(StructureEditorTest, TypedStructureIsStoredAndShownAgainWhenItsNameIsLeft)
{
    open(screen);
    EXPECT_EQ(screen.windowTitle(), u"STRUTTURA DELLE TABELLE"_s);
    ASSERT_EQ(focused(), name());
    type(u"botti"_s);
    // Typed in lower case, the name is upper-cased as it goes in.
    EXPECT_EQ(name()->text(), u"BOTTI"_s);
    press(Qt::Key_Tab);
    type(u"Botti di maturazione"_s);
    press(Qt::Key_Tab);
    type(u"Botte;Capacita"_s);
    press(Qt::Key_Tab);
    type(u"1"_s);
    press(Qt::Key_Tab);
    // After the key-columns field the focus reaches the first width, DIM1; each width is followed
    // by its label.
    ASSERT_EQ(focused()->objectName(), u"DIM1"_s);
    type(u"10"_s);
    press(Qt::Key_Tab);
    type(u"Codice botte"_s);
    press(Qt::Key_Tab);
    type(u"8"_s);
    press(Qt::Key_Tab);
    type(u"Capacita in litri"_s);
    // Focusing the button first makes the label field be left and checked, as a mouse click would,
    // before click() confirms.
    clickInto(screen.findChild<QPushButton *>(u"BCONF"_s));
    screen.findChild<QPushButton *>(u"BCONF"_s)->click();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(name()->text(), u""_s) << "the screen is cleared";
    EXPECT_EQ(text(&screen, u"E12250"_s), u""_s);

    const auto structure = table(u"BOTTI"_s).structure();
    ASSERT_TRUE(structure);
    // Code 1 comes from the key-columns entry "1"; the third width, left empty, is stored as 0.
    EXPECT_EQ(structure->Code, 1);
    EXPECT_EQ(structure->Extra[0], u"BOTTI"_s);
    EXPECT_EQ(structure->Extra[1], u"Botti di maturazione"_s);
    EXPECT_EQ(structure->Extra[2], u"Botte;Capacita"_s);
    EXPECT_EQ(structure->Number[0], 10);
    EXPECT_EQ(structure->Number[1], 8);
    EXPECT_EQ(structure->Number[2], 0);
    EXPECT_EQ(structure->Text[1], u"Capacita in litri"_s);

    // Leaving the name of a known table shows its structure; an unknown one clears the rest.
    clickInto(name());
    type(u"BOTTI"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&screen, u"E12250"_s), u"Botti di maturazione"_s);
    EXPECT_EQ(text(&screen, u"ICHIAVE"_s), u"1"_s);
    EXPECT_EQ(text(&screen, u"DIM2"_s), u"8"_s);
    EXPECT_EQ(text(&screen, u"ETICHETTA1"_s), u"Codice botte"_s);
    clickInto(name());
    retype(u"NUOVA"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&screen, u"E12250"_s), u""_s);
    EXPECT_EQ(text(&screen, u"ETICHETTA1"_s), u""_s);
}

TEST_F(StructureEditorTest, TheNameTakesLettersDigitsAndUnderscoresAndCannotBeEmpty)
{
    open(screen);
    type(u"../"_s);
    EXPECT_EQ(name()->text(), u""_s) << "characters that could leave DATI_GEN are refused";
    type(u"TA_1 .x/"_s);
    // From "TA_1 .x/" the space, dot and slash are dropped and x is upper-cased, leaving TA_1X.
    EXPECT_EQ(name()->text(), u"TA_1X"_s);
    retype(QString());
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), name()) << "an empty name keeps the focus";
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(StructureEditorTest, ImportingACsvReplacesTheTableWithAnEmptyLineAsAnEmptyKey)
{
    addRow(u"TA05C"_s, u"VECCHIO"_s);
    TempProgramFolder::writeBytes(csv_import::csvPath(folders(), u"TA05C"_s),
                                  "DAA;Documento amministrativo;X;\r\n\r\n!nota\r\nDAS;Semplificato; ;X\r\n");
    open(screen);
    type(u"TA05C"_s);
    press(Qt::Key_Tab);
    button(u"BIMPORTA"_s)->click();
    EXPECT_EQ(name()->text(), u""_s) << "the screen is cleared";

    const auto rows = table(u"TA05C"_s).rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text[0], u""_s);
    // An X in the third or fourth column becomes S; an empty or space-only column becomes N.
    EXPECT_EQ(rows[0].Text[2], u"N"_s);
    EXPECT_EQ(rows[0].Text[3], u"N"_s);
    EXPECT_EQ(rows[1].Text[0], u"DAA"_s);
    EXPECT_EQ(rows[1].Text[2], u"S"_s);
    EXPECT_EQ(rows[1].Text[3], u"N"_s);
    EXPECT_EQ(rows[2].Text[0], u"DAS"_s);
    EXPECT_EQ(rows[2].Text[2], u"N"_s);
    EXPECT_EQ(rows[2].Text[3], u"S"_s);
}

TEST_F(StructureEditorTest, AMissingCsvIsReportedAndTheTableIsLeftIntact)
{
    addRow(u"MATPRIME"_s, u"MALTO"_s);
    const QByteArray before = TempProgramFolder::readBytes(table(u"MATPRIME"_s).tablePath());
    open(screen);
    type(u"MATPRIME"_s);
    press(Qt::Key_Tab);
    // Created before the click so the error box raised inside click() is closed and its text kept.
    MessageBoxCloser closer;
    button(u"BIMPORTA"_s)->click();
    EXPECT_TRUE(closer.seen());
    backTo(screen);
    EXPECT_TRUE(closer.text().contains(u"MATPRIME.CSV"_s)) << closer.text().toStdString();
    EXPECT_EQ(TempProgramFolder::readBytes(table(u"MATPRIME"_s).tablePath()), before);
    EXPECT_EQ(name()->text(), u"MATPRIME"_s) << "the screen is left as it was";
}
