/*
 * Supplies the pieces a flow file is assembled from. Lines are built with FlowDecimal,
 * FlowRecordLine and FlowEnvelopeLine, encoded together by FlowFileBytes and written by
 * WriteFlowFile. RemoveSignedFlow is meant to run before a new flow of the same name goes out for
 * signing.
 */
#include "telematic/flow_file.h"

#include "recordstore/cp1252.h"
#include "recordstore/io_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString FlowDecimal(double value, int decimals)
{
    // QString::number uses the C locale, so the separator is "." whatever the system settings: -2
    // with 2 decimals gives "-2.00".
    return QString::number(value, 'f', decimals);
}

QString FlowRecordLine(const QStringList &fields)
{
    QString line;
    for (const QString &field : fields)
        line += field + u'\t';
    return line;
}

QString FlowEnvelopeLine(const CompanyRecord &company, const QString &flowName, int lineCount,
                         const QString &envelope)
{
    const QString blanks12(12, u' ');
    return company.TelematicUserCode + blanks12 + flowName + blanks12 + company.CustomsSectionCode
        + QString(4, u' ') + company.VatNumber + QString(5, u' ') + envelope + u' '
        + QString::number(lineCount).rightJustified(5, u'0');
}

QByteArray FlowFileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += cp1252::encode(line) + "\r\n";
    return bytes;
}

void WriteFlowFile(const QString &path, const QByteArray &bytes)
{
    const auto failure = [&](const QString &reason) {
        return IoError(u"Impossibile scrivere " + QDir::toNativeSeparators(path) + u": " + reason);
    };
    // Unbuffered, so a short write is seen here and never published by commit().
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        // cancelWriting makes the save file drop its temporary copy, so the file already under
        // `path`, if any, stays as it was.
        file.cancelWriting();
        throw failure(reason);
    }
    // commit() replaces the target only when everything was written.
    if (!file.commit())
        throw failure(file.errorString());
}

void RemoveSignedFlow(const QString &signedPath)
{
    QFile old(signedPath);
    // A file that is not there needs no removal; only a failed removal throws.
    if (old.exists() && !old.remove())
        throw IoError(u"Impossibile cancellare " + QDir::toNativeSeparators(signedPath) + u": " + old.errorString());
}

QString FileInFolder(const QString &folder, const QString &name)
{
    // Both "D:\A" and "D:\A\" give "D:/A/" followed by the name, because QDir::filePath adds a
    // separator only when one is missing.
    return QDir(QDir::fromNativeSeparators(folder.trimmed())).filePath(name);
}
