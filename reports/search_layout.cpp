/*
 * Lays a search report out as a paged table. gridOf picks one SearchGrid per kind (type size, left
 * edge and width in E, heading lines in LH, column boundaries and heading positions), and cellsOf
 * gives the cells of one record at matching positions. SearchPainter walks the rows. pageSetUp
 * measures E and LH in the grid's type and places the table. Each row moves y down one LH and gets
 * a line beneath it. finishPage adds the title, grid lines and headings only after the page's last
 * row is known. The totals follow the last row, before the last page is finished.
 */
#include "reports/search_layout.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include <vector>

namespace {

// A heading's x is its centre in E from the table's left edge; it is drawn as a Cell, whose
// default alignment is centred.
struct Heading {
    double x;
    const char16_t *text;
};

// x is in E from the table's left edge L. Texts are centred on it; right-aligned numbers end just
// inside their column's right boundary.
struct Cell {
    double x;
    QString text;
    TextAlign align = TextAlign::Centre;
};

// The grid of one search: its type, where the table stands and what its heading says.
struct SearchGrid {
    double points = 8;         // grid, headings and rows
    double left = 80;          // L: this many E left of the page centre
    double width = 160;        // R: this many E right of L
    double gridTop = 5;        // horizontal lines of the heading, in LH
    double headingBottom = 7;
    // The heading's baseline lies between the line at gridTop and the line at headingBottom.
    double headingY = 6.5;
    double firstRow = 8;       // the first row of a page
    // Vertical lines in E from L. In every grid the first is 0 and the last equals `width`, so
    // they close the table on both sides.
    std::vector<double> boundaries;
    std::vector<Heading> headings;
};

constexpr double titlePoints = 12;
constexpr double bottomMargin = 8; // rows stop this many LH above the page end

QString autoNumber(double value)
{
    return FormatNumber(value, 0, 0);
}

QString money(double value)
{
    return FormatNumber(value, 0, 2);
}

SearchGrid productionsGrid(SearchKind kind)
{
    const bool all = kind == SearchKind::ProductionsAndWashings;
    // The values follow the field order: points, left, width, gridTop, headingBottom, headingY,
    // firstRow. With left at half the width, the table is centred on the page; the mixed search
    // changes only two headings.
    return {8, 80, 160, 5, 7, 6.5, 8,
            {0, 4, 14, 34, 50, 62, 70, 80, 88, 108, 141, 152, 160},
            {{2, u"Nr."},
             {9, all ? u"Data mov." : u"Data prod."},
             {24, u"Data e n° documento"},
             {42, u"Data e ora PEC"},
             {56, u"Litri"},
             {66, u"Gr. Plato"},
             {75, u"Ettogradi"},
             {84, u"Accisa"},
             {98, u"Misuratore"},
             {124.5, all ? u"Tipo di birra / Lavaggio" : u"Tipo di birra"},
             {146.5, u"Coeff. resa"},
             {156, u"N.flusso"}}};
}

SearchGrid washingsGrid()
{
    // 12-point type and a 60 E table, 30 E on each side of the page centre.
    return {12, 30, 60, 5, 7, 6.5, 8,
            {0, 4, 18, 41, 52, 60},
            {{2, u"Nr."}, {11, u"Data lavaggio"}, {29.5, u"Misuratore"}, {46.5, u"Utilizzata"}, {56, u"N.flusso"}}};
}

SearchGrid taxGrid(TaxRegister which)
{
    if (which == TaxRegister::Excise) {
        // The tax grids have a shorter heading: lines at 5 and 6.1 LH, text at 5.8 LH, and the
        // first row at 7 LH.
        return {10, 20, 40, 5, 6.1, 5.8, 7,
                {0, 12, 24, 30, 40},
                {{6, u"Periodo"}, {18, u"Accise a debito"}, {27, u"Capit."}, {35, u"Flusso"}}};
    }
    return {10, 49, 98, 5, 6.1, 5.8, 7,
            {0, 12, 25, 38, 44, 57, 63, 69, 82, 88, 98},
            {{6, u"Periodo"},
             {18, u"Importo magg."},
             {31, u"Sanzione minima"},
             {41.5, u"% riduz."},
             {50.5, u"Importo sanzione"},
             {60, u"Tasso"},
             {66, u"GG int."},
             {75.5, u"Importo interessi"},
             {85, u"Capit."},
             {93, u"Flusso"}}};
}

SearchGrid rawMaterialsGrid()
{
    return {9, 70, 140, 5, 7, 6.5, 8,
            {0, 4, 14, 35, 45, 55, 75, 105, 140},
            {{2, u"Nr."},
             {9, u"Data Mov."},
             {24.5, u"Materia Prima"},
             {40, u"Carico"},
             {50, u"Scarico"},
             {65, u"Data e n° documento"},
             {90, u"Fornitore"},
             {122.5, u"Note"}}};
}

SearchGrid gridOf(const SearchReport &report)
{
    switch (report.kind) {
    case SearchKind::Productions:
    case SearchKind::ProductionsAndWashings:
        return productionsGrid(report.kind);
    case SearchKind::Washings:
        return washingsGrid();
    case SearchKind::TaxRecords:
        return taxGrid(report.taxRegister);
    case SearchKind::RawMaterials:
        return rawMaterialsGrid();
    }
    // A kind outside the switch gets the default members: 8 points and an 80/160 E table with no
    // boundaries or headings.
    return {};
}

QString meterText(const MovementRecord &r)
{
    return QString::number(r.MeterStart) + u" -- " + QString::number(r.MeterEnd);
}

std::vector<Cell> productionCells(const MovementRecord &r)
{
    // Cells line up with productionsGrid. Litres end at 61.5 E inside the 50–62 column, hectolitre
    // degrees at 79.5 inside 70–80, excise at 87.5 inside 80–88. The description is cut to 33
    // characters for its column.
    return {{2, registrationNumberText(r)},
            {9, dates::format(r.MovementDate)},
            {24, dates::format(r.DocumentDate) + u' ' + r.DocumentNumber},
            {42, dates::format(r.PecDate) + u' ' + r.PecTime},
            {61.5, autoNumber(RoundTo(r.Litres, 5)), TextAlign::Right},
            {66, autoNumber(r.DegreesPlato)},
            {79.5, autoNumber(RoundTo(r.HectolitreDegrees, 5)), TextAlign::Right},
            {87.5, money(RoundTo(r.Excise, 2)), TextAlign::Right},
            {98, meterText(r)},
            {124.5, r.Description.left(33)},
            {146.5, autoNumber(r.YieldCoefficient)},
            {156, flowReference(r)}};
}

std::vector<Cell> washingOfAllMovementsCells(const MovementRecord &r)
{
    // In the mixed search a washing fills only number, date, meter, type, coefficient and flow,
    // and its type column reads LAVAGGIO.
    return {{2, registrationNumberText(r)},
            {9, dates::format(r.MovementDate)},
            {98, meterText(r)},
            {124.5, QStringLiteral("LAVAGGIO")},
            {146.5, autoNumber(r.YieldCoefficient)},
            {156, flowReference(r)}};
}

std::vector<Cell> washingCells(const MovementRecord &r)
{
    return {{2, registrationNumberText(r)},
            {11, dates::format(r.MovementDate)},
            {29.5, meterText(r)},
            {46.5, QString::number(qint64(r.MeterEnd) - r.MeterStart)},
            {56, flowReference(r)}};
}

std::vector<Cell> taxCells(TaxRegister which, const MovementRecord &r)
{
    // Tax records keep their chapter in PecTime and form the period as PeriodCode/ProtocolYear.
    const QString period = r.PeriodCode + u'/' + r.ProtocolYear;
    const QString chapter = r.PecTime.trimmed();
    if (which == TaxRegister::Excise)
        return {{6, period}, {23, money(r.Amount), TextAlign::Right}, {27, chapter}, {35, flowReference(r)}};
    // The corrections register keeps its amounts in fields with production names. YieldCoefficient
    // goes under Sanzione minima, Litres under % riduz., HectolitreDegrees under Importo sanzione,
    // DegreesPlato under Tasso, MeterStart under GG int., and PecDate under Importo interessi.
    return {{6, period},
            {24, money(r.Amount), TextAlign::Right},
            {37, money(r.YieldCoefficient), TextAlign::Right},
            {43, money(r.Litres), TextAlign::Right},
            {56, money(r.HectolitreDegrees), TextAlign::Right},
            {62, money(r.DegreesPlato), TextAlign::Right},
            {68, QString::number(r.MeterStart), TextAlign::Right},
            {81, money(r.PecDate), TextAlign::Right},
            {85, chapter},
            {93, flowReference(r)}};
}

std::vector<Cell> rawMaterialCells(const MovementRecord &r)
{
    // Sign "C" puts the quantity at the right end of the Carico column (35–45); any other sign
    // puts it in Scarico (45–55).
    const bool load = r.MovementSign == u"C";
    return {{2, registrationNumberText(r)},
            {9, dates::format(r.MovementDate)},
            {24.5, r.ProductCode},
            {load ? 44.5 : 54.5, autoNumber(RoundTo(r.Amount, 5)), TextAlign::Right},
            {65, dates::format(r.DocumentDate) + u' ' + r.DocumentNumber},
            {90, r.Description.left(30)},
            {122.5, r.Note.left(35)}};
}

std::vector<Cell> cellsOf(const SearchReport &report, const MovementRecord &r)
{
    switch (report.kind) {
    case SearchKind::Productions:
        return productionCells(r);
    case SearchKind::ProductionsAndWashings:
        // Only records of cause 114 get production cells; every other record of the mixed search
        // is laid out as a washing.
        return isSearchProduction(r) ? productionCells(r) : washingOfAllMovementsCells(r);
    case SearchKind::Washings:
        return washingCells(r);
    case SearchKind::TaxRecords:
        return taxCells(report.taxRegister, r);
    case SearchKind::RawMaterials:
        return rawMaterialCells(r);
    }
    return {};
}

class SearchPainter {
public:
    SearchPainter(ReportCanvas &canvas, const SearchReport &report)
        : m_canvas(canvas), m_report(report), m_grid(gridOf(report))
    {
    }

    void run()
    {
        // 0 is the thinnest line the device draws; it serves every line of every page.
        m_canvas.setPenWidth(0);
        pageSetUp();
        for (const MovementRecord &row : m_report.rows) {
            // m_y is still the previous row's baseline here. A row starts a new page only once
            // that baseline has passed the limit, so the last row of a page can lie up to one LH
            // below it.
            if (m_y > m_bottomLimit) {
                finishPage();
                m_canvas.newPage();
                pageSetUp();
            }
            // The strike-out is set for the whole row. setFont carries it over, so every cell of
            // the row keeps it.
            m_canvas.setStrikeOut(isStruckThrough(m_report.kind, row));
            m_y += m_lh;
            for (const Cell &cell : cellsOf(m_report, row))
                text(cell);
            // Each row line is 0.2 LH below the baseline. m_rowBottom also tells finishPage where
            // the vertical boundaries stop.
            m_rowBottom = m_y + 0.2 * m_lh;
            m_canvas.drawLine(m_left, m_rowBottom, m_right, m_rowBottom);
        }
        // The totals, and the title of the last page, must not inherit the strike-out of the last
        // row.
        m_canvas.setStrikeOut(false);
        drawTotals();
        finishPage();
    }

private:
    // E to device x: with L = 150 and E = 5, column 14 E lies at 220.
    double x(double e) const { return m_left + e * m_e; }

    void setFont(double points, bool bold)
    {
        // The current strike-out is kept, so a change of size or weight does not end the strike of
        // a row.
        m_canvas.setFont(ReportFont{timesNewRoman(), points, bold, m_canvas.font().strikeOut});
    }

    void text(const Cell &cell, double y = -1)
    {
        // Blank cells draw nothing. A negative y stands for the current row's baseline.
        if (!cell.text.trimmed().isEmpty())
            m_canvas.drawText(x(cell.x), y < 0 ? m_y : y, cell.text, cell.align);
    }

    void pageSetUp()
    {
        setFont(m_grid.points, false);
        // E and LH are measured again on every page in the grid's regular type, and all positions
        // are expressed in them.
        m_e = m_canvas.letterWidth(u'E');
        m_lh = m_canvas.lineHeight();
        // Example: a page 1100 wide has its centre at 550; with left 80 and E = 5, L is 150 and R
        // is 950.
        m_left = m_canvas.pageCentre() - m_grid.left * m_e;
        m_right = m_left + m_grid.width * m_e;
        m_bottomLimit = m_canvas.pageHeight() - bottomMargin * m_lh;
        // y starts one LH above firstRow because each row adds LH before drawing. m_rowBottom
        // starts at the heading line, so on a page without rows the boundaries stop there.
        m_y = (m_grid.firstRow - 1) * m_lh;
        m_rowBottom = m_grid.headingBottom * m_lh;
    }

    // The title and the grid, drawn once the rows of the page are known, because the grid
    // reaches down to the last of them.
    void finishPage()
    {
        m_canvas.setStrikeOut(false);
        setFont(titlePoints, true);
        // The title is placed 2 lines down, measured in the 12-point bold type it is drawn in.
        m_canvas.drawText(m_canvas.pageCentre(), 2 * m_canvas.lineHeight(), m_report.title, TextAlign::Centre);

        // Back to the grid's type for the headings; the grid lines use m_lh from pageSetUp, which
        // the title's type does not change.
        setFont(m_grid.points, false);
        const double top = m_grid.gridTop * m_lh;
        m_canvas.drawLine(m_left, top, m_right, top);
        m_canvas.drawLine(m_left, m_grid.headingBottom * m_lh, m_right, m_grid.headingBottom * m_lh);
        for (double boundary : m_grid.boundaries)
            m_canvas.drawLine(x(boundary), top, x(boundary), m_rowBottom);
        for (const Heading &heading : m_grid.headings)
            text({heading.x, QString::fromUtf16(heading.text)}, m_grid.headingY * m_lh);
    }

    void drawTotals()
    {
        // The totals cover every row of the report, not one page, and are drawn only once, after
        // the last row.
        const SearchTotals totals = searchTotals(m_report);
        switch (m_report.kind) {
        case SearchKind::Productions:
        case SearchKind::ProductionsAndWashings:
            // Bold totals go 1.3 LH below the last row, right-aligned at the same x as the litres,
            // hectolitre degrees and excise cells.
            m_y += 1.3 * m_lh;
            setFont(m_grid.points, true);
            text({61.5, autoNumber(totals.litres), TextAlign::Right});
            text({79.5, autoNumber(totals.hectolitreDegrees), TextAlign::Right});
            text({87.5, money(totals.excise), TextAlign::Right});
            break;
        case SearchKind::RawMaterials:
            m_y += 1.3 * m_lh;
            setFont(m_grid.points, true);
            text({24.5, QStringLiteral("Totali")});
            text({44.5, autoNumber(totals.loads), TextAlign::Right});
            text({54.5, autoNumber(totals.unloads), TextAlign::Right});
            // The difference goes 1.1 LH lower, rounded to 5 decimals: 120 loaded and 45.5
            // unloaded give 74.5.
            m_y += 1.1 * m_lh;
            text({24.5, QStringLiteral("Differenza")});
            text({44.5, autoNumber(RoundTo(totals.loads - totals.unloads, 5)), TextAlign::Right});
            break;
        case SearchKind::Washings:
        case SearchKind::TaxRecords:
            break;
        }
        setFont(m_grid.points, false);
    }

    ReportCanvas &m_canvas;
    const SearchReport &m_report;
    SearchGrid m_grid;
    double m_e = 0;
    double m_lh = 0;
    double m_left = 0;
    double m_right = 0;
    double m_bottomLimit = 0;
    double m_y = 0;
    double m_rowBottom = 0;
};

} // namespace

PageOrientation searchOrientation(SearchKind kind)
{
    return kind == SearchKind::Washings ? PageOrientation::Portrait : PageOrientation::Landscape;
}

void drawSearch(ReportCanvas &canvas, const SearchReport &report)
{
    // The painter holds references to the canvas and the report, and lives only for this run.
    SearchPainter(canvas, report).run();
}
