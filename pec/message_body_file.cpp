/*
 * Keeps the PEC message body in an RTF file of the general data folder: reading converts it to
 * plain text, and writing converts plain text to RTF and replaces the file through file_replace.
 */
#include "pec/message_body_file.h"

#include "pec/rtf_text.h"
#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"

#include <QFile>

namespace pec {

QString messageBodyPath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("TESTOPEC.RTF"));
}

QString loadMessageBody(const Folders &folders)
{
    QFile file(messageBodyPath(folders));
    // A missing or unreadable file yields an empty body instead of an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return rtf::toPlainText(file.readAll());
}

void saveMessageBody(const Folders &folders, const QString &text)
{
    const QString path = messageBodyPath(folders);
    file_replace::replaceContent(path, rtf::fromPlainText(text));
}

} // namespace pec
