/*
 * Builds and prints the bulk production summary of a date range. checkSummaryRange turns the two
 * typed dates into a RegisterRange. loadPeriodSummary reads the range's year file and hands it to
 * collectPeriodSummary, which filters and sums the rows. drawPeriodSummary paints the result on
 * one sheet. Positions on the sheet are counted in widths of the letter G from the left edge of a
 * 106 G band, and in multiples of the 10-point line height.
 */
#include "reports/period_summary.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

RangeCheck checkSummaryRange(const QString &fromText, const QString &toText)
{
    const std::optional<QDate> start = dates::parse(fromText);
    // The start is checked before the end, so when both dates are bad the fault reported is Start.
    if (!start || start->year() < FirstRegisterYear || start->year() > LastRegisterYear)
        return {std::nullopt, RangeFault::Start};
    const std::optional<QDate> end = dates::parse(toText);
    // An end equal to the start is accepted, giving a one-day range.
    if (!end || end->year() < FirstRegisterYear || end->year() > LastRegisterYear || *end < *start)
        return {std::nullopt, RangeFault::End};
    return {RegisterRange{*start, *end}, RangeFault::None};
}

PeriodSummary collectPeriodSummary(const std::vector<MovementRecord> &yearFile, const RegisterRange &range)
{
    // Dates are compared as stored day numbers. Each movement's date is rounded to 0 decimals with
    // RoundTo, and both bounds are inclusive.
    const double first = dates::fromDate(range.RangeStart);
    const double last = dates::fromDate(range.RangeEnd);
    PeriodSummary summary;
    for (const MovementRecord &movement : yearFile) {
        const double day = RoundTo(movement.MovementDate, 0);
        // loadOf would already return nothing for non-production or superseded rows. Filtering
        // them here also keeps them from setting productCode.
        if (day < first || day > last || !isRegisterRow(movement) || !isRegisterProduction(movement)
            || isSupersededMovement(movement))
            continue;
        summary.totals.add(loadOf(movement));
        // Overwritten on every counted row, so the code shown is that of the last counted
        // production in file order.
        summary.productCode = movement.ProductCode.trimmed();
    }
    return summary;
}

PeriodSummary loadPeriodSummary(const Folders &folders, const RegisterRange &range)
{
    return collectPeriodSummary(
        TypedRecordFile<MovementRecord>(folders.yearFile(range.RegisterYear(), QStringLiteral("RGM"))).readAll(), range);
}

void drawPeriodSummary(ReportCanvas &canvas, const RegisterRange &range, const PeriodSummary &summary,
                       const CompanyRecord &company)
{
    auto setFont = [&](double points, bool bold) { canvas.setFont(ReportFont{timesNewRoman(), points, bold, false}); };
    canvas.setPenWidth(0);
    setFont(14, true);
    // The 14-point line height is taken before switching back and serves only the title rows.
    // Every other row uses the 10-point height lh.
    const double lh14 = canvas.lineHeight();
    setFont(10, false);
    const double g = canvas.letterWidth(u'G');
    const double lh = canvas.lineHeight();
    const double pageCentre = canvas.pageCentre();
    // The band is 106 G wide and centred. x(at) maps a position in G from its left edge, so the
    // column rules at 0 and 106 G frame it exactly.
    const double left = pageCentre - 53 * g;
    const double right = pageCentre + 53 * g;
    auto x = [&](double at) { return left + at * g; };
    auto text = [&](double at, double line, const QString &value, TextAlign align = TextAlign::Centre) {
        // Empty values draw nothing, which leaves the product code cell blank when no production
        // was counted.
        if (!value.isEmpty())
            canvas.drawText(x(at), line * lh, value, align);
    };

    setFont(14, true);
    canvas.drawText(pageCentre, 3 * lh14, QStringLiteral("DEPOSITI FISCALI DI BIRRA - MICROBIRRIFICI - D.D. 140839/2013"),
                    TextAlign::Centre);
    canvas.drawText(pageCentre, 5.5 * lh14, QStringLiteral("REGISTRO PRODOTTI FINITI SFUSI"), TextAlign::Centre);

    setFont(10, false);
    // The company block fills the right half of the page. Its text starts 1.3 G right of centre,
    // just inside the rectangle that begins at centre + 1 G and spans rows 10.2 to 14.3.
    const double companyX = pageCentre + 1.3 * g;
    canvas.drawText(companyX, 10 * lh, QStringLiteral("DITTA:"));
    setFont(10, true);
    const QString companyLines[] = {
        company.CompanyName.trimmed(),
        company.Address.trimmed() + u", " + company.StreetNumber.trimmed(),
        company.PostCode.trimmed() + u' ' + company.City.trimmed(),
        u"CODICE ACCISA: " + company.ExciseCode.trimmed(),
    };
    for (int line = 0; line < 4; ++line)
        canvas.drawText(companyX, (11 + line) * lh, companyLines[line]);
    canvas.drawRect(pageCentre + g, 10.2 * lh, right, 14.3 * lh);
    canvas.drawText(pageCentre, 16 * lh, QStringLiteral("DENOMINAZIONE E FAMIGLIA / PRODOTTO: Birra"), TextAlign::Centre);

    setFont(14, true);
    canvas.drawText(pageCentre, 18 * lh,
                    u"RIEPILOGO CARICHI dal " + dates::format(range.RangeStart) + u"  al " + dates::format(range.RangeEnd),
                    TextAlign::Centre);
    setFont(10, false);

    // Rules at rows 20, 24 and 28 bound the heading and data rows across the whole band. The row
    // 32 rule spans only from 64 G, closing the totals cells.
    for (double line : {20.0, 24.0, 28.0})
        canvas.drawLine(left, line * lh, right, line * lh);
    canvas.drawLine(x(64), 32 * lh, right, 32 * lh);
    // The first four column rules stop at row 28, while the last four run down to row 32. As a
    // result, the totals row has cells only under litres, hectolitre-degrees and excise.
    for (double at : {0.0, 22.0, 36.0, 50.0})
        canvas.drawLine(x(at), 20 * lh, x(at), 28 * lh);
    for (double at : {64.0, 78.0, 92.0, 106.0})
        canvas.drawLine(x(at), 20 * lh, x(at), 32 * lh);

    // Each heading is centred in its column. For example, 11 is halfway between the rules at 0 and
    // 22, and 71 is halfway between 64 and 78.
    const struct {
        double at;
        const char16_t *first;
        const char16_t *second;
    } headings[] = {
        {11, u"Codice", u"Prodotto"}, {29, u"Causale", u" "},       {43, u"Posizione", u"Fiscale"},
        {57, u"Sfuso /", u"Condizionato"}, {71, u"Litri", u"Idrati"}, {85, u"Ettogradi", u" "},
        {99, u"Accisa", u"a debito"},
    };
    for (const auto &heading : headings) {
        text(heading.at, 22, QString::fromUtf16(heading.first));
        text(heading.at, 23, QString::fromUtf16(heading.second));
    }

    // Formatted once, because the single data row and the totals row show the same values.
    const QString litres = u"L.i. " + FormatNumber(summary.totals.litres, 0, 0);
    const QString degrees = u"HLg " + FormatNumber(summary.totals.hectolitreDegrees, 0, 0);
    const QString excise = u"€ " + FormatNumber(summary.totals.excise, 0, 2);
    text(11, 26, summary.productCode);
    text(29, 26, QStringLiteral("Produzione"));
    text(43, 26, QStringLiteral("Accisa"));
    text(57, 26, QStringLiteral("Sfuso"));
    text(71, 26, litres);
    text(85, 26, degrees);
    text(99, 26, excise);
    text(29, 27, QStringLiteral("propria"));
    text(43, 27, QStringLiteral("assolta"));

    setFont(10, true);
    // Right-aligned at 61 G, so the label ends before the litres cell that starts at 64 G.
    text(61, 30, QStringLiteral("Totali prodotti sfusi"), TextAlign::Right);
    text(71, 30, litres);
    text(85, 30, degrees);
    text(99, 30, excise);
    setFont(10, false);
}
