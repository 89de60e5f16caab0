/*
 * Tests how menu commands are carried out. applyRunState changes the shared RunState for a
 * command. openChosenRecord reads the record picked on a selection screen from its year or general
 * file and decides which screen it calls for. runMenuCommand drives the gate, the selection and
 * the screen through CommandHooks. A Recorder logs each hook call as text, so tests compare the
 * exact order of actions; ChosenRecordTest writes fresh record files for each test.
 */
#include "movements/movement_record.h"
#include "recordstore/clock.h"
#include "recordstore/command_gate.h"
#include "recordstore/record_file.h"
#include "shell/command_dispatch.h"
#include "ui/run_state.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Finds a command by its caption, & accelerator included. Throwing on a miss makes a mistyped
// caption fail the test at once instead of dereferencing null.
const MenuCommand &command(const QString &caption)
{
    const MenuCommand *found = findMenuCommand(caption);
    if (!found)
        throw std::runtime_error("no menu command " + caption.toStdString());
    return *found;
}

// Starts from a blank layout, sets only number, cause code, kind and description, then pads the
// record to the layout. The padding is why the selected record is checked to come back trimmed.
MovementRecord movement(qint32 number, const QString &causeCode, const QString &kind = u"C"_s)
{
    MovementRecord record = layout::blank<MovementRecord>();
    record.RecordNumber = number;
    record.CauseCode = causeCode;
    record.RecordKind = kind;
    record.Description = u"BIONDA "_s + QString::number(number);
    return layout::padded(record);
}

// Writes the records in the given order as the whole content of the file.
void writeRecords(const QString &path, const std::vector<MovementRecord> &records)
{
    TypedRecordFile<MovementRecord>(path).writeAll(records);
}

// A run state where every value differs from what any command would set.
RunState dirtyState()
{
    RunState run;
    run.ScreenMode = u'Z';
    run.ActionTag = 99;
    run.ModifyFlag = true;
    run.RectifyCancelFlag = true;
    run.RectifyModifyFlag = true;
    run.SelectedRecord.RecordNumber = 42;
    run.CurrentYear = u"1999"_s;
    run.CurrentTableCode = u"OLD"_s;
    run.SingleInsertMode = true;
    return run;
}

// Each row is the full state expected after applying the command to dirtyState. A value equal to
// the dirty one (Z, 99, OLD, 1999, 42) means the command leaves that field alone. Nuova
// Produzione, for example, clears the three flags and sets the selected record number to 0.
TEST(ApplyRunState, SetsWhatTheCommandNamesAndKeepsTheRest)
{
    const FixedClock clock(QDate(2015, 3, 10));
    const struct {
        QString caption;
        QChar mode;
        int tag;
        bool modify, rectifyCancel, rectifyModify;
        QString table;
        bool singleInsert;
        QString year;
        qint32 recordNumber;
    } cases[] = {
        // caption                                   mode   tag  M      RC     RM     table          SI     year       rec
        {u"&Nuova Produzione"_s,                      u'Z', 99, false, false, false, u"OLD"_s,      true,  u"1999"_s, 0},
        {u"&Modifica dati non inviati"_s,             u'M', 12, true,  false, false, u"OLD"_s,      true,  u"1999"_s, 42},
        {u"R&ettifica: Annulla comunicazione"_s,      u'E', 16, false, true,  false, u"OLD"_s,      true,  u"1999"_s, 42},
        {u"Re&ttifica: Modifica Record E/R"_s,        u't', 2,  false, false, true,  u"OLD"_s,      true,  u"1999"_s, 42},
        // Preventive communications: ModifyFlag set, RectifyModifyFlag cleared, nothing else.
        {u"&Modifica Comunicazione Preventiva"_s,     u'C', 99, true,  true,  false, u"OLD"_s,      true,  u"1999"_s, 42},
        {u"&Nuova Comunicazione Preventiva"_s,        u'Z', 99, false, true,  true,  u"OLD"_s,      true,  u"1999"_s, 42},
        // Raw materials: ModifyFlag only.
        {u"&Carichi / Scarichi"_s,                    u'Z', 99, false, true,  true,  u"OLD"_s,      true,  u"1999"_s, 42},
        {u"&Uffici Doganali"_s,                       u'Z', 3,  true,  true,  true,  u"TA03"_s,     false, u"1999"_s, 42},
        {u"&Tabella materie prime"_s,                 u'Z', 99, true,  true,  true,  u"MATPRIME"_s, false, u"1999"_s, 42},
        {u"&Protocolli Registri"_s,                   u'Z', 99, true,  true,  true,  u"PROTOCOLLI"_s, true, u"1999"_s, 42},
        {u"&Bilancio annuo di materia ed energia"_s,  u'Z', 99, true,  true,  true,  u"OLD"_s,      true,  u"2015"_s, 42},
        {u"&Esegue FirmaVerifica"_s,                  u'Z', 100, true, true,  true,  u"OLD"_s,      true,  u"1999"_s, 42},
        // Tag 1 here does not share a handler: ActionTag stays.
        {u"R&egistra il protocollo attribuito"_s,     u'P', 99, true,  true,  true,  u"OLD"_s,      true,  u"1999"_s, 42},
        {u"Ricerca &Produzioni e Lavaggi"_s,          u'Z', 99, true,  true,  true,  u"OLD"_s,      true,  u"1999"_s, 42},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        RunState run = dirtyState();
        // The fixed clock of 10 Mar 2015 is where the "2015" set by the yearly balance command
        // comes from.
        applyRunState(command(c.caption), run, clock);
        EXPECT_EQ(run.ScreenMode, c.mode);
        EXPECT_EQ(run.ActionTag, c.tag);
        EXPECT_EQ(run.ModifyFlag, c.modify);
        EXPECT_EQ(run.RectifyCancelFlag, c.rectifyCancel);
        EXPECT_EQ(run.RectifyModifyFlag, c.rectifyModify);
        EXPECT_EQ(run.CurrentTableCode, c.table);
        EXPECT_EQ(run.SingleInsertMode, c.singleInsert);
        EXPECT_EQ(run.CurrentYear, c.year);
        EXPECT_EQ(run.SelectedRecord.RecordNumber, c.recordNumber);
    }
}

// Writes an RGM 2015 file with cause codes 114, 129 and 999, a DER 2015 file with kinds E, R and
// X, a PRV 2015 file, an MPR file for 2014 only, and the general PROTRETE.DAT. There is no 2013
// file and no MPR 2015 file.
class ChosenRecordTest : public ::testing::Test {
protected:
    ChosenRecordTest()
    {
        writeRecords(folders().yearFile(2015, u"RGM"_s),
                     {movement(1, u"114"_s), movement(2, u"129"_s), movement(7, u"999"_s)});
        writeRecords(folders().yearFile(2015, u"DER"_s),
                     {movement(1, u""_s, u"E"_s), movement(2, u""_s, u"R"_s), movement(3, u""_s, u"X"_s)});
        writeRecords(folders().yearFile(2015, u"PRV"_s), {movement(4, u""_s)});
        writeRecords(folders().yearFile(2014, u"MPR"_s), {movement(5, u""_s)});
        writeRecords(folders().generalDataFile(u"PROTRETE.DAT"_s), {movement(6, u""_s)});
    }

    const Folders &folders() const { return m_program.folders(); }

    // Acts as the selection screen: it stores the picked number and year in run, then asks
    // openChosenRecord for the screen.
    std::optional<ScreenId> choose(const QString &caption, qint32 number, const QString &year, RunState &run)
    {
        run.SelectedRecordNumber = number;
        run.SelectedYear = year;
        return openChosenRecord(command(caption), folders(), run);
    }

private:
    TempProgramFolder m_program;
};

// Each case states the screen opened, or nullopt when nothing opens. Record numbers are looked up
// in the file chosen by command and year, so number 3 in RGM, a 2013 year, a year with a path in
// it, and MPR for 2015 all open nothing. Telematic register commands use the general file and
// ignore the year.
TEST_F(ChosenRecordTest, OpensTheScreenTheRecordCallsFor)
{
    using S = ScreenId;
    const struct {
        QString caption;
        qint32 number;
        QString year;
        std::optional<ScreenId> screen;
    } cases[] = {
        // Productions by CauseCode "114", any other code is a washing.
        {u"&Modifica dati non inviati"_s, 1, u"2015"_s, S::FPRODUZIONE},
        {u"&Modifica dati non inviati"_s, 2, u"2015"_s, S::FLAVAGGIO},
        {u"R&ettifica: Annulla comunicazione"_s, 7, u"2015"_s, S::FLAVAGGIO},
        {u"Re&ttifica: Modifica comunicazione"_s, 1, u"2015"_s, S::FPRODUZIONE},
        {u"Mostra i &dettagli di un movimento"_s, 1, u"2015"_s, S::FMOSTRADETT},
        // Records E and R; any other kind opens nothing.
        {u"R&ettifica: Annulla Record E/R"_s, 1, u"2015"_s, S::FACCISE_DA},
        {u"Re&ttifica: Modifica Record E/R"_s, 2, u"2015"_s, S::FRAVVEDIM},
        {u"R&ettifica: Annulla Record E/R"_s, 3, u"2015"_s, std::nullopt},
        {u"&Modifica Comunicazione Preventiva"_s, 4, u"2015"_s, S::FPREVENTIVA},
        {u"&Invia la comunicazione alla Dogana"_s, 4, u"2015"_s, S::FINVIA_PEC},
        {u"&Modifica"_s, 5, u"2014"_s, S::FCARSCAMP},
        {u"R&egistra il protocollo attribuito"_s, 6, u"2015"_s, S::FPROT_RETE},
        {u"&Modifica Registro Telematico"_s, 6, u""_s, S::FMODPROT_RETE},
        {u"&Chiusura Registro Telematico"_s, 6, u""_s, S::FCHIUANNPROT_RETE},
        {u"&Annulla Registro Telematico"_s, 6, u""_s, S::FCHIUANNPROT_RETE},
        // Nothing chosen, a record no longer in its file, a year without a file, a bad year.
        {u"&Modifica dati non inviati"_s, -1, u"2015"_s, std::nullopt},
        {u"&Modifica dati non inviati"_s, 3, u"2015"_s, std::nullopt},
        {u"&Modifica dati non inviati"_s, 1, u"2013"_s, std::nullopt},
        {u"&Modifica dati non inviati"_s, 1, u"../2015"_s, std::nullopt},
        {u"&Modifica"_s, 5, u"2015"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.caption + u' ' + QString::number(c.number) + u' ' + c.year).toStdString());
        RunState run;
        EXPECT_EQ(choose(c.caption, c.number, c.year, run), c.screen);
    }
}

// The record that is found is copied into SelectedRecord with its padding removed, so the
// description reads "BIONDA 2" and not the padded layout text.
TEST_F(ChosenRecordTest, ChosenRecordBecomesSelectedRecordTrimmed)
{
    RunState run;
    ASSERT_EQ(choose(u"&Modifica dati non inviati"_s, 2, u"2015"_s, run), ScreenId::FLAVAGGIO);
    EXPECT_EQ(run.SelectedRecord.RecordNumber, 2);
    EXPECT_EQ(run.SelectedRecord.CauseCode, u"129"_s);
    EXPECT_EQ(run.SelectedRecord.Description, u"BIONDA 2"_s);

    // Not found: SelectedRecord keeps what it held.
    EXPECT_EQ(choose(u"&Modifica dati non inviati"_s, 3, u"2015"_s, run), std::nullopt);
    EXPECT_EQ(run.SelectedRecord.RecordNumber, 2);
}

// Records what the command asked of the main window.
struct Recorder {
    // One text entry per hook call, in call order, so tests can compare whole sequences.
    QStringList events;
    // The value runGate returns; false must stop the command before any screen opens.
    bool gatePasses = true;
    std::function<void(ScreenId)> selection; // what the selection screen does

    // The lambdas capture this, so the Recorder must outlive the hooks and every command run with
    // them.
    CommandHooks hooks()
    {
        CommandHooks h;
        h.runGate = [this] {
            events << u"gate"_s;
            return gatePasses;
        };
        h.openScreen = [this](ScreenId id) {
            events << u"open "_s + screenName(id);
            // Only the two selection screens run the scripted choice, which lets the operator's
            // pick land in RunState while openScreen is still running, before the command goes on.
            if ((id == ScreenId::FSCEGLIMOVIMENTO || id == ScreenId::FSCEGLICARSCAMP) && selection)
                selection(id);
        };
        h.openAddress = [this](const QString &address) { events << u"address "_s + address; };
        h.startProgram = [this](const QString &program) { events << u"program "_s + program; };
        h.refreshStatusBar = [this] { events << u"status bar"_s; };
        return h;
    }
};

// A failed gate stops a command after the gate entry. Cancella dati non inviati runs no gate, and
// Dati Fiscali refreshes the status bar after its screen. A selection of -1, or of record 3 which
// has no match, opens no further screen.
TEST_F(ChosenRecordTest, CommandsRunGateSelectionAndScreenInOrder)
{
    const FixedClock clock(QDate(2015, 3, 10));
    GateState gate;
    gate.WebConfig = TableRecord::blank();
    gate.ApplConfig = TableRecord::blank();
    // Slot 7 holds the home page and slot 3 the real EDI environment, and slot 0 of ApplConfig
    // holds the signing program. Slot 3 is left empty so that the EDI command logs only the gate.
    gate.WebConfig.Text[7] = u"  https://www.adm.gov.it  "_s;
    gate.WebConfig.Text[3] = u""_s;
    gate.ApplConfig.Text[0] = u"/opt/firma/FirmaVerifica"_s;

    const struct {
        QString caption;
        bool gatePasses;
        qint32 chosen; // what the selection screen returns
        QStringList events;
    } cases[] = {
        {u"&Nuova Produzione"_s, true, 0, {u"gate"_s, u"open FPRODUZIONE"_s}},
        {u"&Nuova Produzione"_s, false, 0, {u"gate"_s}},
        {u"&Cancella dati non inviati"_s, false, 0, {u"open FCANCMOVIM"_s}},
        {u"&Dati Fiscali / Anagrafici"_s, true, 0, {u"open FDATIAZIENDA"_s, u"status bar"_s}},
        {u"&Modifica dati non inviati"_s, true, 2,
         {u"gate"_s, u"open FSCEGLIMOVIMENTO"_s, u"open FLAVAGGIO"_s}},
        {u"&Modifica dati non inviati"_s, false, 2, {u"gate"_s}},
        {u"&Modifica dati non inviati"_s, true, -1, {u"gate"_s, u"open FSCEGLIMOVIMENTO"_s}},
        {u"&Modifica dati non inviati"_s, true, 3, {u"gate"_s, u"open FSCEGLIMOVIMENTO"_s}},
        {u"&Pagina Iniziale Sito delle Dogane"_s, true, 0, {u"gate"_s, u"address https://www.adm.gov.it"_s}},
        {u"&Pagina Iniziale Sito delle Dogane"_s, false, 0, {u"gate"_s}},
        {u"&Ambiente E.D.I. REALE"_s, true, 0, {u"gate"_s}}, // nothing configured, nothing opened
        {u"&Esegue FirmaVerifica"_s, true, 0, {u"gate"_s, u"program /opt/firma/FirmaVerifica"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        RunState run;
        Recorder recorder;
        recorder.gatePasses = c.gatePasses;
        // Captures run and c by reference; it runs inside openScreen during runMenuCommand, so
        // both are still alive.
        recorder.selection = [&](ScreenId) {
            run.SelectedRecordNumber = c.chosen;
            run.SelectedYear = u"2015"_s;
        };
        runMenuCommand(command(c.caption), {folders(), clock, run, gate}, recorder.hooks());
        EXPECT_EQ(recorder.events, c.events);
    }
}

// With no selection hook, an earlier number 1 would open record 1 if it were reused. The command
// resets SelectedRecordNumber to -1 before the selection screen, so nothing opens.
TEST_F(ChosenRecordTest, SelectionClosedWithoutAChoiceNeverReusesTheLastOne)
{
    const FixedClock clock(QDate(2015, 3, 10));
    GateState gate;
    RunState run;
    run.SelectedRecordNumber = 1; // left by an earlier command
    run.SelectedYear = u"2015"_s;
    Recorder recorder;
    runMenuCommand(command(u"&Modifica dati non inviati"_s), {folders(), clock, run, gate}, recorder.hooks());
    EXPECT_EQ(recorder.events, (QStringList{u"gate"_s, u"open FSCEGLIMOVIMENTO"_s}));
    EXPECT_EQ(run.SelectedRecordNumber, -1);
}

// launcherTarget reads the config slot tied to the command and trims it; a command with no target
// gives a null QString.
TEST(LauncherTarget, TakesTheConfiguredEntryTrimmed)
{
    GateState gate;
    gate.WebConfig.Text[3] = u" https://reale "_s;
    gate.WebConfig.Text[5] = u"https://prova"_s;
    gate.WebConfig.Text[7] = u"https://home"_s;
    gate.ApplConfig.Text[0] = u" C:\\Firma\\FirmaVerifica.exe "_s;
    EXPECT_EQ(launcherTarget(command(u"&Ambiente E.D.I. REALE"_s), gate), u"https://reale"_s);
    EXPECT_EQ(launcherTarget(command(u"A&mbiente di Addestramento / Prova"_s), gate), u"https://prova"_s);
    EXPECT_EQ(launcherTarget(command(u"&Pagina Iniziale Sito delle Dogane"_s), gate), u"https://home"_s);
    EXPECT_EQ(launcherTarget(command(u"&Esegue FirmaVerifica"_s), gate), u"C:\\Firma\\FirmaVerifica.exe"_s);
    EXPECT_EQ(launcherTarget(command(u"&Nuova Produzione"_s), gate), QString());
}

} // namespace
