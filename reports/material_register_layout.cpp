/*
 * Draws the register of one raw material and the daily raw-material register on a report canvas.
 * Both painters take the units, the column grid and the row drawing from MaterialPainter; each
 * run() sets up a page, moves a line cursor down one line height per row and, once the cursor has
 * passed the bottom limit, finishes the page and sets up a new one. Finishing a page draws the
 * heading sheets and the grid after the rows, because the grid's vertical lines reach down to the
 * last row's separator. The sheet's mode decides whether headings, rows or both are printed, and
 * one page counter runs across every heading drawn.
 */
#include "reports/material_register_layout.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "reports/register_sheet_boxes.h"

#include <algorithm>

namespace {

constexpr double bottomMargin = 8; // rows stop this many LH above the page end

QString autoNumber(double value)
{
    return FormatNumber(value, 0, 0);
}

// What the two registers share: the units, the grid of columns and the rows.
class MaterialPainter {
public:
    // leftE and rightE are the table's extent in E left and right of the page centre, and
    // noteHeadingE is where the "Note" heading is centred; the page counter is copied so numbering
    // advances without changing the sheet.
    MaterialPainter(ReportCanvas &canvas, const MaterialSheet &sheet, double leftE, double rightE, double noteHeadingE)
        : m_canvas(canvas), m_sheet(sheet), m_leftE(leftE), m_rightE(rightE), m_noteHeadingE(noteHeadingE),
          m_pageCounter(sheet.PageCounter)
    {
    }

protected:
    // Turns a column position in E into a canvas x; m_left and m_e are zero until pageSetUp has
    // run.
    double x(double e) const { return m_left + e * m_e; }

    void setFont(double points, bool bold) { m_canvas.setFont(ReportFont{timesNewRoman(), points, bold, false}); }

    void text(double e, double y, const QString &value, TextAlign align = TextAlign::Centre)
    {
        // Empty values draw nothing, so blank fields leave their cells empty.
        if (!value.isEmpty())
            m_canvas.drawText(x(e), y, value, align);
    }

    // The units of 8-point type, the table's edges and the first line of a page (in LH).
    void pageSetUp(double firstLine)
    {
        setFont(8, false);
        // Run at the start of every page: it measures the units in 8-point type, and it resets
        // both the cursor and m_rowBottom to the first line so the new page's grid covers only its
        // own rows.
        m_e = m_canvas.letterWidth(u'E');
        m_lh = m_canvas.lineHeight();
        m_pageCentre = m_canvas.pageCentre();
        m_left = m_pageCentre - m_leftE * m_e;
        m_right = m_pageCentre + m_rightE * m_e;
        m_bottomLimit = m_canvas.pageHeight() - bottomMargin * m_lh;
        m_y = firstLine * m_lh;
        m_rowBottom = m_y;
    }

    int sheetCount() const
    {
        // HeadingsOnly prints at least one heading sheet even when SheetCount is zero or negative;
        // the other modes print one.
        return m_sheet.mode == RegisterMode::HeadingsOnly ? std::max(m_sheet.SheetCount, 1) : 1;
    }

    // "Pagina N" + the sheets text at the right of the line y, when the sheets are numbered.
    void drawPageNumber(double y)
    {
        setFont(10, false);
        const double e10 = m_canvas.letterWidth(u'E');
        // A negative counter prints no number; otherwise it is raised before printing, so a
        // PageCounter of 4 makes the first heading "Pagina 5".
        if (m_pageCounter >= 0) {
            ++m_pageCounter;
            m_canvas.drawText(m_right - e10, y, u"Pagina " + QString::number(m_pageCounter) + m_sheet.sheetsText,
                              TextAlign::Right);
        }
    }

    // The grid from its top g down to the last row's separator: the heading band and the
    // column boundaries, the last one at the table's right edge.
    void drawGrid(double g)
    {
        setFont(8, false);
        // The full width in E, e.g. 79 + 80 = 159 for the material register, is the last column
        // boundary and so lands on the right edge.
        const double width = m_rightE + m_leftE;
        m_canvas.drawLine(m_left, g, m_right, g);
        m_canvas.drawLine(m_left, g + 2.1 * m_lh, m_right, g + 2.1 * m_lh);
        // Vertical lines stop at m_rowBottom, the last separator drawn, which is why the grid
        // comes after the rows; on a page without rows they reach only the first line.
        for (double boundary : {0.0, 4.0, 14.0, 35.0, 45.0, 55.0, 75.0, 105.0, width})
            m_canvas.drawLine(x(boundary), g, x(boundary), m_rowBottom);
        const double y = g + 1.5 * m_lh;
        text(2, y, QStringLiteral("Nr."));
        text(9, y, QStringLiteral("Data Mov."));
        text(24.5, y, QStringLiteral("Materia Prima"));
        text(40, y, QStringLiteral("Carico"));
        text(50, y, QStringLiteral("Scarico"));
        text(65, y, QStringLiteral("Data e n° documento"));
        text(90, y, QStringLiteral("Fornitore"));
        text(m_noteHeadingE, y, QStringLiteral("Note"));
    }

    // One movement on the line m_y, its number in the first column (blank below 1).
    void drawRow(int number, const MovementRecord &movement)
    {
        const double y = m_y;
        // The daily register passes the 1-based row of the day, the material register the
        // RegistrationNumber, so a zero or negative registration number leaves the cell blank.
        if (number >= 1)
            text(2, y, QString::number(number));
        text(9, y, dates::format(movement.MovementDate));
        text(24.5, y, movement.ProductCode);
        // An amount goes right-aligned just inside the load column's right edge at 45 E, or inside
        // the unload column's edge at 55 E.
        if (isMaterialLoad(movement))
            text(44.5, y, autoNumber(movement.Amount), TextAlign::Right);
        else
            text(54.5, y, autoNumber(movement.Amount), TextAlign::Right);
        // Trimming removes the joining space when the document number is blank.
        text(65, y, QString(dates::format(movement.DocumentDate) + u' ' + movement.DocumentNumber).trimmed());
        text(90, y, movement.Description.left(SupplierWidth));
        text(132, y, movement.Note.left(MaterialNoteWidth));
    }

    // The separator under the line just printed.
    void closeRow()
    {
        // The separator sits 1/5 LH under the text line and becomes the bottom of the grid's
        // vertical lines.
        m_rowBottom = m_y + m_lh / 5;
        m_canvas.drawLine(m_left, m_rowBottom, m_right, m_rowBottom);
    }

    ReportCanvas &m_canvas;
    const MaterialSheet &m_sheet;
    const double m_leftE;
    const double m_rightE;
    const double m_noteHeadingE;
    // Raised by drawPageNumber on every numbered heading of the run, across all pages.
    int m_pageCounter;
    double m_e = 0;
    double m_lh = 0;
    double m_pageCentre = 0;
    double m_left = 0;
    double m_right = 0;
    double m_bottomLimit = 0;
    // Baseline of the line last printed; each row first adds one LH.
    double m_y = 0;
    double m_rowBottom = 0;
};

// The register of one material: 159 E wide, its middle 0.5 E right of the page centre.
class MaterialRegisterPainter : private MaterialPainter {
public:
    // Its "Note" heading is centred at 132.5 E.
    MaterialRegisterPainter(ReportCanvas &canvas, const MaterialSheet &sheet, const MaterialRegisterBook &book)
        : MaterialPainter(canvas, sheet, 79, 80, 132.5), m_book(book)
    {
    }

    void run()
    {
        m_canvas.setPenWidth(0);
        pageSetUp(firstLine);
        // HeadingsOnly prints only the heading sheets, without rows or totals.
        if (m_sheet.mode == RegisterMode::HeadingsOnly) {
            finishPage();
            return;
        }
        m_loads = m_book.openingStock;
        bool firstRow = true;
        for (const MovementRecord &movement : m_book.rows) {
            // The carried line appears only once there is a row, so an empty book shows just
            // "Totali" with the opening stock as loads and as "Rimanenza".
            if (firstRow)
                drawCarriedTotals();
            firstRow = false;
            // The check comes before the row is added: the full page is finished with headings and
            // grid, and the new page opens with RIPORTI holding the totals so far.
            if (m_y > m_bottomLimit) {
                finishPage();
                m_canvas.newPage();
                pageSetUp(firstLine);
                drawCarriedTotals();
            }
            m_y += m_lh;
            drawRow(movement.RegistrationNumber, movement);
            // Running totals include the opening stock; e.g. opening 100, a load of 20 and an
            // unload of 30 give Totali 120 and 30, Rimanenza 90.
            if (isMaterialLoad(movement))
                m_loads = RoundTo(m_loads + movement.Amount, 5);
            else
                m_unloads = RoundTo(m_unloads + movement.Amount, 5);
            closeRow();
        }
        drawClosingTotals();
        finishPage();
    }

private:
    // Rows start below the line at 20 LH, under the grid's heading band, which runs from 18 LH to
    // 20.1 LH.
    static constexpr double firstLine = 20;

    // "RIPORTI": what the pages before brought, the opening stock counted as a load.
    void drawCarriedTotals()
    {
        m_y += m_lh;
        text(9, m_y, QStringLiteral("RIPORTI"));
        text(44.5, m_y, autoNumber(m_loads), TextAlign::Right);
        text(54.5, m_y, autoNumber(m_unloads), TextAlign::Right);
        closeRow();
    }

    void drawClosingTotals()
    {
        // The load and unload columns are extended 2.4 LH below the last separator to frame both
        // total lines, the unload column only 1.2 LH because "Rimanenza" uses only the load
        // column.
        m_canvas.drawLine(x(35), m_y, x(35), m_y + 2.4 * m_lh);
        m_canvas.drawLine(x(45), m_y, x(45), m_y + 2.4 * m_lh);
        m_canvas.drawLine(x(55), m_y, x(55), m_y + 1.2 * m_lh);
        setFont(8, true);
        m_y += m_lh;
        text(34, m_y, QStringLiteral("Totali"), TextAlign::Right);
        text(44.5, m_y, autoNumber(m_loads), TextAlign::Right);
        text(54.5, m_y, autoNumber(m_unloads), TextAlign::Right);
        m_y += m_lh / 5;
        m_canvas.drawLine(x(35), m_y, x(55), m_y);
        m_y += m_lh;
        text(34, m_y, QStringLiteral("Rimanenza"), TextAlign::Right);
        text(44.5, m_y, autoNumber(RoundTo(m_loads - m_unloads, 5)), TextAlign::Right);
        m_y += m_lh / 5;
        m_canvas.drawLine(x(35), m_y, x(45), m_y);
        setFont(8, false);
    }

    void finishPage()
    {
        // In HeadingsOnly each sheet after the first opens a new page; in Complete mode the single
        // heading shares the page with its rows and grid.
        if (m_sheet.mode != RegisterMode::MovementsOnly) {
            for (int sheet = 0; sheet < sheetCount(); ++sheet) {
                if (sheet > 0)
                    m_canvas.newPage();
                drawSheetHeading();
            }
        }
        if (m_sheet.mode != RegisterMode::HeadingsOnly)
            drawGrid(18 * m_lh);
    }

    void drawSheetHeading()
    {
        setFont(10, false);
        // The 10-point line height spaces the register title and the office and company boxes.
        const double lh10 = m_canvas.lineHeight();
        setFont(14, true);
        const double titleY = 2 * m_canvas.lineHeight();
        m_canvas.drawText(m_pageCentre, titleY, QStringLiteral("DEPOSITI FISCALI - MICROBIRRIFICI"), TextAlign::Centre);
        drawPageNumber(titleY);
        setFont(10, true);
        const double registerTitleY = titleY + 1.5 * lh10;
        m_canvas.drawText(m_pageCentre, registerTitleY, QStringLiteral("REGISTRO DELLE MATERIE PRIME"), TextAlign::Centre);
        drawOfficeAndCompanyBoxes(m_canvas, m_left, m_right, registerTitleY + 2 * lh10, m_sheet.officeText,
                                  m_sheet.company);
        setFont(8, false);
    }

    const MaterialRegisterBook &m_book;
    // Loads carried so far, the opening stock included; printed as RIPORTI and as the load total.
    double m_loads = 0;   // CarriedLoads
    double m_unloads = 0; // CarriedUnloads
};

// The daily register: 151 E wide like the production register.
class DailyRegisterPainter : private MaterialPainter {
public:
    // 77 + 74 = 151 E; the "Note" heading is centred at 124.5 E.
    DailyRegisterPainter(ReportCanvas &canvas, const MaterialSheet &sheet, const std::vector<MaterialDay> &days)
        : MaterialPainter(canvas, sheet, 77, 74, 124.5), m_days(days)
    {
    }

    void run()
    {
        m_canvas.setPenWidth(0);
        pageSetUp(firstLine);
        if (m_sheet.mode == RegisterMode::HeadingsOnly) {
            // The date is never printed here, because HeadingsOnly skips the day title.
            finishPage({});
            return;
        }
        bool firstDay = true;
        for (const MaterialDay &day : m_days) {
            // Each day after the first opens a new page; with no days nothing at all is drawn,
            // headings included.
            if (!firstDay) {
                m_canvas.newPage(); // every day begins on a new page
                pageSetUp(firstLine);
            }
            firstDay = false;
            // Numbering restarts at 1 for each day and continues over the overflow pages of that
            // day.
            int rowNumber = 0;
            for (const MovementRecord &movement : day.movements) {
                if (m_y > m_bottomLimit) {
                    finishPage(day.day);
                    m_canvas.newPage();
                    pageSetUp(firstLine);
                }
                m_y += m_lh;
                drawRow(++rowNumber, movement);
                closeRow();
            }
            // Closes the day's last page; overflow pages of the same day get the day title and
            // grid too.
            finishPage(day.day);
        }
    }

private:
    // The first line at 26.4 LH leaves room for the day title and the grid's heading band above
    // the rows.
    static constexpr double firstLine = 26.4;

    void finishPage(const QDate &day)
    {
        if (m_sheet.mode != RegisterMode::MovementsOnly) {
            for (int sheet = 0; sheet < sheetCount(); ++sheet) {
                if (sheet > 0)
                    m_canvas.newPage();
                drawSheetHeading();
            }
        }
        if (m_sheet.mode != RegisterMode::HeadingsOnly) {
            setFont(10, false);
            // The day title sits 18 lines of 10-point type down, and the grid starts 2 LH of
            // 8-point type below it.
            const double top = 18 * m_canvas.lineHeight();
            setFont(14, true);
            m_canvas.drawText(m_pageCentre, top, u"Movimenti materie prime del " + dates::format(day), TextAlign::Centre);
            setFont(8, false);
            drawGrid(top + 2 * m_lh);
        }
    }

    void drawSheetHeading()
    {
        setFont(10, false);
        const double lh10 = m_canvas.lineHeight();
        setFont(14, true);
        const double lh14 = m_canvas.lineHeight();
        // Both titles are spaced in 14-point lines, and the page number shares the second title's
        // line.
        const double titleY = 3.5 * lh14;
        m_canvas.drawText(m_pageCentre, 2 * lh14, QStringLiteral("DEPOSITI FISCALI DI BIRRA - MICROBIRRIFICI"),
                          TextAlign::Centre);
        m_canvas.drawText(m_pageCentre, titleY, QStringLiteral("Registro dei movimenti giornalieri delle materie prime"),
                          TextAlign::Centre);
        drawPageNumber(titleY);
        drawOfficeAndCompanyBoxes(m_canvas, m_left, m_right, titleY + 2 * lh10, m_sheet.officeText, m_sheet.company);
        setFont(8, false);
    }

    const std::vector<MaterialDay> &m_days;
};

} // namespace

void drawMaterialRegister(ReportCanvas &canvas, const MaterialSheet &sheet, const MaterialRegisterBook &book)
{
    MaterialRegisterPainter(canvas, sheet, book).run();
}

void drawDailyMaterialRegister(ReportCanvas &canvas, const MaterialSheet &sheet, const std::vector<MaterialDay> &days)
{
    DailyRegisterPainter(canvas, sheet, days).run();
}
