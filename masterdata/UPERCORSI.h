#pragma once

// The paths of the external signing program (APPL.CFG entries 0 to 2); the other entries of
// the file are kept. Each path has a browse button "..." whose file dialog hides read-only
// files and leaves the process's working folder as it is (the updater is started by a name
// relative to it).
//
// Controls: `LE0` 'Programma "FIRMAVERIFICA"', `LE1` "Cartella di destinazione dei FILE da
// FIRMARE", `LE2` "Cartella di destinazione dei FILE FIRMATI", browse buttons `BLE0`, `BLE1`,
// `BLE2`.

#include "masterdata/config_entries_screen.h"

class QLineEdit;

class TFPERCORSI final : public ConfigEntriesScreen {
    Q_OBJECT

public:
    explicit TFPERCORSI(AppContext &context, QWidget *parent = nullptr);

private:
    enum class Choice { File, FolderOfFile };
    void browse(QLineEdit *field, Choice choice);
};
