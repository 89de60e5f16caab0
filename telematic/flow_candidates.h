#pragma once

// The records a flow of register movements can carry, and the working file that keeps them:
// FLUSSATI.DAT in the temporary folder holds, in list order, an exact copy of every record the
// flow screen offers (entry i of the list is record i of the file). The chosen entries are
// stamped there with the flow's date and number; the transmission stamps the year files from
// those copies once the flow is accepted.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// TempFolder/FLUSSATI.DAT.
QString FlowCandidatesPath(const Folders &folders);

struct FlowCandidates {
    std::vector<MovementRecord> records; // as stored: the unsent RGM records, then the unsent DER records
    QStringList rows;                    // the list entry of each record
    bool laterThanToday = false;         // a production or washing dated after today is among them
};

// Reads <year>.RGM and <year>.DER (each created empty when missing), keeps the records with
// flow number 0 and rewrites FLUSSATI.DAT with them. IoError when a file cannot be read or
// written.
FlowCandidates BuildFlowCandidates(const Folders &folders, const QString &year, const QDate &today);

// The records the list would offer, without touching any file: the unsent records of
// <year>.RGM, then those of <year>.DER, as stored. Missing files offer nothing.
std::vector<MovementRecord> ReadUnsentFlowRecords(const Folders &folders, const QString &year);

// Every record of FLUSSATI.DAT, as stored; none when it is missing.
std::vector<MovementRecord> ReadFlowCandidates(const Folders &folders);

// Stamps the records of FLUSSATI.DAT at the given rows (rows beyond its end are ignored) and
// returns them in row order as they were before the stamp.
std::vector<MovementRecord> StampCandidates(const Folders &folders, const std::vector<int> &rows,
                                            double flowDate, qint32 flowNumber);

// The list entry of a record: "Produzione del ...", "Lavaggio del ...", or for records E and R
// the reference year and period followed by "Riepilogo accisa" or "Ravvedimento".
QString FlowCandidateRow(const MovementRecord &record);

// The line of a record of a sent flow, as the reactivation list shows it:
// `counter` + " | " + the production or washing entry; for records E and R the year, period and
// operation letter followed by "Riepilogo accisa" or "Ravvedimento".
QString FlowMemberRow(int counter, const MovementRecord &record);
