#pragma once

// One render function draws a report; these put it on paper, into the preview or into a PDF.
// Every output uses the same page: A4 in the report's orientation, 5 mm margins, 600 dots per
// inch, so a report looks the same in the preview, on the printer and in its PDF.

#include "reports/report_canvas.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPrinter;

using ReportRender = std::function<void(ReportCanvas &)>;

inline constexpr int kReportResolution = 600;
inline constexpr double kReportMarginMillimetres = 5;

// A4, orientation, margins and resolution of every report. Call it before painting begins.
void setUpReportPage(QPrinter &printer, PageOrientation orientation);

// Paints the report on a device that is set up and not yet painted on (a printer chosen in the
// print dialog, the preview's printer), in the orientation of the device's page. IoError when
// painting cannot begin.
void renderReport(QPagedPaintDevice &device, const ReportRender &render);

// Sets up `printer` and prints the report on it.
void printReport(QPrinter &printer, PageOrientation orientation, const ReportRender &render);

// Writes the report as a PDF file at `path`. The file is replaced only when the whole document
// is written; IoError when it cannot be.
void writePdf(const QString &path, PageOrientation orientation, const ReportRender &render);
