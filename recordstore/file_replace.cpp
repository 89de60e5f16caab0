/*
 * Replaces a file's content by writing a fresh temporary file beside the target and renaming it
 * over the target. TemporaryFile picks a unique name by exclusive create. Its destructor deletes
 * the file unless keep() was called, so any exception thrown through fail() removes it.
 */
#include "recordstore/file_replace.h"

#include "recordstore/io_error.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace file_replace {

namespace {

// Tries for a free temporary name before giving up: names collide only when many programs
// replace the same file at once.
constexpr int NameTries = 16;

[[noreturn]] void fail(const QString &action, const QString &path, const OsError &error)
{
    throw IoError(action + u' ' + QDir::toNativeSeparators(path) + u": " + error.text);
}

// Removes the temporary file when the replace does not get to the end.
class TemporaryFile {
public:
    TemporaryFile(FileSystem &fs, const QString &target) : m_fs(fs)
    {
        const QFileInfo info(target);
        OsError error;
        // Another name is tried only when creation failed because the name is already taken. Any
        // other failure ends the loop and is reported with the last path tried.
        for (int tries = 0; tries < NameTries && !m_file; ++tries) {
            m_path = info.dir().filePath(temporaryName(info.fileName(), QRandomGenerator::global()->generate()));
            m_file = m_fs.createNew(m_path, error);
            if (!m_file && !m_fs.exists(m_path))
                break;
        }
        if (!m_file)
            fail(QStringLiteral("Impossibile creare"), m_path, error);
    }
    ~TemporaryFile()
    {
        // The file is closed before the remove below, so it is no longer open when it is deleted.
        m_file.reset();
        if (!m_kept)
            m_fs.remove(m_path);
    }

    const QString &path() const { return m_path; }
    FileSystem::File &file() { return *m_file; }
    // The file has taken the target's place: nothing left to remove.
    void keep() { m_kept = true; }

private:
    FileSystem &m_fs;
    QString m_path;
    std::unique_ptr<FileSystem::File> m_file;
    bool m_kept = false;
};

} // namespace

QString temporaryName(const QString &fileName, quint32 token)
{
    // For example, "TABELLA.TXT" with token 0x1a2b gives "TABELLA.TXT.~00001a2b.tmp". number(…,
    // 16) writes lower-case digits, which is what the pattern in isTemporaryName expects.
    return fileName + u".~" + QString::number(token, 16).rightJustified(8, u'0') + u".tmp";
}

bool isTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.+\\.~[0-9a-f]{8}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

void replaceContent(const QString &path, QByteArrayView content, FileSystem &fs)
{
    const QString writeFailed = QStringLiteral("Errore di scrittura");
    TemporaryFile temporary(fs, path);
    FileSystem::File &file = temporary.file();
    // Permissions are copied before any content is written.
    if (const auto error = file.copyPermissionsOf(path))
        fail(writeFailed, temporary.path(), *error);
    if (const auto error = file.write(content))
        fail(writeFailed, path, *error);
    if (const auto error = file.sync())
        fail(writeFailed, path, *error);
    if (const auto error = file.close())
        fail(writeFailed, path, *error);

    // Only a sharing violation is retried, up to ReplaceTries attempts with RetryPause between
    // them. Any other error throws at once.
    for (int tries = 1;; ++tries) {
        const auto error = fs.replace(temporary.path(), path);
        if (!error)
            break;
        if (!error->sharingViolation || tries >= ReplaceTries)
            fail(QStringLiteral("Impossibile sostituire"), path, *error);
        fs.pause(RetryPause);
    }
    // After the rename the temporary path no longer exists, so the destructor must not remove
    // anything.
    temporary.keep();

    // A failing folder sync still throws, even though the new content has already taken the
    // target's place.
    if (const auto error = fs.syncFolder(QFileInfo(path).absolutePath()))
        fail(writeFailed, path, *error);
}

} // namespace file_replace
