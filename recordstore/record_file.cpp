/*
 * Reads and writes whole files of fixed-size records. Reads open the file with QFile and cut its
 * bytes into records of m_recordSize. Writes join the records and pass the bytes to
 * file_replace::replaceContent together with the FileSystem given at construction. readAll creates
 * a missing file first and throws on errors; readIfPresent turns any failure to open into no
 * records.
 */
#include "recordstore/record_file.h"

#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString describe(const QString &action, const QString &path, const QString &reason)
{
    return action + u' ' + QDir::toNativeSeparators(path) + u": " + reason;
}

} // namespace

RecordFile::RecordFile(QString path, int recordSize, FileSystem &fs)
    : m_path(std::move(path)), m_recordSize(recordSize), m_fs(fs)
{
}

bool RecordFile::exists() const
{
    // A folder at the path is not a file, so ensureExists would then try to open it and throw.
    return QFileInfo(m_path).isFile();
}

void RecordFile::ensureExists() const
{
    if (exists())
        return;
    QFile file(m_path);
    // ReadWrite creates a missing file without truncating one that appeared in the meantime.
    if (!file.open(QIODevice::ReadWrite))
        throw IoError(describe(QStringLiteral("Impossibile creare"), m_path, file.errorString()));
}

QList<QByteArray> RecordFile::readAll() const
{
    ensureExists();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(describe(QStringLiteral("Impossibile aprire"), m_path, file.errorString()));
    const QByteArray content = file.readAll();
    // A read error throws rather than returning the records read so far.
    if (file.error() != QFileDevice::NoError)
        throw IoError(describe(QStringLiteral("Errore di lettura"), m_path, file.errorString()));
    return split(content);
}

QList<QByteArray> RecordFile::readIfPresent() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return split(file.readAll());
}

qsizetype RecordFile::count() const
{
    const QFileInfo info(m_path);
    // A size of 1200 with 592-byte records gives 2; the 16 trailing bytes are not counted.
    return info.isFile() ? info.size() / m_recordSize : 0;
}

void RecordFile::writeAll(const QList<QByteArray> &records) const
{
    QByteArray content;
    content.reserve(records.size() * m_recordSize);
    for (const QByteArray &record : records) {
        Q_ASSERT(record.size() == m_recordSize);
        content.append(record);
    }

    file_replace::replaceContent(m_path, content, m_fs);
}

QList<QByteArray> RecordFile::split(const QByteArray &content) const
{
    // Integer division drops a trailing partial record.
    const qsizetype count = content.size() / m_recordSize;
    QList<QByteArray> records;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.append(content.sliced(i * m_recordSize, m_recordSize));
    return records;
}
