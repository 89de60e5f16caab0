/*
 * Drives the production entry screen TFPRODUZIONE the way an operator would, by key clicks and Tab
 * on whichever widget holds the focus, then checks field texts, the messages collected by the
 * bench operator and the register records or raw bytes written for the year. The fixture owns a
 * bench and creates the screen lazily, and its helpers follow the screen's own focus moves.
 * Because of that, each test's sequence of tabs must land on the field names it asserts along the
 * way. A refused value shows up as the focus staying on its field and as a message in b.op. The
 * worked-numbers test instead builds a fresh bench and screen for each case and reads one 592-byte
 * record at fixed offsets.
 */
#include "movements/UPRODUZIONE.h"
#include "movements/USCEGLIMOVIMENTO.h"
#include "movements/production_rules.h"
#include "recordstore/numbers.h"

#include "../recordstore/byte_probe.h"
#include "production_bench.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using bench::day;
namespace msg = production_messages;

namespace {

// Every test gets its own bench; the screen is built on the first open() and reused by later
// calls, so a loop that closes it and calls open() again shows the same object.
class ProductionScreenTest : public ::testing::Test {
protected:
    // Supplies the context handed to the screen, the operator message sink `op`, and the register
    // file paths read by stored().
    bench::Bench b;
    std::unique_ptr<TFPRODUZIONE> screen;

    // Key helpers send to QApplication::focusWidget(), so the screen must be shown and active
    // before anything is typed.
    void open()
    {
        if (!screen)
            screen = std::make_unique<TFPRODUZIONE>(b.context);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    // Looks up a child by object name and records a failure that names a missing field; T defaults
    // to the line edits most fields are.
    template <class T = QLineEdit>
    T *field(const char16_t *name) const
    {
        T *found = screen->findChild<T *>(QString::fromUtf16(name));
        EXPECT_TRUE(found) << QString::fromUtf16(name).toStdString();
        return found;
    }
    QString text(const char16_t *name) const { return field(name)->text(); }

    static QWidget *focused() { return QApplication::focusWidget(); }
    // Returns an empty name when nothing has the focus, so a focus check fails instead of
    // dereferencing null.
    static QString focusedName() { return focused() ? focused()->objectName() : QString(); }

    // Types into the focused widget rather than a named one, so input follows wherever the screen
    // moved the focus.
    void type(const QString &keys) { QTest::keyClicks(focused(), keys); }
    // Leaving a field runs the screen's check for it; a refused value keeps the focus there, which
    // the tests read back through focusedName().
    void tab() { QTest::keyClick(focused(), Qt::Key_Tab); }
    // Replaces what the field with the focus holds, as the operator does: select all, type.
    void retype(const QString &keys)
    {
        // Ctrl+A selects the whole text so Backspace clears it, leaving prefilled values such as
        // the proposed date out of the result.
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        type(keys);
    }
    // Tabs to the confirm button (its checks run) and presses it when it kept the focus.
    bool confirm()
    {
        // TabFocusReason makes the screen treat this as reaching the button by Tab, so the field
        // checks run; a failing check moves the focus back to the offending field and the method
        // returns false without pressing.
        screen->confirmButton()->setFocus(Qt::TabFocusReason);
        if (focused() != screen->confirmButton())
            return false;
        // Space presses the push button that holds the focus.
        QTest::keyClick(screen->confirmButton(), Qt::Key_Space);
        return true;
    }

    // The usual brew, typed from the date to the note: 10/03/2015, brew 7, PEC at 18:30, BIONDA,
    // readings `start` -> `end` (the initial one as prefilled when empty), degree `plato`.
    void typeBrew(const QString &start, const QString &end, const QString &plato)
    {
        ASSERT_EQ(focusedName(), u"DATMOV"_s);
        retype(u"10032015"_s);
        tab();
        ASSERT_EQ(focusedName(), u"NUMDOC"_s);
        type(u"7"_s);
        tab();
        // The second Tab passes over the PEC date DOUBL6 and keeps the date the screen proposed.
        tab();
        ASSERT_EQ(focusedName(), u"MITDES"_s);
        retype(u"1830"_s);
        tab();
        ASSERT_EQ(focusedName(), u"PRODAZ"_s);
        type(u"BIONDA"_s);
        tab();
        ASSERT_EQ(focusedName(), u"INTER1"_s);
        // An empty start leaves INTER1 with the reading the screen prefilled.
        if (!start.isEmpty())
            retype(start);
        tab();
        // Focus is on the final reading INTER2 here, which follows INTER1.
        retype(end);
        tab();
        // The litres field is reached directly after the readings only without the coefficient
        // field DOUBL2, so the caller's company must not use meter type E.
        ASSERT_EQ(focusedName(), u"DOUBL3"_s);
        tab();
        ASSERT_EQ(focusedName(), u"DOUBL5"_s);
        retype(plato);
        // Afterwards the focus is on ANNOTA, or on DOUBL7 when the excise is typed by hand.
        tab();
    }

    // Reads every record of that year's register; 2015 matches the date typeBrew enters.
    std::vector<MovementRecord> stored(int year = 2015) const { return ReadMovements(b.rgm(year)); }
};

} // namespace

// Each case gets its own bench and screen, so company fields and the settings file never carry
// over. Case one: readings 1000 to 2000 give 1000 L, 10 hl × 12 = 120 hectolitre degrees and 120 ×
// 2.99 = 358.80 excise.
TEST(ProductionWorkedNumbersTest, TheScreenComputesLitresHectolitreDegreesAndExcise)
{
    struct Case {
        const char *name;
        const char16_t *exciseCode, *wholeUnitSetting, *meterType, *rounding, *coefficient;
        const char16_t *start, *end, *plato;
        const char16_t *litresShown, *degreesShown, *exciseShown;
        // Expected stored doubles, compared exactly against the bytes written.
        double coefficientStored, litres, hectolitreDegrees, excise;
    };
    // Energy meter: 500 units × 2.469 = 1234.5 L, 12.345 hl × 11.25 = 138.88125 degrees and × 2.99
    // = 415.25. The VRA code, or a code named in the setting, gives whole degrees 139 and 415.61.
    // With rounding A, 500 × 1.875 = 937.5 becomes 938 L, giving 112.56 and 336.55; with D it
    // stays 937.5.
    const Case cases[] = {
        {"litre counter: 1000 L at 12", u"IT00MIA00001X", u"", u"C", u"", u"", u"1000", u"2000", u"12",
         u"1.000", u"120,00000", u"358,80", 1.0, 1000, 120, 358.80},
        {"energy meter: 1234.5 L at 11.25, Milan", u"IT00MIA00001X", u"", u"E", u"D", u"2,469", u"1000", u"1500",
         u"11,25", u"1.234,5", u"138,88125", u"415,25", 2.469, 1234.5, 138.88125, 415.25},
        {"energy meter: 1234.5 L at 11.25, Verona", u"IT00VRA00001X", u"", u"E", u"D", u"2,469", u"1000", u"1500",
         u"11,25", u"1.234,5", u"139,00000", u"415,61", 2.469, 1234.5, 139, 415.61},
        {"energy meter: 1234.5 L at 11.25, the configured code", u"IT00MIA00001X", u"IT00MIA00001X", u"E", u"D",
         u"2,469", u"1000", u"1500", u"11,25", u"1.234,5", u"139,00000", u"415,61", 2.469, 1234.5, 139, 415.61},
        {"energy meter: coefficient 1.875", u"IT00MIA00001X", u"", u"E", u"D", u"1,875", u"1000", u"1500", u"12",
         u"937,5", u"112,50000", u"336,38", 1.875, 937.5, 112.5, 336.38},
        {"energy meter: coefficient 1.875, whole litres", u"IT00MIA00001X", u"", u"E", u"A", u"1,875", u"1000",
         u"1500", u"12", u"938", u"112,56000", u"336,55", 1.875, 938, 112.56, 336.55},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bench::Bench b;
        CompanyRecord &company = b.context.gate.CurrentCompany;
        company.ExciseCode = QString::fromUtf16(c.exciseCode);
        company.MeterType = QString::fromUtf16(c.meterType);
        company.LitreRounding = QString::fromUtf16(c.rounding);
        // The settings file is written only when the case names a code, so the other cases run
        // with no [Produzione] section.
        if (*c.wholeUnitSetting)
            TempProgramFolder::writeBytes(b.context.settings.filePath(),
                                          "[Produzione]\r\nCodiceAccisaEttogradiInteri="
                                              + QString::fromUtf16(c.wholeUnitSetting).toLatin1() + "\r\n");
        TFPRODUZIONE screen(b.context);
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        auto focused = [] { return QApplication::focusWidget(); };
        auto retype = [&](const char16_t *keys) {
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focused(), Qt::Key_Backspace);
            QTest::keyClicks(focused(), QString::fromUtf16(keys));
        };
        auto tab = [&] { QTest::keyClick(focused(), Qt::Key_Tab); };
        auto shown = [&](const char16_t *name) {
            return screen.findChild<QLineEdit *>(QString::fromUtf16(name))->text();
        };

        retype(u"10032015");
        tab();
        QTest::keyClicks(focused(), u"7"_s);
        tab();
        tab();
        retype(u"1830");
        tab();
        QTest::keyClicks(focused(), u"BIONDA"_s);
        tab();
        // Meter type E adds the coefficient field DOUBL2 between the beer type and the first
        // reading.
        if (company.MeterType == u"E") {
            ASSERT_EQ(focused()->objectName(), u"DOUBL2"_s);
            retype(c.coefficient);
            tab();
        }
        ASSERT_EQ(focused()->objectName(), u"INTER1"_s);
        retype(c.start);
        tab();
        retype(c.end);
        tab();
        ASSERT_EQ(focused()->objectName(), u"DOUBL3"_s);
        // Litres are computed on leaving the final reading and shown with a dot for thousands and
        // a comma for decimals.
        EXPECT_EQ(shown(u"DOUBL3"), QString::fromUtf16(c.litresShown));
        tab();
        retype(c.plato);
        tab();
        // Tab from the degree skips the computed DOUBL4 and DOUBL7 and lands on the note.
        ASSERT_EQ(focused()->objectName(), u"ANNOTA"_s);
        EXPECT_EQ(shown(u"DOUBL4"), QString::fromUtf16(c.degreesShown));
        EXPECT_EQ(shown(u"DOUBL7"), QString::fromUtf16(c.exciseShown));
        // The label shows the rate that the worked excise figures multiply by.
        EXPECT_EQ(screen.findChild<QLabel *>(u"LACCISA"_s)->text(), u"Accisa (2.99)"_s);
        EXPECT_EQ(screen.findChild<QLabel *>(u"LTIPOREGISTRO"_s)->text(), u"prot. 4567/2014"_s);

        screen.confirmButton()->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), screen.confirmButton());
        QTest::keyClick(screen.confirmButton(), Qt::Key_Space);
        // A confirmation that passes every check closes the screen and raises no message at all.
        EXPECT_FALSE(screen.isVisible());
        EXPECT_TRUE(b.op.messages().empty()) << b.op.texts().join(u" | "_s).toStdString();

        const QByteArray bytes = TempProgramFolder::readBytes(b.rgm());
        // Exactly one record of 592 bytes is written into the empty register.
        ASSERT_EQ(bytes.size(), 592);
        EXPECT_EQ(int32At(bytes, 0), 1);
        EXPECT_EQ(int32At(bytes, 64), 1);
        EXPECT_EQ(doubleAt(bytes, 24), day(10));
        EXPECT_EQ(doubleAt(bytes, 200), c.coefficientStored);
        EXPECT_EQ(doubleAt(bytes, 208), c.litres);
        // Readings are stored as integers parsed from the typed text.
        EXPECT_EQ(int32At(bytes, 216), ParseInteger(QString::fromUtf16(c.start)));
        EXPECT_EQ(int32At(bytes, 220), ParseInteger(QString::fromUtf16(c.end)));
        EXPECT_EQ(doubleAt(bytes, 224), c.hectolitreDegrees);
        // The degree is stored as the typed text parsed with 5 decimals.
        EXPECT_EQ(doubleAt(bytes, 232), ParseDecimal(QString::fromUtf16(c.plato), 5));
        EXPECT_EQ(doubleAt(bytes, 248), day(9)) << "the PEC date moved to the day before";
        // Text fields are stored space-padded to a fixed width, here 16 bytes for the time.
        EXPECT_EQ(textBytesAt(bytes, 299, 16), paddedBytes("18:30", 16));
        EXPECT_EQ(textBytesAt(bytes, 260, 21), paddedBytes("7", 21));
        EXPECT_EQ(textBytesAt(bytes, 68, 100), paddedBytes("BIONDA", 100));
        EXPECT_EQ(textBytesAt(bytes, 169, 21), bench::ProductCode.toLatin1());
        EXPECT_EQ(textBytesAt(bytes, 38, 8), "ITMIA001");
        EXPECT_EQ(textBytesAt(bytes, 47, 4), "2014");
        EXPECT_EQ(textBytesAt(bytes, 52, 10), paddedBytes("4567", 10));
        EXPECT_EQ(textBytesAt(bytes, 318, 3), "114");
        EXPECT_EQ(doubleAt(bytes, 328), c.excise);
    }
}

// 2400 fails the hour range while 1275 and an empty time fail the format, so each case yields its
// own single message.
TEST_F(ProductionScreenTest, TheTimeOfThePecIsCheckedDigitByDigit)
{
    struct Case {
        const char16_t *typed;
        QString message;
    };
    const Case cases[] = {
        {u"2400", msg::HourRange},
        {u"1275", msg::TimeFormat},
        {u"", msg::TimeFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // Messages from the previous iteration are cleared before this one is checked.
        b.op.clear();
        open();
        retype(u"10032015"_s);
        tab();
        type(u"7"_s);
        tab();
        tab();
        ASSERT_EQ(focusedName(), u"MITDES"_s);
        retype(QString::fromUtf16(c.typed));
        tab();
        // The refused time keeps the focus on MITDES.
        EXPECT_EQ(focusedName(), u"MITDES"_s);
        EXPECT_EQ(b.op.texts(), QStringList{c.message});

        // The confirmation stops at the same check and stores nothing.
        b.op.clear();
        EXPECT_FALSE(confirm());
        EXPECT_EQ(focusedName(), u"MITDES"_s);
        EXPECT_EQ(b.op.texts(), QStringList{c.message});
        // No register file exists, so the refused confirmation wrote nothing.
        EXPECT_FALSE(QFile::exists(b.rgm()));

        retype(u"1830"_s);
        tab();
        EXPECT_EQ(focusedName(), u"PRODAZ"_s);
        // Hides the screen; the next iteration's open() shows the same instance again and retypes
        // the date.
        screen->closeButton()->click();
    }
}

// Typing brew date 10/03 silently moves the proposed PEC date to 09/03. Retyping it as 10/03 only
// warns, both on leaving the field and again on confirmation, and the record keeps day 10.
TEST_F(ProductionScreenTest, APecDateNotBeforeTheBrewMovesOnceThenOnlyWarns)
{
    open();
    EXPECT_EQ(text(u"DOUBL6"), u"10/03/2015"_s) << "a new production proposes today";
    EXPECT_EQ(text(u"MITDES"), u"00:00"_s);
    retype(u"10032015"_s);
    tab();
    EXPECT_EQ(text(u"DOUBL6"), u"09/03/2015"_s);
    EXPECT_TRUE(b.op.messages().empty());

    type(u"7"_s);
    tab();
    retype(u"10032015"_s);
    tab();
    // PecDateNotBefore is a warning: the focus still moves on to the time.
    EXPECT_EQ(focusedName(), u"MITDES"_s) << "a warning does not hold the operator";
    EXPECT_EQ(b.op.texts(), QStringList{msg::PecDateNotBefore});
    retype(u"0930"_s);
    tab();
    type(u"BIONDA"_s);
    tab();
    // Readings 1000 to 2000, a Tab over the litres, then degree 12.
    retype(u"1000"_s);
    tab();
    retype(u"2000"_s);
    tab();
    tab();
    retype(u"12"_s);
    tab();

    b.op.clear();
    ASSERT_TRUE(confirm());
    EXPECT_EQ(b.op.texts(), QStringList{msg::PecDateNotBefore}) << "warned again, and stored";
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].PecDate, day(10));
    EXPECT_EQ(records[0].PecTime, u"09:30"_s);
}

// On the bench's date 10/03 the 2015 record dated 12/03 does not count yet, so the initial reading
// is the 2014 final reading 450.
TEST_F(ProductionScreenTest, TheInitialReadingComesFromThePreviousYearUntilThisYearHasOne)
{
    b.writeRecords(b.rgm(2014), {bench::registerRecord(1, 1, day(30, 12, 2014), u"114", 400, 450)});
    // Dated after today: not yet the reading a production of today starts from.
    b.writeRecords(b.rgm(2015), {bench::registerRecord(1, 1, day(12), u"129", 450, 900)});
    open();
    EXPECT_EQ(text(u"INTER1"), u"450"_s);

    retype(u"15032015"_s);
    tab();
    // Moving the date past 12/03 makes that record the latest, so its final reading 900 is
    // prefilled.
    EXPECT_EQ(text(u"INTER1"), u"900"_s) << "a new date prefills again";
    EXPECT_TRUE(b.op.messages().empty());
}

// Before any key is pressed, tabbing to confirm sends the focus back to the date, and a mouse
// click on it neither closes, warns nor writes.
TEST_F(ProductionScreenTest, UntilAKeyIsPressedTheConfirmButtonOnlyGoesBackToTheDate)
{
    open();
    screen->confirmButton()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedName(), u"DATMOV"_s);
    QTest::mouseClick(screen->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(b.op.messages().empty());
    EXPECT_FALSE(QFile::exists(b.rgm()));
}

TEST_F(ProductionScreenTest, WithoutAProtocolInForceTheDateIsRefusedAndNothingStored)
{
    // A protocol row whose dates do not cover 10/03/2015, leaving that date with no protocol in
    // force.
    b.writeTable(u"PROTOCOLLI"_s, {bench::tableRow(u"4567"_s, day(20, 3), day(1, 4))});
    open();
    retype(u"10032015"_s);
    tab();
    EXPECT_EQ(focusedName(), u"DATMOV"_s);
    EXPECT_EQ(b.op.texts(), QStringList{msg::NoProtocol});
    // While the date is refused, the protocol label stays empty.
    EXPECT_EQ(field<QLabel>(u"LTIPOREGISTRO")->text(), QString());

    b.op.clear();
    EXPECT_FALSE(confirm());
    EXPECT_EQ(focusedName(), u"DATMOV"_s);
    EXPECT_EQ(b.op.texts(), QStringList{msg::NoProtocol});
    EXPECT_FALSE(QFile::exists(b.rgm()));

    // From the day the register is valid, the same date passes.
    retype(u"02042015"_s);
    tab();
    EXPECT_EQ(focusedName(), u"NUMDOC"_s);
    // The label takes the protocol number and the year of the accepted date.
    EXPECT_EQ(field<QLabel>(u"LTIPOREGISTRO")->text(), u"prot. 4567/2015"_s);
}

// NERA is not a known beer type, so leaving the field opens the modal list.
TEST_F(ProductionScreenTest, AnUnknownBeerTypeOpensTheListAndTheChosenTypeBringsItsDefaults)
{
    open();
    retype(u"10032015"_s);
    tab();
    type(u"7"_s);
    tab();
    tab();
    retype(u"1830"_s);
    tab();
    type(u"NERA"_s);
    // Registered before the Tab because the list opens and runs modally during it; the callback
    // picks DOPPIO MALTO.
    bench::WhenModal<TFLISTVIEW> picker([](TFLISTVIEW *list) {
        bench::chooseRow(list, u"ListView1"_s, u"DOPPIO MALTO"_s);
    });
    tab();
    EXPECT_TRUE(picker.seen());
    // The window manager gives the window back its activation when the list closes.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // After a pick the focus stays on the beer type, showing the chosen name, and the pick is kept
    // in run.PickedCode.
    EXPECT_EQ(focusedName(), u"PRODAZ"_s);
    EXPECT_EQ(text(u"PRODAZ"), u"DOPPIO MALTO"_s);
    EXPECT_EQ(b.context.run.PickedCode, 2);

    // Leaving the field with a known type fills the product code and that type's degree.
    tab();
    EXPECT_EQ(focusedName(), u"INTER1"_s);
    EXPECT_EQ(text(u"PRODDO"), bench::ProductCode);
    EXPECT_EQ(text(u"DOUBL5"), u"11,25"_s) << "the beer type's fixed degree";
    EXPECT_TRUE(b.op.messages().empty());
}

// Retyping the first reading clears the litres at once, before leaving the field.
TEST_F(ProductionScreenTest, NewReadingsEmptyTheLitresAndImpossibleOnesSendTheOperatorBack)
{
    open();
    typeBrew(u"1000"_s, u"2000"_s, u"12"_s);
    EXPECT_EQ(text(u"DOUBL3"), u"1.000"_s);
    QTest::mouseClick(field(u"INTER1"), Qt::LeftButton);
    ASSERT_EQ(focusedName(), u"INTER1"_s);
    retype(u"3000"_s);
    EXPECT_EQ(text(u"DOUBL3"), QString());

    // Start 3000 above end 2000 cannot give litres, so the click on DOUBL3 is bounced back to
    // INTER1 without a message.
    QTest::mouseClick(field(u"DOUBL3"), Qt::LeftButton);
    EXPECT_EQ(focusedName(), u"INTER1"_s);
    EXPECT_TRUE(b.op.messages().empty()) << b.op.texts().join(u" | "_s).toStdString();

    retype(u"1500"_s);
    QTest::mouseClick(field(u"DOUBL3"), Qt::LeftButton);
    EXPECT_EQ(focusedName(), u"DOUBL3"_s);
    // With start 1500 and end 2000, the litre counter gives 2000 − 1500 = 500.
    EXPECT_EQ(text(u"DOUBL3"), u"500"_s) << "a litre counter gives the litres";
}

TEST_F(ProductionScreenTest, ABeerTypeWithoutCustomsCodeIsRefused)
{
    // The beer type's row carries this code string, and the screen refuses it as a missing customs
    // code.
    b.writeTable(u"PRAZ"_s, {bench::tableRow(u"BIONDA"_s, 0, 0, u"2203-99999999-00-0000"_s)});
    open();
    retype(u"10032015"_s);
    tab();
    type(u"7"_s);
    tab();
    tab();
    // The third Tab passes the time with its prefilled 00:00, which is accepted.
    tab();
    ASSERT_EQ(focusedName(), u"PRODAZ"_s);
    type(u"BIONDA"_s);
    tab();
    EXPECT_EQ(focusedName(), u"PRODAZ"_s);
    EXPECT_EQ(b.op.texts(), QStringList{msg::NoCustomsCode});

    b.op.clear();
    EXPECT_FALSE(confirm());
    EXPECT_EQ(focusedName(), u"PRODAZ"_s);
    EXPECT_EQ(b.op.texts(), QStringList{msg::NoCustomsCode});
    EXPECT_FALSE(QFile::exists(b.rgm()));
}

// An existing brew 7 on 10/03 ending at 2000 both prefills the initial reading and triggers the
// duplicate warning, yet the second record is still stored.
TEST_F(ProductionScreenTest, ABrewAlreadyStoredIsOnlyAWarning)
{
    b.writeRecords(b.rgm(), {bench::registerRecord(7, 1, day(10), u"114", 1000, 2000)});
    open();
    EXPECT_EQ(text(u"INTER1"), u"2000"_s);
    typeBrew(QString(), u"3000"_s, u"12"_s);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(b.op.texts(), QStringList{msg::ProductionDuplicate});
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    // The new record starts from the prefilled 2000 and ends at the typed 3000.
    EXPECT_EQ(records[1].MeterStart, 2000);
    EXPECT_EQ(records[1].MeterEnd, 3000);
}

// The AOA excise code shows the Calcola button and makes DOUBL7 editable, so the Tab after the
// degree stops there, still empty.
TEST_F(ProductionScreenTest, InProvinceAOTheExciseIsTypedAndCalcolaProposesIt)
{
    b.context.gate.CurrentCompany.ExciseCode = u"IT00AOA00001X"_s;
    open();
    EXPECT_TRUE(field<QPushButton>(u"BCALCOLA")->isVisible());
    EXPECT_FALSE(field(u"DOUBL7")->isReadOnly());
    typeBrew(u"1000"_s, u"2000"_s, u"12"_s);
    ASSERT_EQ(focusedName(), u"DOUBL7"_s);
    EXPECT_EQ(text(u"DOUBL7"), QString()) << "nothing computed into a typed excise";
    type(u"100,5"_s);
    QTest::mouseClick(field<QPushButton>(u"BCALCOLA"), Qt::LeftButton);
    // Calcola proposes 120 × 2.99 = 358.80; the operator's retyped 350 is what gets stored, while
    // the degrees stay computed.
    EXPECT_EQ(text(u"DOUBL7"), u"358,80"_s);
    retype(u"350"_s);
    tab();
    ASSERT_TRUE(confirm());
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Excise, 350.0);
    EXPECT_EQ(records[0].HectolitreDegrees, 120.0);
}

// With the bench's default code the excise is read-only and takes no focus, so Tab never stops on
// it.
TEST_F(ProductionScreenTest, ElsewhereTheExciseIsNeitherTypedNorAStop)
{
    open();
    EXPECT_FALSE(field<QPushButton>(u"BCALCOLA")->isVisible());
    EXPECT_TRUE(field(u"DOUBL7")->isReadOnly());
    EXPECT_EQ(field(u"DOUBL7")->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(field(u"DOUBL2")->isVisible()) << "no coefficient with a litre counter";
}

// The PRV register for 2015 holds one preventive communication with a PEC date and time and one
// without; BPREVENTIVA opens a list in mode C to recall either.
TEST_F(ProductionScreenTest, APreventiveCommunicationIsRecalled)
{
    MovementRecord sent;
    ClearMovement(sent);
    sent.RecordNumber = 3;
    sent.MovementDate = day(12);
    sent.MeterEnd = 5;
    sent.Description = u"DOPPIO MALTO"_s;
    // The fraction of a day is dropped when shown, so the field reads 09/03/2015.
    sent.PecDate = day(9) + 0.4;
    sent.PecTime = u"09:15"_s;
    MovementRecord unsent = sent;
    unsent.RecordNumber = 4;
    unsent.MovementDate = day(14);
    unsent.MeterEnd = 6;
    unsent.Description = u"BIONDA"_s;
    unsent.PecDate = 0;
    unsent.PecTime = QString();
    b.writeRecords(b.folders().yearFile(2015, u"PRV"_s), {sent, unsent});

    struct Case {
        const char16_t *row;
        const char16_t *date, *brew, *beer, *pecDate, *pecTime, *plato;
    };
    const Case cases[] = {
        {u"12/03/2015", u"12/03/2015", u"5", u"DOPPIO MALTO", u"09/03/2015", u"09:15", u"11,25"},
        {u"14/03/2015", u"14/03/2015", u"6", u"BIONDA", u"10/03/2015", u"00:00", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.row).toStdString());
        open();
        // The callback checks the list's mode and picks the row whose text is the record's date.
        bench::WhenModal<TFSCEGLIMOVIMENTO> selection([&](TFSCEGLIMOVIMENTO *list) {
            EXPECT_EQ(list->mode(), u'C');
            bench::chooseRow(list, u"LISTA"_s, QString::fromUtf16(c.row));
        });
        QTest::mouseClick(field<QPushButton>(u"BPREVENTIVA"), Qt::LeftButton);
        EXPECT_TRUE(selection.seen());
        EXPECT_EQ(text(u"DATMOV"), QString::fromUtf16(c.date));
        // The brew number shown equals the record's MeterEnd as set above, 5 and 6.
        EXPECT_EQ(text(u"NUMDOC"), QString::fromUtf16(c.brew));
        EXPECT_EQ(text(u"PRODAZ"), QString::fromUtf16(c.beer));
        EXPECT_EQ(text(u"DOUBL6"), QString::fromUtf16(c.pecDate));
        EXPECT_EQ(text(u"MITDES"), QString::fromUtf16(c.pecTime));
        EXPECT_EQ(text(u"DOUBL5"), QString::fromUtf16(c.plato));
        EXPECT_EQ(text(u"PRODDO"), bench::ProductCode);
        EXPECT_TRUE(b.op.messages().empty());
        screen->closeButton()->click();
    }
}

TEST_F(ProductionScreenTest, ModifyUnsentKeepsTheRegistrationNumber)
{
    b.writeRecords(b.rgm(), {
        bench::registerRecord(1, 1, day(1), u"114", 100, 200),
        bench::registerRecord(2, 2, day(5), u"114", 200, 300),
        bench::registerRecord(3, 3, day(8), u"114", 300, 400),
    });
    // Selects the second record with the flag pattern the modify-unsent tests use.
    b.chooseRecord(stored()[1], true, false, false);
    open();
    EXPECT_EQ(focusedName(), u"DATMOV"_s);
    EXPECT_EQ(text(u"NUMDOC"), u"2"_s);
    // Recalling a preventive communication is hidden while modifying.
    EXPECT_FALSE(field<QPushButton>(u"BPREVENTIVA")->isVisible());
    // One Tab from the date reaches the brew number NUMDOC.
    tab();
    retype(u"2bis"_s);
    ASSERT_TRUE(confirm());
    EXPECT_FALSE(screen->isVisible());

    const auto records = stored();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].DocumentNumber, u"2bis"_s);
    // The modified record stays in place but takes the next record number, 4 after 3, while
    // keeping registration number 2 and its date.
    EXPECT_EQ(records[1].RecordNumber, 4);
    EXPECT_EQ(records[1].RegistrationNumber, 2);
    EXPECT_EQ(records[1].MovementDate, day(5));
    EXPECT_EQ(records[2].RegistrationNumber, 3);
}

TEST_F(ProductionScreenTest, AModifyUnsentRecordCanBeConfirmedAsItIs)
{
    b.writeRecords(b.rgm(), {
        bench::registerRecord(1, 1, day(1), u"114", 100, 200),
        bench::registerRecord(2, 2, day(2), u"114", 200, 300),
    });
    b.chooseRecord(stored()[0], true, false, false);
    open();
    ASSERT_TRUE(confirm()) << "modifying counts as a key already pressed";
    const auto records = stored();
    ASSERT_EQ(records.size(), 2u);
    // Confirming without changes still rewrites the record, which takes number 3 and stays first
    // in the file.
    EXPECT_EQ(records[0].RecordNumber, 3);
    EXPECT_EQ(records[0].RegistrationNumber, 1);
    EXPECT_EQ(records[0].MeterEnd, 200);
    EXPECT_EQ(records[1].RecordNumber, 2);
}

TEST_F(ProductionScreenTest, AModifyUnsentRecordReplacedMeanwhileOnAnotherWorkstationIsKept)
{
    b.writeRecords(b.rgm(), {
        bench::registerRecord(1, 1, day(1), u"114", 100, 200),
        bench::registerRecord(2, 2, day(2), u"114", 200, 300),
    });
    b.chooseRecord(stored()[1], true, false, false);
    open();
    tab();
    retype(u"2bis"_s);

    // Meanwhile another workstation cancels record 2 and enters a new brew, which takes number 2.
    ASSERT_TRUE(DeleteMovement(b.rgm(), 2, b.op));
    ASSERT_EQ(InsertMovement(b.rgm(), bench::registerRecord(0, 0, day(3), u"114", 300, 400), nullptr, b.op)
                  .RecordNumber,
              2);
    const QByteArray before = TempProgramFolder::readBytes(b.rgm());

    // The return value is not needed: the outcome is read from the message and the file bytes.
    confirm();
    EXPECT_EQ(b.op.texts(), QStringList{production_messages::SelectedRecordChanged});
    // Comparing all bytes shows the confirmation wrote nothing once the record had changed.
    EXPECT_EQ(TempProgramFolder::readBytes(b.rgm()), before) << "the other workstation's brew is kept";
}

TEST_F(ProductionScreenTest, RectifyCancelWritesOnlyTheMarkTheNoteAndTheCancellationCopy)
{
    // A flow number and date mark the record as already sent, which the rectify modes act on.
    MovementRecord sent = bench::registerRecord(1, 1, day(10), u"114", 1000, 2000);
    sent.FlowNumber = 2;
    sent.FlowDate = day(11);
    b.writeRecords(b.rgm(), {sent});
    const QByteArray before = TempProgramFolder::readBytes(b.rgm());
    b.chooseRecord(sent, false, true, false);
    open();
    EXPECT_EQ(screen->windowTitle(), u"RETTIFICA: cancella una produzione già inviata al sistema telematico"_s);
    EXPECT_EQ(focusedName(), u"ANNOTA"_s);
    // Cancelling a sent record leaves only the note editable, and the focus starts there.
    EXPECT_TRUE(field(u"DATMOV")->isReadOnly());
    EXPECT_TRUE(field(u"DOUBL5")->isReadOnly());

    // Typing then erasing a character counts as a key press but leaves the note empty, so
    // confirmation stops at NoteRequired without writing.
    type(u"x"_s);
    QTest::keyClick(focused(), Qt::Key_Backspace);
    EXPECT_FALSE(confirm());
    EXPECT_EQ(b.op.texts(), QStringList{msg::NoteRequired});
    EXPECT_EQ(focusedName(), u"ANNOTA"_s);
    EXPECT_EQ(TempProgramFolder::readBytes(b.rgm()), before);

    type(u"annullata"_s);
    ASSERT_TRUE(confirm());
    EXPECT_FALSE(screen->isVisible());

    // Expected result: the original marked C with the note, plus a copy numbered 2 that points
    // back to record 1, has an empty mark and no flow, and has request type C.
    MovementRecord superseded = sent;
    superseded.StatusMark = u"C"_s;
    superseded.Note = u"annullata"_s;
    MovementRecord copy = superseded;
    copy.RecordNumber = 2;
    copy.RectifiedRecordNumber = 1;
    copy.StatusMark = u" "_s;
    copy.FlowDate = 0;
    copy.FlowNumber = 0;
    copy.RequestType = u"C"_s;
    const QByteArray after = TempProgramFolder::readBytes(b.rgm());
    ASSERT_EQ(after.size(), 2 * 592);
    // Each record is compared byte for byte against its padded layout, so no other field may
    // change.
    EXPECT_EQ(after.left(592), layout::toBytes(layout::padded(superseded)));
    EXPECT_EQ(after.mid(592), layout::toBytes(layout::padded(copy)));
}

// Rectify-modify keeps the sent record, marks it C, then inserts a cancellation copy and a new
// version right after it, ahead of the later record 2.
TEST_F(ProductionScreenTest, RectifyModifyAddsTheCopyAndTheNewVersionNextToTheSentRecord)
{
    MovementRecord sent = bench::registerRecord(1, 1, day(10), u"114", 1000, 2000);
    sent.FlowNumber = 2;
    sent.FlowDate = day(11);
    b.writeRecords(b.rgm(), {sent, bench::registerRecord(2, 2, day(11), u"114", 2000, 3000)});
    b.chooseRecord(sent, false, false, true);
    open();
    EXPECT_EQ(screen->windowTitle(), u"RETTIFICA: modifica una produzione già inviata al sistema telematico"_s);
    EXPECT_EQ(focusedName(), u"DATMOV"_s);
    // Confirms the tab order from the date through the litres before reaching the degree.
    for (const char16_t *name : {u"NUMDOC", u"DOUBL6", u"MITDES", u"PRODAZ", u"INTER1", u"INTER2", u"DOUBL3"}) {
        tab();
        ASSERT_EQ(focusedName(), QString::fromUtf16(name));
    }
    tab();
    ASSERT_EQ(focusedName(), u"DOUBL5"_s);
    retype(u"12,5"_s);
    tab();
    // 1000 L at 12.5 gives 10 × 12.5 = 125 hectolitre degrees.
    EXPECT_EQ(text(u"DOUBL4"), u"125,00000"_s);
    // The Tab from the degree left the focus on the note, where the reason is typed.
    type(u"grado corretto"_s);
    ASSERT_TRUE(confirm());
    EXPECT_TRUE(b.op.messages().empty()) << b.op.texts().join(u" | "_s).toStdString();

    const auto records = stored();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].RecordNumber, 1);
    EXPECT_EQ(records[0].StatusMark, u"C"_s);
    EXPECT_EQ(records[0].Note, u"grado corretto"_s);
    // The original and the cancellation copy keep the old degree 12; only the new version carries
    // 12.5.
    EXPECT_EQ(records[0].DegreesPlato, 12.0);
    EXPECT_EQ(records[1].RecordNumber, 3);
    EXPECT_EQ(records[1].RequestType, u"C"_s);
    EXPECT_EQ(records[1].RectifiedRecordNumber, 1);
    EXPECT_EQ(records[1].DegreesPlato, 12.0);
    EXPECT_EQ(records[2].RecordNumber, 4);
    EXPECT_EQ(records[2].StatusMark, u"R"_s);
    EXPECT_EQ(records[2].RequestType, u"I"_s);
    EXPECT_EQ(records[2].RectifiedRecordNumber, 1);
    EXPECT_EQ(records[2].RegistrationNumber, 1);
    EXPECT_EQ(records[2].FlowNumber, 0);
    EXPECT_EQ(records[2].DegreesPlato, 12.5);
    EXPECT_EQ(records[2].HectolitreDegrees, 125.0);
    // The new version's excise is recomputed: 125 × 2.99 = 373.75.
    EXPECT_EQ(records[2].Excise, 373.75);
    EXPECT_EQ(records[2].Note, u"grado corretto"_s);
    // Record 2, the brew after the sent one, moves to the end.
    EXPECT_EQ(records[3].RecordNumber, 2);
}
