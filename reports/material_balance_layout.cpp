/*
 * Draws the annual balance sheet from a BalanceSheet of screen texts; fillComputedFields() first
 * turns a computed BeerBalance into those texts. BalancePainter measures the letter width and line
 * height once and keeps a running y that every drawing helper advances. run() then draws top to
 * bottom: the title, the materials table, the two meter blocks, the beer-type table and the
 * closing quantities. Only the beer rows and the closing block test the bottom limit; a new page
 * repeats the title.
 */
#include "reports/material_balance_layout.h"

#include "recordstore/numbers.h"

namespace {

QString autoNumber(double value)
{
    return FormatNumber(value, 0, 0);
}

QString reading(const std::optional<qint32> &value)
{
    // A missing reading becomes empty text, which isShownReading() then rejects.
    return value ? QString::number(*value) : QString();
}

// A meter line prints only for a reading that sorts after "0" as text: neither empty, nor
// "0", nor negative.
bool isShownReading(const QString &text)
{
    return text.trimmed() > u"0";
}

class BalancePainter {
public:
    BalancePainter(ReportCanvas &canvas, const BalanceSheet &sheet) : m_canvas(canvas), m_sheet(sheet) {}

    void run()
    {
        m_canvas.setPenWidth(0);
        setFont(false);
        // Measurements are taken once with the regular font, so switching to bold later does not
        // move positions.
        m_e = m_canvas.letterWidth(u'E');
        m_lh = m_canvas.lineHeight();
        m_pageCentre = m_canvas.pageCentre();
        m_left = m_pageCentre - 40 * m_e;
        m_right = m_pageCentre + 40 * m_e;
        // Page breaks are judged against a limit eight lines above the bottom of the page.
        m_bottomLimit = m_canvas.pageHeight() - 8 * m_lh;
        drawTitle();

        // Header row: three bold column titles, then a rule beneath them.
        m_y += m_lh;
        setFont(true);
        text(15, QStringLiteral("MATERIA PRIMA"));
        text(42, u"Introdotta in deposito nel " + m_sheet.LANNO);
        text(69, QStringLiteral("Giacenza a fine Es. Finanziario"));
        setFont(false);
        rule();
        for (const MovementRecord &material : m_sheet.materials) {
            m_y += m_lh;
            text(15, material.ProductCode.trimmed());
            text(42, autoNumber(yearLoads(material)));
            text(69, autoNumber(stockAtEnd(material)));
        }

        // Each meter block appears only when its final reading is shown.
        drawMeter(m_sheet.INICON, m_sheet.FINCON, m_sheet.LAVCON,
                  QStringLiteral("Lettura del contalitri fiscale:         INIZIALE= "),
                  QStringLiteral("Avanzamento del contalitri fiscale per i lavaggi: "));
        drawMeter(m_sheet.INIENE, m_sheet.FINENE, m_sheet.LAVENE,
                  QStringLiteral("Lettura del contatore energetico:       INIZIALE= "),
                  QStringLiteral("Avanzamento del contatore energetico per i lavaggi:  "));

        m_y += 3 * m_lh;
        setFont(true);
        text(25, QStringLiteral("TIPO DI BIRRA"));
        text(53, QStringLiteral("n° di cotte"));
        text(70.5, QStringLiteral("Coefficiente effettivo di resa"));
        setFont(false);
        rule();
        for (const MovementRecord &type : m_sheet.beerTypes) {
            // The page check comes before each beer row, so a new page starts with the title and
            // then the row.
            if (m_y > m_bottomLimit)
                nextPage();
            m_y += m_lh;
            text(25, type.Description.left(50).trimmed());
            text(53, QString::number(type.FlowNumber));
            text(70.5, effectiveYieldText(type));
        }

        // The closing lines need about five lines of room; when they would pass the limit, they
        // move to a new page.
        if (m_y + 5 * m_lh > m_bottomLimit)
            nextPage();
        m_y += 3 * m_lh;
        centred(u"Quantità di birra prodotta nell'anno " + m_sheet.LANNO + u":  " + m_sheet.DOUBL3.trimmed());
        m_y += 1.3 * m_lh;
        centred(u"Quantità di birra condizionata ceduta nell'anno " + m_sheet.LANNO + u":  " + m_sheet.VENDUTA.trimmed());
        m_y += 1.3 * m_lh;
        centred(u"Giacenza di birra al termine dell'esercizio finanziario " + m_sheet.LANNO + u":  "
                + m_sheet.GIACENZA.trimmed());
        m_y += 4 * m_lh;
        if (!m_sheet.companyName.trimmed().isEmpty())
            m_canvas.drawText(1.5 * m_pageCentre, m_y, m_sheet.companyName.trimmed(), TextAlign::Centre);
    }

private:
    void setFont(bool bold) { m_canvas.setFont(ReportFont{timesNewRoman(), 10, bold, false}); }

    void text(double e, const QString &value)
    {
        // Empty values draw nothing; an empty yield text leaves its cell blank.
        if (!value.isEmpty())
            m_canvas.drawText(m_left + e * m_e, m_y, value, TextAlign::Centre);
    }

    void centred(const QString &value) { m_canvas.drawText(m_pageCentre, m_y, value, TextAlign::Centre); }

    void rule()
    {
        // The rule sits 0.3 lines below the current y, and y moves down with it.
        m_y += 0.3 * m_lh;
        m_canvas.drawLine(m_left, m_y, m_right, m_y);
    }

    void drawTitle()
    {
        setFont(true);
        m_canvas.drawText(m_pageCentre, 2 * m_lh,
                          u"Bilancio di materia e di energia anno: " + m_sheet.LANNO + u" cod. accisa "
                              + m_sheet.exciseCode.trimmed(),
                          TextAlign::Centre);
        setFont(false);
        m_y = 4 * m_lh;
    }

    void nextPage()
    {
        m_canvas.newPage();
        drawTitle();
    }

    void drawMeter(const QString &initial, const QString &final, const QString &washing, const QString &readingLabel,
                   const QString &washingLabel)
    {
        if (!isShownReading(final))
            return;
        m_y += 3 * m_lh;
        centred(readingLabel + initial.trimmed() + u"        FINALE= " + final.trimmed());
        // The washing line needs its own shown value, so an advance of "0" is not printed.
        if (isShownReading(washing)) {
            m_y += 1.3 * m_lh;
            centred(washingLabel + washing.trimmed());
        }
    }

    ReportCanvas &m_canvas;
    const BalanceSheet &m_sheet;
    double m_e = 0;
    double m_lh = 0;
    double m_pageCentre = 0;
    double m_left = 0;
    double m_right = 0;
    double m_bottomLimit = 0;
    double m_y = 0;
};

} // namespace

void fillComputedFields(BalanceSheet &sheet, const BeerBalance &balance)
{
    sheet.INICON = reading(balance.INICON);
    sheet.FINCON = reading(balance.FINCON);
    // Washing advances are always written as numbers, including "0". Readings stay empty when the
    // meter had no movement.
    sheet.LAVCON = QString::number(balance.LitreWashAdvance);
    sheet.INIENE = reading(balance.INIENE);
    sheet.FINENE = reading(balance.FINENE);
    sheet.LAVENE = QString::number(balance.EnergyWashAdvance);
    sheet.DOUBL3 = autoNumber(balance.YearLitres);
    sheet.beerTypes = balance.beerTypes;
}

void drawMaterialBalance(ReportCanvas &canvas, const BalanceSheet &sheet)
{
    BalancePainter(canvas, sheet).run();
}
