#pragma once

// Making the records of a sent flow sendable again: the records of a year that carry a flow's
// date and number are listed (and copied, in list order, into CANCELLA.MOV in the temporary
// folder), and the operator's picks lose their flow stamp in their year files.

#include "movements/movement_record.h"
#include "recordstore/folders.h"
#include "telematic/flow_stamp.h"

#include <QStringList>

#include <vector>

struct FlowMembers {
    std::vector<MovementRecord> records; // as stored: the RGM records, then the DER records
    QStringList rows;                    // numbered from 2, as the records stand in the flow file
};

// TempFolder/CANCELLA.MOV.
QString FlowMembersPath(const Folders &folders);

// Rewrites CANCELLA.MOV with the records of <year>.RGM and <year>.DER (each created empty when
// missing) stamped with a flow date on the day of `flowDate` and the flow number. A number below
// 1 lists nothing.
FlowMembers BuildFlowMembers(const Folders &folders, const QString &year, double flowDate, qint32 flowNumber);

// Takes the flow stamp away from the records of CANCELLA.MOV at the given rows, each in its
// year file under that file's lock (RGM first, then DER, one rewrite each). Rows beyond the file
// are ignored. `outcome` gathers what was done, also when an IoError stops the second file.
void ReactivateFlowMembers(const Folders &folders, const QString &year, const std::vector<int> &rows, Operator &op,
                           StampOutcome &outcome);
