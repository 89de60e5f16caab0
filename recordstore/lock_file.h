#pragma once

// The marker that tells other workstations a shared data file is being rewritten: an empty
// file named after the data file with "$" appended. Acquired in the constructor (waiting
// with the operator while another workstation holds it) and released in the destructor,
// so a failed operation never leaves its own marker behind.

#include "recordstore/file_system.h"

#include <QString>

class Operator;

class LockFile {
public:
    LockFile(const QString &dataFile, Operator &op, FileSystem &fs = FileSystem::native());
    ~LockFile();

    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    static QString markerPath(const QString &dataFile) { return dataFile + u'$'; }

    static constexpr int PlainWaits = 10;

private:
    QString m_marker;
};
