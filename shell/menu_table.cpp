/*
 * Holds the program's menu as one static table of MenuCommand rows, built on first use. Each row
 * is written as a chain on Row. command() fills the path, caption, tag and gate, and the calls
 * after it add the screen, a record file to choose from, a launcher, run-state changes or a hidden
 * shortcut. menuCommands() owns the table, and findMenuCommand looks rows up by caption.
 * screensOpenedBy lists every screen a row may show, and screenName gives each ScreenId its
 * enumerator spelling.
 */
#include "shell/menu_table.h"

namespace {

// Captions carry & before their accelerator letter; the row paths and topMenuCaptions share these
// exact strings.
const QString DatiAziendali = QStringLiteral("&Dati Aziendali");
const QString RegistriTelematici = QStringLiteral("&Registri Telematici");
const QString ProduzioniLavaggi = QStringLiteral("&Produzioni / Lavaggi");
const QString ComunicazioniPreventive = QStringLiteral("Com&unicazioni preventive");
const QString Tributi = QStringLiteral("&Tributi");
const QString FlussiTelematici = QStringLiteral("&Flussi Telematici");
const QString CodiciTabelle = QStringLiteral("&Codici e Tabelle");
const QString MateriePrime = QStringLiteral("&Materie Prime");

// A table row written as a sentence: command(path, caption, tag, gate).opens(...).mode(...)...
struct Row {
    // The row being built; each setter changes one part of it and returns *this, so the calls
    // chain.
    MenuCommand command;

    Row &opens(ScreenId screen)
    {
        command.screen = screen;
        return *this;
    }
    // Choose a record from the file first (with the selection screen), then open a screen.
    Row &choosing(ChosenRecordFile file)
    {
        // The selection screen becomes the row's screen: FSCEGLICARSCAMP for raw materials,
        // FSCEGLIMOVIMENTO for every other file. A later opens() would replace it, so in every row
        // of the table choosing() is the last screen call.
        command.chosenFrom = file;
        command.screen = file == ChosenRecordFile::RawMaterials ? ScreenId::FSCEGLICARSCAMP
                                                                : ScreenId::FSCEGLIMOVIMENTO;
        return *this;
    }
    Row &launches(Launcher launcher)
    {
        command.launcher = launcher;
        return *this;
    }
    // Mode letters are case-sensitive: 'm' and 'M', 'e' and 'E', 't' and 'T' are distinct values
    // in the table.
    Row &mode(char16_t letter)
    {
        command.changes.screenMode = QChar(letter);
        return *this;
    }
    // Marks that the row's tag is copied into RunState.ActionTag; rows without it leave ActionTag
    // as an earlier command set it.
    Row &setsActionTag()
    {
        command.changes.actionTag = true;
        return *this;
    }
    Row &modify(bool on)
    {
        command.changes.modifyFlag = on;
        return *this;
    }
    Row &rectifyCancel(bool on)
    {
        command.changes.rectifyCancelFlag = on;
        return *this;
    }
    Row &rectifyModify(bool on)
    {
        command.changes.rectifyModifyFlag = on;
        return *this;
    }
    // The three flags cleared, then the named ones set.
    Row &flags(bool modifyOn, bool rectifyCancelOn, bool rectifyModifyOn)
    {
        // All three flags are set in one call, so a row using it inherits none of them from an
        // earlier command.
        return modify(modifyOn).rectifyCancel(rectifyCancelOn).rectifyModify(rectifyModifyOn);
    }
    // The code is stored as text and reaches RunState.CurrentTableCode through applyRunState.
    Row &table(const char16_t *code)
    {
        command.changes.tableCode = QString::fromUtf16(code);
        return *this;
    }
    Row &singleInsert(bool on)
    {
        command.changes.singleInsertMode = on;
        return *this;
    }
    Row &currentYear()
    {
        command.changes.currentYear = true;
        return *this;
    }
    Row &newRecord()
    {
        command.changes.newRecord = true;
        return *this;
    }
    // The shortcut is kept as plain text, for example "Ctrl+Shift+D", next to the hidden mark.
    Row &hidden(const char16_t *shortcut)
    {
        command.hidden = true;
        command.hiddenShortcut = QString::fromUtf16(shortcut);
        return *this;
    }
    // Read by runMenuCommand once the row's screen has been opened.
    Row &refreshesStatusBar()
    {
        command.refreshesStatusBar = true;
        return *this;
    }
};

// Named values for the last argument of command(), so each row reads Gate or NoGate; Gate makes
// runMenuCommand call the command gate first.
constexpr bool Gate = true;
constexpr bool NoGate = false;

// Starts a row with only the path, caption, tag and gate set; the chained calls that follow fill
// in the rest.
Row command(QStringList path, const char16_t *caption, int tag, bool gate)
{
    Row row;
    row.command.path = std::move(path);
    row.command.caption = QString::fromUtf16(caption);
    row.command.tag = tag;
    row.command.gate = gate;
    return row;
}

// Rows are copied into the vector in the order written. The rows of one path need not be adjacent:
// dati rows come back after the registri rows.
std::vector<MenuCommand> buildTable()
{
    using S = ScreenId;
    using F = ChosenRecordFile;
    // Each path lists captions from the outermost in; registri and preventive are two captions
    // deep.
    const QStringList dati{DatiAziendali};
    const QStringList registri{DatiAziendali, RegistriTelematici};
    const QStringList produzioni{ProduzioniLavaggi};
    const QStringList preventive{ProduzioniLavaggi, ComunicazioniPreventive};
    const QStringList tributi{Tributi};
    const QStringList flussi{FlussiTelematici};
    const QStringList codici{CodiciTabelle};
    const QStringList materie{MateriePrime};

    // In WebAddress rows the tag is the WebConfig entry index (7, 3 and 5). The SigningProgram
    // row's tag reaches only ActionTag, because launcherTarget reads ApplConfig entry 0. The
    // FCANCMOVIM rows differ only in their mode letter and tag, so 'C' and 'c', or 'T' and 't',
    // must stay distinct. The Info row has an empty path.
    const Row rows[] = {
        command(dati, u"&Protocolli Registri", 0, Gate).table(u"PROTOCOLLI").opens(S::FPROTREGISTRI),
        command(dati, u"&Tipi di Birra prodotti", 0, NoGate).singleInsert(false).table(u"PRAZ").opens(S::FPRODAZ),
        command(dati, u"&Dati Fiscali / Anagrafici", 0, NoGate).opens(S::FDATIAZIENDA).refreshesStatusBar(),
        command(dati, u"Re&gistra il Cambio Password", 0, NoGate).opens(S::FCAMBIAPSW),

        command(registri, u"&Richiesta rilascio Registro Telematico", 0, Gate).opens(S::FRICRETE),
        command(registri, u"R&egistra il protocollo attribuito", 1, NoGate).mode(u'P').choosing(F::RegisterRequests),
        command(registri, u"&Modifica Registro Telematico", 2, NoGate).mode(u'm').choosing(F::RegisterRequests),
        command(registri, u"&Chiusura Registro Telematico", 3, NoGate).mode(u'F').choosing(F::RegisterRequests),
        command(registri, u"&Annulla Registro Telematico", 4, NoGate).mode(u'A').choosing(F::RegisterRequests),
        command(registri, u"Ca&ncella Richieste", 6, NoGate).mode(u'R').setsActionTag().opens(S::FCANCMOVIM),
        command(registri, u"&Invia le richieste al Servizio Telematico", 0, Gate).opens(S::FCREAFIRMAINVIARE_TE),
        command(registri, u"Rin&uncia Tenuta Registri Telematici", 0, NoGate).opens(S::FRINUNCIA_RE_TE),

        command(dati, u"P&ercorsi di FirmaeVerifica (path)", 0, NoGate).opens(S::FPERCORSI),
        command(dati, u"&Indirizzi Web delle Dogane", 0, NoGate).opens(S::FINDWEB),

        command(preventive, u"&Nuova Comunicazione Preventiva", 0, NoGate).modify(false).opens(S::FPREVENTIVA),
        command(preventive, u"&Modifica Comunicazione Preventiva", 1, Gate)
            .modify(true).rectifyModify(false).mode(u'C').choosing(F::Preventive),
        command(preventive, u"&Cancella Comunicazione Preventiva", 7, NoGate)
            .mode(u'p').setsActionTag().opens(S::FCANCMOVIM),
        command(preventive, u"&Invia la comunicazione alla Dogana", 2, Gate)
            .modify(true).rectifyModify(false).mode(u'I').choosing(F::Preventive),
        command(preventive, u"Im&posta Account della PEC", 0, NoGate).opens(S::FACCOUNT_PEC),

        command(produzioni, u"&Nuova Produzione", 0, Gate).flags(false, false, false).newRecord().opens(S::FPRODUZIONE),
        command(produzioni, u"&Lavaggio", 0, Gate).flags(false, false, false).newRecord().opens(S::FLAVAGGIO),
        command(produzioni, u"&Modifica dati non inviati", 12, Gate)
            .mode(u'M').flags(true, false, false).setsActionTag().choosing(F::Movements),
        command(produzioni, u"&Cancella dati non inviati", 1, NoGate).mode(u'C').setsActionTag().opens(S::FCANCMOVIM),
        command(produzioni, u"Mostra i &dettagli di un movimento", 18, Gate)
            .mode(u'D').setsActionTag().choosing(F::Movements),
        command(produzioni, u"&Ricerca solo le produzioni", 1, NoGate).mode(u'P').setsActionTag().opens(S::FRICREGC),
        command(produzioni, u"R&icerca solo i lavaggi", 2, NoGate).mode(u'L').setsActionTag().opens(S::FRICREGL),
        command(produzioni, u"Ricerca &Produzioni e Lavaggi", 0, NoGate).opens(S::FRICTUTTO),
        command(produzioni, u"Riepil&ogo produzione per periodo", 0, Gate).opens(S::FRIEPMESE),
        command(produzioni, u"R&ettifica: Annulla comunicazione", 16, Gate)
            .mode(u'E').flags(false, true, false).setsActionTag().choosing(F::Movements),
        command(produzioni, u"Re&ttifica: Modifica comunicazione", 17, Gate)
            .mode(u'e').flags(false, false, true).setsActionTag().choosing(F::Movements),
        command(produzioni, u"C&ancella Rettifica NON inviata", 2, NoGate).mode(u'c').setsActionTag().opens(S::FCANCMOVIM),
        command(produzioni, u"&Stampa il Registro delle Produzioni", 0, Gate).opens(S::FSTAREGCARSCA),
        // Every other letter of the caption is already an accelerator of this menu; "à" has its
        // own key on the Italian keyboard.
        command(produzioni, u"Controllo continuit&à del misuratore", 0, Gate).opens(S::FCONTROLLOMISURATORE),
        command(produzioni, u"&Bilancio annuo di materia ed energia", 0, Gate).currentYear().opens(S::FBILANCIO),

        command(tributi, u"&Riepilogo dell'Accisa (Record E)", 0, Gate).mode(u'I').opens(S::FACCISE_DA),
        command(tributi, u"R&avvedimento (Record R)", 0, Gate).mode(u'I').opens(S::FRAVVEDIM),
        command(tributi, u"&Cancella Record E/R non inviati", 3, NoGate).mode(u'T').setsActionTag().opens(S::FCANCMOVIM),
        command(tributi, u"R&icerca Record E/R", 3, NoGate).mode(u'T').setsActionTag().opens(S::FRICREGDER),
        command(tributi, u"R&ettifica: Annulla Record E/R", 1, Gate)
            .mode(u'T').flags(false, true, false).setsActionTag().choosing(F::TaxRecords),
        command(tributi, u"Re&ttifica: Modifica Record E/R", 2, Gate)
            .mode(u't').flags(false, false, true).setsActionTag().choosing(F::TaxRecords),
        command(tributi, u"Ca&ncella rettifica non inviata", 4, NoGate).mode(u't').setsActionTag().opens(S::FCANCMOVIM),

        command(flussi, u"&Crea, Firma ed Invia il Flusso Telematico", 0, Gate).currentYear().opens(S::FCREAFIRMAINVIAREGISTRO),
        command(flussi, u"&Verifica l'esito d'invio di un flusso", 0, Gate).currentYear().opens(S::FVERIFICA_FLUSSO),
        command(flussi, u"&Toglie i riferimenti di invio di un flusso", 0, Gate).currentYear().opens(S::FCANCFLUSSO),
        command(flussi, u"&Pagina Iniziale Sito delle Dogane", 7, Gate).setsActionTag().launches(Launcher::WebAddress),
        command(flussi, u"&Ambiente E.D.I. REALE", 3, Gate).setsActionTag().launches(Launcher::WebAddress),
        command(flussi, u"&Esegue FirmaVerifica", 100, Gate).setsActionTag().launches(Launcher::SigningProgram),
        command(flussi, u"A&mbiente di Addestramento / Prova", 5, Gate).setsActionTag().launches(Launcher::WebAddress),
        command(flussi, u"Ca&ncella i file della Firma Digitale", 0, Gate).opens(S::FCANCELLA_FILE_FIRMA),

        command(codici, u"&Codici prodotti (TA20)", 0, NoGate).table(u"TA20").opens(S::FCODICI_NC),
        command(codici, u"&Importo e capitolo tributo", 0, NoGate).opens(S::FTABACCISE),
        command(codici, u"&Uffici Doganali", 3, NoGate).table(u"TA03").singleInsert(false).setsActionTag().opens(S::FCODICI),
        command(codici, u"&Tipi di Documento (TA05-c)", 5, NoGate)
            .table(u"TA05C").singleInsert(false).setsActionTag().opens(S::FCODICI).hidden(u"Ctrl+Shift+D"),
        command(codici, u"&Strutture", 0, NoGate).opens(S::FSTRUTAB).hidden(u"Ctrl+Shift+S"),

        command(materie, u"&Carichi / Scarichi", 0, Gate).modify(false).opens(S::FCARSCAMP),
        command(materie, u"&Modifica", 0, Gate).modify(true).choosing(F::RawMaterials),
        command(materie, u"C&ancella", 5, NoGate).mode(u'P').setsActionTag().opens(S::FCANCMOVIM),
        command(materie, u"&Ricerca Movimenti", 0, NoGate).opens(S::FRICCARSCAMP),
        command(materie, u"T&otali Materie Prime", 0, NoGate).opens(S::FTOTALIMP),
        command(materie, u"&Stampa Registro", 0, Gate).opens(S::FSTAREGCARSCAMP),
        command(materie, u"Stam&pa Registro Movimenti x giorno", 0, Gate).opens(S::FSTAREGMPXGIORNI),
        command(materie, u"&Tabella materie prime", 0, NoGate).singleInsert(false).table(u"MATPRIME").opens(S::FMATPRI),

        command({}, u"&Info", 0, NoGate).opens(S::FINFO),
    };

    // Only the MenuCommand of each Row is kept.
    std::vector<MenuCommand> table;
    for (const Row &row : rows)
        table.push_back(row.command);
    return table;
}

} // namespace

// Returns the enumerator's own spelling through the macro, so ScreenId::FINFO gives "FINFO";
// ScreenId::None, or any value not listed, gives an empty string.
QString screenName(ScreenId id)
{
    switch (id) {
#define VELARDO_SCREEN_NAME(name) \
    case ScreenId::name: \
        return QStringLiteral(#name);
        VELARDO_SCREEN_NAME(FPROTREGISTRI)
        VELARDO_SCREEN_NAME(FPRODAZ)
        VELARDO_SCREEN_NAME(FDATIAZIENDA)
        VELARDO_SCREEN_NAME(FCAMBIAPSW)
        VELARDO_SCREEN_NAME(FRICRETE)
        VELARDO_SCREEN_NAME(FPROT_RETE)
        VELARDO_SCREEN_NAME(FMODPROT_RETE)
        VELARDO_SCREEN_NAME(FCHIUANNPROT_RETE)
        VELARDO_SCREEN_NAME(FCANCMOVIM)
        VELARDO_SCREEN_NAME(FCREAFIRMAINVIARE_TE)
        VELARDO_SCREEN_NAME(FRINUNCIA_RE_TE)
        VELARDO_SCREEN_NAME(FPERCORSI)
        VELARDO_SCREEN_NAME(FINDWEB)
        VELARDO_SCREEN_NAME(FPREVENTIVA)
        VELARDO_SCREEN_NAME(FINVIA_PEC)
        VELARDO_SCREEN_NAME(FACCOUNT_PEC)
        VELARDO_SCREEN_NAME(FPRODUZIONE)
        VELARDO_SCREEN_NAME(FLAVAGGIO)
        VELARDO_SCREEN_NAME(FSCEGLIMOVIMENTO)
        VELARDO_SCREEN_NAME(FMOSTRADETT)
        VELARDO_SCREEN_NAME(FRICREGC)
        VELARDO_SCREEN_NAME(FRICREGL)
        VELARDO_SCREEN_NAME(FRICTUTTO)
        VELARDO_SCREEN_NAME(FRIEPMESE)
        VELARDO_SCREEN_NAME(FSTAREGCARSCA)
        VELARDO_SCREEN_NAME(FBILANCIO)
        VELARDO_SCREEN_NAME(FCONTROLLOMISURATORE)
        VELARDO_SCREEN_NAME(FACCISE_DA)
        VELARDO_SCREEN_NAME(FRAVVEDIM)
        VELARDO_SCREEN_NAME(FRICREGDER)
        VELARDO_SCREEN_NAME(FCREAFIRMAINVIAREGISTRO)
        VELARDO_SCREEN_NAME(FVERIFICA_FLUSSO)
        VELARDO_SCREEN_NAME(FCANCFLUSSO)
        VELARDO_SCREEN_NAME(FCANCELLA_FILE_FIRMA)
        VELARDO_SCREEN_NAME(FCODICI_NC)
        VELARDO_SCREEN_NAME(FTABACCISE)
        VELARDO_SCREEN_NAME(FCODICI)
        VELARDO_SCREEN_NAME(FSTRUTAB)
        VELARDO_SCREEN_NAME(FCARSCAMP)
        VELARDO_SCREEN_NAME(FSCEGLICARSCAMP)
        VELARDO_SCREEN_NAME(FRICCARSCAMP)
        VELARDO_SCREEN_NAME(FTOTALIMP)
        VELARDO_SCREEN_NAME(FSTAREGCARSCAMP)
        VELARDO_SCREEN_NAME(FSTAREGMPXGIORNI)
        VELARDO_SCREEN_NAME(FMATPRI)
        VELARDO_SCREEN_NAME(FINFO)
#undef VELARDO_SCREEN_NAME
    case ScreenId::None:
        break;
    }
    return {};
}

// Only first-level captions, in the order listed; the submenu captions RegistriTelematici and
// ComunicazioniPreventive are left out, and the Info row's empty path adds none.
QStringList topMenuCaptions()
{
    return {DatiAziendali, ProduzioniLavaggi, Tributi, FlussiTelematici, CodiciTabelle, MateriePrime};
}

const std::vector<MenuCommand> &menuCommands()
{
    // Built once, on the first call, by C++ static initialisation and kept for the whole run, so
    // the pointers findMenuCommand returns stay valid.
    static const std::vector<MenuCommand> table = buildTable();
    return table;
}

// Linear search on the exact caption, & included: "&Info" matches, while "Info" returns nullptr.
// With duplicate captions the first row wins.
const MenuCommand *findMenuCommand(const QString &caption)
{
    for (const MenuCommand &command : menuCommands()) {
        if (command.caption == caption)
            return &command;
    }
    return nullptr;
}

// Lists the row's own screen first, then the screens the chosen record may lead to. For RGM that
// is FMOSTRADETT under 'D', otherwise both movement screens. DER gives both tax screens. PRV gives
// FINVIA_PEC under 'I', otherwise FPREVENTIVA. For PROTRETE.DAT, any letter other than 'P' or 'm'
// gives FCHIUANNPROT_RETE. Launcher rows give an empty list.
std::vector<ScreenId> screensOpenedBy(const MenuCommand &command)
{
    using S = ScreenId;
    if (command.launcher != Launcher::None)
        return {};
    // A row without a mode compares against a null QChar, which matches none of the letters below.
    const QChar mode = command.changes.screenMode.value_or(QChar());
    switch (command.chosenFrom) {
    case ChosenRecordFile::None:
        return {command.screen};
    case ChosenRecordFile::Movements:
        if (mode == u'D')
            return {command.screen, S::FMOSTRADETT};
        return {command.screen, S::FPRODUZIONE, S::FLAVAGGIO};
    case ChosenRecordFile::TaxRecords:
        return {command.screen, S::FACCISE_DA, S::FRAVVEDIM};
    case ChosenRecordFile::Preventive:
        return {command.screen, mode == u'I' ? S::FINVIA_PEC : S::FPREVENTIVA};
    case ChosenRecordFile::RegisterRequests:
        if (mode == u'P')
            return {command.screen, S::FPROT_RETE};
        if (mode == u'm')
            return {command.screen, S::FMODPROT_RETE};
        return {command.screen, S::FCHIUANNPROT_RETE};
    case ChosenRecordFile::RawMaterials:
        return {command.screen, S::FCARSCAMP};
    }
    return {};
}
