#pragma once

// The production summary of an excise period ("RIEPILOGO CARICHI dal ... al ..."): the bulk beer
// loaded between two dates, in litres, hectolitre-degrees and excise, on one landscape sheet
// headed "REGISTRO PRODOTTI FINITI SFUSI".
//
// The two dates may lie in different years; only the year file of the first date is read, so a
// range from December into January counts December's productions alone.

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/folders.h"
#include "reports/production_register_book.h"
#include "reports/production_register_range.h"
#include "reports/report_canvas.h"

#include <QString>

#include <vector>

// Both dates DD/MM/YYYY of the years 2000 to 2100, the second not before the first.
RangeCheck checkSummaryRange(const QString &fromText, const QString &toText);

struct PeriodSummary {
    RegisterLoad totals; // every addend rounded (5 decimals, excise 2)
    QString productCode; // ProductCode of the last production counted; empty when none
};

// The active productions (insertions, not superseded, cause "114") dated within the range.
PeriodSummary collectPeriodSummary(const std::vector<MovementRecord> &yearFile, const RegisterRange &range);
// From the RGM file of the first date's year (created empty when missing).
PeriodSummary loadPeriodSummary(const Folders &folders, const RegisterRange &range);

inline constexpr PageOrientation SummaryOrientation = PageOrientation::Landscape;

void drawPeriodSummary(ReportCanvas &canvas, const RegisterRange &range, const PeriodSummary &summary,
                       const CompanyRecord &company);
