/*
 * Tests the cancellation of unsent records: buildCancellationList picks the records of the kind
 * chosen by a letter, gives one text row per record and writes their padded copies to the list
 * file. readCancellationCopies reads back the copies of the ticked rows, and CancelUnsentRecords
 * removes the chosen records, counting the ones it removes and the ones it refuses. The list has
 * to be built before copies are read from it. The fixture works on the 2015 year files of a
 * temporary program folder, with a scripted operator collecting any prompt a write shows.
 */
#include "movements/cancellation.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/lock_file.h"
#include "selection_fixtures.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

// Each test gets its own temporary folder and scripted operator, because gtest builds a new
// fixture object for every test.
class CancellationTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;

    QString rgm() const { return folder.folders().yearFile(2015, u"RGM"_s); }
    QString der() const { return folder.folders().yearFile(2015, u"DER"_s); }
    QString mpr() const { return folder.folders().yearFile(2015, u"MPR"_s); }
    QString prv() const { return folder.folders().yearFile(2015, u"PRV"_s); }
    QString protrete() const { return folder.folders().generalDataFile(u"PROTRETE.DAT"_s); }
    QString listFile() const { return cancellationListPath(folder.folders()); }

    // Unwraps the mode of a letter; every letter passed here is among those the first test finds a
    // mode for.
    static CancellationMode mode(char16_t letter) { return *cancellationMode(QChar(letter)); }

    // Returns the first record with the given number in file order; when there is none it adds a
    // non-fatal failure and returns a default record, so the test keeps running.
    MovementRecord stored(const QString &path, qint32 number)
    {
        for (const MovementRecord &r : ReadMovements(path))
            if (r.RecordNumber == number)
                return r;
        ADD_FAILURE() << "no record " << number;
        return {};
    }

    // The records of the list, as the screen hands the ticked rows over: from CANCELLA.MOV.
    std::vector<MovementRecord> listed(char16_t letter, const std::vector<qint32> &numbers)
    {
        // Building the list rewrites the list file for 2015. Rows are positions in list.records,
        // taken in list order whatever the order of the numbers: kind C lists 5 then 3, so numbers
        // {3, 5} give rows {0, 1}. The copies then come from the list file, not from the year
        // file.
        const CancellationList list = buildCancellationList(mode(letter), folder.folders(), u"2015"_s);
        std::vector<int> rows;
        for (std::size_t i = 0; i < list.records.size(); ++i)
            if (std::find(numbers.begin(), numbers.end(), list.records[i].RecordNumber) != numbers.end())
                rows.push_back(int(i));
        return readCancellationCopies(folder.folders(), rows);
    }

    // Lists and cancels at once, so nothing can change the file in between; tests that need a
    // change in between call listed and CancelUnsentRecords separately.
    CancellationOutcome cancel(char16_t letter, const QString &path, const std::vector<qint32> &numbers)
    {
        return CancelUnsentRecords(path, mode(letter), listed(letter, numbers), op);
    }

    // RGM: 1 production sent, 2 washing sent, 3 production unsent; production 1 then rectified
    // (modify: 4 copy, 5 new version) and washing 2 cancelled by a rectification (6 copy).
    void writeRectifiedMovements()
    {
        // This note is replaced by the rectification's reason once record 1 is rectified, as the
        // test of an undone rectification checks.
        MovementRecord first = production(day(1), 100, 200);
        first.Note = u"COTTA 12"_s;
        InsertMovement(rgm(), first, nullptr, op);
        InsertMovement(rgm(), washing(day(2), 200, 210), nullptr, op);
        // Only records 1 and 2 exist at this point, so production 3, inserted next, stays unsent.
        sendAll(rgm(), 1, day(10));
        InsertMovement(rgm(), production(day(3), 300, 400), nullptr, op);
        ASSERT_TRUE(RectifyMovement(rgm(), stored(rgm(), 1), production(day(1), 100, 250), RectifyKind::Modify,
                                    u"LITRI ERRATI"_s, op));
        ASSERT_TRUE(RectifyMovement(rgm(), stored(rgm(), 2), {}, RectifyKind::Cancel, u"NON FATTO"_s, op));
        // Each rectified record keeps its place with its copy and new version right after it, and
        // production 3 keeps its own place at the end.
        ASSERT_EQ(numbersOf(ReadMovements(rgm())), (std::vector<qint32>{1, 4, 5, 2, 6, 3}));
    }
};

TEST_F(CancellationTest, EachKindListsItsRecordsInFileOrderAndCopiesThemIntoTheListFile)
{
    writeRectifiedMovements();
    // DER: E 01 sent and rectified (3 copy, 4 new version), R 02 unsent.
    InsertMovement(der(), taxRecord(u"E", u"01", 100), nullptr, op);
    sendAll(der());
    InsertMovement(der(), taxRecord(u"R", u"02", 20), nullptr, op);
    ASSERT_TRUE(RectifyMovement(der(), stored(der(), 1), taxRecord(u"E", u"01", 110), RectifyKind::Modify,
                                u"IMPORTO"_s, op));
    // Raw materials are never sent: all of them are listed.
    writeRecords(mpr(), {rawMaterial(day(1), u"C", 10), rawMaterial(day(1), u"S", 4)});
    writeRecords(prv(), {preventive(1, day(1), 1, 1000, day(1)), preventive(2, day(2), 2, 900, 0)});
    writeRecords(protrete(), {request(1, u"R", 1), request(2, u"M", 0)});

    struct Case {
        char16_t letter;
        QString caption;
        std::vector<qint32> rows;
    };
    // In RGM records 1 and 2 are sent and superseded and copies 4 and 6 belong to kind c, so kind
    // C lists new version 5 and unsent production 3 in file order. In DER the rectification puts
    // copy 3 and new version 4 after record 1 and ahead of R 02. The raw materials are written as
    // given, with record number 0, so both rows show 0.
    const std::vector<Case> cases{
        {u'C', u"Cancella produzioni e lavaggi non ancora inviati al servizio telematico"_s, {5, 3}},
        {u'c', u"Cancella le rettifiche di produzioni e lavaggi non ancora inviate al servizio telematico"_s, {4, 6}},
        {u'T', u"Cancella i record tributi E,R, non ancora inviati al servizio telematico"_s, {4, 2}},
        {u't', u"Cancella le rettifiche dei tributi E,R, non ancora inviate al servizio telematico"_s, {3}},
        {u'P', u"Cancella i movimenti di carico e scarico delle materie prime"_s, {0, 0}},
        {u'R', u"Cancella le richieste dei Registri Telematici"_s, {1, 2}},
        {u'p', u"Cancella le comunicazioni preventive"_s, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(QChar(c.letter)).toStdString());
        const auto kind = cancellationMode(QChar(c.letter));
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(kind->caption, c.caption);
        // Rows and records must match one to one, each row being the text of its record.
        const CancellationList list = buildCancellationList(*kind, folder.folders(), u"2015"_s);
        EXPECT_EQ(numbersOf(list.records), c.rows);
        ASSERT_EQ(list.rows.size(), qsizetype(list.records.size()));
        for (std::size_t i = 0; i < list.records.size(); ++i)
            EXPECT_EQ(list.rows[qsizetype(i)], cancellationRowText(*kind, list.records[i]));

        // Row i of the list is record i of CANCELLA.MOV, byte for byte as stored.
        QByteArray expected;
        for (const MovementRecord &r : list.records)
            expected += layout::toBytes(layout::padded(r));
        // Each build rewrites the list file, so after every case it holds only that kind's
        // records.
        EXPECT_EQ(TempProgramFolder::readBytes(listFile()), expected);
    }
    EXPECT_FALSE(cancellationMode(u'M').has_value());
}

// The list file starts with 1184 bytes of junk, two records of 592 bytes. Building a list for
// 2017, whose RGM file does not exist, creates that file, lists nothing and empties the list file,
// so rows 0 and 1 read back nothing instead of the junk.
TEST_F(CancellationTest, AMissingFileIsCreatedEmptyAndAnOldListFileIsReplaced)
{
    TempProgramFolder::writeBytes(listFile(), QByteArray(592 * 2, 'x'));
    const CancellationList list = buildCancellationList(mode(u'C'), folder.folders(), u"2017"_s);
    EXPECT_TRUE(list.records.empty());
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2017, u"RGM"_s)));
    EXPECT_EQ(TempProgramFolder::readBytes(listFile()), QByteArray());
    EXPECT_TRUE(readCancellationCopies(folder.folders(), {0, 1}).empty());
}

TEST_F(CancellationTest, RowTextsOfEachKindOfRecord)
{
    MovementRecord brew = production(day(3), 300, 400);
    brew.Litres = 1234.5;
    brew.DegreesPlato = 12.25;
    brew.Description = u"  BIONDA  "_s;
    MovementRecord e = taxRecord(u"E", u"03", 1234.5);
    MovementRecord r = taxRecord(u"R", u"21", 120);
    r.HectolitreDegrees = 15;    // sanction
    r.PecDate = 3.456;           // interest
    // An unload shows SCARICO where a load shows CARICO; 12.5 prints with one decimal as 12,5,
    // while 1500 prints with none as 1.500.
    MovementRecord unload = rawMaterial(day(4), u"S", 12.5);
    unload.Description = u"MOLINO ROSSI"_s;

    // Numbers use a dot for thousands and a comma for decimals, so 1234.5 litres print as 1.234,5,
    // and descriptions lose their surrounding blanks. Interest 3.456 prints with two decimals as
    // 3,46. The request letter of a registry request is spelt out: R as RILASCIO, M as MODIFICA, F
    // as CHIUSURA, A as ANNULLA.
    const std::vector<std::tuple<char16_t, MovementRecord, QString>> cases{
        {u'C', brew, u" PRODUZIONE del 03/03/2015 litri 1.234,5 | grado 12,25  - BIONDA"_s},
        {u'c', washing(day(4), 12000, 12015), u" LAVAGGIO del 04/03/2015 - iniziale 12.000  finale 12.015"_s},
        {u'T', e, u"03/2015 accisa a debito 1.234,50  capitolo 1411"_s},
        {u't', r, u"21/2015 ravvedimento |maggiori tributi: 120,00 |sanzione: 15,00 |interessi: 3,46"_s},
        {u'P', rawMaterial(day(4), u"C", 1500), u" CARICO del 04/03/2015 quantità 1.500 | MALTO MOLINO ROSSI"_s},
        {u'P', unload, u" SCARICO del 04/03/2015 quantità 12,5 | MALTO MOLINO ROSSI"_s},
        {u'p', preventive(1, day(8), 14, 1200.5, 0), u"08/03/2015 N° 14 ROSSA quantità 1.200,5"_s},
        {u'R', request(1, u"R", 1), u"RILASCIO valido dal 01/01/2015 fam.1.001 anno: 2015 n.prot. 41 REGISTRO 1"_s},
        {u'R', request(2, u"M", 1), u"MODIFICA valido dal 01/01/2015 fam.1.002 anno: 2015 n.prot. 42 REGISTRO 2"_s},
        {u'R', request(3, u"F", 1), u"CHIUSURA valido dal 01/01/2015 fam.1.003 anno: 2015 n.prot. 43 REGISTRO 3"_s},
        {u'R', request(4, u"A", 1), u"ANNULLA valido dal 01/01/2015 fam.1.004 anno: 2015 n.prot. 44 REGISTRO 4"_s},
    };
    for (const auto &[letter, record, text] : cases) {
        EXPECT_EQ(cancellationRowText(mode(letter), record), text);
        // Rows read back from a file are padded: the same text.
        EXPECT_EQ(cancellationRowText(mode(letter), layout::padded(record)), text);
    }
}

TEST_F(CancellationTest, RemovingUnsentRecordsLeavesEveryOtherRecordAsItWas)
{
    writeRecords(mpr(), {rawMaterial(day(1), u"C", 10), rawMaterial(day(2), u"C", 20), rawMaterial(day(3), u"S", 5)});
    // The raw materials are written without numbers, so they are numbered 1 to 3 by rewriting the
    // file before listing. Cancelling 1 and 3 must leave only record 2, release the lock marker
    // and show the operator nothing.
    std::vector<MovementRecord> before = TypedRecordFile<MovementRecord>(mpr()).readAll();
    before[0].RecordNumber = 1;
    before[1].RecordNumber = 2;
    before[2].RecordNumber = 3;
    TypedRecordFile<MovementRecord>(mpr()).writeAll(before);

    const CancellationOutcome outcome = cancel(u'P', mpr(), {1, 3});
    EXPECT_EQ(outcome.removed, 2);
    EXPECT_EQ(outcome.refused, 0);
    EXPECT_EQ(TempProgramFolder::readBytes(mpr()), layout::toBytes(before[1]));
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(mpr())));
    EXPECT_TRUE(op.texts().isEmpty());
}

TEST_F(CancellationTest, CancellingAnUnsentRectificationMakesTheSentRecordActiveAgain)
{
    writeRectifiedMovements();
    const std::vector<MovementRecord> before = ReadMovements(rgm());

    // Cancelling copy 4 also removes new version 5 and clears record 1's superseded mark, which
    // leaves record 1 sent.
    const CancellationOutcome outcome = cancel(u'c', rgm(), {4});
    EXPECT_EQ(outcome.removed, 1);
    const std::vector<MovementRecord> after = ReadMovements(rgm());
    // The copy and the new version are gone; production 1 is active again and keeps the
    // rectification's note; the other rectification is untouched.
    EXPECT_EQ(numbersOf(after), (std::vector<qint32>{1, 2, 6, 3}));
    MovementRecord restored = before[0];
    restored.StatusMark = QString();
    EXPECT_EQ(layout::toBytes(layout::padded(after[0])), layout::toBytes(layout::padded(restored)));
    EXPECT_EQ(after[0].Note, u"LITRI ERRATI"_s);
    EXPECT_TRUE(IsSent(after[0]));
    EXPECT_TRUE(IsSuperseded(after[1]));
    // Every record but the restored one keeps its bytes; each is matched by record number against
    // the earlier read.
    for (std::size_t i = 1; i < after.size(); ++i) {
        const auto same = std::find_if(before.begin(), before.end(),
                                       [&](const MovementRecord &r) { return r.RecordNumber == after[i].RecordNumber; });
        EXPECT_EQ(layout::toBytes(*same), layout::toBytes(after[i]));
    }

    // The registration number of the production is its own again: the next movement follows.
    const MovementRecord next = InsertMovement(rgm(), production(day(9), 900, 1000), nullptr, op);
    // The registrations still counting are 1, active again, and 3; superseded 2 and copy 6 do not
    // count, so the next is 3 + 1 = 4.
    EXPECT_EQ(next.RegistrationNumber, 4);
}

TEST_F(CancellationTest, CancellingARectificationOfATaxRecordRestoresItAndKeepsItsNote)
{
    MovementRecord e = taxRecord(u"E", u"01", 100);
    e.Note = u"PRIMO"_s;
    InsertMovement(der(), e, nullptr, op);
    sendAll(der());
    // DER as sent: undoing the rectification must bring the file back to exactly these bytes,
    // including the original note.
    const QByteArray sent = TempProgramFolder::readBytes(der());
    ASSERT_TRUE(RectifyMovement(der(), stored(der(), 1), taxRecord(u"E", u"01", 110), RectifyKind::Modify,
                                u"IMPORTO"_s, op));

    // Record 2 is the copy, because only record 1 existed when it was rectified.
    EXPECT_EQ(cancel(u't', der(), {2}).removed, 1);
    EXPECT_EQ(TempProgramFolder::readBytes(der()), sent);
}

TEST_F(CancellationTest, RemovingANewVersionAloneLeavesTheCopyAndTheSupersededRecord)
{
    writeRectifiedMovements();
    // Removing only new version 5 keeps copy 4 and leaves record 1 superseded.
    EXPECT_EQ(cancel(u'C', rgm(), {5}).removed, 1);
    const std::vector<MovementRecord> after = ReadMovements(rgm());
    EXPECT_EQ(numbersOf(after), (std::vector<qint32>{1, 4, 2, 6, 3}));
    EXPECT_TRUE(IsSuperseded(after[0]));
}

TEST_F(CancellationTest, RecordsChangedSinceTheyWereListedAreLeftInPlace)
{
    writeRectifiedMovements();
    // The copies are taken before the change, as the screen holds them while the operator decides.
    const std::vector<MovementRecord> copies = listed(u'C', {3, 5});
    ASSERT_EQ(copies.size(), 2u);

    // Another workstation sends record 3 meanwhile.
    sendRecords(rgm(), 2, day(20), [](const MovementRecord &r) { return r.RecordNumber == 3; });
    // Production 3 no longer matches its listed copy now that it is sent, so it is refused; new
    // version 5 still matches and is removed.
    const CancellationOutcome outcome = CancelUnsentRecords(rgm(), mode(u'C'), copies, op);
    EXPECT_EQ(outcome.removed, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(numbersOf(ReadMovements(rgm())), (std::vector<qint32>{1, 4, 2, 6, 3}));

    // A record removed and its number taken by a new one: the new one is not what was ticked.
    writeRecords(mpr(), {rawMaterial(day(1), u"C", 10)});
    const std::vector<MovementRecord> listedLoad = listed(u'P', {0});
    ASSERT_EQ(listedLoad.size(), 1u);
    MovementRecord other = rawMaterial(day(1), u"C", 99);
    // The replacement has the same record number 0 as the listed load but a different quantity, so
    // the listed copy no longer matches and the file stays as it is.
    writeRecords(mpr(), {other});
    const QByteArray untouched = TempProgramFolder::readBytes(mpr());
    EXPECT_EQ(CancelUnsentRecords(mpr(), mode(u'P'), listedLoad, op).refused, 1);
    EXPECT_EQ(TempProgramFolder::readBytes(mpr()), untouched);
}

TEST_F(CancellationTest, ARectificationWhoseNewVersionWentOutIsNotUndone)
{
    writeRectifiedMovements();
    const std::vector<MovementRecord> copy = listed(u'c', {4});
    // The operator sent the new version alone.
    sendRecords(rgm(), 2, day(20), [](const MovementRecord &r) { return r.RecordNumber == 5; });
    const QByteArray before = TempProgramFolder::readBytes(rgm());

    // With new version 5 sent, the cancellation of its copy is refused and the file is left byte
    // for byte.
    const CancellationOutcome outcome = CancelUnsentRecords(rgm(), mode(u'c'), copy, op);
    EXPECT_EQ(outcome.removed, 0);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
}

TEST_F(CancellationTest, NothingChosenTouchesNothing)
{
    writeRectifiedMovements();
    const QByteArray before = TempProgramFolder::readBytes(rgm());
    // Held by another workstation: with nothing to remove the lock is not even asked for.
    TempProgramFolder::writeBytes(LockFile::markerPath(rgm()), {});
    // An empty selection returns zero counts without taking the lock, so the other workstation's
    // marker brings no waiting message.
    const CancellationOutcome outcome = CancelUnsentRecords(rgm(), mode(u'C'), {}, op);
    EXPECT_EQ(outcome.removed, 0);
    EXPECT_EQ(outcome.refused, 0);
    EXPECT_EQ(TempProgramFolder::readBytes(rgm()), before);
    EXPECT_TRUE(op.texts().isEmpty());
}

} // namespace
