/*
 * GUI tests of the generic code editor TFCODICI, driven through ScreenFixture with keystrokes,
 * clicks and hooks on modal dialogs. They cover the layout built from a table's structure,
 * insertion, modification, deletion, picking from the list, refusal of a duplicate key, detection
 * of a row changed elsewhere, and the single-insert mode used by insertNewCode. Each test then
 * checks the stored rows, the table file's bytes and the messages recorded by op. The fixture
 * starts every test on table TA03 outside single-insert mode, and a test that needs otherwise
 * changes context.run before building the editor.
 */
#include "masterdata/UCODICI.h"
#include "masterdata/UListView.h"
#include "masterdata/UMATPRI.h"
#include "masterdata/new_code.h"
#include "recordstore/record_file.h"

#include "screen_fixture.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The message expected when a key already belongs to another row.
const QString DuplicateKey = u"CODICE GIA` UTILIZZATO"_s;

class CodeEditorTest : public ScreenFixture {
protected:
    CodeEditorTest()
    {
        context.run.CurrentTableCode = u"TA03"_s;
        context.run.SingleInsertMode = false;
    }

    // The key field and the description are found by their object names LE1 and LE2.
    QLineEdit *key(QDialog &screen) { return child<QLineEdit>(&screen, u"LE1"_s); }
    QLineEdit *second(QDialog &screen) { return child<QLineEdit>(&screen, u"LE2"_s); }
    QPushButton *button(QDialog &screen, const QString &name) { return child<QPushButton>(&screen, name); }
    // Modify mode needs all three signs together: the modify label and delete button shown, and
    // the list button hidden.
    bool inModifyMode(QDialog &screen)
    {
        return child<QLabel>(&screen, u"LMODIFICA"_s)->isVisible() && button(screen, u"BCANCELLA"_s)->isVisible()
            && !button(screen, u"BELENCA"_s)->isVisible();
    }

    // Types a key and a description and confirms with the keyboard.
    void insert(QDialog &screen, const QString &keyText, const QString &description)
    {
        // An ASSERT in this void helper returns only from the helper, so a failure here stops the
        // typing without ending the calling test.
        ASSERT_EQ(focused(), key(screen));
        type(keyText);
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), second(screen));
        retype(description);
        // The first Return moves the focus from the description to the confirm button, and the
        // second Return presses it.
        press(Qt::Key_Return);
        ASSERT_EQ(focused(), screen.findChild<QPushButton *>(u"BCONF"_s));
        press(Qt::Key_Return);
    }

    std::vector<std::pair<QString, qint32>> keysAndCodes(const QString &tableName) const
    {
        std::vector<std::pair<QString, qint32>> result;
        // Pairs each row's key with its code, in the order the table stores them.
        for (const TableRecord &row : table(tableName).rows())
            result.emplace_back(row.Text[0], row.Code);
        return result;
    }
};

} // namespace

TEST_F(CodeEditorTest, TheGenericEditorLaysItselfOutFromTheStructure)
{
    TFCODICI editor(context);
    open(editor);
    EXPECT_EQ(editor.windowTitle(), u"Uffici doganali (TA03)"_s);
    EXPECT_EQ(child<QLabel>(&editor, u"LLE1"_s)->text(), u"Codice ufficio"_s);
    EXPECT_EQ(child<QLabel>(&editor, u"LLE2"_s)->text(), u"Descrizione"_s);
    // The lengths 8 and 80 come from TA03's structure, not from the editor's code.
    EXPECT_EQ(key(editor)->maxLength(), 8);
    EXPECT_EQ(second(editor)->maxLength(), 80);
    EXPECT_GT(second(editor)->width(), key(editor)->width());
    // The editor sizes itself to fit within the screen's working width.
    EXPECT_LE(editor.width(), context.run.ScreenWorkWidth);
    EXPECT_EQ(context.run.CurrentTablePath, table(u"TA03"_s).tablePath());
    EXPECT_EQ(focused(), key(editor));
    EXPECT_FALSE(inModifyMode(editor));

    // Typed in lower case, the key is stored upper case.
    type(u"itbgu100"_s);
    EXPECT_EQ(key(editor)->text(), u"ITBGU100"_s) << "the key is upper case";
}

TEST_F(CodeEditorTest, InsertsInKeyOrderAndStaysOpenOutsideSingleInsertMode)
{
    TFCODICI editor(context);
    open(editor);
    insert(editor, u"ITMIU200"_s, u"MILANO 2"_s);
    insert(editor, u"ITBGU100"_s, u"BERGAMO"_s);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(focused(), key(editor)) << "reset after each save";
    EXPECT_TRUE(key(editor)->text().isEmpty());

    // Codes follow insertion order (ITMIU200 first gets 1) while rows follow key order, so
    // ITBGU100 with code 2 comes first.
    EXPECT_EQ(keysAndCodes(u"TA03"_s),
              (std::vector<std::pair<QString, qint32>>{{u"ITBGU100"_s, 2}, {u"ITMIU200"_s, 1}}));
    // The row's first extra field records the code of its table.
    EXPECT_EQ(table(u"TA03"_s).rows()[0].Extra[0], u"TA03"_s);
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(CodeEditorTest, AnEmptyKeyKeepsTheFocus)
{
    TFCODICI editor(context);
    open(editor);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), key(editor));
    // A lone blank is rejected as firmly as an empty field.
    type(u" "_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), key(editor)) << "a key beginning with a blank is no key";
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(CodeEditorTest, ModifyingGivesTheRowANewCodeAndMovesItToItsSortedPlace)
{
    addRow(u"TA03"_s, u"ITAQU100"_s, u"L'AQUILA"_s);
    addRow(u"TA03"_s, u"ITBGU100"_s, u"BERGAMO"_s);
    addRow(u"TA03"_s, u"ITMIU200"_s, u"MILANO 2"_s);

    TFCODICI editor(context);
    open(editor);
    type(u"itaqu100"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(inModifyMode(editor)) << "an existing key loads its row";
    EXPECT_EQ(second(editor)->text(), u"L'AQUILA"_s);

    clickInto(key(editor));
    retype(u"ITZZZ100"_s);
    press(Qt::Key_Tab);
    retype(u"L'AQUILA NUOVA"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);

    // The old row of code 1 is gone; renamed ITZZZ100, it takes code 4, after the 1 to 3 given by
    // addRow, and moves to the end of the key order.
    EXPECT_EQ(keysAndCodes(u"TA03"_s), (std::vector<std::pair<QString, qint32>>{
                                           {u"ITBGU100"_s, 2}, {u"ITMIU200"_s, 3}, {u"ITZZZ100"_s, 4}}));
    // Index 2 is where the renamed row now sits.
    EXPECT_EQ(table(u"TA03"_s).rows()[2].Text[1], u"L'AQUILA NUOVA"_s);
    EXPECT_FALSE(inModifyMode(editor));
}

TEST_F(CodeEditorTest, ARowChangedOnAnotherWorkstationMeanwhileIsNotReplaced)
{
    addRow(u"TA03"_s, u"ITAQU100"_s, u"L'AQUILA"_s);
    addRow(u"TA03"_s, u"ITBGU100"_s, u"BERGAMO"_s);

    TFCODICI editor(context);
    open(editor);
    type(u"ITAQU100"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(inModifyMode(editor));

    // Another workstation modifies the same row before this one confirms.
    const CodeTable codes = table(u"TA03"_s);
    // Another workstation is simulated by replacing the row straight through the table before this
    // editor confirms.
    TableRecord other = codes.rows()[0];
    other.Text[1] = u"L'AQUILA (ALTRA POSTAZIONE)"_s;
    ASSERT_TRUE(codes.replaceRow(codes.rows()[0], other, op));
    // The snapshot is taken after the other change, so equal bytes below prove this editor's save
    // wrote nothing.
    const QByteArray before = TempProgramFolder::readBytes(codes.tablePath());

    retype(u"L'AQUILA NUOVA"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);

    EXPECT_EQ(op.texts(), QStringList{RowChangedMeanwhile});
    EXPECT_EQ(TempProgramFolder::readBytes(codes.tablePath()), before);
    EXPECT_FALSE(inModifyMode(editor));
}

TEST_F(CodeEditorTest, AKeyOfAnotherRowIsRefusedAndNothingIsStored)
{
    addRow(u"TA03"_s, u"ITAQU100"_s, u"L'AQUILA"_s);
    addRow(u"TA03"_s, u"ITBGU100"_s, u"BERGAMO"_s);
    const QByteArray before = TempProgramFolder::readBytes(table(u"TA03"_s).tablePath());

    TFCODICI editor(context);
    open(editor);
    type(u"ITAQU100"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(inModifyMode(editor));
    clickInto(key(editor));
    retype(u"ITBGU100"_s);
    press(Qt::Key_Tab); // a loaded editor does not load again
    EXPECT_EQ(second(editor)->text(), u"L'AQUILA"_s);
    press(Qt::Key_Tab);
    // The duplicate is reported only on leaving the description, and the focus goes back to the
    // key.
    EXPECT_EQ(op.texts(), QStringList{DuplicateKey});
    EXPECT_EQ(focused(), key(editor));
    // Confirming with the duplicate key still in place stores nothing.
    button(editor, u"BCONF"_s)->click();
    EXPECT_EQ(TempProgramFolder::readBytes(table(u"TA03"_s).tablePath()), before);

    // A new row confirmed straight from its key field (Alt+C clicks without moving the focus)
    // with a key already in use.
    op.clear();
    button(editor, u"BSVUOTA"_s)->click();
    type(u"ITBGU100"_s);
    // Confirming straight from the key field means the duplicate must also be caught at
    // confirmation, not only on leaving a field.
    button(editor, u"BCONF"_s)->click();
    EXPECT_EQ(op.texts(), QStringList{DuplicateKey});
    EXPECT_EQ(TempProgramFolder::readBytes(table(u"TA03"_s).tablePath()), before);
}

TEST_F(CodeEditorTest, DeleteRemovesTheLoadedRowAndClearForgetsIt)
{
    addRow(u"TA03"_s, u"ITAQU100"_s, u"L'AQUILA"_s);
    addRow(u"TA03"_s, u"ITBGU100"_s, u"BERGAMO"_s);

    TFCODICI editor(context);
    open(editor);
    // Delete stays hidden until a row has been loaded.
    EXPECT_FALSE(button(editor, u"BCANCELLA"_s)->isVisible());
    type(u"ITBGU100"_s);
    press(Qt::Key_Tab);
    button(editor, u"BCANCELLA"_s)->click();
    EXPECT_EQ(keys(u"TA03"_s), QStringList{u"ITAQU100"_s});
    EXPECT_FALSE(inModifyMode(editor));
    EXPECT_EQ(focused(), key(editor));

    type(u"ITAQU100"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(inModifyMode(editor));
    // Clearing empties both fields and leaves the table as it was.
    button(editor, u"BSVUOTA"_s)->click();
    EXPECT_FALSE(inModifyMode(editor));
    EXPECT_TRUE(key(editor)->text().isEmpty());
    EXPECT_TRUE(second(editor)->text().isEmpty());
    EXPECT_EQ(keys(u"TA03"_s), QStringList{u"ITAQU100"_s});
}

TEST_F(CodeEditorTest, TheListPutsThePickedKeyIntoTheKeyField)
{
    addRow(u"TA03"_s, u"ITAQU100"_s, u"L'AQUILA"_s);
    addRow(u"TA03"_s, u"ITBGU100"_s, u"BERGAMO"_s);

    TFCODICI editor(context);
    open(editor);
    // The hook runs once a TFLISTVIEW opens modally: Down then Return picks the second row,
    // ITBGU100, whose code is 2.
    WhenModal<TFLISTVIEW> pickSecond([](TFLISTVIEW *picker) {
        auto *grid = picker->findChild<QWidget *>(u"ListView1"_s);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    button(editor, u"BELENCA"_s)->click();
    EXPECT_TRUE(pickSecond.seen());
    backTo(editor);
    // The picked row's code is published through the run context.
    EXPECT_EQ(context.run.PickedCode, 2);
    EXPECT_EQ(key(editor)->text(), u"ITBGU100"_s);
    EXPECT_EQ(focused(), key(editor));
    press(Qt::Key_Tab);
    EXPECT_TRUE(inModifyMode(editor));
    EXPECT_EQ(second(editor)->text(), u"BERGAMO"_s);

    // Abandoning the list changes nothing.
    button(editor, u"BSVUOTA"_s)->click();
    type(u"ITX"_s);
    // Rejecting the list keeps the partial key typed before it opened.
    WhenModal<TFLISTVIEW> abandon([](TFLISTVIEW *picker) { picker->reject(); });
    button(editor, u"BELENCA"_s)->click();
    EXPECT_TRUE(abandon.seen());
    backTo(editor);
    EXPECT_EQ(key(editor)->text(), u"ITX"_s);
}

TEST_F(CodeEditorTest, WithSingleInsertModeTheEditorClosesAfterOneSaveAndKeepsTheRow)
{
    // A different table gives a different title and an empty table of its own.
    context.run.CurrentTableCode = u"TA05C"_s;
    context.run.SingleInsertMode = true;
    TFCODICI editor(context);
    open(editor);
    EXPECT_EQ(editor.windowTitle(), u"Tipi di documento (TA05C)"_s);
    insert(editor, u"DAA"_s, u"Documento amministrativo"_s);
    // After one save the editor hides itself as accepted and exposes the saved row, which got code
    // 1 in the empty table.
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    ASSERT_TRUE(editor.savedRow());
    EXPECT_EQ(editor.insertRecord().Text[0], u"DAA"_s);
    EXPECT_EQ(editor.insertRecord().Code, 1);
    EXPECT_EQ(keys(u"TA05C"_s), QStringList{u"DAA"_s});
}

TEST_F(CodeEditorTest, AnotherScreenAddsACodeThroughTheEditorAndReadsItsKey)
{
    // The hook sees single-insert mode set while the editor is open, and the editor hides itself
    // after the one save.
    WhenModal<TFMATPRI> typeMaterial([this](TFMATPRI *editor) {
        EXPECT_TRUE(context.run.SingleInsertMode);
        type(u"malto pils"_s);
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
    });
    // insertNewCode opens the editor of the named table, returns the saved key upper-cased and
    // switches single-insert mode off again afterwards.
    EXPECT_EQ(insertNewCode(context, u"MATPRIME"_s, nullptr), u"MALTO PILS"_s);
    EXPECT_TRUE(typeMaterial.seen());
    EXPECT_FALSE(context.run.SingleInsertMode);
    EXPECT_EQ(keys(u"MATPRIME"_s), QStringList{u"MALTO PILS"_s});

    // Abandoned without saving: no key.
    WhenModal<TFCODICI> abandon([](TFCODICI *editor) { editor->reject(); });
    // A rejected editor yields an empty key.
    EXPECT_EQ(insertNewCode(context, u"TA03"_s, nullptr), QString());
    EXPECT_TRUE(abandon.seen());
}

TEST_F(CodeEditorTest, WithoutItsStructureTheEditorSaysSoAndCloses)
{
    // Without its structure file the editor cannot lay itself out.
    QFile::remove(table(u"TA03"_s).structurePath());
    TFCODICI editor(context);
    editor.show();
    // The message is recorded while the editor is being shown.
    EXPECT_EQ(op.texts(), QStringList{u"STRUTTURA DELLA TABELLA MANCANTE"_s});
    // The editor hides only once pending events are processed, so its visibility is checked after
    // this call.
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}
