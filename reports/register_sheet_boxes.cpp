/*
 * Draws the two boxes under the register title. The office box, on the left half, shows the office
 * text wrapped to the box width; the company box, on the right, shows name, address, town and
 * excise code. Every font it sets keeps the caller's strike-out flag, and it leaves 10-point bold
 * set.
 */
#include "reports/register_sheet_boxes.h"

void drawOfficeAndCompanyBoxes(ReportCanvas &canvas, double left, double right, double s,
                               const QString &officeText, const CompanyRecord &company)
{
    const bool strikeOut = canvas.font().strikeOut;
    canvas.setFont(ReportFont{timesNewRoman(), 10, false, strikeOut});
    const double e10 = canvas.letterWidth(u'E');
    const double lh10 = canvas.lineHeight();
    const double pageCentre = canvas.pageCentre();

    canvas.drawText(left + e10, s, QStringLiteral("RILASCIATO DALL'UFFICIO:"));
    canvas.drawText(pageCentre + 2 * e10, s, QStringLiteral("ALLA DITTA:"));

    canvas.setFont(ReportFont{timesNewRoman(), 10, true, strikeOut});
    const double officeLeft = left + 0.5 * e10;
    const QStringList office = wrapText(canvas, officeText, pageCentre - officeLeft - 0.5 * e10);
    // Wrapped lines after the fourth are dropped; an empty line is not drawn but still takes its
    // line.
    for (int line = 0; line < 4 && line < office.size(); ++line) {
        if (!office[line].isEmpty())
            canvas.drawText(officeLeft, s + (line + 1) * lh10, office[line]);
    }
    // The box runs from 0.2 to 4.3 LH10 below s, around the four lines at s + 1 to s + 4 LH10.
    canvas.drawRect(left, s + 0.2 * lh10, pageCentre, s + 4.3 * lh10);

    const QString companyLines[] = {
        company.CompanyName.trimmed(),
        company.Address.trimmed() + u", " + company.StreetNumber.trimmed(),
        company.PostCode.trimmed() + u' ' + company.City.trimmed(),
        u"CODICE ACCISA: " + company.ExciseCode.trimmed(),
    };
    for (int line = 0; line < 4; ++line)
        canvas.drawText(pageCentre + 1.3 * e10, s + (line + 1) * lh10, companyLines[line]);
    canvas.drawRect(pageCentre + e10, s + 0.2 * lh10, right, s + 4.3 * lh10);
}
