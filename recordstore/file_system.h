#pragma once

// The operating-system calls the record store makes to create, write, sync and replace files,
// behind one small interface. The native implementation (file_system.cpp) is the only place
// that speaks POSIX or Win32 for them; tests wrap it to inject the failures a full disk, a
// network share or another workstation produce.

#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// A failed call: the operating system's own text, and whether the failure is the passing kind
// another workstation causes by holding the file open (a Windows sharing violation).
struct OsError {
    QString text;
    bool sharingViolation = false;
};

class FileSystem {
public:
    // A file created by createNew, open for writing until close().
    class File {
    public:
        virtual ~File() = default;
        // Writes every byte (a short write is an error).
        virtual std::optional<OsError> write(QByteArrayView bytes) = 0;
        // Forces the written bytes to the disk (or the server of a share).
        virtual std::optional<OsError> sync() = 0;
        virtual std::optional<OsError> close() = 0;
        // Gives the file the access rights of an existing file (nothing when it is missing).
        virtual std::optional<OsError> copyPermissionsOf(const QString &path) = 0;
    };

    virtual ~FileSystem() = default;

    // Creates `path`, failing when it already exists (exclusive create). Null on failure,
    // with `error` filled.
    virtual std::unique_ptr<File> createNew(const QString &path, OsError &error) = 0;
    virtual bool exists(const QString &path) = 0;
    // Puts `from` in the place of `to` in one step (`to` may exist; both in one folder).
    virtual std::optional<OsError> replace(const QString &from, const QString &to) = 0;
    // Makes a rename inside the folder durable (a no-op where the system does it itself).
    virtual std::optional<OsError> syncFolder(const QString &folder) = 0;
    virtual std::optional<OsError> remove(const QString &path) = 0;
    // Waits before another try.
    virtual void pause(std::chrono::milliseconds duration) = 0;

    // The machine's own file system.
    static FileSystem &native();
};
