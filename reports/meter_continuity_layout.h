#pragma once

// The printed meter continuity check: portrait pages with the title, what was checked, and one
// line per break of the sequence (a long line wraps under itself).

#include "reports/meter_continuity.h"
#include "reports/report_canvas.h"

inline constexpr PageOrientation MeterContinuityOrientation = PageOrientation::Portrait;

// "Controllo continuità del misuratore - anno " + year.
QString meterContinuityTitle(int year);

void drawMeterContinuity(ReportCanvas &canvas, const MeterContinuity &result);
