/*
 * Drives the raw-material movement screen through simulated keystrokes against a bench that holds
 * the materials MALTO and LUPPOLO, then checks the stored movements both as read back and as raw
 * record bytes. Each test seeds movements with store(stored(...)), which writes them into the file
 * for their year without the screen. It then opens a fresh screen in insertion mode with openNew
 * and walks the fields by focus name: TIPMOV, DATMOV, PRODDO, DATDOC, NUMDOC, PRODAZ (loads only),
 * DOUBL1, ANNOTA. The last test reaches the same screen through the menu's modify command and the
 * selection list instead.
 */
#include "masterdata/UListView.h"
#include "movements/UCARSCAMP.h"
#include "movements/USCEGLICARSCAMP.h"
#include "movements/raw_materials.h"
#include "shell/command_dispatch.h"
#include "shell/menu_table.h"
#include "ui/fields.h"

#include "../recordstore/byte_probe.h"
#include "tax_bench.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

using namespace Qt::StringLiterals;
using taxbench::day;
using taxbench::Hands;

namespace {

// Warning expected whenever an unload quantity exceeds the stock shown; the trailing space is part
// of the expected string.
const QString AboveStock = u"Quantità superiore alla giacenza "_s;
const QString DocumentTwice = u"ATTENZIONE DOCUMENTO GIA` IN MEMORIA !"_s;

// Builds a movement the way the screen stores it, by filling MaterialMovementInput over a cleared
// record; the document date equals the movement date, and the material defaults to MALTO, one of
// the two the fixture registers.
MovementRecord stored(const QString &sign, double date, double quantity, const QString &document,
                      const QString &material = u"MALTO"_s)
{
    MovementRecord base;
    ClearMovement(base);
    MaterialMovementInput input;
    input.sign = sign;
    input.movementDate = date;
    input.material = material;
    input.documentDate = date;
    input.documentNumber = document;
    input.quantity = quantity;
    return MaterialMovementRecord(base, input);
}

class RawMaterialScreenTest : public ::testing::Test, protected Hands {
protected:
    taxbench::Bench b;
    std::unique_ptr<TFCARSCAMP> screen;

    void SetUp() override
    {
        b.addMaterial(u"MALTO"_s);
        b.addMaterial(u"LUPPOLO"_s);
        screen = std::make_unique<TFCARSCAMP>(b.context);
    }

    // Looks a widget up by object name; a missing one records a non-fatal failure that names it
    // and comes back null.
    template <class T = QLineEdit>
    T *field(const QString &name) const
    {
        T *found = screen->findChild<T *>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    QString text(const QString &name) const { return field(name)->text(); }
    QLabel *label(const QString &name) const { return field<QLabel>(name); }

    void openNew()
    {
        // ModifyFlag false puts the screen in insertion mode; the modify test expects the menu
        // command to leave it true.
        b.context.run.ModifyFlag = false;
        show(*screen);
        ASSERT_EQ(focusedName(), u"TIPMOV"_s);
    }

    // Seeds the store without the screen: the year of MovementDate picks which yearly file
    // receives the record, which the 2013 to 2017 test relies on.
    void store(const MovementRecord &record)
    {
        InsertMovement(b.mpr(dates::toDate(record.MovementDate).year()), record, nullptr, b.op);
    }

    // One movement typed from TIPMOV to ANNOTA; empty dates keep what the screen shows.
    void typeMovement(const QString &sign, const QString &date, const QString &material, const QString &document,
                      const QString &quantity, const QString &supplier = {})
    {
        // Each ASSERT in this helper returns from the helper only, so the calling test carries on
        // with its next steps.
        ASSERT_EQ(focusedName(), u"TIPMOV"_s);
        type(sign);
        tab();
        ASSERT_EQ(focusedName(), u"DATMOV"_s);
        if (!date.isEmpty())
            retype(date);
        tab();
        ASSERT_EQ(focusedName(), u"PRODDO"_s);
        type(material);
        tab();
        ASSERT_EQ(focusedName(), u"DATDOC"_s);
        if (!date.isEmpty())
            retype(date);
        tab();
        ASSERT_EQ(focusedName(), u"NUMDOC"_s);
        type(document);
        tab();
        // Only a load stops on PRODAZ, where the supplier is typed; an unload goes from NUMDOC
        // straight to DOUBL1.
        if (sign == u"C") {
            ASSERT_EQ(focusedName(), u"PRODAZ"_s);
            type(supplier);
            tab();
        }
        ASSERT_EQ(focusedName(), u"DOUBL1"_s);
        type(quantity);
        tab();
        ASSERT_EQ(focusedName(), u"ANNOTA"_s);
    }

    // Read in file order; the year defaults to 2015, the year of the dates these tests use.
    std::vector<MovementRecord> movements(int year = 2015) const { return ReadMovements(b.mpr(year)); }
};

} // namespace

TEST_F(RawMaterialScreenTest, AnUnloadAboveTheStockIsWarnedAndStillStored)
{
    // Stock of MALTO: 100 loaded on 2 March and 50 on 5 March.
    store(stored(u"C"_s, day(2, 3), 100, u"F1"_s));
    store(stored(u"C"_s, day(5, 3), 50, u"F2"_s));

    openNew();
    EXPECT_EQ(text(u"DATMOV"_s), u"10/03/2015"_s);
    EXPECT_EQ(text(u"DATDOC"_s), u"10/03/2015"_s);
    // A lowercase s is accepted; the unload styling below and the stored sign S show it was read
    // as an unload.
    type(u"s"_s);
    tab();
    // Restyled for an unload.
    EXPECT_EQ(screen->windowTitle(), u"SCARICO MATERIA PRIMA"_s);
    EXPECT_EQ(label(u"LTITOLO"_s)->text(), u"SCARICO"_s);
    EXPECT_EQ(label(u"LDATMOV"_s)->text(), u"Data scarico"_s);
    EXPECT_EQ(label(u"LTITOLO"_s)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(label(u"LDATMOV"_s)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(field(u"PRODAZ"_s)->isVisible());
    EXPECT_FALSE(label(u"LPRODAZ"_s)->isVisible());

    // Moving the unload to 4 March puts it between the two loads.
    retype(u"04032015"_s);
    tab();
    EXPECT_EQ(text(u"DATDOC"_s), u"04/03/2015"_s) << "a document date after the movement follows it back";
    type(u"MALTO"_s);
    tab();
    // LMAX appears once the material of an unload is known.
    EXPECT_TRUE(label(u"LMAX"_s)->isVisible());
    EXPECT_EQ(label(u"LMAX"_s)->text(), u"MAX= 100"_s) << "the load of 5 March is later";
    tab();
    type(u"U1"_s);
    tab();
    ASSERT_EQ(focusedName(), u"DOUBL1"_s);
    // 120 exceeds the 100 available, so leaving the field warns but still moves on to ANNOTA.
    type(u"120"_s);
    tab();
    EXPECT_EQ(b.op.texts(), QStringList{AboveStock});
    ASSERT_EQ(focusedName(), u"ANNOTA"_s);
    type(u"birra speciale"_s);
    // Cleared so that the next check counts only the warning given at confirmation.
    b.op.clear();
    ASSERT_TRUE(confirm(screen->confirmButton()));
    EXPECT_EQ(b.op.texts(), QStringList{AboveStock}) << "warned again at the confirmation";

    // Three records: the two loads plus this unload, which lands at index 1, between 2 and 5
    // March.
    const auto after = movements();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].MovementSign, u"S"_s) << "ordered by day";
    // Raw bytes of record 1; each offset is checked against the value typed for it, so any change
    // to the record layout fails here first.
    const QByteArray bytes = b.recordBytes(b.mpr(), 1);
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 24), day(4, 3));
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 288), day(4, 3));
    EXPECT_DOUBLE_EQ(doubleAt(bytes, 192), 120);
    EXPECT_EQ(textBytesAt(bytes, 316, 1), "S");
    EXPECT_EQ(textBytesAt(bytes, 169, 21), paddedBytes("MALTO", 21));
    EXPECT_EQ(textBytesAt(bytes, 260, 21), paddedBytes("U1", 21));
    EXPECT_EQ(textBytesAt(bytes, 32, 1), "C");
    EXPECT_EQ(textBytesAt(bytes, 34, 1), "I");
    EXPECT_EQ(textBytesAt(bytes, 318, 3), "   ") << "no cause code";
    EXPECT_EQ(textBytesAt(bytes, 336, 250), paddedBytes("birra speciale", 250));

    // Ready for the next movement, with the dates kept.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(focusedName(), u"TIPMOV"_s);
    // Every free field is cleared for the next entry, including PRODAZ, which stayed hidden during
    // the unload.
    for (const QString &name : {u"TIPMOV"_s, u"PRODDO"_s, u"NUMDOC"_s, u"PRODAZ"_s, u"DOUBL1"_s, u"ANNOTA"_s})
        EXPECT_EQ(text(name), QString()) << name.toStdString();
    EXPECT_EQ(text(u"DATMOV"_s), u"04/03/2015"_s);
    EXPECT_EQ(text(u"DATDOC"_s), u"04/03/2015"_s);
    EXPECT_FALSE(label(u"LMAX"_s)->isVisible());
}

TEST_F(RawMaterialScreenTest, SeveralMovementsOfOneDayAreStoredLoadsFirst)
{
    openNew();
    // Only the first movement types dates; the next three keep 4 March, as the date check below
    // confirms.
    typeMovement(u"C"_s, u"04032015"_s, u"MALTO"_s, u"L1"_s, u"100"_s, u"MOLINO"_s);
    EXPECT_EQ(label(u"LTITOLO"_s)->text(), u"CARICO"_s);
    EXPECT_EQ(label(u"LDATMOV"_s)->text(), u"Data carico"_s);
    // A load is drawn in dark green, in contrast to the red used for an unload.
    EXPECT_EQ(label(u"LTITOLO"_s)->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
    EXPECT_FALSE(label(u"LMAX"_s)->isVisible()) << "no stock shown for a load";
    ASSERT_TRUE(confirm(screen->confirmButton()));
    typeMovement(u"S"_s, {}, u"MALTO"_s, u"U1"_s, u"10"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));
    typeMovement(u"C"_s, {}, u"LUPPOLO"_s, u"L2"_s, u"5"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));
    // The quantity is typed with a decimal comma.
    typeMovement(u"S"_s, {}, u"LUPPOLO"_s, u"U2"_s, u"1,5"_s);
    ASSERT_TRUE(confirm(screen->confirmButton()));
    // No warnings: each unload stays within the stock loaded just before it (10 of 100 MALTO, 1,5
    // of 5 LUPPOLO).
    EXPECT_TRUE(b.op.texts().isEmpty()) << b.op.texts().join(u'|').toStdString();

    QStringList documents;
    for (const MovementRecord &r : movements()) {
        documents << r.DocumentNumber;
        EXPECT_DOUBLE_EQ(r.MovementDate, day(4, 3)) << "the date was kept between movements";
    }
    // Within the day both loads come first in typing order; the unloads follow, with U2, typed
    // later, ahead of U1.
    EXPECT_EQ(documents, (QStringList{u"L1"_s, u"L2"_s, u"U2"_s, u"U1"_s}));
    // The supplier typed in PRODAZ is stored as Description.
    EXPECT_EQ(movements().at(0).Description, u"MOLINO"_s);
}

TEST_F(RawMaterialScreenTest, AnUnloadAtTheEndOf2016SeesTheMovementsSince2014)
{
    store(stored(u"C"_s, day(1, 6, 2013), 1000, u"A"_s));
    store(stored(u"C"_s, day(1, 6, 2014), 50, u"B"_s));
    store(stored(u"C"_s, day(1, 6, 2015), 30, u"C"_s));
    store(stored(u"S"_s, day(31, 12, 2016), 5, u"D"_s));
    store(stored(u"C"_s, day(1, 1, 2017), 1000, u"E"_s));

    openNew();
    type(u"S"_s);
    tab();
    retype(u"31122016"_s);
    tab();
    type(u"MALTO"_s);
    tab();
    // Worked: 50 (2014) + 30 (2015) − 5 (the stored unload of the same day) = 75; the 1000 of 2013
    // falls before the counted years and the 1000 of 2017 after the date.
    EXPECT_EQ(label(u"LMAX"_s)->text(), u"MAX= 75"_s);
}

TEST_F(RawMaterialScreenTest, TheSameDocumentTwiceIsWarnedAndTheDocumentDateCannotFollowTheMovement)
{
    store(stored(u"C"_s, day(10, 3), 100, u"F1"_s));
    openNew();
    type(u"C"_s);
    tab();
    // The second tab leaves DATMOV at its shown date, 10 March, the day of the stored F1.
    tab();
    type(u"MALTO"_s);
    tab();
    ASSERT_EQ(focusedName(), u"DATDOC"_s);
    // 11 March is after the movement date, so the screen refuses it and keeps the focus on DATDOC.
    retype(u"11032015"_s);
    tab();
    EXPECT_EQ(b.op.texts(),
              QStringList{u"ATTENZIONE LA DATA DEL DOCUMENTO E' SUCCESSIVA A QUELLA DEL MOVIMENTO"_s});
    EXPECT_EQ(focusedName(), u"DATDOC"_s);
    retype(u"10032015"_s);
    tab();
    tab(); // NUMDOC is mandatory: the focus stays
    EXPECT_EQ(focusedName(), u"NUMDOC"_s);
    type(u"F1"_s);
    tab();
    // PRODAZ left empty is accepted.
    tab();
    ASSERT_EQ(focusedName(), u"DOUBL1"_s);
    tab();
    EXPECT_EQ(focusedName(), u"DOUBL1"_s);
    EXPECT_EQ(b.op.texts().last(), u"quantità obbligatoria"_s);
    // Same sign, material, dates, document and quantity as the stored F1, so confirming finds a
    // duplicate.
    type(u"100"_s);
    tab();
    b.op.clear();
    ASSERT_TRUE(confirm(screen->confirmButton()));
    EXPECT_EQ(b.op.texts(), QStringList{DocumentTwice});
    EXPECT_EQ(movements().size(), 2u) << "the operator may still store it";
}

TEST_F(RawMaterialScreenTest, AnUnknownMaterialOpensTheListAndThePickedRowFillsTheField)
{
    openNew();
    type(u"C"_s);
    tab();
    tab();
    type(u"ORZO"_s);
    // ORZO is not a registered material, so leaving PRODDO opens the list; the callback is queued
    // before the tab below because the list is modal.
    whenModal<TFLISTVIEW>([](TFLISTVIEW *list) {
        auto *grid = list->findChild<QTableWidget *>(u"ListView1"_s);
        // Both registered materials are offered.
        ASSERT_EQ(grid->rowCount(), 2);
        grid->setFocus();
        grid->selectRow(0); // LUPPOLO, in table order
        QTest::keyClick(grid, Qt::Key_Return);
    });
    tab();
    // The window manager gives the window back its activation when the list closes.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(focusedName(), u"PRODDO"_s);
    EXPECT_EQ(text(u"PRODDO"_s), u"LUPPOLO"_s);
    tab();
    EXPECT_EQ(focusedName(), u"DATDOC"_s);

    // Leaving the list without a choice empties the field.
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusedName(), u"PRODDO"_s);
    retype(u"SEGALE"_s);
    whenModal<TFLISTVIEW>([](TFLISTVIEW *list) { QTest::keyClick(list, Qt::Key_Escape); });
    tab();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(focusedName(), u"PRODDO"_s);
    EXPECT_EQ(text(u"PRODDO"_s), QString());
}

// "Modifica" of the menu: the selection of the year's movements, then the movement screen.
TEST_F(RawMaterialScreenTest, AMovementIsModifiedThroughTheSelectionScreen)
{
    // Stored in this order: load F1, unload U1, load F2; U1 at index 1 is the movement to modify.
    store(stored(u"C"_s, day(1, 3), 100, u"F1"_s));
    store(stored(u"S"_s, day(2, 3), 80, u"U1"_s));
    store(stored(u"C"_s, day(3, 3), 10, u"F2"_s));
    const MovementRecord before = movements().at(1);
    ASSERT_EQ(before.DocumentNumber, u"U1"_s);

    TFSCEGLICARSCAMP selection(b.context);
    const MenuCommand *command = findMenuCommand(u"&Modifica"_s);
    ASSERT_TRUE(command);
    ASSERT_EQ(command->chosenFrom, ChosenRecordFile::RawMaterials);
    CommandHooks hooks;
    // The gate answers yes, so the command goes ahead.
    hooks.runGate = [] { return true; };
    // Called for each screen the command opens: first the selection, then the movement screen with
    // the chosen record; any other screen fails the test.
    hooks.openScreen = [&](ScreenId id) {
        if (id == ScreenId::FSCEGLICARSCAMP) {
            whenModal<TFSCEGLICARSCAMP>([](TFSCEGLICARSCAMP *s) {
                EXPECT_EQ(s->windowTitle(), u"MODIFICA UN MOVIMENTO DI MATERIA PRIMA"_s);
                auto *list = s->findChild<QTableWidget *>(u"LISTA"_s);
                QTest::keyClick(focused(), Qt::Key_Return); // from the year to the list
                EXPECT_EQ(focused(), list);
                ASSERT_EQ(list->rowCount(), 3);
                QStringList titles;
                for (int c = 0; c < list->columnCount(); ++c)
                    titles << list->horizontalHeaderItem(c)->text();
                EXPECT_EQ(titles, (QStringList{u"DATA MOV."_s, u"TIPO MOV."_s, u"N. e DATA DOCUMENTO"_s,
                                               u"MATERIA PR."_s, u"Quantità"_s, u"Fornitore"_s}));
                EXPECT_EQ(list->item(1, 1)->text(), u"SCARICO"_s);
                EXPECT_EQ(list->item(1, 2)->text(), u"U1 del 02/03/2015"_s);
                // Row 1 is U1, following the file order checked above.
                list->setCurrentCell(1, 0);
                QTest::keyClick(list, Qt::Key_Return);
            });
            selection.exec();
        } else if (id == ScreenId::FCARSCAMP) {
            whenModal<TFCARSCAMP>([this](TFCARSCAMP *s) {
                EXPECT_EQ(s->windowTitle(), u"SCARICO MATERIA PRIMA"_s);
                EXPECT_EQ(focusedName(), u"TIPMOV"_s);
                // The stored quantity comes back with five decimals and a decimal comma.
                EXPECT_EQ(text(u"DOUBL1"_s), u"80,00000"_s);
                EXPECT_EQ(text(u"NUMDOC"_s), u"U1"_s);
                // The stored unload still counts: 100 - 80.
                EXPECT_EQ(label(u"LMAX"_s)->text(), u"MAX= 20"_s);
                // The 80 loaded into the field exceeds the 20 shown, so opening the record already
                // warns.
                EXPECT_EQ(b.op.texts(), QStringList{AboveStock});
                b.op.clear();
                // Five tabs for an unload: DATMOV, PRODDO, DATDOC, NUMDOC, DOUBL1.
                for (int i = 0; i < 5; ++i)
                    tab();
                ASSERT_EQ(focusedName(), u"DOUBL1"_s);
                retype(u"90"_s);
                tab();
                confirm(s->confirmButton());
                EXPECT_FALSE(s->isVisible()) << "a modification closes the screen";
            });
            screen->exec();
        } else {
            ADD_FAILURE() << screenName(id).toStdString();
        }
    };
    runMenuCommand(*command, {b.folders, b.clock, b.context.run, b.context.gate}, hooks);
    EXPECT_TRUE(b.context.run.ModifyFlag);

    const auto after = movements();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].DocumentNumber, u"U1"_s);
    // Changed in place: still three records, with U1 in the same position carrying the new 90.
    EXPECT_DOUBLE_EQ(after[1].Amount, 90);
    EXPECT_EQ(after[1].RegistrationNumber, before.RegistrationNumber) << "the registration number carries over";
    EXPECT_EQ(b.op.texts(), (QStringList{AboveStock, AboveStock, AboveStock}))
        << "leaving the material, leaving the quantity, then confirming";
}
