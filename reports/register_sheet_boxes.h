#pragma once

// The two boxes under the title of every register sheet: the office that authenticates the
// register (up to four lines of the office text, as they wrap in the box) and the company the
// register belongs to (name, address, post code and city, excise code).

#include "recordstore/company_record.h"
#include "reports/report_canvas.h"

#include <QString>

// Draws, from the line `s` on: "RILASCIATO DALL'UFFICIO:" at left + E10 and "ALLA DITTA:" at
// the page centre + 2 E10 (10 points), then in bold 10 points the office box from `left` to the
// page centre and the company box from the page centre + E10 to `right`, their lines at s + 1
// to s + 4 LH10. Leaves the canvas in bold 10-point Times New Roman.
void drawOfficeAndCompanyBoxes(ReportCanvas &canvas, double left, double right, double s,
                               const QString &officeText, const CompanyRecord &company);
