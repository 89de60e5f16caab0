/*
 * Tests the raw-material rules without any screen. It covers the stock on a day computed from a
 * list of records, the above-stock check and its label text, duplicate-document detection, how
 * MaterialMovementRecord builds a record from typed input, and the rows and listing for the
 * selection screen. It also runs MaterialStock over real yearly files in a temporary program
 * folder. Records are built by movement(), which goes through MaterialMovementRecord, so they
 * carry the same rounding and constants the screen stores.
 */
#include "movements/movement_file.h"
#include "movements/raw_materials.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

double day(int d, int month, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

MovementRecord movement(const QString &sign, double date, double quantity, const QString &material = u"MALTO"_s,
                        const QString &document = u"F1"_s)
{
    MaterialMovementInput input;
    input.sign = sign;
    input.movementDate = date;
    input.material = material;
    input.documentDate = date;
    input.documentNumber = document;
    input.quantity = quantity;
    MovementRecord base;
    ClearMovement(base);
    return MaterialMovementRecord(base, input);
}

} // namespace

TEST(RawMaterialsTest, TheStockCountsLoadsAndUnloadsOfTheMaterialUpToTheDay)
{
    // Only exact MALTO records count; LUPPOLO, MALTO CHIARO and lowercase malto all differ in the
    // padded code.
    const std::vector<MovementRecord> records = {
        movement(u"C"_s, day(2, 3), 100),
        movement(u"C"_s, day(5, 3), 50),
        movement(u"C"_s, day(3, 3), 7, u"LUPPOLO"_s),
        movement(u"C"_s, day(3, 3), 7, u"MALTO CHIARO"_s),
        movement(u"C"_s, day(3, 3), 7, u"malto"_s),
        movement(u"S"_s, day(3, 3) + 0.4, 30.123456),
    };
    struct Case {
        double date;
        double expected;
    };
    // Worked: the unload of 30.123456 is stored rounded to 30.12346, and its date +0.4 rounds to 3
    // March. From 3 March the stock is therefore 100 − 30.12346 = 69.87654, and 5 March adds 50
    // for 119.87654; 1 March comes before any load, so it gives 0.
    const std::vector<Case> cases = {{day(1, 3), 0}, {day(2, 3), 100}, {day(3, 3), 69.87654}, {day(4, 3), 69.87654},
                                     {day(5, 3), 119.87654}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(StockInRecords(records, u"MALTO"_s, c.date), c.expected) << dates::format(c.date).toStdString();
    EXPECT_DOUBLE_EQ(StockInRecords(records, u"MALTO    "_s, day(2, 3)), 100) << "compared at full padded width";
    // A leading space shifts the code, so nothing matches.
    EXPECT_DOUBLE_EQ(StockInRecords(records, u" MALTO"_s, day(2, 3)), 0);
}

TEST(RawMaterialsTest, AnUnloadAboveTheStockIsFlaggedWithinTheTolerance)
{
    // Loads of 100 on 2 March and 50 on 5 March; an unload of 120 on 4 March sees 100.
    const std::vector<MovementRecord> records = {movement(u"C"_s, day(2, 3), 100), movement(u"C"_s, day(5, 3), 50)};
    // The load of 5 March falls after 4 March and is left out, giving 100.
    const double stock = StockInRecords(records, u"MALTO"_s, day(4, 3));
    EXPECT_EQ(StockLabelText(stock), u"MAX= 100"_s);
    EXPECT_TRUE(ExceedsStock(stock, 120));

    struct Case {
        double stock;
        double quantity;
        bool exceeds;
    };
    // The tolerance lies between 0.000005 and 0.00002 above the stock; equal values do not exceed
    // even when negative, while 0.5 on a stock of 0 and 0 on a stock of −5 both exceed.
    const std::vector<Case> cases = {{100, 100, false}, {100, 100.000005, false}, {100, 100.00002, true},
                                     {0, 0.5, true},    {-5, -5, false},         {-5, 0, true}};
    for (const Case &c : cases)
        EXPECT_EQ(ExceedsStock(c.stock, c.quantity), c.exceeds) << c.stock << " " << c.quantity;
    // Italian formatting: a dot for thousands, a comma for decimals and no trailing zeros; a
    // negative stock keeps its sign.
    EXPECT_EQ(StockLabelText(1234.5), u"MAX= 1.234,5"_s);
    EXPECT_EQ(StockLabelText(-20), u"MAX= -20"_s);
}

TEST(RawMaterialsTest, TheSameDocumentTwiceIsRecognised)
{
    const MovementRecord stored = movement(u"C"_s, day(2, 3), 100);
    // Each variant changes one field of a copy of the stored record, then searches a list that
    // holds an unrelated LUPPOLO load plus the stored one.
    const auto variant = [&](auto change) {
        MovementRecord work = stored;
        change(work);
        return IsDuplicateDocument({movement(u"C"_s, day(1, 3), 5, u"LUPPOLO"_s), stored}, layout::padded(work));
    };
    EXPECT_TRUE(variant([](MovementRecord &) {}));
    EXPECT_TRUE(variant([](MovementRecord &w) { w.MovementDate += 0.4; })) << "dates in whole days";
    // Amounts match within a tolerance: 0.000005 apart still matches, 0.00002 apart does not.
    EXPECT_TRUE(variant([](MovementRecord &w) { w.Amount += 0.000005; }));
    EXPECT_FALSE(variant([](MovementRecord &w) { w.Amount += 0.00002; }));
    EXPECT_FALSE(variant([](MovementRecord &w) { w.MovementSign = u"S"_s; }));
    EXPECT_FALSE(variant([](MovementRecord &w) { w.DocumentNumber = u"F2"_s; }));
    EXPECT_FALSE(variant([](MovementRecord &w) { w.DocumentDate -= 1; }));
    EXPECT_FALSE(variant([](MovementRecord &w) { w.MovementDate += 1; }));
    EXPECT_FALSE(variant([](MovementRecord &w) { w.ProductCode = u"LUPPOLO"_s; }));
    EXPECT_FALSE(IsDuplicateDocument({}, stored));
}

TEST(RawMaterialsTest, AMovementRecordCarriesTheConstantsAndTheTypedValues)
{
    // Fields of the record chosen for modification, all of which MaterialMovementRecord must
    // reset.
    MovementRecord selected;
    ClearMovement(selected);
    selected.RecordNumber = 9;
    selected.RegistrationNumber = 4;
    selected.FlowNumber = 3;
    selected.RectifiedRecordNumber = 2;
    selected.FlowDate = day(1, 1);
    selected.StatusMark = u"R"_s;

    MaterialMovementInput input;
    input.sign = u"S"_s;
    // 4 March at 0.6 of a day, to show rounding up to 5 March.
    input.movementDate = day(4, 3) + 0.6;
    input.material = u"MALTO"_s;
    input.documentDate = day(3, 3);
    input.documentNumber = u"DDT 12"_s;
    input.supplier = u"MOLINO"_s;
    input.quantity = 12.3456789;
    input.note = u"nota"_s;
    const MovementRecord r = layout::trimmed(MaterialMovementRecord(selected, input));

    EXPECT_EQ(r.RecordNumber, 0);
    EXPECT_EQ(r.RegistrationNumber, 0);
    EXPECT_EQ(r.FlowNumber, 0);
    EXPECT_EQ(r.RectifiedRecordNumber, 0);
    EXPECT_EQ(r.FlowDate, 0);
    EXPECT_EQ(r.StatusMark, QString());
    EXPECT_EQ(r.RecordKind, u"C"_s);
    EXPECT_EQ(r.RequestType, u"I"_s);
    EXPECT_EQ(r.MovementSign, u"S"_s);
    EXPECT_DOUBLE_EQ(r.MovementDate, day(4, 3) + 1) << "rounded to the nearest whole day";
    EXPECT_DOUBLE_EQ(r.DocumentDate, day(3, 3));
    EXPECT_EQ(r.ProductCode, u"MALTO"_s);
    EXPECT_EQ(r.DocumentNumber, u"DDT 12"_s);
    EXPECT_EQ(r.Description, u"MOLINO"_s);
    // 12.3456789 rounded to five decimals.
    EXPECT_DOUBLE_EQ(r.Amount, 12.34568);
    EXPECT_EQ(r.Note, u"nota"_s);
    EXPECT_EQ(r.CauseCode, QString()) << "blank: loads stay ahead of unloads on a day";
}

TEST(RawMaterialsTest, TheSelectionListShowsEveryRecordInFileOrder)
{
    MovementRecord load = movement(u"C"_s, day(2, 3), 1234.5, u"MALTO"_s, u"F1"_s);
    load.RecordNumber = 3;
    load.Description = u"MOLINO ROSSI"_s;
    load.DocumentDate = day(1, 3);
    MovementRecord unload = movement(u"S"_s, day(4, 3), 20, u"LUPPOLO CASCADE ITALIA"_s, u"U7"_s);
    unload.RecordNumber = 1;

    // Rows keep the input order, not the order of date or record number: codes 3 then 1.
    const auto rows = MaterialSelectionRows({layout::padded(load), layout::padded(unload)});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, 3);
    EXPECT_EQ(rows[0].columns, (QStringList{u"02/03/2015"_s, u"CARICO"_s, u"F1 del 01/03/2015"_s, u"MALTO"_s,
                                            u"1.234,5"_s, u"MOLINO ROSSI"_s}));
    EXPECT_EQ(rows[1].code, 1);
    EXPECT_EQ(rows[1].columns.at(1), u"SCARICO"_s);

    const TableListing listing = MaterialSelectionListing(rows);
    EXPECT_EQ(listing.title, u"MODIFICA UN MOVIMENTO DI MATERIA PRIMA"_s);
    EXPECT_EQ(listing.columnTitles.at(4), u"Quantità"_s);
    // The supplier width of 12 matches MOLINO ROSSI.
    EXPECT_EQ(listing.widths, (std::vector<int>{11, 10, 20, 21, 9, 12})) << "material and supplier grow";
}

// Writes through InsertMovement into real yearly files of a temporary program folder, so
// MaterialStock reads the same files the screen would.
class MaterialStockFilesTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    ScriptedOperator op;

    void store(const MovementRecord &record)
    {
        const int year = dates::toDate(record.MovementDate).year();
        InsertMovement(materialMovementsPath(folders, year), record, nullptr, op);
    }
};

TEST_F(MaterialStockFilesTest, AnUnloadAtTheEndOf2016CountsTheYearsFrom2014)
{
    store(movement(u"C"_s, day(10, 6, 2013), 1000));
    store(movement(u"C"_s, day(10, 6, 2014), 100));
    store(movement(u"S"_s, day(10, 6, 2016), 30));
    store(movement(u"C"_s, day(31, 12, 2016), 5));
    store(movement(u"C"_s, day(1, 1, 2017), 500));
    // No 2015 movement was stored, so no 2015 file exists yet.
    ASSERT_FALSE(QFileInfo::exists(materialMovementsPath(folders, 2015)));

    const MovementRecord unload = movement(u"S"_s, day(31, 12, 2016), 80);
    // Worked: 100 (2014) − 30 + 5 (a load on the same day counts) = 75; the 1000 of 2013 and the
    // 500 of 2017 stay out.
    EXPECT_DOUBLE_EQ(MaterialStock(folders, unload), 75);
    EXPECT_TRUE(QFileInfo::exists(materialMovementsPath(folders, 2015))) << "a missing year is created empty";

    EXPECT_DOUBLE_EQ(MaterialStock(folders, movement(u"S"_s, day(31, 12, 2013), 1)), 0) << "before 2014";
    // On 2 January 2017 the 500 joins: 75 + 500 = 575, while 2013 still stays out.
    EXPECT_DOUBLE_EQ(MaterialStock(folders, movement(u"S"_s, day(2, 1, 2017), 1)), 575);
}

TEST_F(MaterialStockFilesTest, AMovementBeingModifiedStillCountsInTheStock)
{
    store(movement(u"C"_s, day(1, 3), 100));
    store(movement(u"S"_s, day(2, 3), 80));
    // Changing the unload of 80 to 90: the stock shown still subtracts the stored 80.
    const double stock = MaterialStock(folders, movement(u"S"_s, day(2, 3), 90));
    // 100 − 80 = 20, and the new 90 is checked against that.
    EXPECT_DOUBLE_EQ(stock, 20);
    EXPECT_TRUE(ExceedsStock(stock, 90));
}
