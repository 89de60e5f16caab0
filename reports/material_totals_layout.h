#pragma once

// The raw-material totals at a date ("Totali delle materie prime al ..."), portrait: one row per
// material of TOTALI.MP with the stock carried from earlier years ("Riporti"), the loads and
// unloads of the date's year up to the date, and the stock at the date.
//
// Positions are in E and LH of 12-point Times New Roman, X from L = page centre - 32 E.

#include "movements/movement_record.h"
#include "reports/report_canvas.h"

#include <QDate>

#include <vector>

inline constexpr PageOrientation TotalsOrientation = PageOrientation::Portrait;

void drawMaterialTotals(ReportCanvas &canvas, const QDate &date, const std::vector<MovementRecord> &totals);
