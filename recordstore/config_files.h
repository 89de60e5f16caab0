#pragma once

// APPL.CFG (signing program and its two folders) and WEB.CFG (the customs agency's web
// addresses): one TableRecord each in DATI_GEN.
//   APPL.CFG Text[0] signing program, Text[1] DAFIRMARE folder, Text[2] FIRMATI folder;
//   WEB.CFG  Text[3] real environment, Text[5] training environment, Text[7] home page.
// A screen that edits one loads it, replaces only its entries and saves the whole record,
// so the other entries are kept.

#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QString>

// The first record, trimmed; a missing or empty file gives a blank record (empty texts).
TableRecord loadConfig(const QString &path);
// Pads the record and replaces the file with it alone (crash-safe, no lock).
void saveConfig(const QString &path, TableRecord record);
// Creates the file with one blank record when it does not exist.
void createBlankConfigIfMissing(const QString &path);

QString applConfigPath(const Folders &folders);
QString webConfigPath(const Folders &folders);

namespace appl {
inline constexpr int SigningProgram = 0;
inline constexpr int ToSignFolder = 1; // DAFIRMARE
inline constexpr int SignedFolder = 2; // FIRMATI
} // namespace appl

namespace web {
inline constexpr int RealEnvironment = 3;
inline constexpr int TrainingEnvironment = 5;
inline constexpr int HomePage = 7;
} // namespace web
