/*
 * Runs a menu command without touching any widget. runMenuCommand writes the row's run-state
 * changes, calls the gate when the row asks for it, and then either hands a configured target to a
 * launcher hook or opens screens. A record-choosing row opens its selection screen first. It then
 * looks up, in the year file or PROTRETE.DAT, the number that screen left in RunState, and the
 * record found picks the second screen. Every display step goes through CommandHooks.
 */
#include "shell/command_dispatch.h"

#include "movements/movement_record.h"
#include "recordstore/clock.h"
#include "recordstore/command_gate.h"
#include "recordstore/folders.h"
#include "recordstore/record_file.h"
#include "ui/run_state.h"

#include <QRegularExpression>

// Only the fields a row sets are changed; every other run-state field keeps what an earlier
// command wrote.
void applyRunState(const MenuCommand &command, RunState &run, const Clock &clock)
{
    const RunStateChanges &changes = command.changes;
    if (changes.screenMode)
        run.ScreenMode = *changes.screenMode;
    if (changes.actionTag)
        run.ActionTag = command.tag;
    if (changes.modifyFlag)
        run.ModifyFlag = *changes.modifyFlag;
    if (changes.rectifyCancelFlag)
        run.RectifyCancelFlag = *changes.rectifyCancelFlag;
    if (changes.rectifyModifyFlag)
        run.RectifyModifyFlag = *changes.rectifyModifyFlag;
    if (changes.tableCode)
        run.CurrentTableCode = *changes.tableCode;
    if (changes.singleInsertMode)
        run.SingleInsertMode = *changes.singleInsertMode;
    // The year comes from the injected clock, padded to four digits: year 987 would give "0987".
    if (changes.currentYear)
        run.CurrentYear = QString::number(clock.today().year()).rightJustified(4, u'0');
    if (changes.newRecord)
        run.SelectedRecord.RecordNumber = 0;
}

QString chosenRecordPath(ChosenRecordFile file, const Folders &folders, const QString &selectedYear)
{
    // PROTRETE.DAT is one general file, so it needs no year and is returned before the year check.
    if (file == ChosenRecordFile::RegisterRequests)
        return folders.generalDataFile(QStringLiteral("PROTRETE.DAT"));

    // The trimmed year must be exactly four digits: " 0042 " passes, while "42" or "0042a" gives
    // an empty path, which findRecordByNumber answers with nullopt.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    const QString year = selectedYear.trimmed();
    if (!fourDigits.match(year).hasMatch())
        return {};
    switch (file) {
    case ChosenRecordFile::Movements:
        return folders.yearFile(year, QStringLiteral("RGM"));
    case ChosenRecordFile::TaxRecords:
        return folders.yearFile(year, QStringLiteral("DER"));
    case ChosenRecordFile::Preventive:
        return folders.yearFile(year, QStringLiteral("PRV"));
    case ChosenRecordFile::RawMaterials:
        return folders.yearFile(year, QStringLiteral("MPR"));
    case ChosenRecordFile::RegisterRequests:
    case ChosenRecordFile::None:
        break;
    }
    return {};
}

std::optional<MovementRecord> findRecordByNumber(const QString &path, qint32 recordNumber)
{
    if (path.isEmpty())
        return std::nullopt;
    for (const MovementRecord &record : TypedRecordFile<MovementRecord>(path).readIfPresent()) {
        if (record.RecordNumber == recordNumber)
            return layout::trimmed(record);
    }
    return std::nullopt;
}

std::optional<ScreenId> screenForChosenRecord(const MenuCommand &command, const MovementRecord &record)
{
    using S = ScreenId;
    const QChar mode = command.changes.screenMode.value_or(QChar());
    switch (command.chosenFrom) {
    case ChosenRecordFile::Movements:
        if (mode == u'D')
            return S::FMOSTRADETT;
        // Any other trimmed cause code, an empty one included, opens FLAVAGGIO.
        return record.CauseCode.trimmed() == u"114" ? S::FPRODUZIONE : S::FLAVAGGIO;
    case ChosenRecordFile::TaxRecords: {
        const QString kind = record.RecordKind.trimmed();
        if (kind == u"E")
            return S::FACCISE_DA;
        if (kind == u"R")
            return S::FRAVVEDIM;
        return std::nullopt;
    }
    case ChosenRecordFile::Preventive:
        if (mode == u'C')
            return S::FPREVENTIVA;
        if (mode == u'I')
            return S::FINVIA_PEC;
        return std::nullopt;
    case ChosenRecordFile::RegisterRequests:
        if (mode == u'P')
            return S::FPROT_RETE;
        if (mode == u'm')
            return S::FMODPROT_RETE;
        if (mode == u'F' || mode == u'A')
            return S::FCHIUANNPROT_RETE;
        return std::nullopt;
    case ChosenRecordFile::RawMaterials:
        return S::FCARSCAMP;
    case ChosenRecordFile::None:
        break;
    }
    return std::nullopt;
}

std::optional<ScreenId> openChosenRecord(const MenuCommand &command, const Folders &folders, RunState &run)
{
    // A negative number is the selection screen's "nothing chosen"; runMenuCommand sets -1
    // beforehand, so a cancelled choice ends here.
    if (run.SelectedRecordNumber < 0)
        return std::nullopt;
    const auto record = findRecordByNumber(chosenRecordPath(command.chosenFrom, folders, run.SelectedYear),
                                           run.SelectedRecordNumber);
    if (!record)
        return std::nullopt;
    // SelectedRecord changes only when the record is found.
    run.SelectedRecord = *record;
    return screenForChosenRecord(command, *record);
}

QString launcherTarget(const MenuCommand &command, const GateState &gate)
{
    switch (command.launcher) {
    case Launcher::WebAddress:
        // A negative tag, or one past the loaded WebConfig entries, gives an empty target, which
        // runMenuCommand treats as nothing to launch.
        if (command.tag >= 0 && command.tag < int(gate.WebConfig.Text.size()))
            return gate.WebConfig.Text[std::size_t(command.tag)].trimmed();
        return {};
    case Launcher::SigningProgram:
        return gate.ApplConfig.Text[0].trimmed();
    case Launcher::None:
        break;
    }
    return {};
}

void runMenuCommand(const MenuCommand &command, CommandScope scope, const CommandHooks &hooks)
{
    // Run-state changes are written before the gate runs, so they stay in place even when the gate
    // returns false.
    applyRunState(command, scope.run, scope.clock);
    if (command.gate && !hooks.runGate())
        return;

    // Launcher rows open no screen; an empty target ends the command without calling any hook.
    if (command.launcher != Launcher::None) {
        const QString target = launcherTarget(command, scope.gate);
        if (target.isEmpty())
            return;
        if (command.launcher == Launcher::SigningProgram)
            hooks.startProgram(target);
        else
            hooks.openAddress(target);
        return;
    }

    ScreenId screen = command.screen;
    if (command.chosenFrom != ChosenRecordFile::None) {
        scope.run.SelectedRecordNumber = -1;
        hooks.openScreen(command.screen);
        const auto chosen = openChosenRecord(command, scope.folders, scope.run);
        if (!chosen)
            return;
        // The record's screen replaces the selection screen; when nothing was chosen or found, the
        // command has already returned and the status bar is not refreshed.
        screen = *chosen;
    }
    hooks.openScreen(screen);
    // Only rows marked refreshesStatusBar in the table reach this, after openScreen has returned.
    if (command.refreshesStatusBar)
        hooks.refreshStatusBar();
}
