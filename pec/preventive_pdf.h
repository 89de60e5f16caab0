#pragma once

// The letter of a preventive communication as a PDF file: <program>/PREVENTIVE/<year>/<n>.PDF,
// the file the certified mail attaches.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QString>

namespace preventive {

// Creates <program>/PREVENTIVE/<year> when missing (IoError when it cannot be).
void createLetterFolder(const Folders &folders, int year);

// Writes the letter of the communication (company data as UTENTE.001 holds them now, the
// signature scan when there is a readable one) straight into its PDF file, creating the folders
// when missing. Returns the file's path; IoError when it cannot be written.
QString writeLetterPdf(const Folders &folders, const MovementRecord &communication);

} // namespace preventive
