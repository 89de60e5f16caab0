/*
 * Creates or checks the per-user temporary folder. On Windows the folder and its missing parents
 * are simply made, the base is the system temporary folder and there is no suffix. Elsewhere the
 * parents are made with QDir and the folder itself with mkdir at mode 0700. lstat then checks that
 * the path is a real folder, not a link, owned by the effective user, and strips any group or
 * other access. The base is XDG_RUNTIME_DIR when it names an existing absolute folder; otherwise
 * it is the shared temporary folder, where the suffix adds "-" and the user id.
 */
#include "recordstore/private_folder.h"

#include "recordstore/io_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw IoError(u"Cartella temporanea " + QDir::toNativeSeparators(path) + u" non utilizzabile: " + reason);
}

#ifndef Q_OS_WIN
QString systemText()
{
    // errno must still hold the failing call's code, so this runs straight after that call.
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative or non-existent runtime path counts as no runtime folder.
    return !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir() ? runtime : QString();
}
#endif

} // namespace

#ifdef Q_OS_WIN

void ensurePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw IoError(u"Impossibile creare la cartella " + QDir::toNativeSeparators(path));
}

QString privateTempBase()
{
    return QDir::tempPath();
}

QString perUserSuffix()
{
    return {};
}

#else

void ensurePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw IoError(u"Impossibile creare la cartella " + QDir::toNativeSeparators(info.absolutePath()));
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    // EEXIST means something already stands at the path; the checks below decide whether it can be
    // used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        throw IoError(u"Impossibile creare la cartella " + QDir::toNativeSeparators(path) + u": " + systemText());

    struct stat status {};
    // lstat rather than stat, so a symbolic link at the path is seen as a link, not as its target.
    if (::lstat(name.constData(), &status) != 0)
        refuse(path, systemText());
    if (S_ISLNK(status.st_mode))
        refuse(path, QStringLiteral("è un collegamento"));
    if (!S_ISDIR(status.st_mode))
        refuse(path, QStringLiteral("non è una cartella"));
    if (status.st_uid != ::geteuid())
        refuse(path, QStringLiteral("appartiene a un altro utente"));
    // Only group or other bits trigger chmod: mode 0755 becomes 0700, while 0700 is left alone.
    if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        refuse(path, systemText());
}

QString privateTempBase()
{
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString perUserSuffix()
{
    // The runtime folder already belongs to one user; the shared temporary folder does not.
    return runtimeFolder().isEmpty() ? u'-' + QString::number(::geteuid()) : QString();
}

#endif
