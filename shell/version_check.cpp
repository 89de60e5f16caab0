/*
 * Compares the installed version date with the one published on the update site, and finds the
 * updater executable next to the program. The download is saved to a temporary file and read back
 * with the version-file code, so the published and installed dates are decoded the same way. Every
 * failed step of the download gives 0.
 */
#include "shell/version_check.h"

#include "recordstore/file_replace.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "shell/http_get.h"
#include "shell/version_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A version file holds 8 bytes; anything much larger is not one.
constexpr qint64 MaxVersionFileBytes = 4096;

bool saveQuietly(const QString &path, const QByteArray &content)
{
    try {
        file_replace::replaceContent(path, content);
        return true;
    } catch (const IoError &) {
        return false;
    }
}

} // namespace

QString publishedVersionUrl(const QString &updateSite)
{
    QString site = updateSite.trimmed();
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + u"/aggiornamenti/" + versionfile::fileName();
}

double publishedVersion(const Folders &folders, const QString &updateSite, VersionCheckTimeouts timeouts)
{
    if (updateSite.trimmed().isEmpty())
        return 0;
    const auto content = httpGet(publishedVersionUrl(updateSite), timeouts.connectSeconds, timeouts.totalSeconds,
                                 MaxVersionFileBytes);
    if (!content)
        return 0;
    const QString saved = folders.tempFile(versionfile::fileName());
    // An unwritable temporary file gives 0 instead of raising IoError, which keeps the check
    // silent.
    if (!saveQuietly(saved, *content))
        return 0;
    return versionfile::read(saved).value_or(0.0);
}

bool newerVersionPublished(const Folders &folders, const QString &updateSite, const Clock &clock,
                           VersionCheckTimeouts timeouts)
{
    const double installed = versionfile::ensureInstalled(folders, clock);
    const double published = publishedVersion(folders, updateSite, timeouts);
    return published > installed;
}

QString updaterProgramPath(const QString &programFolder)
{
    const QDir folder(programFolder);
    const QString shipped = folder.absoluteFilePath(QStringLiteral("VUZORADADIRUV.EXE"));
    // The names are tried in this order, and the first one that is an executable regular file is
    // returned; when none qualifies, the upper-case .EXE path is returned anyway.
    for (const QString &name : {QStringLiteral("VUZORADADIRUV.EXE"), QStringLiteral("VUZORADADIRUV.exe"),
                                QStringLiteral("VUZORADADIRUV")}) {
        const QFileInfo candidate(folder.absoluteFilePath(name));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return shipped;
}
