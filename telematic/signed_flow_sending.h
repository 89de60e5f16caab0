#pragma once

// Uploading a signed flow with the service's put, with the messages the operator sees.

#include "telematic/telematic_service.h"

#include <QString>

class Operator;

namespace telematic {

inline QString connectionErrorMessage()
{
    return QStringLiteral("Errore di connessione, verifica la disponibilità del sito delle dogane");
}

// True when the service's answer tells that it took the file: it contains "successo", in
// lower case, anywhere.
bool isAcceptedAnswer(const QString &answer);

// SendSignedFlow: uploads the exact bytes of the file at `signedFlowPath` under its file name.
// A failed call shows the connection error and takes "ERRORE" as the answer; the answer is
// then shown in every case. IoError when the file cannot be read (nothing is sent).
bool SendSignedFlow(const ServiceEndpoint &endpoint, const QString &signedFlowPath, Operator &op,
                    const Progress &progress = {});

} // namespace telematic
