/*
 * Downloads a flow's outcome document and turns it into the details file and the result shown to
 * the operator. The two request builders set the document name, parser, default details, attempt
 * count and failure message. FetchOutcome clears the old attachment, writes the defaults and
 * retries get. It then reads whatever attachment file is present and parses it with the chosen
 * parser. Failures on working files surface as IoError.
 */
#include "telematic/outcome_fetch.h"

#include "movements/movement_record.h"
#include "recordstore/cp1252.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/operator.h"
#include "recordstore/record_file.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace telematic {

namespace {

QString describe(const QString &action, const QString &path, const QString &reason)
{
    // Every IoError message shows the path with the platform's native separators.
    return action + u' ' + QDir::toNativeSeparators(path) + u": " + reason;
}

void removeIfPresent(const QString &path)
{
    QFile file(path);
    // A missing file is not an error; only a failed removal of an existing file throws.
    if (file.exists() && !file.remove())
        throw IoError(describe(QStringLiteral("Impossibile cancellare"), path, file.errorString()));
}

QString joinedLines(const QStringList &lines)
{
    QString text;
    // Each line, the last one included, ends in CR LF; an empty list gives an empty text.
    for (const QString &line : lines)
        text += line + u"\r\n";
    return text;
}

} // namespace

QString outcomeDocumentName(const QString &flowFileName)
{
    QString name = flowFileName;
    // Index 9 is the 10th character; names shorter than 10 characters come back unchanged.
    if (name.size() >= 10)
        name[9] = u'J';
    return name;
}

OutcomeRequest transmissionOutcomeRequest(const QString &signedFileName, bool registerRequests)
{
    OutcomeRequest request;
    request.documentName = outcomeDocumentName(signedFileName);
    request.parser = registerRequests ? OutcomeParser::Requests : OutcomeParser::Movements;
    request.defaultDetails = {QStringLiteral(" -- DETTAGLI NON PERVENUTI DAL WEBSERVICE -- "),
                              QStringLiteral("    Interroga il sistema telematico doganale E.D.I. per l'esito. ")};
    // Transmission tries three times and numbers each failed attempt in its message; verification
    // tries only once.
    request.attempts = 3;
    request.failureMessage = [](int attempt) -> QString {
        return u"Tentativo di connessione N. " + QString::number(attempt)
            + u", verifica la disponibilità del sito delle dogane";
    };
    return request;
}

OutcomeRequest verificationOutcomeRequest(const QString &flowName)
{
    OutcomeRequest request;
    request.documentName = outcomeDocumentName(flowName);
    request.parser = OutcomeParser::MovementsAlcomb;
    request.defaultDetails = {
        QStringLiteral(" -- DETTAGLI NON PERVENUTI DAL WEBSERVICE -- "),
        QStringLiteral("    Usa la funzione INTERROGAZIONE sul sito EDI REALE per verificare che il flusso sia stato "
                       "acquisito. ")};
    request.attempts = 1;
    request.failureMessage = [](int) -> QString {
        return QStringLiteral("Tentativo di prelievo esito senza risposta, attendi qualche secondo prima di fare il "
                              "prossimo tentativo");
    };
    return request;
}

void writeDetailsFile(const QString &path, const QStringList &lines)
{
    const QByteArray content = cp1252::encode(joinedLines(lines));
    // QSaveFile replaces the file at path only on commit, so a failed write leaves the previous
    // details file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(describe(QStringLiteral("Impossibile scrivere"), path, file.errorString()));
    // A short write and a failed commit both throw.
    if (file.write(content) != content.size() || !file.commit())
        throw IoError(describe(QStringLiteral("Errore di scrittura"), path, file.errorString()));
}

FetchedOutcome FetchOutcome(const ServiceEndpoint &endpoint, const OutcomeRequest &request, const Folders &folders,
                            const QDate &today, Operator &op, const Progress &progress)
{
    const QString attachmentPath = QDir(endpoint.attachmentFolder).filePath(responseAttachmentName());
    const QString detailsPath = folders.tempFile(detailsFileName());

    FetchedOutcome outcome;
    outcome.result = negativeOutcome();
    outcome.details = joinedLines(request.defaultDetails);
    // The old attachment is removed first so that a file left by an earlier fetch is never parsed
    // as this flow's outcome.
    removeIfPresent(attachmentPath);
    // The defaults are written before any attempt, so the details file already holds them if no
    // document arrives.
    writeDetailsFile(detailsPath, request.defaultDetails);

    for (int attempt = 1; attempt <= request.attempts; ++attempt) {
        // The loop stops at the first ok call. The failure message follows every failed attempt,
        // including the last one.
        if (get(endpoint, request.documentName, progress).ok)
            break;
        op.info(request.failureMessage(attempt));
    }

    QFile document(attachmentPath);
    // The attachment is read whether or not any call reported ok. When it cannot be opened, the
    // result stays negative, the details keep their defaults and documentArrived stays false.
    if (!document.open(QIODevice::ReadOnly))
        return outcome;
    const QByteArray content = document.readAll();
    if (document.error() != QFileDevice::NoError)
        throw IoError(describe(QStringLiteral("Errore di lettura"), attachmentPath, document.errorString()));
    document.close();
    outcome.documentArrived = true;

    const QStringList lines = outcomeLines(content);
    OutcomeReading reading;
    switch (request.parser) {
    case OutcomeParser::Movements:
        reading = parseMovementOutcome(lines, true);
        break;
    case OutcomeParser::MovementsAlcomb:
        reading = parseMovementOutcome(lines, false);
        break;
    case OutcomeParser::Requests:
        reading = parseRequestOutcome(lines, today);
        // Written on every Requests fetch whose document arrived, even when the list is empty.
        TypedRecordFile<MovementRecord>(folders.tempFile(releasedRegistersFileName()))
            .writeAll(reading.releasedRegisters);
        break;
    }
    writeDetailsFile(detailsPath, reading.details);
    outcome.result = reading.result;
    outcome.details = joinedLines(reading.details);
    return outcome;
}

} // namespace telematic
