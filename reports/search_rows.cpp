/*
 * Selects and formats the rows of the searches. It builds titles, filters year-file records by day
 * range and cause or material, or by register letter and period, and gives the strike-through and
 * totals rules the printed layout shares. searchCsvTable picks one header and one line builder per
 * kind. csvBytes joins the fields with ';', quotes them where needed and encodes the text as
 * cp1252.
 */
#include "reports/search_rows.h"

#include "recordstore/cp1252.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"

namespace {

QString autoNumber(double value)
{
    return FormatNumber(value, 0, 0);
}

QString money(double value)
{
    return FormatNumber(value, 0, 2);
}

QString meterText(const MovementRecord &record)
{
    return QString::number(record.MeterStart) + u" -- " + QString::number(record.MeterEnd);
}

QString protocolText(const MovementRecord &record)
{
    return record.ProtocolYear + u' ' + record.ProtocolNumber;
}

QString documentText(const MovementRecord &record)
{
    return dates::format(record.DocumentDate) + u' ' + record.DocumentNumber;
}

QString pecText(const MovementRecord &record)
{
    return dates::format(record.PecDate) + u' ' + record.PecTime;
}

bool isLoad(const MovementRecord &record)
{
    return record.MovementSign == u"C";
}

QStringList headerFields(const char16_t *header)
{
    QStringList fields = QString::fromUtf16(header).split(u';');
    // "A;B;" splits into "A", "B", "", so dropping the last item leaves only the named columns.
    fields.removeLast(); // the header ends with ";" as every line does
    return fields;
}

// The columns a production and a washing share at the end of the list of all movements.
QStringList meterAndRecordFields(const MovementRecord &r)
{
    // These nine fields follow the eight production columns, from Misuratore to NOTE, so a
    // production line has the header's 17 fields.
    return {meterText(r), r.Description, autoNumber(r.YieldCoefficient), flowReference(r), r.RequestType,
            r.StatusMark, r.ProductCode, protocolText(r), r.Note};
}

QStringList productionLine(const MovementRecord &r)
{
    return QStringList{registrationNumberText(r),
                       dates::format(r.MovementDate),
                       documentText(r),
                       pecText(r),
                       autoNumber(RoundTo(r.Litres, 5)),
                       autoNumber(r.DegreesPlato),
                       autoNumber(RoundTo(r.HectolitreDegrees, 5)),
                       money(RoundTo(r.Excise, 2))}
        + meterAndRecordFields(r);
}

QStringList washingLineOfAllMovements(const MovementRecord &r)
{
    // Number, date and six blanks make eight fields, as in productionLine, so the washing's meter
    // falls under Misuratore.
    return QStringList{registrationNumberText(r), dates::format(r.MovementDate), QString(), QString(), QString(),
                       QString(), QString(), QString()}
        + meterAndRecordFields(r);
}

QStringList washingLine(const MovementRecord &r)
{
    // Ten fields, one for each washings header column; start and end go in separate columns here,
    // unlike the printed meter text.
    return {registrationNumberText(r),
            dates::format(r.MovementDate),
            QString::number(r.MeterStart),
            QString::number(r.MeterEnd),
            QString::number(qint64(r.MeterEnd) - r.MeterStart),
            flowReference(r),
            r.RequestType,
            r.StatusMark,
            protocolText(r),
            r.Note};
}

QString periodText(const MovementRecord &r)
{
    return r.PeriodCode + u'/' + r.ProtocolYear;
}

QStringList exciseLine(const MovementRecord &r)
{
    // Seven fields, one for each column of the excise header.
    return {periodText(r), money(r.Amount), r.PecTime.trimmed(), flowReference(r), r.RequestType, r.StatusMark,
            r.Note.trimmed()};
}

QStringList correctionLine(const MovementRecord &r)
{
    // Thirteen fields, with the same field-to-column mapping as the printed corrections grid.
    return {periodText(r),
            money(r.Amount),
            money(r.YieldCoefficient),
            money(r.Litres),
            money(r.HectolitreDegrees),
            money(r.DegreesPlato),
            QString::number(r.MeterStart),
            money(r.PecDate),
            r.PecTime.trimmed(),
            flowReference(r),
            r.RequestType,
            r.StatusMark,
            r.Note};
}

QStringList rawMaterialLine(const MovementRecord &r)
{
    const QString quantity = autoNumber(RoundTo(r.Amount, 5));
    // The quantity goes under Carico for sign "C" and under Scarico otherwise; the other of the
    // two columns stays empty.
    return {registrationNumberText(r),
            dates::format(r.MovementDate),
            r.ProductCode,
            isLoad(r) ? quantity : QString(),
            isLoad(r) ? QString() : quantity,
            documentText(r),
            r.Description,
            r.Note};
}

bool needsQuotes(const QString &field)
{
    // Only a field holding ';', a quote, CR or LF is quoted.
    return field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r');
}

} // namespace

QString searchCaption(SearchKind kind)
{
    switch (kind) {
    case SearchKind::Productions:
        return QStringLiteral("Ricerca Produzioni");
    case SearchKind::Washings:
        return QStringLiteral("Ricerca Lavaggi");
    case SearchKind::ProductionsAndWashings:
        return QStringLiteral("Ricerca Produzioni e Lavaggi ");
    case SearchKind::TaxRecords:
        return QStringLiteral("Ricerca nei registri tributi");
    case SearchKind::RawMaterials:
        return QStringLiteral("Ricerca carichi e scarichi delle materie prime");
    }
    return {};
}

QString searchDaysTitle(SearchKind kind, const SearchDays &days)
{
    return searchCaption(kind) + u" dal " + dates::format(days.first) + u" al " + dates::format(days.last);
}

QString searchPeriodsTitle(const SearchPeriods &periods)
{
    // Example: excise periods from "03/2015" to "22" give "Registro accise dal 03/2015 al
    // 22/2015".
    return taxRegisterText(periods.which) + u" dal " + periods.fromText + u" al " + periods.toText + u'/'
           + QString::number(periods.year);
}

std::vector<MovementRecord> selectDayRows(SearchKind kind, const std::vector<MovementRecord> &records,
                                          const SearchDays &days, const QString &material)
{
    const double first = dates::fromDate(days.first);
    const double last = dates::fromDate(days.last);
    const QString chosen = material.trimmed();
    std::vector<MovementRecord> rows;
    for (const MovementRecord &record : records) {
        // The movement date is rounded with RoundTo to 0 decimals before the comparison, and both
        // ends of the range are inclusive.
        const double day = RoundTo(record.MovementDate, 0);
        if (day < first || day > last)
            continue;
        bool taken = true;
        // Productions keep only cause "114" and washings only cause "129". The mixed search keeps
        // every record of the range, and raw materials keep every material or only the chosen one,
        // compared trimmed.
        switch (kind) {
        case SearchKind::Productions:
            taken = record.CauseCode == u"114";
            break;
        case SearchKind::Washings:
            taken = record.CauseCode == u"129";
            break;
        case SearchKind::RawMaterials:
            taken = chosen == AllMaterials || record.ProductCode.trimmed() == chosen;
            break;
        case SearchKind::ProductionsAndWashings:
        case SearchKind::TaxRecords:
            break;
        }
        if (taken)
            rows.push_back(record);
    }
    return rows;
}

std::vector<MovementRecord> selectPeriodRows(const std::vector<MovementRecord> &records, const SearchPeriods &periods)
{
    const QString kind = taxRecordKind(periods.which);
    std::vector<MovementRecord> rows;
    for (const MovementRecord &record : records) {
        const QString code = record.PeriodCode.trimmed();
        // Records of the other register letter, or with a blank period code, are skipped. The rest
        // are kept when their parsed period lies in the range, ends included.
        if (record.RecordKind.trimmed() != kind || code.isEmpty())
            continue;
        const int period = ParseInteger(code);
        if (period >= periods.firstPeriod && period <= periods.lastPeriod)
            rows.push_back(record);
    }
    return rows;
}

bool isSearchProduction(const MovementRecord &record)
{
    return record.CauseCode.trimmed() == u"114";
}

bool isStruckThrough(SearchKind kind, const MovementRecord &record)
{
    if (kind == SearchKind::RawMaterials)
        return false;
    // Status mark or request type "C" strikes a row through; raw-material rows are never struck.
    return record.StatusMark.trimmed() == u"C" || record.RequestType.trimmed() == u"C";
}

QString flowReference(const MovementRecord &record)
{
    // A FlowDate of 1000 or less counts as not sent. A sent flow reads month, day and a two-digit
    // number: 5 March with flow 7 gives "0305.C07".
    const QDate sent = record.FlowDate > 1000 ? dates::toDate(record.FlowDate) : QDate();
    if (!sent.isValid())
        return QStringLiteral(" ");
    return QStringLiteral("%1%2.C%3")
        .arg(sent.month(), 2, 10, QLatin1Char('0'))
        .arg(sent.day(), 2, 10, QLatin1Char('0'))
        .arg(record.FlowNumber, 2, 10, QLatin1Char('0'));
}

QString registrationNumberText(const MovementRecord &record)
{
    // Numbers below 1 show as one space.
    return record.RegistrationNumber < 1 ? QStringLiteral(" ") : QString::number(record.RegistrationNumber);
}

SearchTotals searchTotals(const SearchReport &report)
{
    SearchTotals totals;
    for (const MovementRecord &r : report.rows) {
        switch (report.kind) {
        case SearchKind::Productions:
        case SearchKind::ProductionsAndWashings:
            // Only productions count, and only when their status is not "C" and their request type
            // is "I". Each value is rounded before it is added and the running sum again: litres
            // and hectolitre degrees to 5 decimals, excise to 2.
            if (isSearchProduction(r) && r.StatusMark.trimmed() != u"C" && r.RequestType.trimmed() == u"I") {
                totals.litres = RoundTo(totals.litres + RoundTo(r.Litres, 5), 5);
                totals.hectolitreDegrees = RoundTo(totals.hectolitreDegrees + RoundTo(r.HectolitreDegrees, 5), 5);
                totals.excise = RoundTo(totals.excise + RoundTo(r.Excise, 2), 2);
            }
            break;
        case SearchKind::RawMaterials:
            // Sign "C" adds to loads; any other sign adds to unloads.
            if (isLoad(r))
                totals.loads = RoundTo(totals.loads + RoundTo(r.Amount, 5), 5);
            else
                totals.unloads = RoundTo(totals.unloads + RoundTo(r.Amount, 5), 5);
            break;
        case SearchKind::Washings:
        case SearchKind::TaxRecords:
            break;
        }
    }
    return totals;
}

QString searchCsvName(SearchKind kind, TaxRegister taxRegister)
{
    switch (kind) {
    case SearchKind::Productions:
        return QStringLiteral("RICERCA_P.CSV");
    case SearchKind::Washings:
        return QStringLiteral("RICERCA_L.CSV");
    case SearchKind::ProductionsAndWashings:
        return QStringLiteral("RICERCA_PL.CSV");
    case SearchKind::TaxRecords:
        // RICERCA_E.CSV or RICERCA_R.CSV, by the register's letter.
        return u"RICERCA_" + taxRecordKind(taxRegister) + u".CSV";
    case SearchKind::RawMaterials:
        return QStringLiteral("RICERCA_MP.CSV");
    }
    return {};
}

std::vector<QStringList> searchCsvTable(const SearchReport &report)
{
    std::vector<QStringList> table;
    switch (report.kind) {
    case SearchKind::Productions:
        table.push_back(headerFields(u"N.Op.;Data prod.;Data e n. doc.;Data e ora PEC;Litri;Gr.Plato;Ettogradi;Accisa;"
                                     u"Misuratore;Tipo di birra;Coeff. resa;Flusso;R;S;Codice prodotto;"
                                     u"Anno e n. prot.;NOTE;"));
        for (const MovementRecord &r : report.rows) {
            // The productions and washings files leave out struck rows, while the mixed, tax and
            // raw-material files keep every row.
            if (!isStruckThrough(report.kind, r))
                table.push_back(productionLine(r));
        }
        break;
    case SearchKind::Washings:
        table.push_back(headerFields(u"N.Op.;Data lavag.;Iniziale;Finale;Utilizzata;Flusso;R;S;Anno e n. prot.;NOTE;"));
        for (const MovementRecord &r : report.rows) {
            if (!isStruckThrough(report.kind, r))
                table.push_back(washingLine(r));
        }
        break;
    case SearchKind::ProductionsAndWashings:
        table.push_back(headerFields(u"N.Op.;Data mov.;Data e n. doc.;Data e ora PEC;Litri;Gr.Plato;Ettogradi;Accisa;"
                                     u"Misuratore;Tipo di birra;Coeff. resa;Flusso;R;S;Codice prodotto;"
                                     u"Anno e n. prot.;NOTE;"));
        for (const MovementRecord &r : report.rows)
            table.push_back(isSearchProduction(r) ? productionLine(r) : washingLineOfAllMovements(r));
        break;
    case SearchKind::TaxRecords:
        if (report.taxRegister == TaxRegister::Excise) {
            table.push_back(headerFields(u"Periodo;Accise a debito;Capitolo;Flusso;T.;S.;Note;"));
            for (const MovementRecord &r : report.rows)
                table.push_back(exciseLine(r));
        } else {
            table.push_back(headerFields(u"Periodo;Importo Magg.;Sanzione min.;%riduz.;Importo sanzione;Tasso;"
                                         u"GG interessi;Importo interessi;Capitolo;Flusso;T.;S.;Note;"));
            for (const MovementRecord &r : report.rows)
                table.push_back(correctionLine(r));
        }
        break;
    case SearchKind::RawMaterials:
        table.push_back(headerFields(u"N.Op.;Data Mov.;Materia Prima;Carico;Scarico;Data e n. doc.;Fornitore;Note;"));
        for (const MovementRecord &r : report.rows)
            table.push_back(rawMaterialLine(r));
        break;
    }
    return table;
}

QByteArray csvBytes(const std::vector<QStringList> &table)
{
    QString text;
    for (const QStringList &line : table) {
        for (const QString &field : line) {
            if (needsQuotes(field)) {
                QString quoted = field;
                // Quotes inside the field are doubled: 5" becomes "5""".
                quoted.replace(u'"', QStringLiteral("\"\""));
                text += u'"' + quoted + u'"';
            } else {
                text += field;
            }
            // Every field, the last included, ends with ';', as the header texts do, and each line
            // ends with CR LF.
            text += u';';
        }
        text += QStringLiteral("\r\n");
    }
    return cp1252::encode(text);
}
