#pragma once

// The printed form of a list screen: the rows as shown (after any sort) under a heading with the
// list's title, the column titles between two ruled lines and "Pagina N", in Courier New sized
// so that the widest row fits the page.

#include "recordstore/list_file.h"
#include "reports/report_canvas.h"

#include <vector>

// A column of width 0 (or less) is not used; a used column narrower than 5 characters is shown
// and printed 5 characters wide.
bool isUsedListColumn(int width);
int shownListColumnWidth(int width);

// The characters a printed row needs: (shown width + 1) summed over the used columns.
int listPrintWidth(const std::vector<int> &widths);

// Portrait below 91 characters, landscape from 91 on.
PageOrientation listPrintOrientation(const std::vector<int> &widths);

// Draws the list on `canvas`, which must already have the orientation listPrintOrientation()
// gives. `listing` supplies the title, the column titles (one per used column, in order) and the
// widths (one per column of the rows); `rows` are printed in the order given.
void printList(ReportCanvas &canvas, const TableListing &listing, const std::vector<ListRow> &rows);
