#pragma once

// The files the production register reads and the working files it builds.
//
// Reads: the year's RGM file, PROTOCOLLI.TAB and PRAZ.TAB. Working files in the temporary
// folder, rebuilt at every use: CP.DAT (the authorised product codes) and NOTE.TXT (the notes
// of a day's struck-through rows).

#include "recordstore/folders.h"
#include "recordstore/table_record.h"
#include "reports/production_register_book.h"
#include "reports/production_register_range.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The records of <year>.RGM, trimmed, in file order. A missing file is created empty.
// IoError when it cannot be read.
std::vector<MovementRecord> readProductionYear(const Folders &folders, int year);

// The register's content for the range, from one reading of the range's year file. Leaves in
// NOTE.TXT the notes of the range's last day, as printing day by day leaves it.
RegisterBook loadRegisterBook(const Folders &folders, const RegisterRange &range);

// RegisterProtocol: the protocol in force on `rangeStart`, the last row of PROTOCOLLI.TAB in
// file order whose valid-from date (Value1[1]) is on or before that day; trimmed. nullopt when
// none is (ProtocolFound false). A missing table is created empty.
std::optional<TableRecord> findRegisterProtocol(const Folders &folders, const QDate &rangeStart);
// The office text the protocol prints in the office box: its Text[2], trimmed.
QString protocolOfficeText(const TableRecord &protocol);
// What the operator is told when no protocol is in force; the register prints all the same.
QString missingRegisterProtocolMessage();

// Rebuilds CP.DAT from PRAZ.TAB (one record per distinct product code, the first 9 characters
// of Text[1], in the order of first appearance) and returns AuthorisedCodes: each code trimmed
// and followed by " / ". IoError when PRAZ.TAB is missing or a file cannot be read or written.
QString rebuildAuthorisedCodes(const Folders &folders);
inline constexpr int AuthorisedCodeLength = 9;

// NOTE.TXT: the lines in Windows-1252, each ended by CR LF.
void writeDayNotes(const Folders &folders, const QStringList &lines);

QString authorisedCodesPath(const Folders &folders); // TempFolder/CP.DAT
QString dayNotesPath(const Folders &folders);        // TempFolder/NOTE.TXT
