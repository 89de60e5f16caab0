#include "telematic/signing_program.h"

#include <QDesktopServices>
#include <QUrl>

bool StartSigningProgram(const QString &programPath)
{
    const QString path = programPath.trimmed();
    if (path.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
