/*
 * Draws the raw-material totals page for a date: a bold title, then one row per total record with
 * its carried stock, the year's loads and unloads and the stock at the end, taken from the record
 * through carriedStock, yearLoads, yearUnloads and stockAtEnd. The rows are drawn first, from 7 LH
 * downward, so the last separator's position is known before the header band and the column lines
 * that reach down to it are drawn. Without totals the column lines stop at the header band's lower
 * edge.
 */
#include "reports/material_totals_layout.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "reports/material_balance.h"

void drawMaterialTotals(ReportCanvas &canvas, const QDate &date, const std::vector<MovementRecord> &totals)
{
    canvas.setPenWidth(0);
    canvas.setFont(ReportFont{timesNewRoman(), 12, false, false});
    const double e = canvas.letterWidth(u'E');
    const double lh = canvas.lineHeight();
    const double pageCentre = canvas.pageCentre();
    const double left = pageCentre - 32 * e;
    const double right = pageCentre + 33 * e;
    auto x = [&](double at) { return left + at * e; };
    auto number = [](double value) { return FormatNumber(value, 0, 0); };

    canvas.setBold(true);
    canvas.drawText(pageCentre, 2 * lh, u"Totali delle materie prime al " + dates::format(date), TextAlign::Centre);
    canvas.setBold(false);

    // No page break: the materials of a brewery fit one page.
    double y = 7 * lh;
    double lastRule = 7 * lh;
    for (const MovementRecord &total : totals) {
        y += lh;
        canvas.drawText(x(10.5), y, total.ProductCode.trimmed(), TextAlign::Centre);
        canvas.drawText(x(31.5), y, number(carriedStock(total)), TextAlign::Right);
        canvas.drawText(x(42.5), y, number(yearLoads(total)), TextAlign::Right);
        canvas.drawText(x(53.5), y, number(yearUnloads(total)), TextAlign::Right);
        canvas.drawText(x(64.5), y, number(stockAtEnd(total)), TextAlign::Right);
        // Each row's separator sits 0.2 LH under its text and becomes the bottom of the column
        // lines.
        lastRule = y + 0.2 * lh;
        canvas.drawLine(left, lastRule, right, lastRule);
    }

    canvas.drawLine(left, 5 * lh, right, 5 * lh);
    canvas.drawLine(left, 7 * lh, right, 7 * lh);
    for (double at : {0.0, 21.0, 32.0, 43.0, 54.0, 65.0})
        canvas.drawLine(x(at), 5 * lh, x(at), lastRule);
    const QString year = QString::number(date.year());
    canvas.drawText(x(10.5), 6.5 * lh, QStringLiteral("Materia Prima"), TextAlign::Centre);
    canvas.drawText(x(26.5), 6.5 * lh, QStringLiteral("Riporti"), TextAlign::Centre);
    canvas.drawText(x(37.5), 6.5 * lh, u"Carichi " + year, TextAlign::Centre);
    canvas.drawText(x(48.5), 6.5 * lh, u"Scarichi " + year, TextAlign::Centre);
    canvas.drawText(x(59.5), 6.5 * lh, QStringLiteral("Giacenza"), TextAlign::Centre);
}
