/*
 * Draws the production register in one pass over the book's days. RegisterPainter works out the
 * 8-point units again on every page and places each movement row one LH below the last. It opens a
 * new page when a new day begins or when the cursor passes the bottom limit. Headings and the grid
 * are drawn only when a page is finished, because the grid's vertical lines reach down to the
 * separator under the last row drawn. The year load starts from the book's YearLoad and grows by
 * each day's load in drawDayTotals, so days must be drawn in book order.
 */
#include "reports/production_register_layout.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "reports/register_sheet_boxes.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The vertical lines of the grid, at the left boundary of each column and at the right edge:
// x in E from the table's left edge, top below the grid top and bottom below the last row's
// separator, both in LH.
struct GridLine {
    double x;
    double top;
    double bottom;
};
// Lines with top 0.8 start under the sub-rule at g + 0.8 LH and split a group heading such as
// Documenti. Bottom 3.9 carries the lines at 99 to 121 down through the three totals boxes ruled
// at yb + 1.3, 2.6 and 3.9 LH. Bottom 1.3 closes the excise box at 143 to 151. Top 1.5 at 129
// starts under the rule below "Letture Misuratore".
constexpr GridLine gridLines[] = {
    {0, 0, 0},     {3, 0, 0},       {20, 0, 0},      {23, 0.8, 0},    {32, 0.8, 0},  {47, 0, 0},
    {55, 0, 0},    {85, 0, 0},      {99, 0, 3.9},    {109, 0.8, 3.9}, {117, 0.8, 3.9},
    {121, 0.8, 3.9}, {129, 1.5, 0}, {137, 0, 0},     {140, 0.8, 0},   {143, 0.8, 1.3},
    {151, 0, 1.3},
};

// The column heading: each word centred at its x (E), on one of four lines.
struct HeadingWord {
    int line;
    double x;
    const char16_t *text;
};
constexpr HeadingWord headingWords[] = {
    {1, 33.5, u"Documenti"},
    {1, 119, u"Quantità"},
    {1, 144, u"Contabilità"},
    {2, 1.5, u"Pr."},
    {2, 11.5, u"Codice"},
    {2, 27.5, u"Data"},
    {2, 39.5, u"Numero"},
    {2, 51, u"Coefficiente"},
    {2, 70, u"Tipo di Birra prodotta"},
    {2, 92, u"Data e Ora della"},
    {2, 129, u"Letture Misuratore"},
    {2, 138.5, u"Cau-"},
    {2, 141.5, u"Pos."},
    {2, 147, u"Accisa"},
    {3, 1.5, u"riga"},
    {3, 11.5, u"Prodotto"},
    {3, 21.5, u"Tipo"},
    {3, 27.5, u"di"},
    {3, 39.5, u"Identificativo"},
    {3, 51, u"di"},
    {3, 92, u"comunicazione"},
    {3, 104, u"Ettogradi"},
    {3, 113, u"Litri"},
    {3, 119, u"KG"},
    {3, 125, u"Lettura"},
    {3, 133, u"Lettura"},
    {3, 138.5, u"sale"},
    {3, 141.5, u"Fisc."},
    {3, 147, u"a"},
    {4, 27.5, u"emissione"},
    {4, 51, u"resa"},
    {4, 92, u"preventiva"},
    {4, 113, u"idrati a 20°C"},
    {4, 125, u"Iniziale"},
    {4, 133, u"Finale"},
    {4, 138.5, u"mov."},
    {4, 147, u"debito"},
};
// The four heading lines, in LH below the grid top.
constexpr double headingLineY[] = {0.6, 1.4, 2.1, 2.8};

// m_y starts here and is advanced by one LH before each row is drawn, so the first row of a page
// lands at 28.8 LH (35.8 LH when shifted).
constexpr double rowTop = 27.8;          // first row position of a page, in LH
constexpr double shiftedRowTop = 34.8;
// Multiplied by the 10-point line height in drawDayHeading; the grid top is 2 LH of 8 points below
// it.
constexpr double dayHeadingTop = 18;     // in LH10
constexpr double shiftedDayHeadingTop = 24;
// Checked before a row is added: once m_y is past pageHeight - 8 LH the page is closed. The day
// totals under a last row take 3.8 LH more, and their boxes reach 3.9 LH below the row separator.
constexpr double bottomMargin = 8;       // rows stop this many LH above the page end

QString autoNumber(double value)
{
    return FormatNumber(value, 0, 0);
}

QString moneyNumber(double value)
{
    return FormatNumber(value, 0, 2);
}

// Trimmed so an empty time leaves no trailing blank; an empty result makes text() draw nothing.
QString dateAndTime(double date, const QString &time)
{
    const QString text = dates::format(date) + u' ' + time;
    return text.trimmed();
}

// Cursor state for the current page: m_y is the baseline of the last row or totals line,
// m_rowBottom is the separator under the last row, where the grid ends, and m_pageHasRows tells
// finishPage whether to draw a grid. pageSetUp resets all three on each page.
class RegisterPainter {
public:
    // The counter is copied so that each numbered heading can advance it without touching the
    // sheet.
    RegisterPainter(ReportCanvas &canvas, const RegisterSheet &sheet, const RegisterBook &book)
        : m_canvas(canvas), m_sheet(sheet), m_book(book), m_pageCounter(sheet.PageCounter)
    {
    }

    void run()
    {
        m_canvas.setPenWidth(0);
        pageSetUp();
        // HeadingsOnly never reads the book: it only prints the heading sheets, through
        // finishPage.
        if (m_sheet.mode == RegisterMode::HeadingsOnly) {
            finishPage({});
            return;
        }
        // A copy, so the running year total starts from the load before the range and is advanced
        // day by day by drawDayTotals.
        RegisterLoad yearLoad = m_book.YearLoad;
        bool firstRowOfReport = true;
        for (const RegisterDay &day : m_book.days) {
            int rowNumber = 0;
            for (const MovementRecord &movement : day.movements) {
                // The first row of the report uses the page opened by pageSetUp; each later day's
                // first row starts a new page.
                if (rowNumber == 0 && !firstRowOfReport)
                    nextPage(); // every day begins on a new page
                // The old page is finished with the current day, so it gets the day heading and a
                // grid down to its last row; the next page carries the same day.
                if (m_y > m_bottomLimit) {
                    finishPage(day.day);
                    nextPage();
                }
                firstRowOfReport = false;
                m_y += m_lh;
                ++rowNumber;
                drawRow(rowNumber, movement);
                // A quarter LH below the baseline; the grid and the totals boxes are measured from
                // this line.
                m_rowBottom = m_y + m_lh / 4;
                m_canvas.drawLine(m_left, m_rowBottom, m_right, m_rowBottom);
                m_pageHasRows = true;
            }
            // A struck-through last row leaves strike-out on; the totals must not inherit it.
            m_canvas.setStrikeOut(false);
            drawDayTotals(day, yearLoad);
            // Finished after the totals, so the grid ends at the day's last row separator.
            finishPage(day.day);
        }
    }

private:
    double x(double e) const { return m_left + e * m_e; }

    void setFont(double points, bool bold)
    {
        // Keeps the canvas's current strike-out flag, so a font change inside a struck-through row
        // stays struck through.
        m_canvas.setFont(ReportFont{timesNewRoman(), points, bold, m_canvas.font().strikeOut});
    }

    void text(double e, double y, const QString &value, TextAlign align = TextAlign::Centre)
    {
        if (!value.isEmpty())
            m_canvas.drawText(x(e), y, value, align);
    }

    // The units of 8-point type, the table's edges and the first row of a page.
    void pageSetUp()
    {
        setFont(8, false);
        m_e = m_canvas.letterWidth(u'E');
        m_lh = m_canvas.lineHeight();
        m_pageCentre = m_canvas.pageCentre();
        // The table spans 151 E, 77 left and 74 right of the centre, matching the grid line at x
        // 151.
        m_left = m_pageCentre - 77 * m_e;
        m_right = m_pageCentre + 74 * m_e;
        m_bottomLimit = m_canvas.pageHeight() - bottomMargin * m_lh;
        m_y = (m_sheet.variants.shiftedLayout ? shiftedRowTop : rowTop) * m_lh;
        m_rowBottom = m_y;
        m_pageHasRows = false;
    }

    void nextPage()
    {
        m_canvas.newPage();
        pageSetUp();
    }

    // What a page carries besides its rows; drawn once the rows are known, because the grid
    // reaches down to the last of them.
    void finishPage(const QDate &day)
    {
        // Headings are never struck through, whatever the last row left.
        m_canvas.setStrikeOut(false);
        // MovementsOnly skips the sheet heading because it prints onto sheets that already carry
        // one; HeadingsOnly skips the day heading.
        if (m_sheet.mode != RegisterMode::MovementsOnly)
            drawSheetHeadings();
        if (m_sheet.mode != RegisterMode::HeadingsOnly)
            drawDayHeading(day);
    }

    void drawSheetHeadings()
    {
        // Only HeadingsOnly prints several sheets, at least one. With PageCounter 4 and SheetCount
        // 3 they are numbered 5, 6 and 7. The first sheet uses the page already open.
        const int sheets = m_sheet.mode == RegisterMode::HeadingsOnly ? std::max(m_sheet.SheetCount, 1) : 1;
        for (int sheet = 0; sheet < sheets; ++sheet) {
            if (sheet > 0)
                m_canvas.newPage();
            drawSheetHeading();
        }
    }

    void drawSheetHeading()
    {
        setFont(10, false);
        const double e10 = m_canvas.letterWidth(u'E');
        const double lh10 = m_canvas.lineHeight();
        setFont(14, true);
        const double lh14 = m_canvas.lineHeight();
        const double titleY = 3.5 * lh14;

        m_canvas.drawText(m_pageCentre, 2 * lh14,
                          QStringLiteral("DEPOSITI FISCALI DI BIRRA - MICROBIRRIFICI - D.D. 140839/2013"),
                          TextAlign::Centre);
        m_canvas.drawText(m_pageCentre, titleY, QStringLiteral("REGISTRO DI PRODUZIONE DI BIRRA"), TextAlign::Centre);

        setFont(10, false);
        // The counter advances only when a heading is drawn, so MovementsOnly pages never change
        // it; a negative counter prints no number.
        if (m_pageCounter >= 0) {
            ++m_pageCounter;
            m_canvas.drawText(m_right - e10, titleY, u"Pagina " + QString::number(m_pageCounter) + m_sheet.sheetsText,
                              TextAlign::Right);
        }

        // s is the top line of the office and company boxes, two 10-point lines below the title.
        const double s = titleY + 2 * lh10;
        drawOfficeAndCompanyBoxes(m_canvas, m_left, m_right, s, m_sheet.officeText, m_sheet.company);

        m_canvas.drawText(m_pageCentre, s + 6 * lh10, QStringLiteral("DENOMINAZIONE E FAMIGLIA / PRODOTTO: Birra"),
                          TextAlign::Centre);
        m_canvas.drawText(m_pageCentre, s + 7.5 * lh10,
                          u"CODICI DEI PRODOTTI AUTORIZZATI: " + m_sheet.AuthorisedCodes, TextAlign::Centre);
    }

    void drawDayHeading(const QDate &day)
    {
        setFont(10, false);
        const double lh10 = m_canvas.lineHeight();
        const double top = (m_sheet.variants.shiftedLayout ? shiftedDayHeadingTop : dayHeadingTop) * lh10;
        setFont(14, true);
        m_canvas.drawText(m_pageCentre, top, u"CARICO del " + dates::format(day), TextAlign::Centre);

        setFont(8, false);
        // A page without rows, such as a continuation page for notes, gets the day heading but no
        // grid.
        if (m_pageHasRows)
            drawGrid(top + 2 * m_lh);
    }

    // g is the grid top. The rules at g and g + 3 LH enclose the column heading; the shorter rules
    // under the group headings split their sub-columns.
    void drawGrid(double g)
    {
        const double lh = m_lh;
        const double yb = m_rowBottom;
        auto rule = [&](double y, double from, double to) { m_canvas.drawLine(x(from), y, x(to), y); };
        rule(g, 0, 151);
        rule(g + 3 * lh, 0, 151);
        rule(g + 0.8 * lh, 20, 47);
        rule(g + 0.8 * lh, 99, 151);
        rule(g + 1.5 * lh, 121, 137);
        // The boxes of the day totals; empty at the foot of a page that ends inside a day.
        rule(yb + 1.3 * lh, 99, 121);
        rule(yb + 1.3 * lh, 143, 151);
        rule(yb + 2.6 * lh, 99, 121);
        rule(yb + 3.9 * lh, 99, 121);
        for (const GridLine &line : gridLines)
            m_canvas.drawLine(x(line.x), g + line.top * lh, x(line.x), yb + line.bottom * lh);

        // Heading words are 6-point; 8-point is restored so later rows match m_lh.
        setFont(6, false);
        for (const HeadingWord &word : headingWords)
            text(word.x, g + headingLineY[word.line - 1] * lh, QString::fromUtf16(word.text));
        setFont(8, false);
    }

    void drawRow(int number, const MovementRecord &movement)
    {
        // Struck-through rows stay struck until the next row or the totals reset the flag.
        m_canvas.setStrikeOut(isSupersededMovement(movement));
        const double y = m_y;
        text(1.5, y, QString::number(number));
        text(11.5, y, movement.ProductCode);
        // Only production rows fill the document, yield, beer type, PEC, quantity and excise
        // columns. Other rows show the washing text in the beer type area, with product code,
        // meter readings and cause code.
        if (isRegisterProduction(movement)) {
            text(21.5, y, movement.DocumentKind);
            text(27.5, y, dates::format(movement.DocumentDate));
            text(39.5, y, movement.DocumentNumber);
            text(51, y, autoNumber(movement.YieldCoefficient));
            text(70, y, registerBeerTypeText(movement));
            text(92, y, dateAndTime(movement.PecDate, movement.PecTime));
            text(108.5, y, autoNumber(movement.HectolitreDegrees), TextAlign::Right);
            text(116.5, y, autoNumber(movement.Litres), TextAlign::Right);
            text(141.5, y, movement.SubCode);
            text(150.5, y, moneyNumber(movement.Excise), TextAlign::Right);
        } else {
            // Washing litres are MeterEnd - MeterStart in 64 bits; readings 1200 and 1500 print
            // 300.
            text(70.5, y,
                 m_sheet.variants.washingNote
                     ? u"Lavaggio (L. " + QString::number(qint64(movement.MeterEnd) - movement.MeterStart)
                           + u" P.V. del 25/09/2015)"
                     : QStringLiteral("LAVAGGIO"));
        }
        text(125, y, QString::number(movement.MeterStart));
        text(133, y, QString::number(movement.MeterEnd));
        text(138.5, y, movement.CauseCode);
    }

    void drawDayTotals(const RegisterDay &day, RegisterLoad &yearLoad)
    {
        const RegisterLoad dayLoad = day.load();
        m_y += 1.2 * m_lh;
        text(98.5, m_y, QStringLiteral("TOTALE CARICO DEL GIORNO"), TextAlign::Right);
        text(108.5, m_y, autoNumber(dayLoad.hectolitreDegrees), TextAlign::Right);
        text(116.5, m_y, autoNumber(dayLoad.litres), TextAlign::Right);
        text(142.5, m_y, QStringLiteral("TOTALE"), TextAlign::Right);
        text(150.5, m_y, moneyNumber(dayLoad.excise), TextAlign::Right);

        // The "previous day" line shows yearLoad before this day is added. After the add, the
        // third line shows the load up to this day. For example, 120 before plus 30 today prints
        // 150, and 150 carries into the next day.
        m_y += 1.3 * m_lh;
        text(98.5, m_y, QStringLiteral("TOTALE CARICO AL GIORNO PRECEDENTE"), TextAlign::Right);
        text(108.5, m_y, autoNumber(yearLoad.hectolitreDegrees), TextAlign::Right);
        text(116.5, m_y, autoNumber(yearLoad.litres), TextAlign::Right);

        yearLoad.add(dayLoad);
        m_y += 1.3 * m_lh;
        text(98.5, m_y, u"TOTALE CARICO AL " + dates::format(day.day), TextAlign::Right);
        text(108.5, m_y, autoNumber(yearLoad.hectolitreDegrees), TextAlign::Right);
        text(116.5, m_y, autoNumber(yearLoad.litres), TextAlign::Right);

        // Notes may use any line-break style; each line is drawn one LH below the one before.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        for (const QString &note : day.notes()) {
            for (const QString &line : note.split(lineBreak))
                drawBelowTotals(day.day, m_lh, line);
        }
        // Characters 5 and 6 of the excise code decide whether the references line is added, 3 LH
        // below the previous text.
        if (m_sheet.company.ExciseCode.mid(4, 2) == u"SV")
            drawBelowTotals(day.day, 3 * m_lh, u"Riferimenti del registro: " + m_sheet.protocolOffice.trimmed());
    }

    // A line under the totals, `advance` below the previous one. A line that would fall off the
    // page goes on at the top of a new page of the same day (which carries its headings and no
    // grid), so no note of the register is lost.
    void drawBelowTotals(const QDate &day, double advance, const QString &line)
    {
        // Past pageHeight - LH/5 the line moves on. After nextPage m_y is back at the first row
        // position, so the line lands one LH below it.
        if (m_y + advance > m_canvas.pageHeight() - m_lh / 5) {
            finishPage(day);
            nextPage();
            advance = m_lh;
        }
        m_y += advance;
        m_canvas.drawText(m_left, m_y, line);
    }

    ReportCanvas &m_canvas;
    const RegisterSheet &m_sheet;
    const RegisterBook &m_book;
    int m_pageCounter;
    double m_e = 0;
    double m_lh = 0;
    double m_pageCentre = 0;
    double m_left = 0;
    double m_right = 0;
    double m_bottomLimit = 0;
    double m_y = 0;
    double m_rowBottom = 0;
    bool m_pageHasRows = false;
};

} // namespace

RegisterVariants registerVariantsFor(const QString &exciseCode, const Settings &settings)
{
    const QString code = exciseCode.trimmed();
    // An empty excise code matches no setting, so a blank configured code never selects a variant.
    auto matches = [&](const QString &configured) { return !code.isEmpty() && configured.trimmed() == code; };
    return {matches(settings.shiftedRegisterExciseCode()), matches(settings.washingNoteRegisterExciseCode())};
}

// The degree is added only if everything fits. A 20-character name with a two-character degree
// gives 20 + 5 + 2 + 1 = 28 and fits; a 22-character name gives 30, so only the name is printed.
QString registerBeerTypeText(const MovementRecord &production)
{
    const QString name = production.Description.trimmed().left(BeerTypeWidth);
    const QString withDegree = name + u" (°P." + autoNumber(production.DegreesPlato) + u')';
    return withDegree.size() <= BeerTypeWidth ? withDegree : name;
}

void drawProductionRegister(ReportCanvas &canvas, const RegisterSheet &sheet, const RegisterBook &book)
{
    RegisterPainter(canvas, sheet, book).run();
}
