#pragma once

// The machine's file system with failures injected where a test wants them: the write, sync or
// close of a new file, the replace (a hard error, or a sharing violation as another workstation
// reading the file causes on Windows), the sync of the folder, an exclusive create. Everything
// not made to fail goes to the real disk; pauses are counted, never slept.

#include "recordstore/file_system.h"

#include <QStringList>

#include <functional>
#include <optional>

class FaultyFileSystem : public FileSystem {
public:
    std::optional<OsError> writeError, syncError, closeError, syncFolderError;
    // The next `failingReplaces` replaces fail with `replaceError` (-1: every one).
    int failingReplaces = 0;
    OsError replaceError;
    // The next `failingCreates` exclusive creates fail with `createError`; `beforeCreateFails`
    // runs first (to make a marker appear or vanish as another workstation would).
    int failingCreates = 0;
    OsError createError;
    std::function<void(const QString &path)> beforeCreateFails;

    int replaces = 0;
    int pauses = 0;
    QStringList created;

    std::unique_ptr<File> createNew(const QString &path, OsError &error) override
    {
        if (failingCreates != 0) {
            --failingCreates;
            if (beforeCreateFails)
                beforeCreateFails(path);
            error = createError;
            return nullptr;
        }
        auto file = native().createNew(path, error);
        if (!file)
            return nullptr;
        created << path;
        return std::make_unique<FaultyFile>(*this, std::move(file));
    }
    bool exists(const QString &path) override { return native().exists(path); }
    std::optional<OsError> replace(const QString &from, const QString &to) override
    {
        ++replaces;
        if (failingReplaces != 0) {
            if (failingReplaces > 0)
                --failingReplaces;
            return replaceError;
        }
        return native().replace(from, to);
    }
    std::optional<OsError> syncFolder(const QString &folder) override
    {
        return syncFolderError ? syncFolderError : native().syncFolder(folder);
    }
    std::optional<OsError> remove(const QString &path) override { return native().remove(path); }
    void pause(std::chrono::milliseconds) override { ++pauses; }

private:
    class FaultyFile : public File {
    public:
        FaultyFile(FaultyFileSystem &fs, std::unique_ptr<File> real) : m_fs(fs), m_real(std::move(real)) {}

        std::optional<OsError> write(QByteArrayView bytes) override
        {
            if (m_fs.writeError) {
                // What a full disk does: part of the content lands, then the error.
                m_real->write(bytes.first(bytes.size() / 2));
                return m_fs.writeError;
            }
            return m_real->write(bytes);
        }
        std::optional<OsError> sync() override { return m_fs.syncError ? m_fs.syncError : m_real->sync(); }
        std::optional<OsError> close() override
        {
            const auto real = m_real->close();
            return m_fs.closeError ? m_fs.closeError : real;
        }
        std::optional<OsError> copyPermissionsOf(const QString &path) override
        {
            return m_real->copyPermissionsOf(path);
        }

    private:
        FaultyFileSystem &m_fs;
        std::unique_ptr<File> m_real;
    };
};
