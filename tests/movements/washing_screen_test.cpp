/*
 * Drives the washing screen TFLAVAGGIO from the keyboard on a bench register and checks what it
 * writes to the RGM movement file. The fixture builds the screen once and reuses it, sends keys to
 * whatever widget has focus, and confirms by focusing the confirm button and pressing Space. If a
 * field check pulls focus back, confirm() returns false and nothing is stored. The tests cover the
 * prefilled start reading, where the new record is placed, the washing code file, the reading
 * checks, modifying a record, duplicates and cancelling a washing already sent.
 */
#include "movements/ULAVAGGI.h"
#include "movements/UPRODUZIONE.h"
#include "movements/production_rules.h"

#include "../recordstore/byte_probe.h"
#include "production_bench.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using bench::day;
namespace msg = production_messages;

namespace {

// Each test gets a fresh bench b, which supplies the context, the record files and the scripted
// operator (op) that collects messages, plus a screen built on first use.
class WashingScreenTest : public ::testing::Test {
protected:
    bench::Bench b;
    // Stays null until the first open(), then lives for the whole test, so a reopened screen is
    // the same object.
    std::unique_ptr<TFLAVAGGIO> screen;

    void open()
    {
        // Only the first call builds the screen; later calls show it again, as the readings-check
        // loop does after each close.
        if (!screen)
            screen = std::make_unique<TFLAVAGGIO>(b.context);
        screen->show();
        screen->activateWindow();
        // Waiting for activation lets the screen set its initial focus before any key is sent; a
        // failing ASSERT here returns only from open(), not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    QString text(const char16_t *name) const
    {
        // Expects a QLineEdit with exactly this object name; the result of findChild is
        // dereferenced without a null check.
        return screen->findChild<QLineEdit *>(QString::fromUtf16(name))->text();
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    static QString focusedName() { return focused() ? focused()->objectName() : QString(); }
    // Keys go to the focused widget, so every test depends on the screen's own tab order and on
    // where its checks send focus.
    void type(const QString &keys) { QTest::keyClicks(focused(), keys); }
    void tab() { QTest::keyClick(focused(), Qt::Key_Tab); }
    // Ctrl+A then Backspace empties the field first, so a prefilled value is replaced rather than
    // extended.
    void retype(const QString &keys)
    {
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        type(keys);
    }
    // Returns false without pressing anything when the button cannot keep focus, which is what
    // happens when leaving the current field fails a check; Space then stands for the click.
    bool confirm()
    {
        screen->confirmButton()->setFocus(Qt::TabFocusReason);
        if (focused() != screen->confirmButton())
            return false;
        QTest::keyClick(screen->confirmButton(), Qt::Key_Space);
        return true;
    }

    // A new washing of 10/03/2015 from the prefilled reading to `end`.
    void typeWashing(const QString &end)
    {
        // Each focus assertion stops the helper as soon as the tab order differs, instead of
        // typing into the wrong field.
        ASSERT_EQ(focusedName(), u"DATMOV"_s);
        retype(u"10032015"_s);
        tab();
        ASSERT_EQ(focusedName(), u"INTER1"_s);
        // The prefilled start reading in INTER1 is left untouched; this tab moves on to the final
        // reading.
        tab();
        retype(end);
        tab();
    }

    // Reads the register back through the production reader rather than raw bytes.
    std::vector<MovementRecord> stored() const { return ReadMovements(b.rgm()); }
};

} // namespace

TEST_F(WashingScreenTest, AWashingOfTheDayStandsAfterItsProductionAndTheNextBrewStartsFromIt)
{
    // With no washing code file, the screen uses a code of its own and writes it into the file on
    // confirmation, as checked below.
    QFile::remove(washingCodePath(b.folders()));
    b.writeRecords(b.rgm(), {
        bench::registerRecord(1, 1, day(10), u"114", 500, 600),
        bench::registerRecord(2, 2, day(11), u"114", 650, 700),
    });
    open();
    EXPECT_EQ(screen->windowTitle(), u"Lavaggio / sanificazione"_s);
    // The start reading is prefilled with 600, the final reading of the first production record.
    EXPECT_EQ(text(u"INTER1"), u"600"_s);
    typeWashing(u"650"_s);
    // The difference shown is 650 - 600 = 50.
    EXPECT_EQ(text(u"MTOTALE"), u"50"_s);
    EXPECT_EQ(screen->findChild<QLabel *>(u"LTIPOREGISTRO"_s)->text(), u"prot. 4567/2014"_s);
    ASSERT_TRUE(confirm());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(b.op.messages().empty()) << b.op.texts().join(u" | "_s).toStdString();

    EXPECT_EQ(TempProgramFolder::readBytes(washingCodePath(b.folders())).trimmed(), "22021000");
    const QByteArray bytes = TempProgramFolder::readBytes(b.rgm());
    // Three records of 592 bytes: the washing is inserted as the second, between the two
    // productions.
    ASSERT_EQ(bytes.size(), 3 * 592);
    const QByteArray washing = bytes.mid(592, 592);
    // Offsets 0 and 64 both hold 3, one past the existing numbers 1 and 2, even though the record
    // sits in the middle of the file.
    EXPECT_EQ(int32At(washing, 0), 3);
    EXPECT_EQ(int32At(washing, 64), 3);
    EXPECT_EQ(doubleAt(washing, 24), day(10));
    EXPECT_EQ(textBytesAt(washing, 318, 3), "129");
    EXPECT_EQ(textBytesAt(washing, 322, 3), "   ");
    EXPECT_EQ(textBytesAt(washing, 169, 21), paddedBytes("22021000", 21));
    EXPECT_EQ(int32At(washing, 216), 600);
    EXPECT_EQ(int32At(washing, 220), 650);
    EXPECT_EQ(doubleAt(washing, 200), 1.0);
    EXPECT_EQ(textBytesAt(washing, 36, 1), "F");
    EXPECT_EQ(textBytesAt(washing, 38, 8), "ITMIA001");
    EXPECT_EQ(textBytesAt(washing, 47, 4), "2014");
    EXPECT_EQ(textBytesAt(washing, 240, 1), "S");
    EXPECT_EQ(textBytesAt(washing, 316, 1), "C");
    // The production written as record 2 keeps its number and now comes third in the file.
    EXPECT_EQ(int32At(bytes.mid(2 * 592), 0), 2) << "the next day's production stays after it";

    TFPRODUZIONE production(b.context);
    production.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&production));
    // A production screen opened afterwards starts from 650, the washing's final reading.
    EXPECT_EQ(production.findChild<QLineEdit *>(u"INTER1"_s)->text(), u"650"_s);
}

TEST_F(WashingScreenTest, TheWashingCodeIsTheFirstLineOfItsFileWhenTheWashingIsStored)
{
    // Only the first line of the file is used; the CRLF and the second line are ignored.
    TempProgramFolder::writeBytes(washingCodePath(b.folders()), "22029999\r\naltro\r\n");
    open();
    typeWashing(u"100"_s);
    ASSERT_TRUE(confirm());
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].ProductCode, u"22029999"_s);
    // The start reading stays 0 because the register is empty and the prefilled value was not
    // changed.
    EXPECT_EQ(records[0].MeterStart, 0);
}

TEST_F(WashingScreenTest, ReadingsAreCheckedWhenTheFinalOneIsLeftAndAtConfirmation)
{
    struct Case {
        const char16_t *start, *end;
        QStringList messages;
        const char16_t *difference;
    };
    // Each case gives the start and final readings, the messages expected when the final field is
    // left, and the difference shown; 0 and 0 fail two checks, and 1300 to 1200 shows 1200 - 1300
    // = -100.
    const Case cases[] = {
        {u"1200", u"1200", {msg::FinalAboveInitial}, u"0"},
        {u"0", u"0", {msg::FinalPositive, msg::FinalAboveInitial}, u"0"},
        {u"1300", u"1200", {msg::FinalAboveInitial}, u"-100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.start).toStdString());
        b.op.clear();
        open();
        retype(u"10032015"_s);
        tab();
        retype(QString::fromUtf16(c.start));
        tab();
        retype(QString::fromUtf16(c.end));
        tab();
        // After the messages, focus is sent back to INTER1 instead of moving on.
        EXPECT_EQ(focusedName(), u"INTER1"_s);
        EXPECT_EQ(b.op.texts(), c.messages);
        EXPECT_EQ(text(u"MTOTALE"), QString::fromUtf16(c.difference));

        b.op.clear();
        // Confirmation runs the same checks, gives the same messages and keeps focus on INTER1;
        // nothing is written, so the RGM file is never created.
        EXPECT_FALSE(confirm());
        EXPECT_EQ(focusedName(), u"INTER1"_s);
        EXPECT_EQ(b.op.texts(), c.messages);
        EXPECT_FALSE(QFile::exists(b.rgm()));
        // Closing without saving lets the next case reopen the same screen object.
        screen->closeButton()->click();
    }
}

TEST_F(WashingScreenTest, EvenAModifiedWashingNeedsAKeyBeforeConfirming)
{
    b.writeRecords(b.rgm(), {bench::registerRecord(1, 1, day(10), u"129", 600, 650)});
    const QByteArray before = TempProgramFolder::readBytes(b.rgm());
    b.chooseRecord(stored()[0], true, false, false);
    open();
    // The chosen record's final reading 650 appears in INTER2.
    EXPECT_EQ(text(u"INTER2"), u"650"_s);
    // Confirming an untouched record fails, sends focus to DATMOV and leaves the file bytes
    // identical.
    EXPECT_FALSE(confirm());
    EXPECT_EQ(focusedName(), u"DATMOV"_s);
    EXPECT_EQ(TempProgramFolder::readBytes(b.rgm()), before);

    // Two tabs go from DATMOV past INTER1 to INTER2.
    tab();
    tab();
    retype(u"660"_s);
    ASSERT_TRUE(confirm());
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    // The record is rewritten in place: still one record, numbers 1 and 1 kept, new final reading.
    EXPECT_EQ(records[0].MeterEnd, 660);
    EXPECT_EQ(records[0].RecordNumber, 1);
    EXPECT_EQ(records[0].RegistrationNumber, 1);
}

TEST_F(WashingScreenTest, AWashingAlreadyStoredIsOnlyAWarning)
{
    b.writeRecords(b.rgm(), {
        bench::registerRecord(1, 1, day(10), u"129", 600, 650),
        bench::registerRecord(2, 2, day(10), u"114", 650, 700),
    });
    open();
    retype(u"10032015"_s);
    tab();
    retype(u"600"_s);
    tab();
    retype(u"650"_s);
    tab();
    ASSERT_TRUE(confirm());
    // A washing already stored with the same readings gives one warning, but confirmation still
    // goes ahead and appends a third record.
    EXPECT_EQ(b.op.texts(), QStringList{msg::WashingDuplicate});
    ASSERT_EQ(stored().size(), 3u);
}

TEST_F(WashingScreenTest, ARectifiedWashingIsCancelledWithItsNote)
{
    MovementRecord sent = bench::registerRecord(1, 1, day(10), u"129", 600, 650);
    // A flow number and flow date mark the record as already sent.
    sent.FlowNumber = 1;
    sent.FlowDate = day(12);
    b.writeRecords(b.rgm(), {sent});
    b.chooseRecord(sent, false, true, false);
    open();
    EXPECT_EQ(screen->windowTitle(), u"RETTIFICA: cancella un lavaggio già inviato al sistema telematico"_s);
    // In this mode focus starts on the note field ANNOTA.
    EXPECT_EQ(focusedName(), u"ANNOTA"_s);
    type(u"doppio"_s);
    ASSERT_TRUE(confirm());
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    // The sent record stays with status mark C and the typed note, and a second record with
    // request type C and the same final reading 650 is appended.
    EXPECT_EQ(records[0].StatusMark, u"C"_s);
    EXPECT_EQ(records[0].Note, u"doppio"_s);
    EXPECT_EQ(records[1].RequestType, u"C"_s);
    EXPECT_EQ(records[1].MeterEnd, 650);
}
