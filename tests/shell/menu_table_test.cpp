/*
 * Checks the static menu command table against a hand-written copy, row by row in menu order. Each
 * row is compared on: submenu path, caption, tag, gate, run-state changes, the screens a command
 * may open, the record file a selection reads, launcher and hidden flag. Further tests check the
 * order of the bar menus, that captions are unique with exactly one accelerator, lookup by
 * caption, and the screen names. The expected rows use the aliases S and F and the constants Y and
 * N to stay compact.
 */
#include "shell/menu_table.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using S = ScreenId;
using F = ChosenRecordFile;

// Submenu captions shared by the expected rows and by the check of the bar order; each keeps its
// "&" as in the menu.
const QString Dati = QStringLiteral("&Dati Aziendali");
const QString Registri = QStringLiteral("&Registri Telematici");
const QString Produzioni = QStringLiteral("&Produzioni / Lavaggi");
const QString Preventive = QStringLiteral("Com&unicazioni preventive");
const QString Tributi = QStringLiteral("&Tributi");
const QString Flussi = QStringLiteral("&Flussi Telematici");
const QString Codici = QStringLiteral("&Codici e Tabelle");
const QString Materie = QStringLiteral("&Materie Prime");

// The field order matches the brace initializers in the rows below. The defaulted last four fields
// let most rows stop after the screens.
struct Expected {
    QStringList path;
    QString caption;
    // Compared as-is with the command's tag.
    int tag;
    // Whether the command runs the gate before opening anything; written Y or N in the rows.
    bool gate;
    // Built with designated initializers, so only the named fields are set and the rest keep their
    // defaults. Rows are compared with the command's changes using ==.
    RunStateChanges changes;
    std::vector<ScreenId> opens; // selection screen first, then every screen the choice may open
    // Set only on rows whose first screen is a selection screen, which names the file the choice
    // is made from.
    F chosenFrom = F::None;
    // Launcher rows open no screen; their list of screens is empty.
    Launcher launcher = Launcher::None;
    // True on exactly two rows, which the main window test reaches only by shortcut.
    bool hidden = false;
};

constexpr bool Y = true;
constexpr bool N = false;

// The menu as the program documents it, one row per command, in menu order.
const std::vector<Expected> &expectedMenu()
{
    // Static, so the table is built once and the returned reference stays valid across tests.
    // Selection commands list FSCEGLIMOVIMENTO or FSCEGLICARSCAMP first, then each screen the
    // choice may open. The last row has an empty path, placing "&Info" on the bar itself.
    static const std::vector<Expected> rows = {
        {{Dati}, u"&Protocolli Registri"_s, 0, Y, {.tableCode = u"PROTOCOLLI"_s}, {S::FPROTREGISTRI}},
        {{Dati}, u"&Tipi di Birra prodotti"_s, 0, N, {.tableCode = u"PRAZ"_s, .singleInsertMode = false}, {S::FPRODAZ}},
        {{Dati}, u"&Dati Fiscali / Anagrafici"_s, 0, N, {}, {S::FDATIAZIENDA}},
        {{Dati}, u"Re&gistra il Cambio Password"_s, 0, N, {}, {S::FCAMBIAPSW}},
        {{Dati, Registri}, u"&Richiesta rilascio Registro Telematico"_s, 0, Y, {}, {S::FRICRETE}},
        {{Dati, Registri}, u"R&egistra il protocollo attribuito"_s, 1, N, {.screenMode = u'P'},
         {S::FSCEGLIMOVIMENTO, S::FPROT_RETE}, F::RegisterRequests},
        {{Dati, Registri}, u"&Modifica Registro Telematico"_s, 2, N, {.screenMode = u'm'},
         {S::FSCEGLIMOVIMENTO, S::FMODPROT_RETE}, F::RegisterRequests},
        {{Dati, Registri}, u"&Chiusura Registro Telematico"_s, 3, N, {.screenMode = u'F'},
         {S::FSCEGLIMOVIMENTO, S::FCHIUANNPROT_RETE}, F::RegisterRequests},
        {{Dati, Registri}, u"&Annulla Registro Telematico"_s, 4, N, {.screenMode = u'A'},
         {S::FSCEGLIMOVIMENTO, S::FCHIUANNPROT_RETE}, F::RegisterRequests},
        {{Dati, Registri}, u"Ca&ncella Richieste"_s, 6, N, {.screenMode = u'R', .actionTag = true}, {S::FCANCMOVIM}},
        {{Dati, Registri}, u"&Invia le richieste al Servizio Telematico"_s, 0, Y, {}, {S::FCREAFIRMAINVIARE_TE}},
        {{Dati, Registri}, u"Rin&uncia Tenuta Registri Telematici"_s, 0, N, {}, {S::FRINUNCIA_RE_TE}},
        {{Dati}, u"P&ercorsi di FirmaeVerifica (path)"_s, 0, N, {}, {S::FPERCORSI}},
        {{Dati}, u"&Indirizzi Web delle Dogane"_s, 0, N, {}, {S::FINDWEB}},

        {{Produzioni, Preventive}, u"&Nuova Comunicazione Preventiva"_s, 0, N, {.modifyFlag = false}, {S::FPREVENTIVA}},
        {{Produzioni, Preventive}, u"&Modifica Comunicazione Preventiva"_s, 1, Y,
         {.screenMode = u'C', .modifyFlag = true, .rectifyModifyFlag = false},
         {S::FSCEGLIMOVIMENTO, S::FPREVENTIVA}, F::Preventive},
        {{Produzioni, Preventive}, u"&Cancella Comunicazione Preventiva"_s, 7, N,
         {.screenMode = u'p', .actionTag = true}, {S::FCANCMOVIM}},
        {{Produzioni, Preventive}, u"&Invia la comunicazione alla Dogana"_s, 2, Y,
         {.screenMode = u'I', .modifyFlag = true, .rectifyModifyFlag = false},
         {S::FSCEGLIMOVIMENTO, S::FINVIA_PEC}, F::Preventive},
        {{Produzioni, Preventive}, u"Im&posta Account della PEC"_s, 0, N, {}, {S::FACCOUNT_PEC}},
        {{Produzioni}, u"&Nuova Produzione"_s, 0, Y,
         {.modifyFlag = false, .rectifyCancelFlag = false, .rectifyModifyFlag = false, .newRecord = true},
         {S::FPRODUZIONE}},
        {{Produzioni}, u"&Lavaggio"_s, 0, Y,
         {.modifyFlag = false, .rectifyCancelFlag = false, .rectifyModifyFlag = false, .newRecord = true},
         {S::FLAVAGGIO}},
        {{Produzioni}, u"&Modifica dati non inviati"_s, 12, Y,
         {.screenMode = u'M', .actionTag = true, .modifyFlag = true, .rectifyCancelFlag = false,
          .rectifyModifyFlag = false},
         {S::FSCEGLIMOVIMENTO, S::FPRODUZIONE, S::FLAVAGGIO}, F::Movements},
        {{Produzioni}, u"&Cancella dati non inviati"_s, 1, N, {.screenMode = u'C', .actionTag = true}, {S::FCANCMOVIM}},
        {{Produzioni}, u"Mostra i &dettagli di un movimento"_s, 18, Y, {.screenMode = u'D', .actionTag = true},
         {S::FSCEGLIMOVIMENTO, S::FMOSTRADETT}, F::Movements},
        {{Produzioni}, u"&Ricerca solo le produzioni"_s, 1, N, {.screenMode = u'P', .actionTag = true}, {S::FRICREGC}},
        {{Produzioni}, u"R&icerca solo i lavaggi"_s, 2, N, {.screenMode = u'L', .actionTag = true}, {S::FRICREGL}},
        {{Produzioni}, u"Ricerca &Produzioni e Lavaggi"_s, 0, N, {}, {S::FRICTUTTO}},
        {{Produzioni}, u"Riepil&ogo produzione per periodo"_s, 0, Y, {}, {S::FRIEPMESE}},
        {{Produzioni}, u"R&ettifica: Annulla comunicazione"_s, 16, Y,
         {.screenMode = u'E', .actionTag = true, .modifyFlag = false, .rectifyCancelFlag = true,
          .rectifyModifyFlag = false},
         {S::FSCEGLIMOVIMENTO, S::FPRODUZIONE, S::FLAVAGGIO}, F::Movements},
        {{Produzioni}, u"Re&ttifica: Modifica comunicazione"_s, 17, Y,
         {.screenMode = u'e', .actionTag = true, .modifyFlag = false, .rectifyCancelFlag = false,
          .rectifyModifyFlag = true},
         {S::FSCEGLIMOVIMENTO, S::FPRODUZIONE, S::FLAVAGGIO}, F::Movements},
        {{Produzioni}, u"C&ancella Rettifica NON inviata"_s, 2, N, {.screenMode = u'c', .actionTag = true},
         {S::FCANCMOVIM}},
        {{Produzioni}, u"&Stampa il Registro delle Produzioni"_s, 0, Y, {}, {S::FSTAREGCARSCA}},
        {{Produzioni}, u"Controllo continuit&à del misuratore"_s, 0, Y, {}, {S::FCONTROLLOMISURATORE}},
        {{Produzioni}, u"&Bilancio annuo di materia ed energia"_s, 0, Y, {.currentYear = true}, {S::FBILANCIO}},

        {{Tributi}, u"&Riepilogo dell'Accisa (Record E)"_s, 0, Y, {.screenMode = u'I'}, {S::FACCISE_DA}},
        {{Tributi}, u"R&avvedimento (Record R)"_s, 0, Y, {.screenMode = u'I'}, {S::FRAVVEDIM}},
        {{Tributi}, u"&Cancella Record E/R non inviati"_s, 3, N, {.screenMode = u'T', .actionTag = true},
         {S::FCANCMOVIM}},
        {{Tributi}, u"R&icerca Record E/R"_s, 3, N, {.screenMode = u'T', .actionTag = true}, {S::FRICREGDER}},
        {{Tributi}, u"R&ettifica: Annulla Record E/R"_s, 1, Y,
         {.screenMode = u'T', .actionTag = true, .modifyFlag = false, .rectifyCancelFlag = true,
          .rectifyModifyFlag = false},
         {S::FSCEGLIMOVIMENTO, S::FACCISE_DA, S::FRAVVEDIM}, F::TaxRecords},
        {{Tributi}, u"Re&ttifica: Modifica Record E/R"_s, 2, Y,
         {.screenMode = u't', .actionTag = true, .modifyFlag = false, .rectifyCancelFlag = false,
          .rectifyModifyFlag = true},
         {S::FSCEGLIMOVIMENTO, S::FACCISE_DA, S::FRAVVEDIM}, F::TaxRecords},
        {{Tributi}, u"Ca&ncella rettifica non inviata"_s, 4, N, {.screenMode = u't', .actionTag = true},
         {S::FCANCMOVIM}},

        {{Flussi}, u"&Crea, Firma ed Invia il Flusso Telematico"_s, 0, Y, {.currentYear = true},
         {S::FCREAFIRMAINVIAREGISTRO}},
        {{Flussi}, u"&Verifica l'esito d'invio di un flusso"_s, 0, Y, {.currentYear = true}, {S::FVERIFICA_FLUSSO}},
        {{Flussi}, u"&Toglie i riferimenti di invio di un flusso"_s, 0, Y, {.currentYear = true}, {S::FCANCFLUSSO}},
        {{Flussi}, u"&Pagina Iniziale Sito delle Dogane"_s, 7, Y, {.actionTag = true}, {}, F::None,
         Launcher::WebAddress},
        {{Flussi}, u"&Ambiente E.D.I. REALE"_s, 3, Y, {.actionTag = true}, {}, F::None, Launcher::WebAddress},
        {{Flussi}, u"&Esegue FirmaVerifica"_s, 100, Y, {.actionTag = true}, {}, F::None, Launcher::SigningProgram},
        {{Flussi}, u"A&mbiente di Addestramento / Prova"_s, 5, Y, {.actionTag = true}, {}, F::None,
         Launcher::WebAddress},
        {{Flussi}, u"Ca&ncella i file della Firma Digitale"_s, 0, Y, {}, {S::FCANCELLA_FILE_FIRMA}},

        {{Codici}, u"&Codici prodotti (TA20)"_s, 0, N, {.tableCode = u"TA20"_s}, {S::FCODICI_NC}},
        {{Codici}, u"&Importo e capitolo tributo"_s, 0, N, {}, {S::FTABACCISE}},
        {{Codici}, u"&Uffici Doganali"_s, 3, N, {.actionTag = true, .tableCode = u"TA03"_s, .singleInsertMode = false},
         {S::FCODICI}},
        {{Codici}, u"&Tipi di Documento (TA05-c)"_s, 5, N,
         {.actionTag = true, .tableCode = u"TA05C"_s, .singleInsertMode = false}, {S::FCODICI}, F::None,
         Launcher::None, true},
        {{Codici}, u"&Strutture"_s, 0, N, {}, {S::FSTRUTAB}, F::None, Launcher::None, true},

        {{Materie}, u"&Carichi / Scarichi"_s, 0, Y, {.modifyFlag = false}, {S::FCARSCAMP}},
        {{Materie}, u"&Modifica"_s, 0, Y, {.modifyFlag = true}, {S::FSCEGLICARSCAMP, S::FCARSCAMP}, F::RawMaterials},
        {{Materie}, u"C&ancella"_s, 5, N, {.screenMode = u'P', .actionTag = true}, {S::FCANCMOVIM}},
        {{Materie}, u"&Ricerca Movimenti"_s, 0, N, {}, {S::FRICCARSCAMP}},
        {{Materie}, u"T&otali Materie Prime"_s, 0, N, {}, {S::FTOTALIMP}},
        {{Materie}, u"&Stampa Registro"_s, 0, Y, {}, {S::FSTAREGCARSCAMP}},
        {{Materie}, u"Stam&pa Registro Movimenti x giorno"_s, 0, Y, {}, {S::FSTAREGMPXGIORNI}},
        {{Materie}, u"&Tabella materie prime"_s, 0, N, {.tableCode = u"MATPRIME"_s, .singleInsertMode = false},
         {S::FMATPRI}},

        {{}, u"&Info"_s, 0, N, {}, {S::FINFO}},
    };
    return rows;
}

// Turns screen ids into a comma-joined list of names, so a mismatch prints readable names. The
// comparison is still order-sensitive.
std::string names(const std::vector<ScreenId> &screens)
{
    QStringList list;
    for (ScreenId id : screens)
        list << screenName(id);
    return list.join(u", ").toStdString();
}

TEST(MenuTable, EveryCommandInMenuOrder)
{
    const auto &actual = menuCommands();
    const auto &expected = expectedMenu();
    // ASSERT rather than EXPECT, so the loop never indexes past the end of either list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected &row = expected[i];
        const MenuCommand &command = actual[i];
        // Tags every failure inside the loop with the row's caption.
        SCOPED_TRACE(row.caption.toStdString());
        EXPECT_EQ(command.caption, row.caption);
        EXPECT_EQ(command.path, row.path);
        EXPECT_EQ(command.tag, row.tag);
        EXPECT_EQ(command.gate, row.gate);
        // Compared with == and reported only as true or false.
        EXPECT_TRUE(command.changes == row.changes);
        EXPECT_EQ(names(screensOpenedBy(command)), names(row.opens));
        EXPECT_EQ(command.chosenFrom, row.chosenFrom);
        EXPECT_EQ(command.launcher, row.launcher);
        EXPECT_EQ(command.hidden, row.hidden);
        // Exactly one command refreshes the status bar: the company data screen.
        EXPECT_EQ(command.refreshesStatusBar, row.caption == u"&Dati Fiscali / Anagrafici");
    }
}

TEST(MenuTable, MenusOnTheBarInOrder)
{
    EXPECT_EQ(topMenuCaptions(), (QStringList{Dati, Produzioni, Tributi, Flussi, Codici, Materie}));
    for (const MenuCommand &command : menuCommands()) {
        // A command with no path sits on the bar itself and is skipped.
        if (!command.path.isEmpty()) {
            EXPECT_TRUE(topMenuCaptions().contains(command.path.first())) << command.caption.toStdString();
        }
    }
}

TEST(MenuTable, CaptionsAreUniqueWithOneAcceleratorAndFindable)
{
    // Exactly one "&", followed by a character that is not "&". "&Info" matches. A caption with no
    // "&", with "&&", or ending in "&" does not.
    static const QRegularExpression oneAccelerator(QStringLiteral("^[^&]*&[^&][^&]*$"));
    // Collects captions already seen; a second occurrence fails the uniqueness check.
    QSet<QString> seen;
    for (const MenuCommand &command : menuCommands()) {
        EXPECT_TRUE(oneAccelerator.match(command.caption).hasMatch()) << command.caption.toStdString();
        EXPECT_FALSE(seen.contains(command.caption)) << command.caption.toStdString();
        seen.insert(command.caption);
        // Lookup must return the address of that very table entry, not a copy, and it matches the
        // exact caption including "&".
        EXPECT_EQ(findMenuCommand(command.caption), &command);
    }
    // Without its "&" the caption is not found, so callers must pass captions exactly as stored.
    EXPECT_EQ(findMenuCommand(QStringLiteral("Nuova Produzione")), nullptr);
}

TEST(MenuTable, ScreenNamesAreTheInstanceNames)
{
    // The name is the enumerator spelled as is.
    EXPECT_EQ(screenName(ScreenId::FPRODUZIONE), QStringLiteral("FPRODUZIONE"));
    EXPECT_EQ(screenName(ScreenId::FCHIUANNPROT_RETE), QStringLiteral("FCHIUANNPROT_RETE"));
    // None has no name.
    EXPECT_EQ(screenName(ScreenId::None), QString());
    // Every screen a command opens has a name.
    for (const MenuCommand &command : menuCommands()) {
        // Covers every screen in each command's list, including selection screens.
        for (ScreenId id : screensOpenedBy(command))
            EXPECT_FALSE(screenName(id).isEmpty()) << command.caption.toStdString();
    }
}

} // namespace
