#pragma once

// VERS_VELARDO.DAT: exactly one 8-byte IEEE double, little-endian, holding the date (days since
// 30 December 1899) that identifies a release. The installed copy lives in DATI_GEN; the
// published copy on the update site; the updater overwrites the first with the second.

#include <QByteArray>
#include <QString>

#include <optional>

class Clock;
struct Folders;

namespace versionfile {

inline QString fileName() { return QStringLiteral("VERS_VELARDO.DAT"); }

QByteArray encode(double date);
// The date held by the content; nullopt when it is shorter than 8 bytes.
std::optional<double> decode(QByteArrayView content);

// The date of a version file; nullopt when it is missing, unreadable or too short.
std::optional<double> read(const QString &path);
// Replaces the file with one holding `date`, crash-safe (IoError on failure).
void write(const QString &path, double date);

// GeneralDataFolder/VERS_VELARDO.DAT.
QString installedPath(const Folders &folders);

// The installed version. A missing file is created holding today's date (without time). A file
// too short to hold a date is treated the same way, so one damaged file does not stop every
// activation of the main window. A file that exists but cannot be read raises IoError.
double ensureInstalled(const Folders &folders, const Clock &clock);

} // namespace versionfile
