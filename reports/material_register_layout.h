#pragma once

// The two raw-material registers drawn on a report canvas (landscape):
// - the raw-material register ("REGISTRO DELLE MATERIE PRIME") of one material: the carried
//   totals ("RIPORTI") at the top of every page, one row per movement, "Totali" and "Rimanenza"
//   at the end;
// - the daily register ("Registro dei movimenti giornalieri delle materie prime"): every day
//   with movements on its own page(s), rows numbered within the day, no totals.
//
// Positions are in E and LH, the width of the letter "E" and the line height of 8-point Times
// New Roman; the sheet heading uses those of 10 and 14 points.

#include "recordstore/company_record.h"
#include "reports/material_register_book.h"
#include "reports/production_register_layout.h"
#include "reports/production_register_range.h"
#include "reports/report_canvas.h"

#include <QString>

#include <vector>

// Everything a run prints besides the movements; the modes and the sheet numbering are those
// of the production register.
struct MaterialSheet {
    RegisterMode mode = RegisterMode::Complete;
    RegisterRange range;
    int PageCounter = -1; // the number of the next sheet minus one; negative: no numbers
    int SheetCount = 1;   // heading sheets in HeadingsOnly mode; one otherwise
    QString sheetsText;   // printed after the page number ("DIFOGLI")
    QString officeText;   // the office box ("Memo1"): up to four lines as they wrap
    CompanyRecord company;
};

inline constexpr PageOrientation MaterialRegisterOrientation = PageOrientation::Landscape;

// The supplier and note columns show this many characters at most.
inline constexpr int SupplierWidth = 30;
inline constexpr int MaterialNoteWidth = 54;

void drawMaterialRegister(ReportCanvas &canvas, const MaterialSheet &sheet, const MaterialRegisterBook &book);
void drawDailyMaterialRegister(ReportCanvas &canvas, const MaterialSheet &sheet, const std::vector<MaterialDay> &days);
