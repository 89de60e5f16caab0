#pragma once

// The removal of records that have not gone out in a telematic flow, in its seven kinds (the
// run state's ScreenMode):
//   'C' unsent productions and washings              YYYY.RGM
//   'c' unsent rectifications of them (their cancellation copies)   YYYY.RGM
//   'T' unsent records E and R                        YYYY.DER
//   't' unsent rectifications of records E and R      YYYY.DER
//   'P' raw-material loads and unloads                YYYY.MPR
//   'R' telematic register requests                   DATI_GEN/PROTRETE.DAT
//   'p' preventive communications                     YYYY.PRV
// The records offered are copied, in list order, into CANCELLA.MOV in the temporary folder, so
// that row i of the list and record i of that file belong together.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Operator;

enum class CancellationFile { Movements, TaxRecords, RawMaterials, RegisterRequests, Preventive };

struct CancellationMode {
    QChar letter;
    QString caption;
    CancellationFile file = CancellationFile::Movements;
    // Removing a cancellation copy undoes its rectification ('c', 't').
    bool undoesRectification = false;
};

// The kind of a ScreenMode letter; nullopt for a letter the screen does not know.
std::optional<CancellationMode> cancellationMode(QChar letter);

// The file of the kind for `year` (the year is ignored for PROTRETE.DAT).
QString cancellationFilePath(CancellationFile file, const Folders &folders, const QString &year);

// TempFolder/CANCELLA.MOV.
QString cancellationListPath(const Folders &folders);

// Whether the record is offered for removal.
bool isListedForCancellation(const CancellationMode &mode, const MovementRecord &record);

// The text of the record's row in the check list.
QString cancellationRowText(const CancellationMode &mode, const MovementRecord &record);

struct CancellationList {
    std::vector<MovementRecord> records; // as stored, in list order (the content of CANCELLA.MOV)
    QStringList rows;                    // one text per record
};

// Reads the kind's file of `year` (created empty when missing), rewrites CANCELLA.MOV with the
// records offered and returns them with their row texts. IoError when a file cannot be read or
// written.
CancellationList buildCancellationList(const CancellationMode &mode, const Folders &folders, const QString &year);

// The records of CANCELLA.MOV at the given rows, in the order given; rows the file does not
// hold are left out.
std::vector<MovementRecord> readCancellationCopies(const Folders &folders, const std::vector<int> &rows);

struct CancellationOutcome {
    int removed = 0;
    // Chosen records left in place: changed in the file since they were listed (sent,
    // modified, removed by another workstation), or rectifications whose new version has
    // been sent meanwhile.
    int refused = 0;
};

// Removes the chosen records from the file, holding its lock; loads the file once and writes it
// once (not at all when nothing is removed). A record is removed only when the file still
// holds it exactly as it was listed. For the kinds that undo rectifications, removing a
// cancellation copy also makes the superseded record active again (StatusMark " ") and removes
// the rectification's new version (StatusMark "R"); the superseded record keeps the
// rectification's note.
CancellationOutcome CancelUnsentRecords(const QString &path, const CancellationMode &mode,
                                        const std::vector<MovementRecord> &chosen, Operator &op);
