/*
 * Checks how production and washing entries become stored movement records. It covers the byte
 * layout of a new record and what a modified or rectified record keeps from the selected one. It
 * also covers how duplicates are recognized and how StoreEntry places records in the RGM file of
 * the right year. BuildProductionRecord and BuildWashingRecord turn an entry into a record.
 * IsDuplicateProduction and IsDuplicateWashing compare it with stored ones. StoreEntry writes it
 * under the entry mode taken from the menu flags, refusing when the selected record was sent,
 * removed or superseded in the meantime.
 */
#include "movements/movement_file.h"
#include "movements/production_entry.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include "../recordstore/byte_probe.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stored date of a day, by default in March 2015.
double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

// A consistent brew. (1500 − 1000) × 1.875 = 937.5 litres. 937.5 × 12 / 100 = 112.5 hectolitre
// degrees. 112.5 × 2.99 = 336.375, given as 336.38. The brew number carries surrounding spaces to
// show they are trimmed.
ProductionEntry brew()
{
    ProductionEntry e;
    e.movementDate = day(10);
    e.brewNumber = u" 12 "_s;
    e.pecDate = day(9);
    e.pecTime = u"18:30"_s;
    e.beerType = u"BIONDA"_s;
    e.productCode = u"2203-00010000-00-0000"_s;
    e.yieldCoefficient = 1.875;
    e.meterStart = 1000;
    e.meterEnd = 1500;
    e.litres = 937.5;
    e.degreesPlato = 12;
    e.hectolitreDegrees = 112.5;
    e.excise = 336.38;
    e.note = u"prima cotta"_s;
    e.protocol = {u"201"_s, u"2015"_s};
    e.officeCode = u"ITMIA001"_s;
    return e;
}

// A washing entry needs only date, washing code, meter readings, protocol and office. The layout
// test shows everything else stays cleared.
WashingEntry washingEntry(double date, qint32 start, qint32 end)
{
    WashingEntry e;
    e.movementDate = date;
    e.washingCode = u"22021000"_s;
    e.meterStart = start;
    e.meterEnd = end;
    e.protocol = {u"201"_s, u"2015"_s};
    e.officeCode = u"ITMIA001"_s;
    return e;
}

// A sent production as the selection screen hands it over (trimmed).
MovementRecord sentRecord(qint32 recordNumber, qint32 registrationNumber)
{
    MovementRecord r = BuildProductionRecord(EntryMode::New, {}, brew());
    r.RecordNumber = recordNumber;
    r.RegistrationNumber = registrationNumber;
    r.FlowNumber = 3;
    r.FlowDate = day(31);
    TrimMovement(r);
    return r;
}

} // namespace

// New records leave record and registration numbers at zero for the insertion to assign. The brew
// number is stored as the document number, and the document date is the production date.
TEST(ProductionRecordTest, ANewProductionCarriesTheConstantsAndTheEntryAsStoredBytes)
{
    const MovementRecord record = BuildProductionRecord(EntryMode::New, {}, brew());
    const QByteArray b = layout::toBytes(record);
    // A movement record always serializes to 592 bytes; every offset below is within that layout.
    ASSERT_EQ(b.size(), 592);

    EXPECT_EQ(int32At(b, 0), 0);   // numbered by the insertion
    EXPECT_EQ(int32At(b, 64), 0);
    EXPECT_EQ(doubleAt(b, 8), 0.0);
    EXPECT_EQ(int32At(b, 16), 0);
    EXPECT_EQ(textBytesAt(b, 20, 1), " ");
    EXPECT_EQ(doubleAt(b, 24), day(10));
    EXPECT_EQ(textBytesAt(b, 32, 1), "C");
    EXPECT_EQ(textBytesAt(b, 34, 1), "I");
    EXPECT_EQ(textBytesAt(b, 36, 1), "F");
    EXPECT_EQ(textBytesAt(b, 38, 8), "ITMIA001");
    EXPECT_EQ(textBytesAt(b, 47, 4), "2015");
    EXPECT_EQ(textBytesAt(b, 52, 10), paddedBytes("201", 10));
    EXPECT_EQ(textBytesAt(b, 68, 100), paddedBytes("BIONDA", 100));
    EXPECT_EQ(textBytesAt(b, 169, 21), "2203-00010000-00-0000");
    EXPECT_EQ(doubleAt(b, 192), 0.0);
    EXPECT_EQ(doubleAt(b, 200), 1.875);
    EXPECT_EQ(doubleAt(b, 208), 937.5);
    EXPECT_EQ(int32At(b, 216), 1000);
    EXPECT_EQ(int32At(b, 220), 1500);
    EXPECT_EQ(doubleAt(b, 224), 112.5);
    EXPECT_EQ(doubleAt(b, 232), 12.0);
    EXPECT_EQ(textBytesAt(b, 240, 1), "S");
    EXPECT_EQ(doubleAt(b, 248), day(9));
    EXPECT_EQ(textBytesAt(b, 256, 3), "VIA");
    // Only the brew number's own spaces are removed; the field is then padded to its full 21
    // bytes.
    EXPECT_EQ(textBytesAt(b, 260, 21), paddedBytes("12", 21)) << "brew number trimmed";
    EXPECT_EQ(doubleAt(b, 288), day(10)) << "document date = production date";
    EXPECT_EQ(textBytesAt(b, 296, 2), "  ");
    EXPECT_EQ(textBytesAt(b, 299, 16), paddedBytes("18:30", 16));
    EXPECT_EQ(textBytesAt(b, 316, 1), "C");
    EXPECT_EQ(textBytesAt(b, 318, 3), "114");
    EXPECT_EQ(textBytesAt(b, 322, 3), "001");
    EXPECT_EQ(doubleAt(b, 328), 336.38);
    EXPECT_EQ(textBytesAt(b, 336, 250), paddedBytes("prima cotta", 250));
}

// A washing takes cause "129" with a blank sub-code and a coefficient of 1. The amounts, dates and
// document fields of a production all remain zero or blank.
TEST(ProductionRecordTest, AWashingKeepsEverythingElseCleared)
{
    const MovementRecord record = BuildWashingRecord(EntryMode::New, {}, washingEntry(day(10), 600, 650));
    const QByteArray b = layout::toBytes(record);
    EXPECT_EQ(textBytesAt(b, 318, 3), "129");
    EXPECT_EQ(textBytesAt(b, 322, 3), "   ");
    EXPECT_EQ(textBytesAt(b, 169, 21), paddedBytes("22021000", 21));
    EXPECT_EQ(doubleAt(b, 200), 1.0);
    EXPECT_EQ(int32At(b, 216), 600);
    EXPECT_EQ(int32At(b, 220), 650);
    EXPECT_EQ(textBytesAt(b, 36, 1), "F");
    EXPECT_EQ(textBytesAt(b, 240, 1), "S");
    EXPECT_EQ(textBytesAt(b, 316, 1), "C");
    // These offsets hold the numbers and dates that only a production fills in.
    for (int offset : {192, 208, 224, 232, 248, 288, 328})
        EXPECT_EQ(doubleAt(b, offset), 0.0) << "offset " << offset;
    EXPECT_EQ(textBytesAt(b, 68, 100), QByteArray(100, ' '));
    EXPECT_EQ(textBytesAt(b, 256, 3), "   ");
    EXPECT_EQ(textBytesAt(b, 260, 21), QByteArray(21, ' '));
    EXPECT_EQ(textBytesAt(b, 299, 16), QByteArray(16, ' '));
}

// Both modify modes copy the selected record and reset its identity and sending stamps, so the
// stored result counts as a new active insertion. Fields the screen does not edit, like
// PeriodCode, are kept.
TEST(ProductionRecordTest, AModifiedRecordStartsFromTheSelectedOneWithItsStampsReset)
{
    MovementRecord selected = sentRecord(7, 5);
    selected.StatusMark = u"R"_s;
    selected.RectifiedRecordNumber = 2;
    selected.PeriodCode = u"03"_s; // a field the screen does not edit stays as it was
    for (EntryMode mode : {EntryMode::ModifyUnsent, EntryMode::RectifyModify}) {
        const MovementRecord record = BuildWashingRecord(mode, selected, washingEntry(day(11), 1, 2));
        EXPECT_EQ(record.RecordNumber, 0);
        EXPECT_EQ(record.RectifiedRecordNumber, 0);
        EXPECT_EQ(record.RegistrationNumber, 0);
        EXPECT_EQ(record.FlowNumber, 0);
        EXPECT_EQ(record.FlowDate, 0.0);
        EXPECT_EQ(record.StatusMark, u" "_s);
        EXPECT_EQ(record.RequestType, u"I"_s);
        EXPECT_EQ(record.PeriodCode, u"03"_s);
        EXPECT_EQ(record.MovementDate, day(11));
    }
    // In New mode the selected record is ignored, so the period code comes out blank.
    EXPECT_EQ(BuildWashingRecord(EntryMode::New, selected, washingEntry(day(11), 1, 2)).PeriodCode, u"  "_s);
}

// Each flag alone selects its mode and none selects New; only the rectification modes count as
// rectifications.
TEST(EntryModeTest, FlagsSelectTheMode)
{
    EXPECT_EQ(EntryModeFromFlags(false, false, false), EntryMode::New);
    EXPECT_EQ(EntryModeFromFlags(true, false, false), EntryMode::ModifyUnsent);
    EXPECT_EQ(EntryModeFromFlags(false, true, false), EntryMode::RectifyCancel);
    EXPECT_EQ(EntryModeFromFlags(false, false, true), EntryMode::RectifyModify);
    EXPECT_FALSE(IsRectification(EntryMode::ModifyUnsent));
    EXPECT_TRUE(IsRectification(EntryMode::RectifyCancel));
}

// A stored production matches the new one when date (day only), brew number, document date, PEC
// date and time, cause, document kind, litres and degree agree. Meter readings, note, trimming and
// a time of day in the date do not matter. Superseded records, cancellation copies and the
// selected record itself are never duplicates.
TEST(DuplicateTest, AProductionAlreadyStored)
{
    const MovementRecord work = BuildProductionRecord(EntryMode::New, {}, brew());
    struct Case {
        const char *name;
        std::function<void(MovementRecord &)> change;
        qint32 selected;
        bool duplicate;
    };
    const Case cases[] = {
        {"identical", [](MovementRecord &) {}, 0, true},
        {"stored trimmed, hour in the date", [](MovementRecord &r) { TrimMovement(r); r.MovementDate += 0.3; }, 0, true},
        {"other meter readings still the same brew", [](MovementRecord &r) { r.MeterEnd = 9999; }, 0, true},
        {"other note still the same brew", [](MovementRecord &r) { r.Note = u"x"_s; }, 0, true},
        {"the selected record itself", [](MovementRecord &) {}, 1, false},
        {"superseded", [](MovementRecord &r) { r.StatusMark = u"C"_s; }, 0, false},
        {"other date", [](MovementRecord &r) { r.MovementDate = day(11); }, 0, false},
        {"other brew number", [](MovementRecord &r) { r.DocumentNumber = u"13"_s; }, 0, false},
        {"other document date", [](MovementRecord &r) { r.DocumentDate = day(11); }, 0, false},
        {"other PEC date", [](MovementRecord &r) { r.PecDate = day(8); }, 0, false},
        {"other PEC time", [](MovementRecord &r) { r.PecTime = u"18:31"_s; }, 0, false},
        {"other cause", [](MovementRecord &r) { r.CauseCode = u"129"_s; }, 0, false},
        {"other document kind", [](MovementRecord &r) { r.DocumentKind = u"DAS"_s; }, 0, false},
        {"cancellation copy", [](MovementRecord &r) { r.RequestType = u"C"_s; }, 0, false},
        {"other litres", [](MovementRecord &r) { r.Litres = 937.6; }, 0, false},
        {"other degree", [](MovementRecord &r) { r.DegreesPlato = 12.1; }, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored as record 1, so that a case with selected set to 1 points at this very record and
        // is excluded.
        MovementRecord stored = work;
        stored.RecordNumber = 1;
        c.change(stored);
        EXPECT_EQ(IsDuplicateProduction({stored}, work, c.selected), c.duplicate);
    }
}

// A washing matches on the day, the cause and both meter readings; the note is ignored. A
// production with the same readings differs by cause and is not a duplicate.
TEST(DuplicateTest, AWashingAlreadyStored)
{
    const MovementRecord work = BuildWashingRecord(EntryMode::New, {}, washingEntry(day(10), 600, 650));
    struct Case {
        const char *name;
        std::function<void(MovementRecord &)> change;
        qint32 selected;
        bool duplicate;
    };
    const Case cases[] = {
        {"identical", [](MovementRecord &) {}, 0, true},
        {"other note still the same washing", [](MovementRecord &r) { r.Note = u"x"_s; }, 0, true},
        {"the selected record itself", [](MovementRecord &) {}, 1, false},
        {"superseded", [](MovementRecord &r) { r.StatusMark = u"C"_s; }, 0, false},
        {"other day", [](MovementRecord &r) { r.MovementDate = day(9); }, 0, false},
        {"a production with the same readings", [](MovementRecord &r) { r.CauseCode = u"114"_s; }, 0, false},
        {"other start", [](MovementRecord &r) { r.MeterStart = 601; }, 0, false},
        {"other end", [](MovementRecord &r) { r.MeterEnd = 651; }, 0, false},
        {"cancellation copy", [](MovementRecord &r) { r.RequestType = u"C"_s; }, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MovementRecord stored = work;
        stored.RecordNumber = 1;
        c.change(stored);
        EXPECT_EQ(IsDuplicateWashing({stored}, work, c.selected), c.duplicate);
    }
}

// Each test works in a fresh folder with the 2015 and 2016 RGM file paths ready.
class StoreEntryTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    ScriptedOperator op;
    QString rgm2015 = folders.yearFile(2015, u"RGM"_s);
    QString rgm2016 = folders.yearFile(2016, u"RGM"_s);

    MovementRecord newProduction(double date, qint32 start, qint32 end, const QString &brewNumber)
    {
        ProductionEntry e = brew();
        e.movementDate = date;
        e.meterStart = start;
        e.meterEnd = end;
        e.brewNumber = brewNumber;
        return BuildProductionRecord(EntryMode::New, {}, e);
    }

    // Marks a stored record as sent by giving it a flow number and date, which StoreEntry then
    // refuses to replace.
    void markSent(const QString &path, qint32 recordNumber)
    {
        const TypedRecordFile<MovementRecord> file(path);
        auto records = file.readAll();
        for (MovementRecord &r : records)
            if (r.RecordNumber == recordNumber) {
                r.FlowNumber = 3;
                r.FlowDate = day(31);
            }
        file.writeAll(records);
    }

    // A missing record fails the test but returns an empty record so the remaining checks still
    // run.
    MovementRecord stored(const QString &path, qint32 recordNumber)
    {
        for (const MovementRecord &r : ReadMovements(path))
            if (r.RecordNumber == recordNumber)
                return r;
        ADD_FAILURE() << "record " << recordNumber << " not stored";
        return {};
    }
};

// A new record goes into the file of its movement date's year, here one into 2015 and one into
// 2016.
TEST_F(StoreEntryTest, NewGoesIntoTheFileOfItsYear)
{
    EXPECT_TRUE(StoreEntry(folders, EntryMode::New, {}, {}, newProduction(day(10), 500, 600, u"1"_s), {}, op));
    EXPECT_TRUE(StoreEntry(folders, EntryMode::New, {}, {}, newProduction(day(5, 1, 2016), 600, 700, u"1"_s), {}, op));
    ASSERT_EQ(ReadMovements(rgm2015).size(), 1u);
    ASSERT_EQ(ReadMovements(rgm2016).size(), 1u);
    EXPECT_EQ(ReadMovements(rgm2016).front().MeterStart, 600);
}

// Modifying brew 2 leaves three records. The replacement comes last with the next record number,
// 4, but keeps registration number 2. Moved to a 2016 date, it leaves the 2015 file and enters the
// 2016 one with registration 2 still.
TEST_F(StoreEntryTest, ModifyUnsentKeepsTheRegistrationNumberEvenAcrossYears)
{
    for (int brewNumber = 1; brewNumber <= 3; ++brewNumber)
        StoreEntry(folders, EntryMode::New, {}, {},
                   newProduction(day(brewNumber), 100 * brewNumber, 100 * brewNumber + 50, QString::number(brewNumber)), {}, op);
    const MovementRecord selected = stored(rgm2015, 2);
    ASSERT_EQ(selected.RegistrationNumber, 2);

    MovementRecord work = newProduction(day(20), 900, 950, u"2bis"_s);
    ASSERT_TRUE(StoreEntry(folders, EntryMode::ModifyUnsent, selected, u"2015"_s, work, {}, op));
    std::vector<MovementRecord> records = ReadMovements(rgm2015);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.back().DocumentNumber, u"2bis"_s);
    EXPECT_EQ(records.back().RegistrationNumber, 2);
    EXPECT_EQ(records.back().RecordNumber, 4);

    // Moved to the next year: out of 2015, into 2016, still number 2 of the register.
    const MovementRecord again = records.back();
    ASSERT_TRUE(StoreEntry(folders, EntryMode::ModifyUnsent, again, u"2015"_s,
                           newProduction(day(2, 1, 2016), 900, 950, u"2ter"_s), {}, op));
    EXPECT_EQ(ReadMovements(rgm2015).size(), 2u);
    ASSERT_EQ(ReadMovements(rgm2016).size(), 1u);
    EXPECT_EQ(ReadMovements(rgm2016).front().RegistrationNumber, 2);
}

// A sent record and a record number no longer in the file are both refused, and the file's bytes
// stay exactly as they were.
TEST_F(StoreEntryTest, ModifyUnsentStoresNothingWhenTheRecordWasSentOrRemovedMeanwhile)
{
    StoreEntry(folders, EntryMode::New, {}, {}, newProduction(day(1), 100, 150, u"1"_s), {}, op);
    const MovementRecord selected = stored(rgm2015, 1);
    markSent(rgm2015, 1);
    const QByteArray before = TempProgramFolder::readBytes(rgm2015);
    EXPECT_FALSE(StoreEntry(folders, EntryMode::ModifyUnsent, selected, u"2015"_s,
                            newProduction(day(2), 100, 150, u"1bis"_s), {}, op));
    EXPECT_EQ(TempProgramFolder::readBytes(rgm2015), before) << "a sent record is never replaced";

    MovementRecord gone = selected;
    gone.RecordNumber = 99;
    EXPECT_FALSE(StoreEntry(folders, EntryMode::ModifyUnsent, gone, u"2015"_s,
                            newProduction(day(2), 100, 150, u"1bis"_s), {}, op));
    EXPECT_EQ(TempProgramFolder::readBytes(rgm2015), before);
}

// A RectifyModify on sent brew 1 yields four records in ReadMovements' order. The original is now
// "C" with the rectification note. A cancellation copy has request type "C". The new record has
// status "R" and registration 1. Brew 2 comes last. A 2016 date still writes only into the
// selected year's file.
TEST_F(StoreEntryTest, RectificationsWorkInTheFileOfTheSelectedYear)
{
    StoreEntry(folders, EntryMode::New, {}, {}, newProduction(day(1), 100, 150, u"1"_s), {}, op);
    StoreEntry(folders, EntryMode::New, {}, {}, newProduction(day(2), 150, 200, u"2"_s), {}, op);
    markSent(rgm2015, 1);
    const MovementRecord selected = stored(rgm2015, 1);

    // New data dated in another year still land next to the rectified record.
    MovementRecord work = BuildProductionRecord(EntryMode::RectifyModify, selected, brew());
    work.MovementDate = day(3, 1, 2016);
    ASSERT_TRUE(StoreEntry(folders, EntryMode::RectifyModify, selected, u"2015"_s, work, u"lettura errata"_s, op));
    const std::vector<MovementRecord> records = ReadMovements(rgm2015);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].StatusMark, u"C"_s);
    EXPECT_EQ(records[0].Note, u"lettura errata"_s);
    EXPECT_EQ(records[1].RequestType, u"C"_s);
    EXPECT_EQ(records[2].StatusMark, u"R"_s);
    EXPECT_EQ(records[2].RegistrationNumber, 1);
    EXPECT_EQ(records[3].DocumentNumber, u"2"_s);
    EXPECT_FALSE(QFile::exists(rgm2016));

    // Rectifying the superseded record again writes nothing.
    const QByteArray before = TempProgramFolder::readBytes(rgm2015);
    // The selected copy still shows a blank status, but the stored record is now superseded, so a
    // second rectification is refused and nothing is written.
    EXPECT_FALSE(StoreEntry(folders, EntryMode::RectifyCancel, selected, u"2015"_s, {}, u"di nuovo"_s, op));
    EXPECT_EQ(TempProgramFolder::readBytes(rgm2015), before);
}
