/*
 * Encodes and decodes the 8-byte version date and keeps the installed version file present. The
 * double's bit pattern is copied into a 64-bit integer and stored little-endian, so the file reads
 * the same on any host byte order. read() turns every problem into nullopt, while ensureInstalled
 * raises IoError for a file that exists but cannot be opened or read.
 */
#include "shell/version_file.h"

#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "recordstore/file_replace.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace versionfile {

namespace {

constexpr qsizetype DateSize = 8;

QString describe(const QString &action, const QString &path, const QString &reason)
{
    return action + u' ' + QDir::toNativeSeparators(path) + u": " + reason;
}

} // namespace

QByteArray encode(double date)
{
    quint64 bits = 0;
    std::memcpy(&bits, &date, sizeof bits);
    QByteArray content(DateSize, '\0');
    qToLittleEndian<quint64>(bits, content.data());
    return content;
}

std::optional<double> decode(QByteArrayView content)
{
    // Bytes after the first eight are ignored, and fewer than eight give nullopt; an empty file,
    // for example, decodes to nullopt.
    if (content.size() < DateSize)
        return std::nullopt;
    const quint64 bits = qFromLittleEndian<quint64>(content.data());
    double date = 0;
    std::memcpy(&date, &bits, sizeof date);
    return date;
}

std::optional<double> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decode(file.read(DateSize));
}

void write(const QString &path, double date)
{
    const QByteArray content = encode(date);
    file_replace::replaceContent(path, content);
}

QString installedPath(const Folders &folders)
{
    return folders.generalDataFile(fileName());
}

double ensureInstalled(const Folders &folders, const Clock &clock)
{
    const QString path = installedPath(folders);
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw IoError(describe(QStringLiteral("Impossibile aprire"), path, file.errorString()));
        const QByteArray content = file.read(DateSize);
        if (file.error() != QFileDevice::NoError)
            throw IoError(describe(QStringLiteral("Errore di lettura"), path, file.errorString()));
        if (const auto date = decode(content))
            return *date;
        // A file too short to hold a date falls through and is rewritten with today's date; it is
        // closed before it is replaced.
        file.close();
    }
    const double today = dates::fromDate(clock.today());
    write(path, today);
    return today;
}

} // namespace versionfile
