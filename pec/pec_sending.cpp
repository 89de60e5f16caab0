/*
 * Sends a preventive communication's PDF by SMTP and, after a successful sending, stamps PecDate
 * and PecTime into its record in the year's PRV file. The Settings overload builds the endpoint
 * and delegates to the endpoint overload, which sends once to the recipients and optionally again
 * to the own address, reusing one message with only recipients, subject and date changed. The
 * copy's subject reads the stamped record, so stamping comes first.
 */
#include "pec/pec_sending.h"

#include "pec/pec_account.h"
#include "pec/pec_message.h"
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "recordstore/folders.h"
#include "recordstore/lock_file.h"
#include "recordstore/operator.h"
#include "recordstore/record_file.h"
#include "recordstore/settings.h"

namespace pec {

std::optional<MovementRecord> stampPecSending(const Folders &folders, int year, qint32 recordNumber,
                                              const QDateTime &now, Operator &op)
{
    const QString path = folders.yearFile(year, QStringLiteral("PRV"));
    // Held until return, so nothing else writes the file between readAll and writeAll.
    const LockFile lock(path, op);
    // Raw records, so that the records not stamped are written back byte for byte.
    const RecordFile file(path, MovementRecord::Size);
    if (!file.exists())
        return std::nullopt;
    QList<QByteArray> records = file.readAll();
    for (QByteArray &bytes : records) {
        auto record = layout::fromBytes<MovementRecord>(bytes);
        if (record.RecordNumber != recordNumber)
            continue;
        record.PecDate = dates::fromDate(now.date());
        record.PecTime = storedPecTime(now.time());
        // Padded so the bytes keep fixed-width blank-padded texts; TrimMovement afterwards gives
        // the caller the trimmed form.
        PadMovement(record);
        bytes = layout::toBytes(record);
        // The whole list goes back in one write; only the matching record's bytes changed.
        file.writeAll(records);
        TrimMovement(record);
        return record;
    }
    return std::nullopt;
}

int communicationYear(const MovementRecord &communication)
{
    return dates::toDate(communication.DocumentDate).year();
}

SendingReport sendCommunication(const Folders &folders, const Settings &settings, const PecAccount &account,
                                const SendingRequest &request, const Clock &clock, Operator &op,
                                const smtp::Progress &progress)
{
    return sendCommunication(folders, smtp::endpointFor(account, settings.pecCaFile()), account, request, clock,
                             op, progress);
}

SendingReport sendCommunication(const Folders &folders, const smtp::Endpoint &endpoint, const PecAccount &account,
                                const SendingRequest &request, const Clock &clock, Operator &op,
                                const smtp::Progress &progress)
{
    const MovementRecord &communication = request.communication;
    const int year = communicationYear(communication);

    smtp::Message message;
    message.from = account.address.trimmed();
    message.body = request.body;
    // MeterEnd is the annual number: number 12 of 2024 gives PREVENTIVE/2024/12.PDF.
    message.attachmentPath = communicationPdfPath(folders, year, communication.MeterEnd);

    SendingReport report;

    message.recipients = splitRecipients(account.recipients);
    message.subject = request.subject.trimmed();
    message.date = clock.now();
    const smtp::Result first = smtp::send(endpoint, message, progress);
    if (first) {
        report.sent = true;
        // Read again after the sending, so the stamp and message carry the time it finished.
        const QDateTime now = clock.now();
        // An IoError here propagates before sentMessage is shown.
        report.stamped = stampPecSending(folders, year, communication.RecordNumber, now, op);
        op.info(sentMessage(now.time(), now.date()));
    } else {
        op.info(errorMessage(first.error));
        op.info(sendFailedMessage());
    }

    if (account.copyToOwnAddress) {
        // The copy's subject tells when the communication was sent, as its record says.
        const MovementRecord &stored = report.stamped ? *report.stamped : communication;
        message.recipients = QStringList{account.address.trimmed()};
        message.subject = copySubject(stored.PecTime, stored.PecDate, request.subject);
        message.date = clock.now();
        const smtp::Result copy = smtp::send(endpoint, message, progress);
        // Set only here, so copySent stays nullopt when no copy is asked for.
        report.copySent = bool(copy);
        if (copy) {
            op.info(copySentMessage());
        } else {
            op.info(errorMessage(copy.error));
            op.info(copyFailedMessage());
        }
    }
    return report;
}

} // namespace pec
