/*
 * Turns a preventive communication into its letter PDF: the year's folder is created first, then
 * the letter is built from the current company data and drawn on one portrait page written
 * straight to the communication's path.
 */
#include "pec/preventive_pdf.h"

#include "pec/pec_message.h"
#include "pec/preventive_file.h"
#include "pec/preventive_letter.h"
#include "recordstore/io_error.h"
#include "reports/print/report_output.h"

#include <QDir>
#include <QFileInfo>

namespace preventive {

void createLetterFolder(const Folders &folders, int year)
{
    // The folder is taken from the path of communication number 1, since every number of a year
    // shares it.
    const QString folder = QFileInfo(pec::communicationPdfPath(folders, year, 1)).absolutePath();
    if (!QDir().mkpath(folder))
        throw IoError(QStringLiteral("Impossibile creare la cartella %1").arg(QDir::toNativeSeparators(folder)));
}

QString writeLetterPdf(const Folders &folders, const MovementRecord &communication)
{
    const int year = brewYear(communication);
    createLetterFolder(folders, year);
    const QString path = pec::communicationPdfPath(folders, year, communication.MeterEnd);
    const Letter letter = letterFor(folders, communication);
    writePdf(path, PageOrientation::Portrait, [&letter](ReportCanvas &canvas) { drawLetter(canvas, letter); });
    return path;
}

} // namespace preventive
