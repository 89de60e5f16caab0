#pragma once

// Installation data carried by the program: the structure files of the code tables it
// knows (TA20, TA03, TA05C, PRAZ, MATPRIME, PROTOCOLLI, ACCISE) and the washing code file
// CODLAVAGGI.TXT. They are written into DATI_GEN only when missing; a file that exists,
// perhaps edited by the structure editor, is never overwritten.

#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QString>
#include <QStringList>

#include <optional>

// Names of the tables whose structure is shipped, in catalogue order.
QStringList defaultTableNames();
// The shipped structure of a table (padded, as stored); nullopt for a table not shipped.
std::optional<TableRecord> defaultStructure(const QString &tableName);

// Writes every missing shipped structure file and CODLAVAGGI.TXT (IoError on failure).
void installDefaultTableFiles(const Folders &folders);

// The customs code used for washings: the first line of DATI_GEN/CODLAVAGGI.TXT, trimmed.
// The file is created with the line "22021000" when it does not exist.
QString washingCodePath(const Folders &folders);
QString readWashingCode(const Folders &folders);
inline constexpr char16_t DefaultWashingCode[] = u"22021000";
