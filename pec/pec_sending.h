#pragma once

// Sending a preventive communication by certified mail, and recording when it was sent.
//
// The sending screen keeps what only a screen can do (saving the message text, opening the
// account screen when pecAccountNeedsSetup says so, the busy cursor, closing itself) and
// hands the rest to sendCommunication, which tells the operator every outcome.

#include "movements/movement_record.h"
#include "pec/smtp_sender.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;
class Operator;
class Settings;
struct Folders;
struct PecAccount;

namespace pec {

// Records a successful sending in communication `recordNumber` of <registers>/<year>.PRV:
// PecDate := the day of `now`, PecTime := "hh:mm" padded to 16 characters. Under the file's
// lock; the file is read once and written once, crash-safe, and every other record keeps
// its bytes. Returns the record as stored (trimmed), or nullopt when the file or the record
// is not there (nothing is written then). IoError when the file cannot be read or written.
std::optional<MovementRecord> stampPecSending(const Folders &folders, int year, qint32 recordNumber,
                                              const QDateTime &now, Operator &op);

struct SendingRequest {
    MovementRecord communication; // the chosen communication (SelectedRecord)
    QString subject;              // as typed in the subject field
    QString body;                 // the plain text of the message
};

struct SendingReport {
    bool sent = false;                      // the first sending succeeded
    std::optional<bool> copySent;           // set when a copy was attempted
    std::optional<MovementRecord> stamped;  // the communication as recorded after the sending
};

// The year of the communication's PRV file and PDF: that of its brew date (DocumentDate).
int communicationYear(const MovementRecord &communication);

// Sends the communication's PDF to the account's recipients and, when the account asks for
// it, a copy to the account's own address (attempted whatever the first result). Every
// outcome is shown through `op` with the texts of pec_message.h: "ERRORE: ..." then "Invio
// PEC non riuscito", or "PEC inviata alle ore: ..." after the PRV record has been stamped;
// for the copy "ERRORE: ..." then its failure message, or its success message.
// `progress` is called while each sending is in progress. The extra authorities of
// settings.pecCaFile() are trusted. IoError (from the PRV file) propagates.
SendingReport sendCommunication(const Folders &folders, const Settings &settings, const PecAccount &account,
                                const SendingRequest &request, const Clock &clock, Operator &op,
                                const smtp::Progress &progress = {});

// The same with the connection settings given (time-outs, authorities).
SendingReport sendCommunication(const Folders &folders, const smtp::Endpoint &endpoint, const PecAccount &account,
                                const SendingRequest &request, const Clock &clock, Operator &op,
                                const smtp::Progress &progress = {});

} // namespace pec
