#include "shell/version_check.h"

#include "recordstore/file_replace.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "shell/http_get.h"
#include "shell/program_files.h"
#include "shell/version_file.h"

#include <QDir>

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

QString publishedFileUrl(const QString &updateSite, const QString &name)
{
    QString site = updateSite.trimmed();
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + u"/aggiornamenti/" + name;
}

QString publishedVersionUrl(const QString &updateSite)
{
    return publishedFileUrl(updateSite, versionfile::fileName());
}

double publishedVersion(const Folders &folders, const QString &updateSite, const HttpGetOptions &http)
{
    if (updateSite.trimmed().isEmpty())
        return 0;
    HttpGetOptions options = http;
    options.maxBytes = MaxVersionFileBytes;
    const auto content = httpGet(publishedVersionUrl(updateSite), options).body;
    if (!content)
        return 0;
    const QString saved = folders.tempFile(versionfile::fileName());
    if (!saveQuietly(saved, *content))
        return 0;
    return versionfile::read(saved).value_or(0.0);
}

bool newerVersionPublished(const Folders &folders, const QString &updateSite, const Clock &clock,
                           const HttpGetOptions &http)
{
    const double installed = versionfile::ensureInstalled(folders, clock);
    const double published = publishedVersion(folders, updateSite, http);
    return published > installed;
}

QString updaterProgramPath(const QString &programDirectory)
{
    return QDir(programDirectory).absoluteFilePath(updaterProgramFileName());
}
