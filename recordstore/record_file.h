#pragma once

// Files of fixed-size records with no header: record n starts at n x size. A trailing
// partial record (a file cut short by a crash or written by hand) is ignored by readers.
//
// The whole file is read in one go and written in one go: every change loads the records,
// changes the list in memory and replaces the file through a temporary file in the same
// folder, so a crash or an I/O error leaves either the old or the new content.

#include "recordstore/file_system.h"
#include "recordstore/record_layout.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class RecordFile {
public:
    RecordFile(QString path, int recordSize, FileSystem &fs = FileSystem::native());

    const QString &path() const { return m_path; }
    int recordSize() const { return m_recordSize; }
    bool exists() const;

    // Creates the file empty when it does not exist (IoError when it cannot).
    void ensureExists() const;
    // Open-or-create: every complete record; a missing file is created empty.
    QList<QByteArray> readAll() const;
    // Open-if-present: every complete record; a missing or unreadable file is no data.
    QList<QByteArray> readIfPresent() const;
    // Number of complete records; 0 for a missing file.
    qsizetype count() const;
    // Replaces the whole content, crash-safe.
    void writeAll(const QList<QByteArray> &records) const;

private:
    QList<QByteArray> split(const QByteArray &content) const;

    QString m_path;
    int m_recordSize;
    FileSystem &m_fs;
};

// A record file of one record type (see record_layout.h). Records come back exactly as
// stored (texts padded); the domain operations trim what they hand to screens.
template <class R>
class TypedRecordFile {
public:
    explicit TypedRecordFile(QString path, FileSystem &fs = FileSystem::native())
        : m_file(std::move(path), R::Size, fs)
    {
    }

    const QString &path() const { return m_file.path(); }
    bool exists() const { return m_file.exists(); }
    void ensureExists() const { m_file.ensureExists(); }
    qsizetype count() const { return m_file.count(); }

    std::vector<R> readAll() const { return decode(m_file.readAll()); }
    std::vector<R> readIfPresent() const { return decode(m_file.readIfPresent()); }

    // Replaces the whole content. A record that reads the same as one now in the file goes
    // back with that record's bytes exactly as they were read (gap bytes, short length bytes
    // and whatever follows a short text included), so a rewrite changes only the records an
    // operation changed, even in a file written by an older installation.
    void writeAll(const std::vector<R> &records) const
    {
        QHash<QByteArray, QList<QByteArray>> asRead;
        for (const QByteArray &bytes : m_file.readIfPresent())
            asRead[layout::toBytes(layout::fromBytes<R>(bytes))].append(bytes);
        QList<QByteArray> raw;
        raw.reserve(qsizetype(records.size()));
        for (const R &record : records) {
            QByteArray bytes = layout::toBytes(record);
            const auto same = asRead.find(bytes);
            if (same != asRead.end() && !same->isEmpty())
                bytes = same->takeFirst();
            raw.append(bytes);
        }
        m_file.writeAll(raw);
    }

    void append(const R &record) const
    {
        auto records = readAll();
        records.push_back(record);
        writeAll(records);
    }

    // Writes the record at position k; the record that was there and all after it move
    // one place towards the end. k at or past the end appends.
    void insertAt(std::size_t k, const R &record) const
    {
        auto records = readAll();
        records.insert(records.begin() + std::ptrdiff_t(std::min(k, records.size())), record);
        writeAll(records);
    }

    // Removes the record at position k; the following ones move one place towards the start.
    void removeAt(std::size_t k) const
    {
        auto records = readAll();
        if (k >= records.size())
            return;
        records.erase(records.begin() + std::ptrdiff_t(k));
        writeAll(records);
    }

    // Writes the record over position n (n at the end appends).
    void rewriteAt(std::size_t n, const R &record) const
    {
        auto records = readAll();
        if (n < records.size())
            records[n] = record;
        else
            records.push_back(record);
        writeAll(records);
    }

private:
    static std::vector<R> decode(const QList<QByteArray> &raw)
    {
        std::vector<R> records;
        records.reserve(std::size_t(raw.size()));
        for (const QByteArray &bytes : raw)
            records.push_back(layout::fromBytes<R>(bytes));
        return records;
    }

    RecordFile m_file;
};
