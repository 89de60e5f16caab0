#pragma once

// Downloading the outcome document of a flow and turning it into DETTAGLI.TXT (and, for
// register requests, PROTRE_TE.DAT) in the temporary folder.

#include "telematic/outcome_parser.h"
#include "telematic/telematic_service.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Operator;
struct Folders;

namespace telematic {

inline QString detailsFileName() { return QStringLiteral("DETTAGLI.TXT"); }
inline QString releasedRegistersFileName() { return QStringLiteral("PROTRE_TE.DAT"); }

// The name under which the agency keeps a flow's outcome: the flow's file name with its
// 10th character (the "C" after the dot) replaced by "J"; ABCD0905.C03.p7m gives
// ABCD0905.J03.p7m, ABCD0905.C03 gives ABCD0905.J03.
QString outcomeDocumentName(const QString &flowFileName);

enum class OutcomeParser {
    Movements,       // "ALCOMB" and "ALCODA" outcome lines
    MovementsAlcomb, // "ALCOMB" lines only (the verification of a sent flow)
    Requests,        // "REGTEL" outcome lines, released registers into PROTRE_TE.DAT
};

struct OutcomeRequest {
    QString documentName;
    OutcomeParser parser = OutcomeParser::Movements;
    QStringList defaultDetails; // DETTAGLI.TXT until a document arrives
    int attempts = 3;
    // Shown after failed attempt n (1-based).
    std::function<QString(int attempt)> failureMessage;
};

// The request of the transmission screen for the flow whose signed file is `signedFileName`.
OutcomeRequest transmissionOutcomeRequest(const QString &signedFileName, bool registerRequests);
// The request of the verification screen for the flow named `flowName` (no ".p7m").
OutcomeRequest verificationOutcomeRequest(const QString &flowName);

struct FetchedOutcome {
    QString result;   // "ESITO POSITIVO", "ESITO NEGATIVO - SCARTATO" or "ESITO NEGATIVO"
    QString details;  // the text of DETTAGLI.TXT as written
    bool documentArrived = false;
};

// FetchOutcome: deletes the last ResponseAttachment, writes the default details, calls get
// up to `attempts` times (with the failure message after each failed one), then parses the
// document that arrived and rewrites DETTAGLI.TXT (and PROTRE_TE.DAT for register requests).
// IoError when a working file cannot be written.
FetchedOutcome FetchOutcome(const ServiceEndpoint &endpoint, const OutcomeRequest &request, const Folders &folders,
                            const QDate &today, Operator &op, const Progress &progress = {});

// Writes lines to a working text file: Windows-1252, CR LF after each line.
void writeDetailsFile(const QString &path, const QStringList &lines);

} // namespace telematic
