/*
 * Unix-only tests for ensurePrivateFolder, which leaves a folder with mode 0700. It creates the
 * folder if missing, tightens an existing folder's mode, and accepts a second call. It refuses
 * with an IoError a symbolic link, a plain file, or a folder owned by another user. The last test
 * covers Folders::defaultTempFolder: with XDG_RUNTIME_DIR unset it names a folder in the system
 * temp directory suffixed with the effective user id, and when set it uses that directory.
 */
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "recordstore/private_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat reports the entry itself, not what a link points to. The mask keeps permission and special
// bits only.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

// Gives the refusal message, or an empty string when the folder was accepted.
QString refusal(const QString &path)
{
    try {
        ensurePrivateFolder(path);
    } catch (const IoError &error) {
        return error.message();
    }
    return {};
}

class PrivateFolderTest : public ::testing::Test {
protected:
    QTemporaryDir base;
    QString folder = QDir(base.path()).absoluteFilePath(QStringLiteral("TEMP_VELARDO"));
};

} // namespace

TEST_F(PrivateFolderTest, IsCreatedForItsUserAlone)
{
    ::umask(022);
    ensurePrivateFolder(folder);
    EXPECT_EQ(modeOf(folder), 0700u);
    ensurePrivateFolder(folder); // already there: fine
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(PrivateFolderTest, AnOpenFolderOfItsUserIsClosed)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder of the right user but open to everyone is tightened, not refused.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ensurePrivateFolder(folder);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(PrivateFolderTest, ALinkOrAFileIsRefused)
{
    const QString target = QDir(base.path()).absoluteFilePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The link points at a real directory, yet it is still refused.
    ASSERT_TRUE(QFile::link(target, folder));
    EXPECT_TRUE(refusal(folder).endsWith(u"è un collegamento")) << refusal(folder).toStdString();

    QFile::remove(folder);
    QFile file(folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(refusal(folder).endsWith(u"non è una cartella"));
}

TEST_F(PrivateFolderTest, AFolderOfAnotherUserIsRefused)
{
    // Changing a folder's owner needs root, so without it the test is skipped rather than failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_TRUE(refusal(folder).endsWith(u"appartiene a un altro utente"));
}

TEST(DefaultTempFolder, IsPerUser)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Unset first to reach the fallback name. The original value is put back at the end so later
    // tests see the same environment.
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(Folders::defaultTempFolder(),
              QDir(QDir::tempPath()).absoluteFilePath(u"TEMP_VELARDO-" + QString::number(::geteuid())));
    QTemporaryDir userRuntime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(userRuntime.path()));
    EXPECT_EQ(Folders::defaultTempFolder(), QDir(userRuntime.path()).absoluteFilePath(QStringLiteral("TEMP_VELARDO")));
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}
#endif
