#include "pec/message_body_file.h"

#include "pec/rtf_text.h"
#include "recordstore/io_error.h"

#include <QFile>
#include <QSaveFile>

namespace pec {

QString messageBodyPath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("TESTOPEC.RTF"));
}

QString loadMessageBody(const Folders &folders)
{
    QFile file(messageBodyPath(folders));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return rtf::toPlainText(file.readAll());
}

void saveMessageBody(const Folders &folders, const QString &text)
{
    const QString path = messageBodyPath(folders);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf::fromPlainText(text)) < 0 || !file.commit())
        throw IoError(QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, file.errorString()));
}

} // namespace pec
