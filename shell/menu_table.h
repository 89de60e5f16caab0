#pragma once

// Every command of the main window's menu, as data: where it sits, its caption, its Tag,
// whether the command gate runs first, what it sets in the run state and what it opens.
// The menu is built from this table and the dispatcher reads it; nothing else knows the list.

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The screens a command can open. The names are the screens' instance names.
enum class ScreenId {
    None,
    FPROTREGISTRI,
    FPRODAZ,
    FDATIAZIENDA,
    FCAMBIAPSW,
    FRICRETE,
    FPROT_RETE,
    FMODPROT_RETE,
    FCHIUANNPROT_RETE,
    FCANCMOVIM,
    FCREAFIRMAINVIARE_TE,
    FRINUNCIA_RE_TE,
    FPERCORSI,
    FINDWEB,
    FPREVENTIVA,
    FINVIA_PEC,
    FACCOUNT_PEC,
    FPRODUZIONE,
    FLAVAGGIO,
    FSCEGLIMOVIMENTO,
    FMOSTRADETT,
    FRICREGC,
    FRICREGL,
    FRICTUTTO,
    FRIEPMESE,
    FSTAREGCARSCA,
    FBILANCIO,
    FCONTROLLOMISURATORE,
    FACCISE_DA,
    FRAVVEDIM,
    FRICREGDER,
    FCREAFIRMAINVIAREGISTRO,
    FVERIFICA_FLUSSO,
    FCANCFLUSSO,
    FCANCELLA_FILE_FIRMA,
    FCODICI_NC,
    FTABACCISE,
    FCODICI,
    FSTRUTAB,
    FCARSCAMP,
    FSCEGLICARSCAMP,
    FRICCARSCAMP,
    FTOTALIMP,
    FSTAREGCARSCAMP,
    FSTAREGMPXGIORNI,
    FMATPRI,
    FINFO,
};

// "FPRODUZIONE" for ScreenId::FPRODUZIONE; "" for None.
QString screenName(ScreenId id);

// The file a command chooses a record from before it opens its screen.
enum class ChosenRecordFile {
    None,
    Movements,        // REGISTRI/<SelectedYear>.RGM
    TaxRecords,       // REGISTRI/<SelectedYear>.DER
    Preventive,       // REGISTRI/<SelectedYear>.PRV
    RegisterRequests, // DATI_GEN/PROTRETE.DAT
    RawMaterials,     // REGISTRI/<SelectedYear>.MPR
};

// Commands that hand an entry of a configuration file to the operating system instead of
// opening a screen.
enum class Launcher {
    None,
    WebAddress,     // WEB.CFG entry <Tag>
    SigningProgram, // APPL.CFG entry 0
};

// What a command writes into the run state before anything else. Unset values are left as
// an earlier command put them.
struct RunStateChanges {
    std::optional<QChar> screenMode;
    bool actionTag = false; // ActionTag = the command's Tag
    std::optional<bool> modifyFlag;
    std::optional<bool> rectifyCancelFlag;
    std::optional<bool> rectifyModifyFlag;
    std::optional<QString> tableCode;
    std::optional<bool> singleInsertMode;
    bool currentYear = false; // CurrentYear = this year
    bool newRecord = false;   // SelectedRecord.RecordNumber = 0

    bool operator==(const RunStateChanges &) const = default;
};

struct MenuCommand {
    QStringList path; // captions of the menus that hold it, outermost first; empty on the bar itself
    QString caption;  // "&" marks the accelerator
    int tag = 0;
    bool gate = false;
    RunStateChanges changes;
    // With a ChosenRecordFile, `screen` is the selection screen and the screen opened
    // afterwards depends on the chosen record (see command_dispatch.h).
    ChosenRecordFile chosenFrom = ChosenRecordFile::None;
    ScreenId screen = ScreenId::None;
    Launcher launcher = Launcher::None;
    bool hidden = false;             // exists and works, not shown in the menu
    QString hiddenShortcut;          // how a hidden command is reached: a key sequence such as "Ctrl+Shift+S"
    bool refreshesStatusBar = false; // the status bar is rebuilt after the screen closes
};

// The menus on the menu bar, in order; "&Info" follows them as a command of its own.
QStringList topMenuCaptions();

// Every command in menu order, the hidden ones included.
const std::vector<MenuCommand> &menuCommands();

// The command with this caption (accelerator included); nullptr when there is none.
const MenuCommand *findMenuCommand(const QString &caption);

// Every screen the command may open (selection screen included); empty for the launchers.
std::vector<ScreenId> screensOpenedBy(const MenuCommand &command);
