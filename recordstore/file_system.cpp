/*
 * Implements FileSystem for the running platform, using Win32 calls on Windows and POSIX calls
 * elsewhere, behind the same two classes. On both sides, each failing call becomes an OsError
 * carrying the system's own message. Only the Windows side ever sets sharingViolation. NativeFile
 * owns one open handle or descriptor and closes it in its destructor unless close() already has.
 * native() returns one function-local static instance shared by all callers.
 */
#include "recordstore/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// GetLastError is read first, before any other call can change it. FormatMessageW allocates the
// message buffer, which LocalFree releases. When no message is found, the text is "errore"
// followed by the code number.
OsError lastError()
{
    const DWORD code = GetLastError();
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    OsError error;
    error.text = length ? QString::fromWCharArray(buffer, int(length)).trimmed()
                        : QStringLiteral("errore %1").arg(code);
    if (buffer)
        LocalFree(buffer);
    // Another workstation reading the file holds it open without delete sharing.
    error.sharingViolation =
        code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED;
    return error;
}

class NativeFile final : public FileSystem::File {
public:
    explicit NativeFile(HANDLE handle) : m_handle(handle) {}
    ~NativeFile() override
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    std::optional<OsError> write(QByteArrayView bytes) override
    {
        const char *data = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            // WriteFile takes a DWORD count, so the bytes go out in chunks of at most 1 << 30
            // bytes. A 3 GiB buffer needs at least three calls.
            const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
            DWORD written = 0;
            if (!WriteFile(m_handle, data, chunk, &written, nullptr))
                return lastError();
            // A successful call that writes nothing would make the loop spin forever, so it is
            // reported as a full disk.
            if (written == 0) {
                SetLastError(ERROR_DISK_FULL);
                return lastError();
            }
            data += written;
            left -= written;
        }
        return std::nullopt;
    }

    std::optional<OsError> sync() override
    {
        if (!FlushFileBuffers(m_handle))
            return lastError();
        return std::nullopt;
    }

    std::optional<OsError> close() override
    {
        // The handle is marked invalid before CloseHandle, so the destructor never closes it a
        // second time, even when this close fails.
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        if (!CloseHandle(handle))
            return lastError();
        return std::nullopt;
    }

    // Files of a shared folder take their access rights from the folder.
    std::optional<OsError> copyPermissionsOf(const QString &) override { return std::nullopt; }

private:
    HANDLE m_handle;
};

class NativeFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> createNew(const QString &path, OsError &error) override
    {
        // CREATE_NEW fails when the path exists, which gives the temporary-name loop its exclusive
        // create. Share mode 0 keeps other processes from opening the file while it is written.
        const HANDLE handle = CreateFileW(nativePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = lastError();
            return nullptr;
        }
        return std::make_unique<NativeFile>(handle);
    }

    bool exists(const QString &path) override
    {
        return GetFileAttributesW(nativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::optional<OsError> replace(const QString &from, const QString &to) override
    {
        // MOVEFILE_REPLACE_EXISTING lets the move overwrite an existing target.
        if (!MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return lastError();
        return std::nullopt;
    }

    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
    std::optional<OsError> syncFolder(const QString &) override { return std::nullopt; }

    std::optional<OsError> remove(const QString &path) override
    {
        if (!DeleteFileW(nativePath(path).c_str()))
            return lastError();
        return std::nullopt;
    }

    void pause(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

#else

// Paths reach the POSIX calls in the file-system encoding produced by QFile::encodeName.
QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

OsError errorOf(int code)
{
    // On POSIX no error is treated as a sharing violation, so a replace is never retried here.
    return OsError{QString::fromLocal8Bit(std::strerror(code)), false};
}

OsError lastError()
{
    return errorOf(errno);
}

class NativeFile final : public FileSystem::File {
public:
    explicit NativeFile(int fd) : m_fd(fd) {}
    ~NativeFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    std::optional<OsError> write(QByteArrayView bytes) override
    {
        const char *data = bytes.data();
        qsizetype left = bytes.size();
        while (left > 0) {
            // A short write continues from where it stopped, and EINTR repeats the same call.
            const ssize_t written = ::write(m_fd, data, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return lastError();
            }
            // A write that returns 0 is reported as ENOSPC, so the loop cannot spin.
            if (written == 0)
                return errorOf(ENOSPC);
            data += written;
            left -= written;
        }
        return std::nullopt;
    }

    std::optional<OsError> sync() override
    {
        if (::fsync(m_fd) != 0)
            return lastError();
        return std::nullopt;
    }

    std::optional<OsError> close() override
    {
        // Like the Windows close: the descriptor is set to -1 first, so the destructor never
        // closes it again.
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            return lastError();
        return std::nullopt;
    }

    std::optional<OsError> copyPermissionsOf(const QString &path) override
    {
        struct stat info {};
        // When the target is missing or cannot be stat'ed, the new file keeps the mode open gave
        // it (0666 less the umask). Only the permission bits 07777 are copied; owner and group are
        // not.
        if (::stat(nativePath(path).constData(), &info) != 0)
            return std::nullopt;
        if (::fchmod(m_fd, info.st_mode & 07777) != 0)
            return lastError();
        return std::nullopt;
    }

private:
    int m_fd;
};

class NativeFileSystem final : public FileSystem {
public:
    std::unique_ptr<File> createNew(const QString &path, OsError &error) override
    {
        // O_EXCL makes open fail with EEXIST when the name is taken, which the temporary-name loop
        // depends on. O_CLOEXEC keeps the descriptor out of child processes.
        const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            error = lastError();
            return nullptr;
        }
        return std::make_unique<NativeFile>(fd);
    }

    bool exists(const QString &path) override
    {
        struct stat info {};
        // lstat does not follow links, so even a dangling symbolic link counts as an existing
        // name.
        return ::lstat(nativePath(path).constData(), &info) == 0;
    }

    std::optional<OsError> replace(const QString &from, const QString &to) override
    {
        // rename puts `from` in place of an existing `to` in one step when both are in the same
        // folder.
        if (::rename(nativePath(from).constData(), nativePath(to).constData()) != 0)
            return lastError();
        return std::nullopt;
    }

    std::optional<OsError> syncFolder(const QString &folder) override
    {
        const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return lastError();
        const int result = ::fsync(fd);
        // errno is saved before ::close, which may change it.
        const int code = errno;
        ::close(fd);
        // Some file systems (and shares) cannot sync a folder: they order renames themselves.
        if (result != 0 && code != EINVAL && code != ENOTSUP && code != EROFS)
            return errorOf(code);
        return std::nullopt;
    }

    std::optional<OsError> remove(const QString &path) override
    {
        if (::unlink(nativePath(path).constData()) != 0)
            return lastError();
        return std::nullopt;
    }

    void pause(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

#endif

} // namespace

FileSystem &FileSystem::native()
{
    static NativeFileSystem system;
    return system;
}
