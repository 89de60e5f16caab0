#pragma once

// The one way a data file's content is replaced: the new content goes to a temporary file in
// the same folder, is written, synced (errors checked) and closed, and only then takes the old
// file's place in one step. A crash or an I/O error leaves the old file or the new one, never a
// short one; every failure is an IoError with the operating system's text, and the temporary
// file is removed.
//
// On Windows the final step fails while another workstation has the file open for reading
// (readers take no lock): it is tried again for a bounded time before it counts as an error.

#include "recordstore/file_system.h"

#include <QByteArrayView>
#include <QString>

#include <chrono>

namespace file_replace {

// How long a replace refused by a sharing violation keeps trying: ReplaceTries x RetryPause.
inline constexpr int ReplaceTries = 100;
inline constexpr std::chrono::milliseconds RetryPause{50};

void replaceContent(const QString &path, QByteArrayView content, FileSystem &fs = FileSystem::native());

// The temporary file for `path`: "<name>.~<8 hex digits>.tmp" beside it.
QString temporaryName(const QString &fileName, quint32 token);
// True for a file name a replace gives its temporary file (left behind only when a program
// stopped in the middle of a replace).
bool isTemporaryName(const QString &fileName);

} // namespace file_replace
