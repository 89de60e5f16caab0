/*
 * Drives the search screens through Qt Test against a temporary folder holding the default tables
 * and year files for 2015 and 2016: productions, washings, raw materials and tax records. The
 * clock is fixed at 20 January 2016. Tests move between fields with retype, which leaves each
 * field with Tab so its check runs, and reach the confirm button with a PreviewCloser waiting.
 * Results are read from the preview's title and orientation, the CSV file written to the temp
 * folder, and the URL FileOpener catches. reactivate brings the screen back to the keyboard after
 * a preview.
 */
#include "recordstore/clock.h"
#include "recordstore/default_tables.h"
#include "reports/UCONTROLLOMISURATORE.h"
#include "reports/URICCARSCAMP.h"
#include "reports/URICREGC.h"
#include "reports/URICREGDER.h"
#include "reports/URICREGL.h"
#include "reports/URICTUTTO.h"
#include "support/qt_printers.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "ui/app_context.h"

#include "support/preview_closer.h"
#include "search_fixtures.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace search_fixtures;

namespace {

// Catches what the screens hand to the system to open.
class FileOpener : public QObject {
    Q_OBJECT

public:
    // While this object lives, QDesktopServices hands file URLs to its open slot instead of the
    // system. The slot is named by the string "open", so renaming the slot breaks the handler. The
    // destructor removes the handler.
    FileOpener() { QDesktopServices::setUrlHandler(u"file"_s, this, "open"); }
    ~FileOpener() override { QDesktopServices::unsetUrlHandler(u"file"_s); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// January 2016 at a brewery whose December brew went with flow 12 of 5 November.
class SearchScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2016, 1, 20)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    // Stored through the common base EntryScreen, so each test can hold any of the search screens.
    std::unique_ptr<EntryScreen> screen;

    void SetUp() override
    {
        installDefaultTableFiles(folder.folders());
        // The December brew is sent with flow 12 of 5 November, which the CSV shows as 1105.C12.
        writeYear(folder.folders(), 2015, u"RGM"_s,
                  {sent(numbered(production(QDate(2015, 12, 10), 1000, 50, 150), 7), QDate(2015, 11, 5), 12),
                   numbered(washing(QDate(2015, 12, 10), 1100, 1110), 8)});
        // A range from 1 December 2015 to 20 January 2016 finds this brew and the December one.
        writeYear(folder.folders(), 2016, u"RGM"_s, {numbered(production(QDate(2016, 1, 5), 500, 25, 75), 1)});
        writeYear(folder.folders(), 2015, u"MPR"_s,
                  {rawMaterial(QDate(2015, 12, 2), u"MALTO"_s, true, 100), rawMaterial(QDate(2015, 12, 3), u"LUPPOLO"_s, true, 2)});
        writeYear(folder.folders(), 2015, u"DER"_s,
                  {exciseRecord(u"03"_s, u"2015"_s, 10), correctionRecord(u"03"_s, u"2015"_s, 12.5)});
    }

    // Takes ownership of the screen, destroying any earlier one.
    void open(std::unique_ptr<EntryScreen> opened)
    {
        screen = std::move(opened);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    template <class W = QWidget>
    W *control(const QString &name) const
    {
        W *found = screen->findChild<W *>(name);
        if (!found)
            throw std::runtime_error("no control " + name.toStdString());
        return found;
    }

    static QWidget *focused() { return QApplication::focusWidget(); }

    // After a preview closes the screen takes the keyboard back, as it does when the operator
    // returns to it.
    void reactivate()
    {
        // Waits only when the screen lost activation, as it can after a preview closes.
        if (!screen->isActiveWindow()) {
            screen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        }
    }

    // Replaces the field's text and leaves it with Tab, so the focus ends wherever the field's
    // check sends it.
    void retype(const QString &name, const QString &keys)
    {
        reactivate();
        auto *field = control<QLineEdit>(name);
        field->setFocus(Qt::OtherFocusReason);
        field->clear();
        field->setCursorPosition(0);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    // Reaches the confirm button and presses it; true when the preview came up.
    bool confirm()
    {
        reactivate();
        PreviewCloser closer;
        auto *button = control<QPushButton>(u"BCONF"_s);
        button->setFocus(Qt::TabFocusReason);
        if (focused() == button)
            QTest::keyClick(button, Qt::Key_Space);
        return closer.seen();
    }

    QByteArray csv(const QString &name) const { return TempProgramFolder::readBytes(folder.folders().tempFile(name)); }
};

TEST_F(SearchScreenTest, ProductionsSearchPrintsTheRangeAndSavesTheCsvFileItCanOpen)
{
    open(std::make_unique<TFRICREGC>(context));
    EXPECT_EQ(screen->windowTitle(), u"Ricerca Produzioni"_s);
    EXPECT_EQ(control<QLineEdit>(u"MDADA"_s)->text(), u"01/01/2016"_s);
    EXPECT_EQ(control<QLineEdit>(u"MDAAL"_s)->text(), u"20/01/2016"_s);
    EXPECT_EQ(focused(), control(u"MDADA"_s));
    // Before any run the open button is hidden and no file is announced.
    EXPECT_FALSE(control(u"BAPRI"_s)->isVisible());
    EXPECT_TRUE(control<QLabel>(u"lfile"_s)->text().isEmpty());

    retype(u"MDADA"_s, u"01122015"_s);
    PreviewCloser closer;
    // Merely reaching confirm announces the CSV path, in native separators, before the press.
    control<QPushButton>(u"BCONF"_s)->setFocus(Qt::TabFocusReason);
    const QString path = folder.folders().tempFile(u"RICERCA_P.CSV"_s);
    EXPECT_EQ(control<QLabel>(u"lfile"_s)->text(), u"Ricerca salvata in: "_s + QDir::toNativeSeparators(path));
    QTest::keyClick(control<QPushButton>(u"BCONF"_s), Qt::Key_Space);
    ASSERT_TRUE(closer.seen());
    EXPECT_TRUE(closer.landscape());
    EXPECT_EQ(closer.title(), u"Ricerca Produzioni dal 01/12/2015 al 20/01/2016"_s);
    // After printing the focus returns to the first date and the open button appears.
    EXPECT_EQ(screen->focusWidget(), control(u"MDADA"_s));
    ASSERT_TRUE(control(u"BAPRI"_s)->isVisible());

    const QList<QByteArray> lines = csv(u"RICERCA_P.CSV"_s).split('\n');
    ASSERT_EQ(lines.size(), 4); // header, the two brews, and the end of the last line
    // Each line starts with the registration number and the date: the 2015 brew numbered 7 comes
    // first.
    EXPECT_TRUE(lines[1].startsWith("7;10/12/2015;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(";1105.C12;I;;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1;05/01/2016;")) << lines[2].toStdString();

    FileOpener opener;
    // The click hands the CSV path over as a file URL, which FileOpener records.
    QTest::mouseClick(control<QPushButton>(u"BAPRI"_s), Qt::LeftButton);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});

    // Leaving the first date forgets the announced file.
    retype(u"MDADA"_s, u"01012016"_s);
    EXPECT_TRUE(control<QLabel>(u"lfile"_s)->text().isEmpty());
}

TEST_F(SearchScreenTest, ARefusedRangeSendsTheOperatorBackWithoutAMessage)
{
    open(std::make_unique<TFRICREGC>(context));
    // 01/02/2016 is after the last day 20/01/2016, so the focus goes to the last date.
    retype(u"MDADA"_s, u"01022016"_s);
    EXPECT_FALSE(confirm());
    EXPECT_EQ(focused(), control(u"MDAAL"_s)) << "the last day precedes the first";
    // A 1999 first date is refused too. Neither refusal messages the operator or writes the CSV.
    retype(u"MDADA"_s, u"01011999"_s);
    EXPECT_FALSE(confirm());
    EXPECT_EQ(focused(), control(u"MDADA"_s));
    EXPECT_TRUE(op.messages().empty());
    EXPECT_FALSE(QFile::exists(folder.folders().tempFile(u"RICERCA_P.CSV"_s)));
}

TEST_F(SearchScreenTest, EachDaySearchHasItsCaptionOrientationAndFile)
{
    // The caption of the productions and washings screen ends with a space, and it is compared
    // exactly.
    const struct {
        std::function<std::unique_ptr<EntryScreen>(AppContext &)> make;
        const char16_t *caption;
        bool landscape;
        const char16_t *file;
        int csvLines;
    } cases[] = {
        {[](AppContext &c) { return std::make_unique<TFRICREGL>(c); }, u"Ricerca Lavaggi", false, u"RICERCA_L.CSV", 2},
        {[](AppContext &c) { return std::make_unique<TFRICTUTTO>(c); }, u"Ricerca Produzioni e Lavaggi ", true,
         u"RICERCA_PL.CSV", 4},
        {[](AppContext &c) { return std::make_unique<TFRICCARSCAMP>(c); }, u"Ricerca carichi e scarichi delle materie prime",
         true, u"RICERCA_MP.CSV", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.caption).toStdString());
        open(c.make(context));
        EXPECT_EQ(screen->windowTitle(), QString::fromUtf16(c.caption));
        retype(u"MDADA"_s, u"01122015"_s);
        PreviewCloser closer;
        control<QPushButton>(u"BCONF"_s)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control<QPushButton>(u"BCONF"_s), Qt::Key_Space);
        ASSERT_TRUE(closer.seen());
        EXPECT_EQ(closer.landscape(), c.landscape);
        // Counts CRLF line ends. Washings: the header and the December washing. Productions and
        // washings: the header, two brews and the washing. Raw materials: the header and the two
        // loads.
        EXPECT_EQ(csv(QString::fromUtf16(c.file)).count("\r\n"), c.csvLines);
        // Destroyed before the next case opens its own screen.
        screen.reset();
    }
}

TEST_F(SearchScreenTest, AnUnknownMaterialBecomesEveryMaterialAndTheFieldEmptiesAfterTheRun)
{
    open(std::make_unique<TFRICCARSCAMP>(context));
    retype(u"MDADA"_s, u"01122015"_s);
    auto *material = control<QLineEdit>(u"PRODDO"_s);
    // orzo is not found among the materials, so the field shows TUTTE and the run lists every
    // material.
    retype(u"PRODDO"_s, u"orzo"_s);
    EXPECT_EQ(material->text(), u"TUTTE"_s);
    ASSERT_TRUE(confirm());
    EXPECT_TRUE(material->text().isEmpty());
    const QByteArray all = csv(u"RICERCA_MP.CSV"_s);
    EXPECT_TRUE(all.contains(";MALTO;") && all.contains(";LUPPOLO;")) << all.toStdString();

    // A material of the table lists only its movements.
    TableRecord malt = TableRecord::blank();
    malt.Code = 1;
    malt.Text[0] = u"MALTO"_s;
    // With MALTO in the table, lowercase malto is matched and shown in capitals.
    TypedRecordFile<TableRecord>(folder.folders().generalDataFile(u"MATPRIME.TAB"_s)).writeAll({malt});
    retype(u"PRODDO"_s, u"malto"_s);
    EXPECT_EQ(material->text(), u"MALTO"_s);
    ASSERT_TRUE(confirm());
    const QByteArray one = csv(u"RICERCA_MP.CSV"_s);
    EXPECT_TRUE(one.contains(";MALTO;"));
    EXPECT_FALSE(one.contains(";LUPPOLO;"));
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(SearchScreenTest, TaxRecordsSearchListsTheChosenRegisterOfTheYearTyped)
{
    open(std::make_unique<TFRICREGDER>(context));
    EXPECT_EQ(screen->windowTitle(), u"Ricerca nei registri tributi"_s);
    EXPECT_EQ(control<QLineEdit>(u"MDADA"_s)->text(), u"01/2016"_s);
    EXPECT_EQ(control<QLineEdit>(u"MDAAL"_s)->text(), u"22"_s);

    // RREGISTRI1 chooses the corrections register, as the preview title shows.
    QTest::mouseClick(control<QRadioButton>(u"RREGISTRI1"_s), Qt::LeftButton);
    retype(u"MDADA"_s, u"042015"_s);
    // A last period of 3 below the first month 04 is refused, and the focus stays on the last
    // period.
    retype(u"MDAAL"_s, u"3"_s);
    EXPECT_FALSE(confirm()) << "a last period below the month";
    EXPECT_EQ(focused(), control(u"MDAAL"_s));

    retype(u"MDADA"_s, u"032015"_s);
    retype(u"MDAAL"_s, u"03"_s);
    PreviewCloser closer;
    control<QPushButton>(u"BCONF"_s)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control<QPushButton>(u"BCONF"_s), Qt::Key_Space);
    ASSERT_TRUE(closer.seen());
    EXPECT_EQ(closer.title(), u"Registro ravvedimenti dal 03/2015 al 03/2015"_s);
    // The run also sets the context's selected year to the year typed.
    EXPECT_EQ(context.run.SelectedYear, u"2015"_s);
    const QList<QByteArray> lines = csv(u"RICERCA_R.CSV"_s).split('\n');
    // The header, the one correction record, and the empty piece after the final newline.
    ASSERT_EQ(lines.size(), 3);
    // The amount 12.5 and the minimum sanction 30 print with two decimals and a comma.
    EXPECT_TRUE(lines[1].startsWith("03/2015;12,50;30,00;")) << lines[1].toStdString();
}

TEST_F(SearchScreenTest, MeterCheckShowsItsReportForTheYearTyped)
{
    context.gate.CurrentCompany.MeterType = u"C"_s;
    open(std::make_unique<TFCONTROLLOMISURATORE>(context));
    EXPECT_EQ(control<QLineEdit>(u"LANNO"_s)->text(), u"2016"_s);
    // 1999 is refused, so the focus stays on the year field.
    retype(u"LANNO"_s, u"1999"_s);
    EXPECT_EQ(focused(), control(u"LANNO"_s)) << "a year outside 2000-2100";
    retype(u"LANNO"_s, u"2015"_s);
    EXPECT_TRUE(confirm());
    EXPECT_TRUE(op.messages().empty());
}

} // namespace

#include "search_screen_test.moc"
