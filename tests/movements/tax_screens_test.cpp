/*
 * Drives the excise-summary screen TFACCISE_DA and the late-payment screen TFRAVVEDIM from the
 * keyboard, as an operator would, and checks what they show and what they write. A taxbench::Bench
 * supplies the folders, the run context, the rate table and a ScriptedOperator that collects every
 * message. Hands supplies the focus, typing, tab and confirm helpers. Each test sets ScreenMode
 * through open() before showing the screen, because the mode decides the title, which fields are
 * read-only, and whether confirming inserts, replaces or rectifies. Results are read back both as
 * records and as raw bytes at fixed offsets.
 */
#include "movements/UACCISE_DA.h"
#include "movements/URAVVEDIM.h"
#include "movements/USCEGLIMOVIMENTO.h"
#include "movements/tax_records.h"
#include "shell/command_dispatch.h"
#include "shell/menu_table.h"
#include "ui/fields.h"

#include "../recordstore/byte_probe.h"
#include "tax_bench.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

using namespace Qt::StringLiterals;
using taxbench::day;
using taxbench::Hands;

namespace {

// These are the exact message texts the scripted operator must receive. Comparing whole lists also
// proves that no other message appeared.
const QString PeriodSent = u"ATTENZIONE PERIODO GIA` INVIATO! PER MODIFICARE UTILIZZA LA RETTIFICA"_s;
const QString NoteRequired = u"Nota obbligatoria per le rettifiche"_s;

MovementRecord cleared(const char16_t *kind)
{
    MovementRecord r;
    ClearMovement(r);
    r.StatusMark = u" "_s;
    r.RecordKind = QString::fromUtf16(kind);
    r.RequestType = u"I"_s;
    return r;
}

// MeterStart is the number of days since 1 January times 1000. For 2 February that is 32 days, so
// MeterStart is 32000, and with 1000 litres MeterEnd is 33000.
MovementRecord production(double date, double litres, double plato, double excise)
{
    MovementRecord r = cleared(u"C");
    r.MovementDate = date;
    r.CauseCode = u"114"_s;
    r.SubCode = u"001"_s;
    r.MovementSign = u"C"_s;
    r.MeterStart = int(date - day(1, 1)) * 1000;
    r.MeterEnd = r.MeterStart + int(litres);
    r.Litres = litres;
    r.DegreesPlato = plato;
    r.Excise = excise;
    return r;
}

// Starts as a zero-litre production, then changes the cause code, clears the sub-code, and sets
// MeterEnd ten units past MeterStart.
MovementRecord washing(double date)
{
    MovementRecord r = production(date, 0, 0, 0);
    r.CauseCode = u"129"_s;
    r.SubCode = QString();
    r.Excise = 500; // a stray value must not be summed
    r.MeterEnd = r.MeterStart + 10;
    return r;
}

// The chapter goes into PecTime, the member the screens show back in MITDES, as the 9999 case
// proves. The year is fixed at 2015, matching typeYear's default.
MovementRecord taxRecord(const char16_t *kind, const QString &period, double amount, const QString &note = {},
                         const QString &chapter = u"1402"_s)
{
    MovementRecord r = cleared(kind);
    r.ProtocolYear = u"2015"_s;
    r.PeriodCode = period;
    r.PecTime = chapter;
    r.Amount = amount;
    r.Note = note;
    return r;
}

class TaxScreensTest : public ::testing::Test, protected Hands {
protected:
    taxbench::Bench b;

    template <class T = QLineEdit>
    T *field(QDialog &screen, const QString &name) const
    {
        T *found = screen.findChild<T *>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    // The mode must be set before show(), because the screen picks its title and read-only fields
    // from it when opened. The same screen object is reopened this way between cases.
    void open(QDialog &screen, QChar mode)
    {
        b.context.run.ScreenMode = mode;
        show(screen);
    }

    std::vector<MovementRecord> der() const { return ReadMovements(b.der()); }
};

class ExciseSummaryScreenTest : public TaxScreensTest {
protected:
    std::unique_ptr<TFACCISE_DA> screen;

    // The 2.7 rate with chapter 1402, in force since 2014, is what MITDES proposes and what the
    // RIEP.DAT rows carry as Excise.
    void SetUp() override
    {
        b.addRate(QDate(2014, 1, 1), 2.7, u"1402"_s);
        screen = std::make_unique<TFACCISE_DA>(b.context);
    }

    QString text(const QString &name) { return field(*screen, name)->text(); }

    // The operator retypes the year and leaves it: the next period is proposed.
    void typeYear(const QString &year = u"2015"_s)
    {
        // The two focus checks fix the path: leaving ANNPRO must land on CODPAE, which is where
        // the next period is filled in.
        ASSERT_EQ(focusedName(), u"ANNPRO"_s);
        retype(year);
        tab();
        ASSERT_EQ(focusedName(), u"CODPAE"_s);
    }
};

} // namespace

// The January summary is marked sent, so "02" is proposed. February holds 32.4 + 48.6 + 9.81 =
// 90.81. The 31 January production and the 3 February washing add nothing.
TEST_F(ExciseSummaryScreenTest, AMonthIsClosedFromTheKeyboard)
{
    InsertMovement(b.der(), taxRecord(u"E", u"01"_s, 80), nullptr, b.op);
    b.markSent(b.der(), {1});
    InsertMovement(b.rgm(), production(day(31, 1), 500, 12, 16.2), nullptr, b.op);
    InsertMovement(b.rgm(), production(day(2, 2), 1000, 12, 32.4), nullptr, b.op);
    InsertMovement(b.rgm(), washing(day(3, 2)), nullptr, b.op);
    InsertMovement(b.rgm(), production(day(20, 2), 1500, 12, 48.6), nullptr, b.op);
    InsertMovement(b.rgm(), production(day(28, 2), 250.5, 14.5, 9.81), nullptr, b.op);

    open(*screen, u'I');
    EXPECT_EQ(screen->windowTitle(), u"Riepilogo accisa"_s);
    EXPECT_EQ(text(u"ANNPRO"_s), u"2015"_s);
    EXPECT_EQ(text(u"MITDES"_s), u"1402"_s) << "the chapter of the rate in force today";
    EXPECT_EQ(focusedName(), u"ANNPRO"_s);

    // Before any key nothing is proposed.
    tab();
    EXPECT_EQ(text(u"CODPAE"_s), QString());
    // Shift+Tab returns to ANNPRO so that typeYear can start from there.
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);

    typeYear();
    EXPECT_EQ(text(u"CODPAE"_s), u"02"_s) << "the period after the last summary recorded";
    tab();
    EXPECT_EQ(focusedName(), u"MITDES"_s);
    EXPECT_EQ(text(u"DCODPAE"_s), u"Febbraio - 2015"_s);
    // DOUBL2 shows the computed total. DOUBL1 holds the amount to be stored, which starts at the
    // same figure and can be retyped.
    EXPECT_EQ(text(u"DOUBL2"_s), u"90,81"_s) << "productions only, within February";
    EXPECT_EQ(text(u"DOUBL1"_s), u"90,81"_s);

    // The operator rounds the amount to whole euros.
    tab();
    ASSERT_EQ(focusedName(), u"DOUBL1"_s);
    retype(u"91"_s);
    tab();
    EXPECT_EQ(text(u"DOUBL1"_s), u"91,00"_s);
    ASSERT_EQ(focusedName(), u"ANNOTA"_s);
    type(u"arrotondato"_s);
    // A successful confirmation closes the screen and leaves no operator message.
    ASSERT_TRUE(confirm(screen->confirmButton()));
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(b.op.texts().isEmpty()) << b.op.texts().join(u'|').toStdString();

    // The new summary is the file's second record: it has record number 2 at offset 0 and 0 at
    // offset 16 because it is not yet sent.
    const QByteArray e = b.recordBytes(b.der(), 1);
    ASSERT_EQ(b.bytes(b.der()).size(), 2 * MovementRecord::Size);
    EXPECT_EQ(textBytesAt(e, 32, 1), "E");
    EXPECT_EQ(textBytesAt(e, 34, 1), "I");
    EXPECT_EQ(textBytesAt(e, 47, 4), "2015");
    EXPECT_EQ(textBytesAt(e, 296, 2), "02");
    EXPECT_EQ(textBytesAt(e, 299, 16), paddedBytes("1402", 16));
    EXPECT_DOUBLE_EQ(doubleAt(e, 192), 91);
    EXPECT_EQ(textBytesAt(e, 336, 250), paddedBytes("arrotondato", 250));
    EXPECT_EQ(int32At(e, 0), 2);
    EXPECT_EQ(int32At(e, 16), 0) << "to be sent";

    // RIEP.DAT: one row per degree Plato and rate.
    const auto summary = TypedRecordFile<MovementRecord>(b.folders.tempFile(u"RIEP.DAT"_s)).readAll();
    // February gives two rows. Plato 12 gathers 1000 + 1500 = 2500 litres at rate 2.7, and Plato
    // 14.5 keeps its 250.5 litres in a separate row.
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_DOUBLE_EQ(summary[0].Litres, 2500);
    EXPECT_DOUBLE_EQ(summary[0].Excise, 2.7);
    EXPECT_DOUBLE_EQ(summary[1].Litres, 250.5);
}

// Each case deletes the file and reopens the same screen, so only the one summary inserted for
// that case decides the proposal. closeButton ends the case without storing anything.
TEST_F(ExciseSummaryScreenTest, TheProposalFollowsTheLastSummaryOfTheYear)
{
    struct Case {
        const char *name;
        QString last;
        QString proposed;
    };
    const std::vector<Case> cases = {{"empty file", {}, u"01"_s},
                                     {"after November", u"11"_s, u"21"_s},
                                     {"after the first half of December", u"21"_s, u"22"_s},
                                     {"the last period stays", u"22"_s, u"22"_s}};
    for (const Case &c : cases) {
        QFile::remove(b.der());
        if (!c.last.isEmpty())
            InsertMovement(b.der(), taxRecord(u"E", c.last, 10), nullptr, b.op);
        open(*screen, u'I');
        typeYear();
        EXPECT_EQ(text(u"CODPAE"_s), c.proposed) << c.name;
        screen->closeButton()->click();
    }
}

// 15 December falls in "21" and 16 December in "22", so each half shows only its own production:
// 32,40 and 16,20.
TEST_F(ExciseSummaryScreenTest, DecemberIsSummedInItsTwoHalves)
{
    InsertMovement(b.rgm(), production(day(15, 12), 1000, 12, 32.4), nullptr, b.op);
    InsertMovement(b.rgm(), production(day(16, 12), 500, 12, 16.2), nullptr, b.op);
    for (const auto &[period, total] : {std::pair{u"21"_s, u"32,40"_s}, std::pair{u"22"_s, u"16,20"_s}}) {
        open(*screen, u'I');
        typeYear();
        retype(period);
        tab();
        EXPECT_EQ(text(u"DOUBL2"_s), total) << period.toStdString();
        screen->closeButton()->click();
    }
}

// RectifyMovement on the sent production supersedes the original and adds a corrected 1100-litre
// version. The total of 35,64 shows that only the new version is summed.
TEST_F(ExciseSummaryScreenTest, SupersededProductionsAreLeftOutAndTheirNewVersionsSummed)
{
    InsertMovement(b.rgm(), production(day(2, 2), 1000, 12, 32.4), nullptr, b.op);
    b.markSent(b.rgm(), {1});
    MovementRecord corrected = production(day(2, 2), 1100, 12, 35.64);
    const MovementRecord sent = ReadMovements(b.rgm()).at(0);
    ASSERT_TRUE(RectifyMovement(b.rgm(), sent, corrected, RectifyKind::Modify, u"litri errati"_s, b.op));

    open(*screen, u'I');
    typeYear();
    retype(u"2"_s);
    tab();
    EXPECT_EQ(text(u"CODPAE"_s), u"02"_s) << "written with two digits";
    EXPECT_EQ(text(u"DOUBL2"_s), u"35,64"_s);
}

// The file holds E01 (sent), E02 (unsent, with chapter 9999 and a note), an R02 and an E03.
// Choosing 01 is refused with PeriodSent and the focus stays on CODPAE. Choosing 02 reloads the
// stored chapter and note for editing.
TEST_F(ExciseSummaryScreenTest, ASentPeriodIsRefusedAndAnUnsentOneIsReplacedInPlace)
{
    InsertMovement(b.der(), taxRecord(u"E", u"01"_s, 80), nullptr, b.op);
    InsertMovement(b.der(), taxRecord(u"E", u"02"_s, 70, u"prima stesura"_s, u"9999"_s), nullptr, b.op);
    InsertMovement(b.der(), taxRecord(u"R", u"02"_s, 5), nullptr, b.op);
    InsertMovement(b.der(), taxRecord(u"E", u"03"_s, 60), nullptr, b.op);
    b.markSent(b.der(), {1});
    const QByteArray before = b.bytes(b.der());

    open(*screen, u'I');
    typeYear();
    retype(u"01"_s);
    tab();
    EXPECT_EQ(b.op.texts(), QStringList{PeriodSent});
    EXPECT_EQ(focusedName(), u"CODPAE"_s);

    b.op.clear();
    retype(u"02"_s);
    tab();
    EXPECT_TRUE(b.op.texts().isEmpty());
    EXPECT_EQ(text(u"MITDES"_s), u"9999"_s) << "the stored chapter is proposed again";
    EXPECT_EQ(text(u"ANNOTA"_s), u"prima stesura"_s);
    tab();
    retype(u"75"_s);
    tab();
    ASSERT_TRUE(confirm(screen->confirmButton()));

    // Replacing in place keeps the record's position. The first record and everything from the
    // third on stay byte for byte as before, and the R02 still follows the new E02.
    const auto after = der();
    ASSERT_EQ(after.size(), 4u) << "replaced, not added";
    EXPECT_EQ(after[1].RecordKind, u"E"_s);
    EXPECT_EQ(after[1].PeriodCode, u"02"_s);
    EXPECT_DOUBLE_EQ(after[1].Amount, 75);
    EXPECT_EQ(after[1].PecTime, u"9999"_s);
    EXPECT_EQ(after[2].RecordKind, u"R"_s) << "the record R of the period stays";
    const QByteArray bytes = b.bytes(b.der());
    EXPECT_EQ(bytes.left(MovementRecord::Size), before.left(MovementRecord::Size));
    EXPECT_EQ(bytes.mid(2 * MovementRecord::Size), before.mid(2 * MovementRecord::Size));
}

// Codes 12, 0 and 23 keep the focus on CODPAE without any message and leave DCODPAE empty. A
// negative amount, by contrast, does produce a message.
TEST_F(ExciseSummaryScreenTest, NegativeAmountsAndInvalidPeriodsKeepTheOperatorOnTheField)
{
    open(*screen, u'I');
    typeYear();
    for (const QString &code : {u"12"_s, u"0"_s, u"23"_s}) {
        retype(code);
        tab();
        EXPECT_EQ(focusedName(), u"CODPAE"_s) << code.toStdString();
        EXPECT_EQ(text(u"DCODPAE"_s), QString());
    }
    EXPECT_TRUE(b.op.texts().isEmpty()) << "refused without a message";
    retype(u"3"_s);
    tab();
    tab();
    ASSERT_EQ(focusedName(), u"DOUBL1"_s);
    retype(u"-12,5"_s);
    tab();
    EXPECT_EQ(b.op.texts(), QStringList{u"NON SONO AMMESSI IMPORTI NEGATIVI !"_s});
    EXPECT_EQ(focusedName(), u"DOUBL1"_s);

    // Straight to the confirmation: refused again, nothing stored.
    b.op.clear();
    // While the amount is negative, moving the focus onto the confirm button sends it back to
    // DOUBL1, and a click stores nothing.
    screen->confirmButton()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedName(), u"DOUBL1"_s);
    screen->confirmButton()->click();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(der().empty());

    // A year outside 2008..2060 keeps the focus, silently.
    retype(u"12,5"_s);
    b.op.clear();
    // The amount is first retyped as 12,5 so that DOUBL1 can be left. Three Shift+Tabs then go
    // back through MITDES and CODPAE to ANNPRO.
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), u"ANNPRO"_s);
    retype(u"2061"_s);
    tab();
    EXPECT_EQ(focusedName(), u"ANNPRO"_s);
    EXPECT_TRUE(b.op.texts().isEmpty());
}

// Mode 't' opens on the selected sent record, with year and period read-only. Three tabs pass
// CODPAE and MITDES to reach DOUBL1. Confirming without a note fails with NoteRequired and keeps
// the focus on ANNOTA. With a note, the file gets the original marked "C", a cancellation copy and
// a new "R" record.
TEST_F(ExciseSummaryScreenTest, ASentSummaryIsModifiedWithAMandatoryNote)
{
    InsertMovement(b.der(), taxRecord(u"E", u"02"_s, 90.81), nullptr, b.op);
    b.markSent(b.der(), {1});
    b.context.run.SelectedRecord = der().at(0);
    b.context.run.SelectedYear = u"2015"_s;

    open(*screen, u't');
    EXPECT_EQ(screen->windowTitle(), u"RETTIFICA: modifica i dati del riepilogo accisa inviato"_s);
    EXPECT_EQ(text(u"CODPAE"_s), u"02"_s);
    EXPECT_EQ(text(u"DCODPAE"_s), u"Febbraio - 2015"_s);
    EXPECT_EQ(text(u"DOUBL1"_s), u"90,81"_s);
    EXPECT_TRUE(field(*screen, u"ANNPRO"_s)->isReadOnly());
    EXPECT_TRUE(field(*screen, u"CODPAE"_s)->isReadOnly());
    EXPECT_EQ(focusedName(), u"ANNPRO"_s);
    tab();
    tab();
    tab();
    ASSERT_EQ(focusedName(), u"DOUBL1"_s);
    retype(u"95"_s);
    tab();
    ASSERT_EQ(focusedName(), u"ANNOTA"_s);
    EXPECT_FALSE(confirm(screen->confirmButton()));
    EXPECT_EQ(b.op.texts(), QStringList{NoteRequired});
    EXPECT_EQ(focusedName(), u"ANNOTA"_s);
    type(u"importo errato"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));

    const auto after = der();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].StatusMark, u"C"_s);
    EXPECT_EQ(after[1].RequestType, u"C"_s);
    EXPECT_EQ(after[1].Note, u"importo errato"_s);
    EXPECT_EQ(after[2].StatusMark, u"R"_s);
    EXPECT_DOUBLE_EQ(after[2].Amount, 95);
    EXPECT_EQ(after[2].PeriodCode, u"02"_s);
}

// The menu command, its selection of the sent summary and the cancellation, end to end.
TEST_F(ExciseSummaryScreenTest, ASentSummaryIsCancelledThroughTheMenuCommandAndItsSelection)
{
    // Both summaries are marked sent, so both are offered for selection. The key sequence scripted
    // below picks the second, as the checks on after[1] confirm.
    InsertMovement(b.der(), taxRecord(u"E", u"01"_s, 80), nullptr, b.op);
    InsertMovement(b.der(), taxRecord(u"E", u"02"_s, 90.81), nullptr, b.op);
    b.markSent(b.der(), {1, 2});
    TFSCEGLIMOVIMENTO selection(b.context);

    const MenuCommand *command = findMenuCommand(u"R&ettifica: Annulla Record E/R"_s);
    ASSERT_TRUE(command);
    CommandHooks hooks;
    // runGate returns true, so the command goes ahead. openScreen scripts each screen with
    // whenModal before calling exec(), and any other screen fails the test.
    hooks.runGate = [] { return true; };
    hooks.openScreen = [&](ScreenId id) {
        if (id == ScreenId::FSCEGLIMOVIMENTO) {
            whenModal<TFSCEGLIMOVIMENTO>([](TFSCEGLIMOVIMENTO *s) {
                QTest::keyClick(focused(), Qt::Key_Return); // from the year to the list
                QTest::keyClick(focused(), Qt::Key_Down);
                QTest::keyClick(focused(), Qt::Key_Down);
                QTest::keyClick(focused(), Qt::Key_Return);
                EXPECT_FALSE(s->isVisible());
            });
            selection.exec();
        } else if (id == ScreenId::FACCISE_DA) {
            whenModal<TFACCISE_DA>([this](TFACCISE_DA *s) {
                EXPECT_EQ(s->windowTitle(), u"RETTIFICA: cancella riepilogo accisa inviato"_s);
                EXPECT_EQ(focusedName(), u"ANNOTA"_s);
                EXPECT_TRUE(field(*s, u"DOUBL1"_s)->isReadOnly());
                EXPECT_TRUE(field(*s, u"MITDES"_s)->isReadOnly());
                type(u"periodo errato"_s);
                confirm(s->confirmButton());
            });
            screen->exec();
        } else {
            ADD_FAILURE() << screenName(id).toStdString();
        }
    };
    // The hook checks inside TFACCISE_DA prove the command opened it for cancellation: cancel
    // title, focus on ANNOTA, figures read-only.
    runMenuCommand(*command, {b.folders, b.clock, b.context.run, b.context.gate}, hooks);

    const auto after = der();
    ASSERT_EQ(after.size(), 3u);
    // The first summary is left alone, and its mark reads back as an empty string.
    EXPECT_EQ(after[0].StatusMark, QString());
    EXPECT_EQ(after[1].StatusMark, u"C"_s) << "the second summary was chosen";
    EXPECT_EQ(after[2].RequestType, u"C"_s);
    EXPECT_EQ(after[2].RectifiedRecordNumber, 2);
    EXPECT_EQ(after[2].Note, u"periodo errato"_s);
    EXPECT_DOUBLE_EQ(after[2].Amount, 90.81) << "a copy of the cancelled record";
}

namespace {

class LatePaymentScreenTest : public TaxScreensTest {
protected:
    std::unique_ptr<TFRAVVEDIM> screen;

    void SetUp() override
    {
        b.addRate(QDate(2014, 1, 1), 2.7, u"1402"_s);
        screen = std::make_unique<TFRAVVEDIM>(b.context);
    }

    QString text(const QString &name) { return field(*screen, name)->text(); }

    // Year, period and every figure, from ANNPRO to ANNOTA.
    void typeRecord(const QString &period, const QStringList &figures, const QString &paymentDate)
    {
        ASSERT_EQ(focusedName(), u"ANNPRO"_s);
        retype(u"2015"_s);
        tab();
        retype(period);
        tab();
        ASSERT_EQ(focusedName(), u"MITDES"_s);
        tab();
        // The seven figures fill DOUBL1 to DOUBL5, INTER1 and DOUBL6 in tab order. The DATDOC
        // check after the loop confirms this.
        for (const QString &figure : figures) {
            retype(figure);
            tab();
        }
        ASSERT_EQ(focusedName(), u"DATDOC"_s);
        retype(paymentDate);
        tab();
        ASSERT_EQ(focusedName(), u"ANNOTA"_s);
    }
};

} // namespace

TEST_F(LatePaymentScreenTest, TheFiguresAreStoredAsTypedBesideTheOtherPeriods)
{
    // R03 and E11 already exist. The new R05 is written between them, and the R03 bytes are kept
    // to prove that record is untouched.
    InsertMovement(b.der(), taxRecord(u"R", u"03"_s, 10), nullptr, b.op);
    InsertMovement(b.der(), taxRecord(u"E", u"11"_s, 500), nullptr, b.op);
    const QByteArray r03 = b.recordBytes(b.der(), 0);

    open(*screen, u'I');
    EXPECT_EQ(screen->windowTitle(), u"Ravvedimento"_s);
    EXPECT_EQ(text(u"DATDOC"_s), u"10/03/2015"_s);
    EXPECT_EQ(text(u"MITDES"_s), u"1402"_s);
    // DOUBL1..DOUBL5, INTER1, DOUBL6.
    // The field groups the thousands as they are typed, and a typed point is the comma.
    typeRecord(u"05"_s, {u"250"_s, u"30,5"_s, u"33,33"_s, u"1234,5"_s, u"7.1234"_s, u"45"_s, u"-1,005"_s},
               u"01062015"_s);
    EXPECT_EQ(text(u"DOUBL4"_s), u"1.234,5"_s);
    EXPECT_EQ(text(u"DOUBL5"_s), u"7,1234"_s);
    EXPECT_EQ(text(u"DCODPAE"_s), u"Maggio - 2015"_s);
    type(u"versamento tardivo"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));
    EXPECT_FALSE(screen->isVisible());

    ASSERT_EQ(b.bytes(b.der()).size(), 3 * MovementRecord::Size);
    EXPECT_EQ(b.recordBytes(b.der(), 0), r03) << "the record R of another period is untouched";
    const QByteArray r = b.recordBytes(b.der(), 1);
    EXPECT_EQ(textBytesAt(b.recordBytes(b.der(), 2), 296, 2), "11") << "stored before period 11";
    EXPECT_EQ(textBytesAt(r, 32, 1), "R");
    EXPECT_EQ(textBytesAt(r, 296, 2), "05");
    EXPECT_EQ(textBytesAt(r, 47, 4), "2015");
    EXPECT_EQ(textBytesAt(r, 299, 16), paddedBytes("1402", 16));
    // Fields map to offsets: DOUBL1 to 192, DOUBL2 to 200, DOUBL3 to 208, INTER1 to 216, DOUBL4 to
    // 224, DOUBL5 to 232, DOUBL6 to 248 and DATDOC to 288.
    EXPECT_DOUBLE_EQ(doubleAt(r, 192), 250);
    EXPECT_DOUBLE_EQ(doubleAt(r, 200), 30.5);
    EXPECT_DOUBLE_EQ(doubleAt(r, 208), 33.33);
    EXPECT_DOUBLE_EQ(doubleAt(r, 224), 1234.5);
    // DOUBL5 showed 7,1234 but is stored rounded to two decimals, as 7.12.
    EXPECT_DOUBLE_EQ(doubleAt(r, 232), 7.12);
    EXPECT_EQ(int32At(r, 216), 45);
    EXPECT_DOUBLE_EQ(doubleAt(r, 248), -1.01) << "not checked for sign; half away from zero";
    EXPECT_DOUBLE_EQ(doubleAt(r, 288), day(1, 6));
    EXPECT_DOUBLE_EQ(doubleAt(r, 24), 0) << "the payment date is the only date";
    EXPECT_EQ(textBytesAt(r, 336, 250), paddedBytes("versamento tardivo", 250));
}

TEST_F(LatePaymentScreenTest, AnUnsentPeriodProposesItsFiguresAndIsReplaced)
{
    // The screen maps YieldCoefficient to DOUBL2, MeterStart to INTER1 and PecDate to DOUBL6, so
    // reopening period 03 shows 2,00, 12 and 0,50. R04, marked sent below, is the period to be
    // refused.
    MovementRecord stored = taxRecord(u"R", u"03"_s, 10, u"prima"_s, u"1403"_s);
    stored.YieldCoefficient = 2;
    stored.MeterStart = 12;
    stored.PecDate = 0.5;
    stored.DocumentDate = day(2, 3);
    InsertMovement(b.der(), stored, nullptr, b.op);
    InsertMovement(b.der(), taxRecord(u"R", u"04"_s, 10), nullptr, b.op);
    b.markSent(b.der(), {2});

    open(*screen, u'I');
    retype(u"2015"_s);
    tab();
    // "4" is padded to "04", which is the sent record, so it is refused with PeriodSent.
    retype(u"4"_s);
    tab();
    EXPECT_EQ(b.op.texts(), QStringList{PeriodSent});
    EXPECT_EQ(focusedName(), u"CODPAE"_s);

    retype(u"3"_s);
    tab();
    EXPECT_EQ(text(u"MITDES"_s), u"1403"_s);
    EXPECT_EQ(text(u"DOUBL1"_s), u"10,00"_s);
    EXPECT_EQ(text(u"DOUBL2"_s), u"2,00"_s);
    EXPECT_EQ(text(u"INTER1"_s), u"12"_s);
    EXPECT_EQ(text(u"DOUBL6"_s), u"0,50"_s);
    EXPECT_EQ(text(u"ANNOTA"_s), u"prima"_s);
    EXPECT_EQ(text(u"DATDOC"_s), u"10/03/2015"_s) << "the payment date is not proposed";
    // One tab moves from MITDES to DOUBL1. After retyping 11, eight tabs pass DOUBL2 to DOUBL5,
    // INTER1, DOUBL6 and DATDOC to reach ANNOTA.
    tab();
    retype(u"11"_s);
    for (int i = 0; i < 8; ++i)
        tab();
    ASSERT_EQ(focusedName(), u"ANNOTA"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));

    // There are still two records. R03 is replaced in place with amount 11 and keeps
    // YieldCoefficient 2, but takes the 10 March date shown in DATDOC instead of its stored 2
    // March. The sent R04 keeps its flow.
    const auto after = der();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].PeriodCode, u"03"_s);
    EXPECT_DOUBLE_EQ(after[0].Amount, 11);
    EXPECT_DOUBLE_EQ(after[0].YieldCoefficient, 2);
    EXPECT_DOUBLE_EQ(after[0].DocumentDate, day(10, 3));
    EXPECT_EQ(after[1].FlowNumber, 1);
}

TEST_F(LatePaymentScreenTest, AnInvalidPaymentDateStoresNothing)
{
    open(*screen, u'I');
    typeRecord(u"05"_s, {u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}, u"10032015"_s);
    // Shift+Tab goes back from ANNOTA to DATDOC. There, 31022015 is refused because 31 February is
    // not a date, and neither leaving the field nor confirming gets past it.
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), u"DATDOC"_s);
    retype(u"31022015"_s);
    tab();
    EXPECT_EQ(focusedName(), u"DATDOC"_s);
    screen->confirmButton()->click();
    EXPECT_EQ(focusedName(), u"DATDOC"_s);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(der().empty());
}

TEST_F(LatePaymentScreenTest, ASentRecordIsCancelledWithItsFiguresShownReadOnly)
{
    MovementRecord stored = taxRecord(u"R", u"03"_s, 1234.5);
    stored.DegreesPlato = 7.12;
    stored.MeterStart = 45;
    stored.DocumentDate = day(2, 4);
    InsertMovement(b.der(), stored, nullptr, b.op);
    b.markSent(b.der(), {1});
    b.context.run.SelectedRecord = der().at(0);
    b.context.run.SelectedYear = u"2015"_s;

    // Mode 'T' shows the stored figures read-only and puts the focus on ANNOTA, the only editable
    // field.
    open(*screen, u'T');
    EXPECT_EQ(screen->windowTitle(), u"RETTIFICA: cancella ravvedimento inviato"_s);
    EXPECT_EQ(focusedName(), u"ANNOTA"_s);
    EXPECT_EQ(text(u"DOUBL1"_s), u"1.234,50"_s);
    EXPECT_EQ(text(u"DOUBL5"_s), u"7,12"_s);
    EXPECT_EQ(text(u"INTER1"_s), u"45"_s);
    EXPECT_EQ(text(u"DATDOC"_s), u"02/04/2015"_s);
    EXPECT_EQ(text(u"DCODPAE"_s), u"Marzo - 2015"_s);
    for (const QString &name : {u"ANNPRO"_s, u"CODPAE"_s, u"MITDES"_s, u"DOUBL1"_s, u"DOUBL6"_s, u"INTER1"_s, u"DATDOC"_s})
        EXPECT_TRUE(field(*screen, name)->isReadOnly()) << name.toStdString();
    EXPECT_FALSE(field(*screen, u"ANNOTA"_s)->isReadOnly());

    // Typing a character and deleting it leaves the note empty, which still triggers NoteRequired.
    type(u"x"_s);
    QTest::keyClick(focused(), Qt::Key_Backspace);
    EXPECT_FALSE(confirm(screen->confirmButton()));
    EXPECT_EQ(b.op.texts(), QStringList{NoteRequired});
    type(u"pagato nei termini"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));
    const auto after = der();
    ASSERT_EQ(after.size(), 2u);
    // A cancellation leaves two records: the original marked "C" and a cancellation copy carrying
    // the note.
    EXPECT_EQ(after[0].StatusMark, u"C"_s);
    EXPECT_EQ(after[1].RequestType, u"C"_s);
    EXPECT_EQ(after[1].Note, u"pagato nei termini"_s);

    // The screen is kept for the whole run: a new record opens clean and editable again.
    open(*screen, u'I');
    EXPECT_EQ(screen->windowTitle(), u"Ravvedimento"_s);
    EXPECT_FALSE(field(*screen, u"DOUBL1"_s)->isReadOnly());
    EXPECT_EQ(text(u"DOUBL1"_s), QString());
    EXPECT_EQ(text(u"ANNOTA"_s), QString());
}
