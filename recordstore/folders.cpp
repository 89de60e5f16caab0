/*
 * Derives an installation's folder paths from the program folder and creates those folders.
 * DATI_GEN and REGISTRI sit under the program folder, and the temporary folder is chosen by
 * platform. The remaining methods join a file name onto one of these folders.
 */
#include "recordstore/folders.h"

#include "recordstore/io_error.h"
#include "recordstore/private_folder.h"

#include <QDir>

Folders Folders::forProgramFolder(const QString &programFolder)
{
    const QDir program(programFolder);
    Folders folders;
    folders.program = program.absolutePath();
    folders.generalData = program.absoluteFilePath(QStringLiteral("DATI_GEN"));
    folders.registers = program.absoluteFilePath(QStringLiteral("REGISTRI"));
    // The temporary folder does not depend on programFolder.
    folders.temp = defaultTempFolder();
    return folders;
}

QString Folders::defaultTempFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/TEMP_VELARDO");
#else
    // Another local user must not read the notes and exports or plant a version file.
    return QDir(privateTempBase()).absoluteFilePath(u"TEMP_VELARDO" + perUserSuffix());
#endif
}

void Folders::create() const
{
    // The temporary folder is made private to the user. The other two go through mkpath, which
    // also creates parent folders and succeeds when a folder already exists.
    ensurePrivateFolder(temp);
    for (const QString &folder : {generalData, registers}) {
        if (!QDir().mkpath(folder))
            throw IoError(u"Impossibile creare la cartella " + QDir::toNativeSeparators(folder));
    }
}

QString Folders::yearFile(int year, const QString &extension) const
{
    // Years are zero-padded to four digits, so year 15 with extension RGM gives 0015.RGM in the
    // registers folder.
    return yearFile(QString::number(year).rightJustified(4, u'0'), extension);
}

QString Folders::yearFile(const QString &year, const QString &extension) const
{
    return QDir(registers).absoluteFilePath(year + u'.' + extension);
}

QString Folders::generalDataFile(const QString &name) const
{
    return QDir(generalData).absoluteFilePath(name);
}

QString Folders::tempFile(const QString &name) const
{
    return QDir(temp).absoluteFilePath(name);
}
