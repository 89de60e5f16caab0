/*
 * Writes the ALCOMB movement flow and checks beforehand that it can be written. MovementFlowBytes
 * pads each record and sends kinds C, E and R to productionLine, washingLine, summaryLine or
 * correctionLine. It then puts the A record and the envelope line in front, with counts taken from
 * the same loop. CheckMovementFlow runs CheckFlowCompany and then checkRecord on each record,
 * stopping at the first problem; its nullopt is what says the flow can be written. FlowName and
 * the two path helpers name the file and the folders it passes through while it is signed.
 */
#include "telematic/movement_flow.h"

#include "recordstore/command_gate.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "telematic/flow_file.h"
#include "telematic/flow_candidates.h"

namespace {

const QString Sector = QStringLiteral("ALCOMB");

bool is(const QString &field, QStringView value)
{
    // Only the field is trimmed, so a padded stored value such as "C  " still matches "C".
    return QStringView(field).trimmed() == value;
}

// Washings stopped carrying their washing code in the flows dated after this day.
const QDate &lastDayOfWashingCodes()
{
    static const QDate day(2016, 8, 2);
    return day;
}

QString exciseCode13(const CompanyRecord &company)
{
    // Keeps at most the first 13 characters, so a shorter code goes out shorter; CheckFlowCompany
    // requires exactly 13.
    return company.ExciseCode.left(13);
}

// "ALCOMB" + excise code + date + record kind + operation: 29 characters.
QString key(const CompanyRecord &company, const QString &date8, const MovementRecord &r)
{
    // Production and washing lines pass the movement date here, summaries eight zeros and
    // corrections the document date.
    return Sector + exciseCode13(company) + date8 + r.RecordKind + r.RequestType;
}

QString integer(qint32 value)
{
    return QString::number(value);
}

QString note(const MovementRecord &r)
{
    return u"NOTA: " + r.Note.trimmed();
}

// Digits and capital letters A-Z only: "2202-1000" -> "22021000".
QString digitsAndCapitals(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        // Lowercase letters, punctuation and spaces are all dropped, so "ab-12" gives "12".
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            kept += c;
    }
    return kept;
}

// Characters 1, 2, 4 and 5 of "hh:mm", each 0 unless it is a digit.
QString hoursMinutes(const QString &time)
{
    QString digits;
    for (const int at : {0, 1, 3, 4}) {
        // Positions past the end count as spaces and so become 0. For example, "9:3" gives "9000":
        // the colon becomes 0, the 3 at position 3 is never read, and positions 4 and 5 are past
        // the end.
        const QChar c = at < time.size() ? time[at] : QChar(u' ');
        digits += (c >= u'0' && c <= u'9') ? c : QChar(u'0');
    }
    return digits;
}

QString productionLine(const CompanyRecord &company, const MovementRecord &r)
{
    // A value's place in this list is its field number, so adding or removing an entry shifts
    // every later field. Field 31 joins the PEC date and its hhmm time into one value.
    return FlowRecordLine({
        key(company, CompactDate(r.MovementDate), r), // 1
        QStringLiteral("F"),
        company.CustomsOfficeCode,
        r.ProtocolYear,
        r.ProtocolNumber, // 5
        integer(r.RegistrationNumber),
        digitsAndCapitals(r.ProductCode),
        {},
        {},
        FlowDecimal(r.Litres, 5), // 10
        integer(r.MeterStart),
        integer(r.MeterEnd),
        FlowDecimal(r.HectolitreDegrees, 5),
        FlowDecimal(r.DegreesPlato, 5),
        QStringLiteral("S"), // 15
        {},
        {},
        r.DocumentKind,
        r.DocumentNumber.trimmed(),
        CompactDate(r.DocumentDate), // 20
        {},
        {},
        {},
        QStringLiteral("C"),
        r.CauseCode, // 25
        r.SubCode,
        FlowDecimal(r.Excise, 2),
        note(r),
        FlowDecimal(r.YieldCoefficient, 5),
        r.Description.trimmed(), // 30
        CompactDate(r.PecDate) + hoursMinutes(r.PecTime),
    });
}

QString washingLine(const CompanyRecord &company, const MovementRecord &r, double flowDate)
{
    // Only causal 129 loses its product code, and only in flows dated after lastDayOfWashingCodes.
    // The flow date decides this, not the movement date; other washings, and 129 in earlier flows,
    // keep field 7.
    const bool codeDropped = is(r.CauseCode, u"129") && dates::toDate(flowDate) > lastDayOfWashingCodes();
    // Washing lines share the production layout but leave the quantities, document and excise
    // fields blank. Only the meters, causal, note and yield coefficient carry data.
    return FlowRecordLine({
        key(company, CompactDate(r.MovementDate), r), // 1
        QStringLiteral("F"),
        company.CustomsOfficeCode,
        r.ProtocolYear,
        r.ProtocolNumber, // 5
        integer(r.RegistrationNumber),
        codeDropped ? QString() : digitsAndCapitals(r.ProductCode),
        {},
        {},
        {}, // 10
        integer(r.MeterStart),
        integer(r.MeterEnd),
        {},
        {},
        QStringLiteral("S"), // 15
        {},
        {},
        {},
        {},
        {}, // 20
        {},
        {},
        {},
        QStringLiteral("C"),
        r.CauseCode, // 25
        {},
        {},
        note(r),
        FlowDecimal(r.YieldCoefficient, 5),
        {}, // 30
        {},
    });
}

QString summaryLine(const CompanyRecord &company, const MovementRecord &r)
{
    // Summary lines have their own short layout: the key with eight zeros as date, the reference
    // year and period, three blanks, the amount, and the tax chapter kept in PecTime.
    return FlowRecordLine({
        key(company, QStringLiteral("00000000"), r),
        r.ProtocolYear,
        r.PeriodCode,
        {},
        {},
        {},
        FlowDecimal(r.Amount, 2),
        r.PecTime.trimmed(),
        note(r),
    });
}

QString correctionLine(const CompanyRecord &company, const MovementRecord &r)
{
    // Corrections are keyed on DocumentDate and send every decimal with 2 places. PecDate goes out
    // here as a decimal, not through CompactDate as in production lines.
    return FlowRecordLine({
        key(company, CompactDate(r.DocumentDate), r),
        r.ProtocolYear,
        r.PeriodCode,
        FlowDecimal(r.Amount, 2),
        FlowDecimal(r.YieldCoefficient, 2), // 5
        FlowDecimal(r.Litres, 2),
        FlowDecimal(r.HectolitreDegrees, 2),
        FlowDecimal(r.DegreesPlato, 2),
        integer(r.MeterStart),
        FlowDecimal(r.PecDate, 2), // 10
        r.PecTime.trimmed(),
        note(r),
    });
}

QString fieldProblem(const QString &label, const MovementRecord &record)
{
    return u"IL FLUSSO NON PUO' ESSERE CREATO: MANCA IL DATO \"" + label + u"\" NEL MOVIMENTO: "
        + FlowCandidateRow(record);
}

std::optional<QString> checkRecord(const MovementRecord &stored)
{
    // Checks run on a trimmed copy, so a field of spaces counts as missing.
    const MovementRecord r = layout::trimmed(stored);
    const auto missing = [&](const QString &text) { return text.isEmpty(); };
    // A value below 1 counts as no date even when dates::toDate accepts it, so a zero date is
    // rejected.
    const auto noDate = [](double value) { return !dates::toDate(value).isValid() || value < 1; };
    // The first failing field wins, in the order below. Records of any other kind pass unchecked,
    // and MovementFlowBytes writes no line for them.
    if (r.RecordKind == u"C") {
        if (noDate(r.MovementDate))
            return fieldProblem(QStringLiteral("Data del movimento"), r);
        if (r.ProtocolYear.size() != 4)
            return fieldProblem(QStringLiteral("Anno del protocollo"), r);
        if (missing(r.ProtocolNumber))
            return fieldProblem(QStringLiteral("Numero del protocollo"), r);
        if (r.RegistrationNumber <= 0)
            return fieldProblem(QStringLiteral("Numero di registrazione"), r);
        if (missing(r.CauseCode))
            return fieldProblem(QStringLiteral("Causale"), r);
        if (r.CauseCode == u"114") {
            if (missing(digitsAndCapitals(r.ProductCode)))
                return fieldProblem(QStringLiteral("Codice prodotto"), r);
            if (missing(r.DocumentNumber))
                return fieldProblem(QStringLiteral("Numero della cotta"), r);
        }
    } else if (r.RecordKind == u"E" || r.RecordKind == u"R") {
        if (r.ProtocolYear.size() != 4)
            return fieldProblem(QStringLiteral("Anno di riferimento"), r);
        if (missing(r.PeriodCode))
            return fieldProblem(QStringLiteral("Periodo di riferimento"), r);
        if (missing(r.PecTime))
            return fieldProblem(QStringLiteral("Capitolo del tributo"), r);
        if (r.RecordKind == u"R" && noDate(r.DocumentDate))
            return fieldProblem(QStringLiteral("Data del versamento"), r);
    }
    return std::nullopt;
}

} // namespace

QString FlowName(const QString &userCode, const QDate &flowDate, int number)
{
    // The user code is trimmed so that a padded profile value does not push spaces into the name.
    return userCode.trimmed() + FlowFileSuffix(dates::fromDate(flowDate), number);
}

QString ToSignFlowPath(const TableRecord &applConfig, const QString &flowName)
{
    return FileInFolder(applConfig.Text[appl::ToSignFolder], flowName);
}

QString SignedFlowPathOf(const TableRecord &applConfig, const QString &flowName)
{
    return FileInFolder(applConfig.Text[appl::SignedFolder], flowName + u".p7m");
}

QByteArray MovementFlowBytes(const CompanyRecord &company, const QString &flowName, double flowDate,
                             const std::vector<MovementRecord> &records)
{
    int productions = 0;
    int summaries = 0;
    int corrections = 0;
    QStringList lines;
    for (const MovementRecord &stored : records) {
        // Untrimmed fields go out with their full width, as the files keep them.
        const MovementRecord r = layout::padded(stored);
        if (is(r.RecordKind, u"C")) {
            ++productions;
            // Cause 114 marks a production; every other C record, whatever its cause, is written
            // as a washing.
            lines << (is(r.CauseCode, u"114") ? productionLine(company, r) : washingLine(company, r, flowDate));
        } else if (is(r.RecordKind, u"E")) {
            ++summaries;
            lines << summaryLine(company, r);
        } else if (is(r.RecordKind, u"R")) {
            ++corrections;
            lines << correctionLine(company, r);
        }
    }

    // The A record's last field is recordLines + 1, counting itself, and the envelope's count is
    // recordLines + 2. For example, 3 productions, 1 summary and no corrections give 4, 5 and 6.
    const int recordLines = productions + summaries + corrections;
    const QString header = Sector + exciseCode13(company) + u"00000000" + u"A" + company.VatNumber + QString(5, u' ');
    lines.prepend(FlowRecordLine({header, integer(productions), QStringLiteral("0"), integer(summaries),
                                  QStringLiteral("0"), QStringLiteral("0"), integer(corrections),
                                  integer(recordLines + 1)}));
    // Prepended after the A record so that the envelope ends up as the first line.
    lines.prepend(FlowEnvelopeLine(company, flowName, recordLines + 2));
    return FlowFileBytes(lines);
}

std::optional<QString> CheckFlowCompany(const CompanyRecord &company)
{
    struct Required {
        // A reference into company, valid for as long as this call runs.
        const QString &value;
        qsizetype length;
        const char16_t *label;
    };
    const Required fields[] = {
        {company.TelematicUserCode, 4, u"Codice utente telematico"},
        {company.CustomsSectionCode, 6, u"Sezione Dogana"},
        {company.VatNumber, 11, u"Partita I.V.A."},
        {company.CustomsOfficeCode, 8, u"Ufficio Doganale"},
        {company.ExciseCode, 13, u"Codice d'Accisa"},
    };
    for (const Required &field : fields) {
        // Lengths are compared after trimming, so a 12-character excise code padded with a space
        // still fails.
        if (field.value.trimmed().size() != field.length) {
            return u"IL FLUSSO NON PUO' ESSERE CREATO: IL DATO AZIENDALE \"" + QString::fromUtf16(field.label)
                + u"\" DEVE ESSERE DI " + QString::number(field.length) + u" CARATTERI";
        }
    }
    return std::nullopt;
}

std::optional<QString> CheckMovementFlow(const CompanyRecord &company, const std::vector<MovementRecord> &records)
{
    // Company problems are reported before any record problem, and only the first problem found is
    // returned.
    if (auto problem = CheckFlowCompany(company))
        return problem;
    for (const MovementRecord &record : records) {
        if (auto problem = checkRecord(record))
            return problem;
    }
    return std::nullopt;
}
