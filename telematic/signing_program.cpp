#include "telematic/signing_program.h"

#include "recordstore/config_files.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

bool StartSigningProgram(const QString &programPath)
{
    const QString path = programPath.trimmed();
    if (path.isEmpty())
        return false;
    const QFileInfo program(QDir::fromNativeSeparators(path));
    // An executable is started as it is; anything else (a shortcut, a document, a program on a
    // desktop that starts files by association) goes to the desktop's open action.
    if (program.isFile() && program.isExecutable())
        return QProcess::startDetached(program.absoluteFilePath(), {});
    return QDesktopServices::openUrl(QUrl::fromLocalFile(program.absoluteFilePath()));
}

bool StartSigningProgram(const TableRecord &applConfig)
{
    return StartSigningProgram(applConfig.Text[appl::SigningProgram]);
}
