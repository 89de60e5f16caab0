/*
 * Builds a throwaway installation inside a QTemporaryDir: a "bin" program directory and a data
 * folder tree, holding the old program (made executable), the installed version date and the old
 * description at the update targets. publishSignedRelease puts a newer release on the local site,
 * and source() tells the updater where it is and which key to check it with. The reader methods
 * and strayFiles let tests inspect what an update left behind.
 */
#include "installed_program.h"

#include "shell/program_files.h"
#include "shell/version_file.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <stdexcept>

InstalledProgram::InstalledProgram(UpdateSite::Transport transport) : site(transport)
{
    // Without the temporary folder no path below would be usable, so construction stops here.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QDir root(m_dir.path());
    m_programDirectory = root.absoluteFilePath(QStringLiteral("bin"));
    m_folders = Folders::forProgramFolder(root.absoluteFilePath(QStringLiteral("dati")));
    // The temporary folder is placed under the data folder, so strayFiles can exclude it by path
    // prefix.
    m_folders.temp = root.absoluteFilePath(QStringLiteral("dati/TEMP_VELARDO"));
    QDir().mkpath(m_programDirectory);
    m_folders.create();
    // The targets are derived from the folders, so they can only be computed after those folders
    // exist.
    m_targets = UpdateTargets::at(m_programDirectory, m_folders.program);

    TempProgramFolder::writeBytes(m_targets.program, oldProgram());
    // Adds owner execute permission, so tests can check that a failed update leaves a program that
    // still runs.
    QFile::setPermissions(m_targets.program, QFile::permissions(m_targets.program) | QFile::ExeOwner);
    versionfile::write(m_targets.version, InstalledDate);
    TempProgramFolder::writeBytes(m_targets.description, oldDescription());
}

void InstalledProgram::publishSignedRelease(const QByteArray &description)
{
    const QString name = mainProgramFileName();
    site.publishFile(name, newProgram());
    // The signature is published as the program name plus ".sig", made with makerKey over exactly
    // the published bytes.
    site.publishFile(name + u".sig", makerKey.sign(newProgram()));
    site.publishDate(PublishedDate);
    site.publishFile(QStringLiteral("AGGIORNAMENTI_VELARDO.doc"), description);
}

UpdateSource InstalledProgram::source() const
{
    // An empty siteUrl means the local site. A test can set siteUrl, for example to a closed port,
    // to send the updater elsewhere.
    UpdateSource source{siteUrl.isEmpty() ? site.url() : siteUrl, makerKey.publicKeyBase64()};
    // Short timeouts, so a failing connection ends a test quickly.
    source.http.connectTimeoutSeconds = 3;
    source.http.totalTimeoutSeconds = 10;
    source.http.caFile = site.caFile();
    return source;
}

QByteArray InstalledProgram::program() const
{
    return TempProgramFolder::readBytes(m_targets.program);
}

std::optional<double> InstalledProgram::installedVersion() const
{
    return versionfile::read(m_targets.version);
}

QByteArray InstalledProgram::description() const
{
    return TempProgramFolder::readBytes(m_targets.description);
}

QStringList InstalledProgram::strayFiles() const
{
    const QStringList own{m_targets.program, m_targets.version, m_targets.description};
    QStringList stray;
    // Both folders are walked recursively, hidden files included. A file is stray unless it is one
    // of the three targets or lies under the temporary folder, and the contains check lists a file
    // only once if the two folders overlap.
    for (const QString &folder : {m_programDirectory, m_folders.program}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = QFileInfo(files.next()).absoluteFilePath();
            if (!own.contains(path) && !path.startsWith(m_folders.temp) && !stray.contains(path))
                stray << path;
        }
    }
    return stray;
}
