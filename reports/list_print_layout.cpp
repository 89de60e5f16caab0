/*
 * Lays out a list as printed text. Unused columns (width 0 or less) are dropped; the others are
 * measured at their shown width plus one separator character, and that sum decides both the
 * orientation and the type size. printList() centres the block of rows on the page, redraws the
 * heading through one lambda at the top of every page, and breaks pages by a row count derived
 * from the line height.
 */
#include "reports/list_print_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPortraitLimit = 91;
constexpr double kPenWidth = 4;
constexpr double kStartingPointSize = 12;
constexpr int kLargestTriedPointSize = 13;
constexpr int kSmallestPointSize = 3;

// A used column: where its values are in a row, and its shown width in characters.
struct PrintedColumn {
    int index;
    int width;
};

std::vector<PrintedColumn> usedColumns(const std::vector<int> &widths)
{
    // Keeps the column's position in the row, since values are later read by that position and not
    // by the printed order.
    std::vector<PrintedColumn> columns;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (isUsedListColumn(widths[i]))
            columns.push_back({int(i), shownListColumnWidth(widths[i])});
    }
    return columns;
}

} // namespace

bool isUsedListColumn(int width)
{
    return width > 0;
}

int shownListColumnWidth(int width)
{
    return isUsedListColumn(width) ? std::max(width, 5) : 0;
}

int listPrintWidth(const std::vector<int> &widths)
{
    int total = 0;
    for (int width : widths) {
        if (isUsedListColumn(width))
            total += shownListColumnWidth(width) + 1;
    }
    return total;
}

PageOrientation listPrintOrientation(const std::vector<int> &widths)
{
    return listPrintWidth(widths) < kPortraitLimit ? PageOrientation::Portrait : PageOrientation::Landscape;
}

void printList(ReportCanvas &canvas, const TableListing &listing, const std::vector<ListRow> &rows)
{
    const std::vector<PrintedColumn> columns = usedColumns(listing.widths);
    const int total = listPrintWidth(listing.widths);

    canvas.setPenWidth(kPenWidth);
    canvas.setFont({courierNew(), kStartingPointSize, false, false});
    const double pageWidth = canvas.pageWidth();
    double cw = canvas.letterWidth(u'W');
    // The check is made at the starting size; only when the row is too wide does the loop below
    // run.
    if (cw * total > pageWidth) {
        // Smaller type until the widest row fits; the smallest size when none does.
        for (int size = kLargestTriedPointSize; size >= kSmallestPointSize; --size) {
            canvas.setFontSize(size);
            cw = canvas.letterWidth(u'M');
            if (cw * total <= pageWidth)
                break;
        }
    }
    const double lh = canvas.lineHeight();
    // Each page holds one row more than this number.
    const int rowsPerPage = std::max(0, int(std::floor(canvas.pageHeight() / lh)) - 10);
    // This centres the row block; `right` is where the closing vertical rule goes.
    const double left = pageWidth / 2 - cw * total / 2;
    const double right = left + cw * total;

    const auto drawHeading = [&] {
        canvas.drawText(pageWidth - 10 * cw, lh, u"Pagina " + QString::number(canvas.pageNumber()),
                        TextAlign::Left, TextAnchor::Top);
        canvas.drawLine(left, 5 * lh, right, 5 * lh);
        canvas.drawLine(left, 7 * lh, right, 7 * lh);
        canvas.drawLine(right, 5 * lh, right, 7 * lh);
        double x = left;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Each used column opens with a vertical rule, and its title sits one character to the
            // right. After the last column x equals `right`, because total counts one extra
            // character per column.
            canvas.drawLine(x, 5 * lh, x, 7 * lh);
            x += cw;
            // Titles are taken by position among the used columns, while row values use the
            // column's index in the row.
            const QString title = listing.columnTitles.value(qsizetype(i)).trimmed();
            if (!title.isEmpty())
                canvas.drawText(x, 5.5 * lh, title, TextAlign::Left, TextAnchor::Top);
            x += cw * columns[i].width;
        }
        canvas.drawText(pageWidth / 2, 3 * lh, listing.title.trimmed(), TextAlign::Centre, TextAnchor::Top);
    };

    drawHeading();
    double y = 8 * lh;
    int printedOnPage = 0;
    for (const ListRow &row : rows) {
        // The page break is tested before a row is drawn, so a new page is opened only when a row
        // is actually waiting.
        if (printedOnPage > rowsPerPage) {
            canvas.newPage();
            drawHeading();
            y = 8 * lh;
            printedOnPage = 0;
        }
        double x = left + cw;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                x += cw * columns[i - 1].width + cw;
            const QString value = row.columns.value(columns[i].index).trimmed();
            if (!value.isEmpty())
                canvas.drawText(x, y, value, TextAlign::Left, TextAnchor::Top);
        }
        y += lh;
        ++printedOnPage;
    }
}
