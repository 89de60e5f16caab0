#pragma once

#include "recordstore/folders.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh program folder with DATI_GEN, REGISTRI and its own temporary folder, removed
// when the test ends. Its temp folder lies inside it, so tests never share working files.
class TempProgramFolder {
public:
    TempProgramFolder();

    const Folders &folders() const { return m_folders; }
    QString path(const QString &relative) const;

    static QByteArray readBytes(const QString &path);
    static void writeBytes(const QString &path, const QByteArray &bytes);

private:
    QTemporaryDir m_dir;
    Folders m_folders;
};
