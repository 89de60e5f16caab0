#pragma once

// The printed list of a search: a title centred over a grid of columns, one row per record
// (struck through when superseded or a cancellation copy), a line under every row, and the
// totals after the last row. Positions are in E and LH, the width of the letter "E" and the
// line height of the grid's type (8 points for the production searches, 12 for the washings,
// 10 for the tax records, 9 for the raw materials).

#include "reports/report_canvas.h"
#include "reports/search_rows.h"

// Portrait for the washings, landscape for the others.
PageOrientation searchOrientation(SearchKind kind);

void drawSearch(ReportCanvas &canvas, const SearchReport &report);
