#pragma once

// The one-page letter of a preventive communication, drawn on a report canvas: the company
// block, the subject and reference, the communication's data (labels right-aligned at the
// centre of the page, values in bold beside them), the note and the scanned signature.
// The beer type takes at most two lines; one too long for them at 10 points is printed in a
// smaller type rather than past the edge of the page.
//
// Positions are in the letter's own units: E, the printed width of "O", and LH, the line
// height, in Times New Roman 10; C is half the page width and L = C - 40 E.

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/folders.h"
#include "reports/report_canvas.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace preventive {

struct Letter {
    CompanyRecord company;        // trimmed
    MovementRecord communication; // trimmed
    QString signaturePath;        // the scanned signature; a missing or unreadable file prints none
};

// DATI_GEN/FIRMA.BMP
QString signaturePath(const Folders &folders);

// The letter of a communication, with the company data as UTENTE.001 holds them now.
Letter letterFor(const Folders &folders, const MovementRecord &communication);

// Where the signature goes. The scan is reduced, proportions kept, to at most 20 E wide and then
// at most 6 LH high (never enlarged); it is drawn into the rectangle from (left + 40 E, top) to
// (left + 50 E + scaled width, top + scaled height), so its right edge lies 10 E beyond the
// scaled width.
struct SignaturePlacement {
    QSizeF scaled;
    QRectF target;
};
SignaturePlacement placeSignature(QSizeF imageSize, double letterWidth, double lineHeight, double left, double top);

// Draws the letter on the current page of `canvas` (A4 portrait).
void drawLetter(ReportCanvas &canvas, const Letter &letter);

} // namespace preventive
