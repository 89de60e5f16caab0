/*
 * Builds a program folder layout inside a fresh QTemporaryDir and adds plain byte read and write
 * helpers for test files.
 */
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

TempProgramFolder::TempProgramFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_folders = Folders::forProgramFolder(m_dir.path());
    // Replaces the temp folder chosen by forProgramFolder with one inside the temporary directory,
    // before create() makes the folders.
    m_folders.temp = QDir(m_dir.path()).absoluteFilePath(QStringLiteral("TEMP_VELARDO"));
    m_folders.create();
}

QString TempProgramFolder::path(const QString &relative) const
{
    return QDir(m_dir.path()).absoluteFilePath(relative);
}

QByteArray TempProgramFolder::readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TempProgramFolder::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}
