#pragma once

// The texts of the certified-mail sending: subjects, recipients and the messages the
// sending screen shows. Pure functions, so the screen only shows what they return.

#include "recordstore/folders.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace pec {

// The subject proposed for a communication with annual number `number` and brew date
// `brewDate` (its DocumentDate): "<excise code>- Comunicazione preventiva n. <n>/<year>
// riferita alla produzione di birra del <DD/MM/YYYY>". The excise code and the dash touch.
QString communicationSubject(const QString &exciseCode, qint32 number, double brewDate);

// The subject of the copy sent to the own address: "copia PEC inviata alle ore: " + the
// communication's PecTime as stored (16 characters, blank-padded) + " del " + its PecDate
// (DD/MM/YYYY; empty when there is none) + " " + the subject trimmed.
QString copySubject(const QString &storedPecTime, double pecDate, const QString &subject);

// PecTime as stored for a sending at `time`: "hh:mm" padded with blanks to 16 characters.
QString storedPecTime(const QTime &time);

// The addresses of a comma-separated list, each trimmed, empty ones left out.
QStringList splitRecipients(const QString &recipients);

// The file attached to communication `number` of `year`: <program>/PREVENTIVE/<year>/<n>.PDF.
QString communicationPdfPath(const Folders &folders, int year, qint32 number);

// Caption of the button that opens the attachment: "Mostra l'allegato: <n>.pdf".
QString showAttachmentCaption(qint32 number);

// What the recipients line shows until the account is read.
QString missingRecipientsText();

// "ERRORE: " + the error text on one line (see oneLine).
QString errorMessage(const QString &errorText);
// The text on one line: every run of line breaks becomes one blank, any other control
// character (code below 32, and 127) is removed, the ends trimmed.
QString oneLine(const QString &text);

QString sendFailedMessage();                     // "Invio PEC non riuscito"
QString sentMessage(const QTime &time, const QDate &day); // "PEC inviata alle ore: hh:mm in data DD/MM/YYYY"
QString copySentMessage();                       // "copia della PEC inviata al proprio indirizzo"
QString copyFailedMessage();                     // "Invio copia della PEC al proprio indirizzo non riuscito"

} // namespace pec
