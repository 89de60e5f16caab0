#pragma once

// The records of a flow sent earlier, as the outcome verification lists them: every record of
// <year>.RGM, then of <year>.DER, stamped with the flow's number and a flow date within 0.1 day
// of the chosen one, numbered from 2 (the flow file's first record line follows its "A"
// record). Missing year files are created empty.

#include "recordstore/folders.h"

#include <QStringList>

QStringList VerifiedFlowRows(const Folders &folders, const QString &year, double flowDate, qint32 flowNumber);
