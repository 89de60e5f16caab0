/*
 * Walks a folder and all its subfolders, hidden files included, and reports problems in sorted
 * order. Names ending in '$' are reported as lock markers and temporary rewrite files as
 * interrupted rewrites; neither is examined further. Every other file goes to checkFile, which
 * ignores names dataFileKindOf does not recognise. For the rest it flags a size that is not a
 * whole number of records and, for movement files and TAB tables, any leading record number seen
 * twice. runCheck counts one finding per printed line and ends with a summary line.
 */
#include "check_command.h"

#include "data_file_kind.h"

#include "recordstore/file_replace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <map>

namespace {

// Every record file starts with its 32-bit record code or record number, unique in the file.
// Only files whose records carry such a number are checked for duplicates: movement files
// and code tables (structure and configuration files hold a single record).
bool hasUniqueRecordNumbers(const QString &path, DataFileKind kind)
{
    // The Table kind also covers STR and CFG files, but only the TAB suffix is tested here, so
    // those two skip the duplicate check.
    return kind == DataFileKind::Movement || QFileInfo(path).suffix().toUpper() == u"TAB";
}

QStringList checkFile(const QString &path, const QString &shown)
{
    QStringList findings;
    const DataFileKind kind = dataFileKindOf(path);
    if (kind == DataFileKind::Unknown)
        return findings;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        findings << shown + u": cannot be read: " + file.errorString();
        return findings;
    }
    const QByteArray content = file.readAll();
    const int size = recordSizeOf(kind);
    // A partial tail is reported but does not stop the duplicate scan. For example, 100 bytes with
    // a record size of 48 give 4 trailing bytes and two records scanned, because the loop stops
    // when a whole record no longer fits.
    if (content.size() % size != 0) {
        findings << shown + u": size " + QString::number(content.size()) + u" is not a multiple of the "
                + kindName(kind) + u" size " + QString::number(size) + u" (" + QString::number(content.size() % size)
                + u" trailing bytes)";
    }
    if (hasUniqueRecordNumbers(path, kind)) {
        // The map is ordered, so duplicates are listed by ascending number.
        std::map<qint32, int> seen;
        for (qsizetype offset = 0; offset + size <= content.size(); offset += size)
            ++seen[qFromLittleEndian<qint32>(content.constData() + offset)];
        const QString field = kind == DataFileKind::Movement ? QStringLiteral("RecordNumber") : QStringLiteral("Code");
        for (const auto &[number, count] : seen) {
            if (count > 1)
                findings << shown + u": " + field + u' ' + QString::number(number) + u" appears " + QString::number(count) + u" times";
        }
    }
    return findings;
}

} // namespace

int runCheck(const QString &folder, QTextStream &out, QTextStream &err)
{
    const QDir root(folder);
    if (!root.exists()) {
        err << "velardo-tool: " << folder << ": no such folder\n";
        return 2;
    }

    QStringList paths;
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // Sorting makes the output independent of the order in which the file system lists entries.
    paths.sort();

    int findings = 0;
    int dataFiles = 0;
    for (const QString &path : paths) {
        const QString shown = QDir::toNativeSeparators(root.relativeFilePath(path));
        // Lock markers and temporary files skip the data checks and are not counted among the data
        // files.
        if (path.endsWith(u'$')) {
            out << shown << ": lock marker left on disk\n";
            ++findings;
            continue;
        }
        if (file_replace::isTemporaryName(QFileInfo(path).fileName())) {
            out << shown << ": temporary file of an interrupted rewrite (the data file beside it is whole)\n";
            ++findings;
            continue;
        }
        if (dataFileKindOf(path) != DataFileKind::Unknown)
            ++dataFiles;
        for (const QString &line : checkFile(path, shown)) {
            out << line << '\n';
            ++findings;
        }
    }
    out << "checked " << dataFiles << (dataFiles == 1 ? " data file" : " data files") << " in "
        << QDir::toNativeSeparators(root.absolutePath()) << ": ";
    if (findings == 0)
        out << "nothing found\n";
    else
        out << findings << (findings == 1 ? " finding\n" : " findings\n");
    // Any finding, including a leftover lock marker, gives 1.
    return findings > 0 ? 1 : 0;
}
