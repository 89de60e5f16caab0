#pragma once

// The details print of one production or washing: every field of the record worth telling,
// one labelled line each, on a landscape page. The labels stand right-aligned at 1/3.7 of the
// page width from the fourth line down; the values start at that same place; the note is
// wrapped and printed one line each from the twentieth line on.

#include "movements/movement_record.h"
#include "reports/report_canvas.h"

#include <QString>

#include <vector>

struct DetailLine {
    QString label;
    QString value; // empty: the label alone
};

// Lines 1 to 19 of the print (the note follows them). `telematicUserCode` is the company's
// code that starts the name of its flow files.
std::vector<DetailLine> movementDetailLines(const MovementRecord &record, const QString &telematicUserCode);

// Font of the page.
inline ReportFont movementDetailsFont()
{
    return {timesNewRoman(), 10.5, false, false};
}

// The width the note is wrapped to: the 500-pixel note box of the screen (at 96 pixels per
// inch, 132.3 mm) measured on an A4 landscape page as wide as the canvas' page.
double detailsNoteWidth(const ReportCanvas &canvas);

// Draws the print on a canvas with a landscape page.
void drawMovementDetails(ReportCanvas &canvas, const MovementRecord &record, const QString &telematicUserCode);
