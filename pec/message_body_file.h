#pragma once

// DATI_GEN/TESTOPEC.RTF: the body of the last certified mail sent, kept as rich text so that
// the text typed once becomes the default of the next sending and opens in a word processor.

#include "recordstore/folders.h"

#include <QString>

namespace pec {

QString messageBodyPath(const Folders &folders);

// The plain text of the stored body; empty when there is no file or it cannot be read.
QString loadMessageBody(const Folders &folders);

// Replaces the stored body with `text` (crash-safe). IoError when it cannot be written.
void saveMessageBody(const Folders &folders, const QString &text);

} // namespace pec
