/*
 * Lays out the meter continuity report on a canvas. A short-lived painter object holds the layout
 * state: the width of the letter E, the line height, the column edges and the current baseline.
 * pageSetUp draws the centred title and a rule and resets that state on each page. write advances
 * the baseline and calls pageSetUp again whenever a page fills. run writes the summary lines and
 * then each break, wrapping long break descriptions.
 */
#include "reports/meter_continuity_layout.h"

namespace {

constexpr double textPoints = 10;
constexpr double titlePoints = 12;

class ContinuityPainter {
public:
    ContinuityPainter(ReportCanvas &canvas, const MeterContinuity &result) : m_canvas(canvas), m_result(result) {}

    void run()
    {
        m_canvas.setPenWidth(0);
        pageSetUp();
        for (const QString &line : meterContinuitySummary(m_result))
            write(line);
        // Half a line of space separates the summary from the list of breaks.
        m_y += m_lh / 2;
        for (const MeterBreak &found : m_result.breaks) {
            // The column is 90 E wide, so breaks wrap to 88 E. Continuation lines are indented 2
            // E, which makes them end exactly at m_right.
            const QStringList lines = wrapText(m_canvas, describeMeterBreak(found), m_right - m_left - 2 * m_e);
            for (int i = 0; i < lines.size(); ++i)
                write(lines[i], i == 0 ? 0 : 2);
        }
    }

private:
    void setFont(double points, bool bold) { m_canvas.setFont(ReportFont{timesNewRoman(), points, bold, false}); }

    void pageSetUp()
    {
        setFont(titlePoints, true);
        const double lh12 = m_canvas.lineHeight();
        m_canvas.drawText(m_canvas.pageCentre(), 2 * lh12, meterContinuityTitle(m_result.year), TextAlign::Centre);
        // Measurements below must be taken at the text size, so the title font is switched back
        // first. This also leaves the body font selected for every later write.
        setFont(textPoints, false);
        m_e = m_canvas.letterWidth(u'E');
        m_lh = m_canvas.lineHeight();
        // The text column is 90 letter E wide and centred on the page. For example, with an E of
        // 100 units it runs from centre − 4500 to centre + 4500.
        m_left = m_canvas.pageCentre() - 45 * m_e;
        m_right = m_canvas.pageCentre() + 45 * m_e;
        m_canvas.drawLine(m_left, 2 * lh12 + 0.6 * m_lh, m_right, 2 * lh12 + 0.6 * m_lh);
        // write adds one line before drawing, so the first baseline lands one line below this
        // point, well clear of the rule at 0.6 line.
        m_y = 2 * lh12 + 1.5 * m_lh;
    }

    // One line at the left edge (indented by `indent` E), on a new page when the page is full.
    void write(const QString &line, double indent = 0)
    {
        // The page is full when the next baseline would fall within four lines of the bottom. With
        // a page height of 6000 and a line height of 100, the last baseline drawn is at most 5600.
        if (m_y + m_lh > m_canvas.pageHeight() - 4 * m_lh) {
            m_canvas.newPage();
            // Redraws the title and rule and resets m_y, so a continued list starts under the
            // heading on each page.
            pageSetUp();
        }
        m_y += m_lh;
        m_canvas.drawText(m_left + indent * m_e, m_y, line);
    }

    ReportCanvas &m_canvas;
    const MeterContinuity &m_result;
    double m_e = 0;
    double m_lh = 0;
    double m_left = 0;
    double m_right = 0;
    double m_y = 0;
};

} // namespace

QString meterContinuityTitle(int year)
{
    return meterContinuityCaption() + u" - anno " + QString::number(year);
}

void drawMeterContinuity(ReportCanvas &canvas, const MeterContinuity &result)
{
    // A temporary painter is enough because all of its state serves a single drawing.
    ContinuityPainter(canvas, result).run();
}
