#pragma once

// The flows of sector "REGTEL": the requests about telematic registers kept in PROTRETE.DAT
// (release "R", modification "M", closure "F", cancellation "A"), and the renunciation of
// telematic registers from a date. Same envelope, naming and line rules as the flows of
// register movements (flow_file.h).

#include "movements/movement_record.h"
#include "recordstore/company_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Envelope, "A" record (request count, count + 1, an empty field), then an 8-field line per
// request in the order given.
QByteArray RegisterRequestFlowBytes(const CompanyRecord &company, const QString &flowName,
                                    const std::vector<MovementRecord> &requests);

// Envelope of two lines, then the "A" record with 0, 1 and the renunciation date. The envelope
// is "002" when the company's excise code contains one of `envelope002ExciseCodes` (empty codes
// are ignored), "001" otherwise.
QByteArray RenunciationFlowBytes(const CompanyRecord &company, const QString &flowName, double renunciationDate,
                                 const QStringList &envelope002ExciseCodes);
