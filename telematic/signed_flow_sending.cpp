/*
 * Uploads a signed flow file through the service's put, shows the service's answer to the operator
 * and returns whether that answer shows the file was accepted.
 */
#include "telematic/signed_flow_sending.h"

#include "recordstore/io_error.h"
#include "recordstore/operator.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace telematic {

bool isAcceptedAnswer(const QString &answer)
{
    return answer.contains(u"successo", Qt::CaseSensitive);
}

bool SendSignedFlow(const ServiceEndpoint &endpoint, const QString &signedFlowPath, Operator &op,
                    const Progress &progress)
{
    QFile file(signedFlowPath);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(u"Impossibile aprire " + QDir::toNativeSeparators(signedFlowPath) + u": " + file.errorString());
    // The whole file is read and closed before the call, so a read error throws before anything is
    // sent.
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IoError(u"Errore di lettura " + QDir::toNativeSeparators(signedFlowPath) + u": " + file.errorString());
    file.close();

    const CallResult result = put(endpoint, content, QFileInfo(signedFlowPath).fileName(), progress);
    QString answer = result.answer;
    if (!result.ok) {
        // The technical error goes only to the log; the operator sees the generic connection
        // message.
        qWarning().noquote() << "put of" << QFileInfo(signedFlowPath).fileName() << "failed:" << result.error;
        op.info(connectionErrorMessage());
        answer = QStringLiteral("ERRORE");
    }
    op.info(u"risposta del webservice: " + answer);
    // A failed call's ERRORE never contains successo, so a failed call always returns false.
    return isAcceptedAnswer(answer);
}

} // namespace telematic
