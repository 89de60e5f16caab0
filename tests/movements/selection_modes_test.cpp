/*
 * Checks the selection modes chosen by a single letter. For each mode it checks the list built
 * from that year's files: the caption, the column titles and widths, which record numbers appear
 * and in what order, and the text of each cell. It also covers how the listing is rewritten into
 * the list file, how a chosen record is looked up again, and which typed years are accepted. The
 * fixture writes the files through InsertMovement and RectifyMovement and stamps flows with
 * sendAll and sendRecords. Record numbers follow the order of those writes, so reordering a
 * helper's steps changes every expected row.
 */
#include "movements/selection_modes.h"

#include "movements/movement_file.h"
#include "recordstore/list_file.h"
#include "selection_fixtures.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace fixtures;

namespace {

// Column titles of the listing, compared whole against the k*Titles lists, so both text and order
// count.
QStringList titlesOf(const SelectionList &list)
{
    return list.listing.columnTitles;
}

// Row codes in list order; the expectations are record numbers, so a change in sort order shows up
// here.
std::vector<qint32> codesOf(const SelectionList &list)
{
    std::vector<qint32> codes;
    for (const ListRow &row : list.rows)
        codes.push_back(row.code);
    return codes;
}

// Expected header texts exactly as shown, including the trailing space in "DATA e ORA PEC ".
const QStringList kMovementTitles{u"DATA MOV."_s, u"CAUSALE"_s, u"N. e DATA DOCUMENTO"_s, u"DATA e ORA PEC "_s,
                                  u"LITRI"_s, u"GRADO"_s, u"MISURATORE"_s, u"Tipo di birra"_s, u"NOTA"_s};
// Modes that list sent records (E, e, D) show the flow as an extra last column.
const QStringList kMovementTitlesWithFlow = kMovementTitles + QStringList{u"N. FLUSSO"_s};
const QStringList kTaxTitles{u"TIPO RECORD"_s, u"PERIODO"_s, u"IMPORTO"_s, u"N. FLUSSO"_s, u"NOTA"_s};
const QStringList kPreventiveTitles{u"DATA"_s, u"NUM."_s, u"TIPO DI BIRRA"_s, u"LITRI"_s, u"TINI"_s, u"DATA e ORA"_s};
const QStringList kRequestTitles{u"VALIDO DAL"_s, u"FAM."_s, u"ANNO"_s, u"N.PROT."_s, u"TITOLO"_s};

// One file of each kind for 2015, written through the record operations the entry screens use,
// with flows stamped as the transmission stamps them.
class SelectionModesTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;

    QString rgm() const { return folder.folders().yearFile(2015, u"RGM"_s); }
    QString der() const { return folder.folders().yearFile(2015, u"DER"_s); }
    QString prv() const { return folder.folders().yearFile(2015, u"PRV"_s); }
    // Unlike the three year files, PROTRETE.DAT is a general data file, which is why the request
    // modes ignore the typed year.
    QString protrete() const { return folder.folders().generalDataFile(u"PROTRETE.DAT"_s); }

    // Rereads the whole file on each call and returns the first record with that number; if none
    // matches it adds a non-fatal failure and returns a default record so the test can go on.
    MovementRecord stored(const QString &path, qint32 number)
    {
        for (const MovementRecord &r : ReadMovements(path))
            if (r.RecordNumber == number)
                return r;
        ADD_FAILURE() << "no record " << number;
        return {};
    }

    // RGM: 1 production and 2 washing, sent; 3 production sent then rectified with a new
    // version (3 superseded, 4 its cancellation copy, 5 the new version); 6 production unsent;
    // 7 washing sent then cancelled by a rectification (8 its copy).
    void writeMovements()
    {
        InsertMovement(rgm(), production(day(1), 100, 200), nullptr, op);
        InsertMovement(rgm(), washing(day(2), 200, 210), nullptr, op);
        InsertMovement(rgm(), production(day(3), 300, 400), nullptr, op);
        // Flow 1 stamps records 1 to 3, so 3 can be rectified next.
        sendAll(rgm(), 1, day(10));
        MovementRecord changed = production(day(3), 300, 420);
        // The ASSERT only returns from this helper; the calling test keeps running on a
        // half-written file.
        ASSERT_TRUE(RectifyMovement(rgm(), stored(rgm(), 3), changed, RectifyKind::Modify, u"LITRI ERRATI"_s, op));
        InsertMovement(rgm(), production(day(5), 500, 600), nullptr, op);
        InsertMovement(rgm(), washing(day(6), 600, 610), nullptr, op);
        // Flow 2 carries only record 7, leaving 6 unsent.
        sendRecords(rgm(), 2, day(11), [](const MovementRecord &r) { return r.RecordNumber == 7; });
        ASSERT_TRUE(RectifyMovement(rgm(), stored(rgm(), 7), {}, RectifyKind::Cancel, u"MAI FATTO"_s, op));
        // The cancellation copy of 7 is appended as 8, so the file stays in number order.
        ASSERT_EQ(numbersOf(ReadMovements(rgm())), (std::vector<qint32>{1, 2, 3, 4, 5, 6, 7, 8}));
    }

    // DER: E 01 (1) and R 02 (2) sent, E 03 (3) unsent, E 04 (4) sent then rectified
    // (5 its copy, 6 its new version).
    void writeTaxRecords()
    {
        InsertMovement(der(), taxRecord(u"E", u"01", 100), nullptr, op);
        InsertMovement(der(), taxRecord(u"R", u"02", 20), nullptr, op);
        InsertMovement(der(), taxRecord(u"E", u"04", 400), nullptr, op);
        // Flow 3 carries the first three tax records before E 03 exists.
        sendAll(der(), 3, day(12));
        // Inserted after the send, so it gets number 4 and stays unsent.
        InsertMovement(der(), taxRecord(u"E", u"03", 300), nullptr, op);
        ASSERT_TRUE(RectifyMovement(der(), stored(der(), 3), taxRecord(u"E", u"04", 410), RectifyKind::Modify,
                                    u"IMPORTO"_s, op));
        // Period order puts the E of 03 (number 4) before the one of 04 (number 3).
        ASSERT_EQ(numbersOf(ReadMovements(der())), (std::vector<qint32>{1, 2, 4, 3, 5, 6}));
    }

    void writePreventive()
    {
        // Written directly, without the record operations. Only the record whose last argument is
        // 0 is expected in mode I.
        writeRecords(prv(), {preventive(1, day(1), 1, 1000, day(1)), preventive(2, day(4), 2, 1200, 0),
                             preventive(3, day(8), 3, 900.5, day(7))});
    }

    void writeRequests()
    {
        // Only requests 1 and 4 combine the letter R with a non-zero third argument, and those two
        // are the only ones the request modes are expected to list, latest first.
        writeRecords(protrete(), {request(1, u"R", 1), request(2, u"M", 2), request(3, u"R", 0),
                                  request(4, u"R", 3), request(5, u"F", 0)});
    }
};

TEST_F(SelectionModesTest, EveryModeListsItsRowsInItsOrderUnderItsCaptionAndTitles)
{
    writeMovements();
    writeTaxRecords();
    writePreventive();
    writeRequests();

    // One row per mode letter: the caption, titles and row codes that mode must produce.
    struct Case {
        char16_t letter;
        QString caption;
        QStringList titles;
        std::vector<qint32> rows;
    };
    const std::vector<Case> cases{
        // Unsent, cancellation copies and new versions included; the latest first.
        {u'M', u"MODIFICA UNA PRODUZIONE O UN LAVAGGIO NON INVIATO"_s, kMovementTitles, {8, 6, 5, 4}},
        // Sent, active insertions: superseded records never appear.
        {u'E', u"RETTIFICA: cancella un movimento già inviato al sistema telematico"_s, kMovementTitlesWithFlow,
         {2, 1}},
        {u'e', u"RETTIFICA: modifica i dati di un movimento già inviato al sistema telematico"_s,
         kMovementTitlesWithFlow, {2, 1}},
        {u'D', u"MOSTRA I DETTAGLI DI UN MOVIMENTO "_s, kMovementTitlesWithFlow, {8, 6, 5, 4, 2, 1}},
        // Tax records in file order.
        {u'T', u"RETTIFICA: cancella tributi già inviati"_s, kTaxTitles, {1, 2}},
        {u't', u"RETTIFICA: modifica i dati dei tributi già inviati"_s, kTaxTitles, {1, 2}},
        {u'C', u"ARCHIVIO COMUNICAZIONI PREVENTIVE"_s, kPreventiveTitles, {3, 2, 1}},
        {u'I', u"COMUNICAZIONI PREVENTIVE DA INVIARE"_s, kPreventiveTitles, {2}},
        // Releases already sent, whatever the year typed.
        {u'P', u"REGISTRA IL PROTOCOLLO ATTRIBUITO"_s, kRequestTitles, {4, 1}},
        {u'F', u"CHIUSURA DEL REGISTRO TELEMATICO"_s, kRequestTitles, {4, 1}},
        {u'm', u"MODIFICA IL REGISTRO TELEMATICO"_s, kRequestTitles, {4, 1}},
        {u'A', u"ANNULLA REGISTRO TELEMATICO"_s, kRequestTitles, {4, 1}},
    };
    // SCOPED_TRACE tags every failure with the mode letter, since all cases share one test.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(QChar(c.letter)).toStdString());
        const auto mode = selectionMode(QChar(c.letter));
        ASSERT_TRUE(mode.has_value());
        // The year is passed as text, the way the year field hands it over.
        const SelectionList list = buildSelectionListFile(*mode, folder.folders(), u"2015"_s);
        EXPECT_EQ(list.listing.title, c.caption);
        EXPECT_EQ(titlesOf(list), c.titles);
        // There is one width per title and one column per title in every row, so a mode's row
        // texts, titles and widths must grow together.
        EXPECT_EQ(list.listing.widths.size(), std::size_t(c.titles.size()));
        EXPECT_EQ(codesOf(list), c.rows);
        for (const ListRow &row : list.rows)
            EXPECT_EQ(row.columns.size(), c.titles.size());
    }

    // Once the flow has carried them, the new versions can be rectified in turn; the
    // cancellation copies, sent too, never can.
    sendAll(rgm(), 4, day(20));
    // Flow 5 carries DER records 4, 5 and 6, just as flow 4 carried RGM's 4, 5, 6 and 8.
    sendAll(der(), 5, day(20));
    // After flow 4, the new version 5 and production 6 become rectifiable; the copies 4 and 8
    // never do.
    EXPECT_EQ(codesOf(buildSelectionListFile(*selectionMode(u'E'), folder.folders(), u"2015"_s)),
              (std::vector<qint32>{6, 5, 2, 1}));
    // Every RGM record is now sent, so mode M has nothing left to modify.
    EXPECT_EQ(codesOf(buildSelectionListFile(*selectionMode(u'M'), folder.folders(), u"2015"_s)),
              std::vector<qint32>{});
    // Tax mode t stays in file order: 4 is the former unsent E 03, 6 is the new version, and
    // superseded 3 and copy 5 drop out.
    EXPECT_EQ(codesOf(buildSelectionListFile(*selectionMode(u't'), folder.folders(), u"2015"_s)),
              (std::vector<qint32>{1, 2, 4, 6}));

    // Letters are case-sensitive: 'P' is a mode, 'p' is not.
    EXPECT_FALSE(selectionMode(u'X').has_value());
    EXPECT_FALSE(selectionMode(u'p').has_value());
}

TEST_F(SelectionModesTest, ListsAreRebuiltInTheListFileAndAMissingFileListsNothing)
{
    const QString listFile = folder.folders().tempFile(u"TABELLA.TXT"_s);
    // Stale content in the list file proves it is rewritten and not appended to.
    TempProgramFolder::writeBytes(listFile, "VECCHIA RIGA\r\n@99\r\n");

    // 2016 has no RGM file. The list is empty, the list file is truncated to nothing, and no year
    // file gets created.
    const SelectionList empty = buildSelectionListFile(*selectionMode(u'M'), folder.folders(), u"2016"_s);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_EQ(TempProgramFolder::readBytes(listFile), QByteArray());
    EXPECT_FALSE(QFile::exists(folder.folders().yearFile(2016, u"RGM"_s))) << "a reading screen creates nothing";

    MovementRecord noted = washing(day(2), 200, 210);
    noted.Note = u"PULIZIA"_s;
    InsertMovement(rgm(), noted, nullptr, op);
    InsertMovement(rgm(), production(day(1), 1000, 2000), nullptr, op);
    // The return value is ignored; only the list file is checked. Each row is written as its first
    // column, then "@" and the code, then every other column on its own line after a tab, with
    // CRLF endings.
    buildSelectionListFile(*selectionMode(u'M'), folder.folders(), u"2015"_s);
    // Latest record first: the production inserted last lands first in the file, so the list
    // shows the washing (number 1, second in the file) first.
    EXPECT_EQ(TempProgramFolder::readBytes(listFile),
              QByteArray("02/03/2015\r\n@1\r\n\tLAVAGGIO\r\n\t\r\n\t\r\n\t\r\n\t\r\n\t200 - 210\r\n\t\r\n"
                         "\tPULIZIA\r\n"
                         "01/03/2015\r\n@2\r\n\tPRODUZIONE\r\n\t10 del 01/03/2015\r\n\t28/02/2015 alle 09:30\r\n"
                         "\t1.000\r\n\t12,5\r\n\t1000 - 2000\r\n\tBIONDA\r\n\t\r\n"));
}

TEST_F(SelectionModesTest, RowTextsOfEachKindOfRecord)
{
    // D shows the flow column and M does not; both use the same movement columns otherwise.
    const SelectionMode details = *selectionMode(u'D');
    const SelectionMode modify = *selectionMode(u'M');

    // Litres 1234.5 shows as "1.234,5" (dot for thousands, comma for decimals), the note is
    // trimmed, and flow 7 of 9 April shows as "0409.C07".
    MovementRecord sent = production(day(3), 300, 1534);
    sent.Litres = 1234.5;
    sent.DegreesPlato = 11.25;
    sent.Note = u"  NOTA  "_s;
    sent.FlowNumber = 7;
    sent.FlowDate = day(9, 4);
    EXPECT_EQ(selectionRowColumns(details, sent),
              (QStringList{u"03/03/2015"_s, u"PRODUZIONE"_s, u"3 del 03/03/2015"_s, u"02/03/2015 alle 09:30"_s,
                           u"1.234,5"_s, u"11,25"_s, u"300 - 1534"_s, u"BIONDA"_s, u"NOTA"_s, u"0409.C07"_s}));
    // Without the flow column in mode M; an unsent record names no flow in the others.
    EXPECT_EQ(selectionRowColumns(modify, sent).size(), 9);
    // Zeroing both flow fields is what makes the last column empty.
    MovementRecord unsent = sent;
    unsent.FlowNumber = 0;
    unsent.FlowDate = 0;
    EXPECT_EQ(selectionRowColumns(details, unsent).last(), QString());

    // A washing fills only the date, the cause and the meter range; every other column is an empty
    // string.
    EXPECT_EQ(selectionRowColumns(details, washing(day(4), 1534, 1540)),
              (QStringList{u"04/03/2015"_s, u"LAVAGGIO"_s, {}, {}, {}, {}, u"1534 - 1540"_s, {}, {}, {}}));

    // Tax amounts are right-aligned to 12 characters with two decimals: "    1.234,50" is 4 spaces
    // plus 8 characters. The flow shows as month, day, ".C" and two digits, e.g. 5 January with
    // flow 12 gives "0105.C12".
    const SelectionMode tax = *selectionMode(u'T');
    MovementRecord e = taxRecord(u"E", u"03", 1234.5);
    e.FlowNumber = 2;
    e.FlowDate = day(16, 4);
    e.Note = u"SALDO"_s;
    EXPECT_EQ(selectionRowColumns(tax, e),
              (QStringList{u"ACCISE - E "_s, u"03-2015"_s, u"    1.234,50"_s, u"0416.C02"_s, u"SALDO"_s}));
    MovementRecord r = taxRecord(u"R", u"21", 7);
    r.FlowNumber = 12;
    r.FlowDate = day(5, 1, 2016);
    EXPECT_EQ(selectionRowColumns(tax, r),
              (QStringList{u"RAVVEDIMENTO-R"_s, u"21-2015"_s, u"        7,00"_s, u"0105.C12"_s, {}}));

    // Litres here round to two decimals (1200.125 gives "1.200,13"). A last argument of 9999 makes
    // the date-time column show "- - -".
    const SelectionMode archive = *selectionMode(u'C');
    EXPECT_EQ(selectionRowColumns(archive, preventive(1, day(8), 14, 1200.125, day(7))),
              (QStringList{u"08/03/2015"_s, u"14"_s, u"ROSSA"_s, u"1.200,13"_s, u"T1-T2"_s, u"07/03/2015 - 10:15"_s}));
    EXPECT_EQ(selectionRowColumns(archive, preventive(1, day(8), 14, 1200, 9999)).last(), u"- - -"_s);

    EXPECT_EQ(selectionRowColumns(*selectionMode(u'P'), request(2, u"R", 1)),
              (QStringList{u"01/01/2015"_s, u"1002"_s, u"2015"_s, u"42"_s, u"REGISTRO 2"_s}));
}

// With no records every column keeps its base width. Only the beer-type and note columns widen, to
// the length of their longest text: 34 and 25 characters in the second case.
TEST_F(SelectionModesTest, GrowingColumnsWidenToTheirLongestTextTheOthersKeepTheirWidth)
{
    const SelectionMode modify = *selectionMode(u'M');
    EXPECT_EQ(buildSelectionList(modify, {}).listing.widths,
              (std::vector<int>{11, 12, 20, 17, 6, 6, 11, 14, 5}));

    MovementRecord longBeer = production(day(3), 300, 400, u"DOPPIO MALTO AMBRATA ALLA CASTAGNA"_s);
    longBeer.Note = u"UNA NOTA DI VENTICINQUE C"_s;
    // Litres keeps width 6 however long its text.
    longBeer.Litres = 123456789.12345; // fixed columns do not grow
    EXPECT_EQ(buildSelectionList(modify, {longBeer, production(day(4), 400, 500)}).listing.widths,
              (std::vector<int>{11, 12, 20, 17, 6, 6, 11, 34, 25}));

    EXPECT_EQ(buildSelectionList(*selectionMode(u'I'), {preventive(1, day(8), 1, 123456.5, 0)}).listing.widths,
              (std::vector<int>{11, 5, 14, 10, 5, 19}));
    MovementRecord titled = request(1, u"R", 1);
    titled.Note = u"REGISTRO DELLA PRODUZIONE"_s;
    // A 25-character title widens the last request column to 25.
    EXPECT_EQ(buildSelectionList(*selectionMode(u'A'), {titled}).listing.widths,
              (std::vector<int>{11, 5, 5, 8, 25}));
}

TEST_F(SelectionModesTest, TheChosenRecordIsFoundInTheFileOfItsMode)
{
    writeMovements();
    writeRequests();
    // Record 2 is the washing, sent by flow 1. The found record comes back with its cause code
    // trimmed.
    const auto found = findSelectedRecord(*selectionMode(u'E'), folder.folders(), u"2015"_s, 2);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->CauseCode, u"129"_s); // trimmed
    // The request file does not depend on the year, so even "2099" finds request 4.
    EXPECT_EQ(findSelectedRecord(*selectionMode(u'A'), folder.folders(), u"2099"_s, 4)->Note, u"REGISTRO 4"_s);
    // An unknown number and a year with no file both give an empty optional, not an error.
    EXPECT_FALSE(findSelectedRecord(*selectionMode(u'E'), folder.folders(), u"2015"_s, 99).has_value());
    EXPECT_FALSE(findSelectedRecord(*selectionMode(u'E'), folder.folders(), u"2014"_s, 1).has_value());
}

// Accepted years are exactly four characters and between 2008 and 2060; signs, spaces, short and
// long strings are all refused.
TEST(SelectableYear, FourDigitsFrom2008To2060)
{
    const std::vector<std::pair<QString, bool>> cases{
        {u"2008"_s, true}, {u"2015"_s, true}, {u"2060"_s, true}, {u"2007"_s, false}, {u"2061"_s, false},
        {u""_s, false},    {u"201"_s, false}, {u"20150"_s, false}, {u"-201"_s, false}, {u"20 5"_s, false},
    };
    for (const auto &[year, selectable] : cases)
        EXPECT_EQ(isSelectableYear(year), selectable) << year.toStdString();
}

} // namespace
