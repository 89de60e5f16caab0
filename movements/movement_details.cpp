/*
 * Builds the labelled lines of one movement's details print and draws them on a report canvas.
 * movementDetailLines turns a record into 19 label/value pairs, leaving empty the values only a
 * production carries. drawMovementDetails lays them out one per line, with labels right-aligned
 * and values left-aligned at one shared x. It then wraps the note to detailsNoteWidth and carries
 * it onto new pages when it overflows.
 */
#include "movements/movement_details.h"

#include "recordstore/command_gate.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"

namespace {

bool is(const QString &field, QStringView value)
{
    // Compares with blanks stripped, so padded and trimmed fields test alike.
    return QStringView(field).trimmed() == value;
}

QString number(double value)
{
    return FormatNumber(value, 0, 0);
}

QString dateText(double value)
{
    return dates::format(value);
}

QString flowText(const MovementRecord &r, const QString &userCode)
{
    // Flow numbers below 1 mean not yet sent, so no date, number or file name is built.
    if (r.FlowNumber < 1)
        return QStringLiteral("da inviare");
    // The date, number and trimmed user code are joined by " - ", then FlowFileSuffix of the same
    // date and number is appended.
    return dateText(r.FlowDate) + u" - " + number(r.FlowNumber) + u" - " + userCode.trimmed()
        + FlowFileSuffix(r.FlowDate, r.FlowNumber);
}

constexpr int kFirstLine = 4;     // lines from the top of the page to the first detail
constexpr int kNoteLine = 20;     // the detail line of the note
constexpr double kLabelColumn = 3.7; // the labels end at 1/3.7 of the page width

// An A4 page is 297 mm across in landscape; the note box is 500 pixels at 96 per inch.
constexpr double kNoteBoxMillimetres = 500.0 / 96.0 * 25.4;
constexpr double kA4LandscapeMillimetres = 297.0;

} // namespace

std::vector<DetailLine> movementDetailLines(const MovementRecord &r, const QString &telematicUserCode)
{
    // Only cause code 114 counts as a production; any other record gets empty values from
    // forProduction and the fixed text in place of the beer type.
    const bool production = is(r.CauseCode, u"114");
    const auto forProduction = [production](const QString &value) { return production ? value : QString(); };
    // Entry n is printed on detail line n, so a twentieth entry would land on kNoteLine under the
    // note label.
    return {
        {QStringLiteral("Data, Numero e Nome del flusso telematico:"), flowText(r, telematicUserCode)},
        {QStringLiteral("Stato del movimento:"),
         is(r.StatusMark, u"C") ? QStringLiteral("cancellato") : QStringLiteral("attivo")},
        {QStringLiteral("Tipo Record:"), r.RecordKind.trimmed()},
        {QStringLiteral("Tipo di richiesta:"),
         is(r.RequestType, u"C") ? QStringLiteral("cancella") : QStringLiteral("inserimento")},
        {QStringLiteral("Tipo di registro:"), r.RegisterType.trimmed()},
        {QStringLiteral("Codice ufficio:"), r.OfficeCode.trimmed()},
        {QStringLiteral("Anno e numero protocollo registro:"),
         r.ProtocolYear.trimmed() + u" - " + r.ProtocolNumber.trimmed()},
        {QStringLiteral("Numero progressivo di registrazione:"), number(r.RegistrationNumber)},
        {QStringLiteral("Data e numero del movimento:"), dateText(r.DocumentDate) + u" - " + r.DocumentNumber.trimmed()},
        {QStringLiteral("Data e ora della comunicazione preventiva:"),
         forProduction(dateText(r.PecDate) + u" - " + r.PecTime.trimmed())},
        {QStringLiteral("Tipo di birra:"),
         production ? r.Description.trimmed() : QStringLiteral("****** LAVAGGIO *******")},
        {QStringLiteral("Codice tabella prodotti del S.T.D.:"), r.ProductCode.trimmed()},
        {QStringLiteral("Coefficiente di resa:"), forProduction(number(r.YieldCoefficient))},
        {QStringLiteral("Lettura iniziale misuratore:"), number(r.MeterStart)},
        {QStringLiteral("Lettura finale misuratore:"), number(r.MeterEnd)},
        {QStringLiteral("Litri di birra prodotti:"), forProduction(number(r.Litres))},
        {QStringLiteral("Grado plato:"), forProduction(number(r.DegreesPlato))},
        {QStringLiteral("Ettogradi di birra prodotti:"), forProduction(number(r.HectolitreDegrees))},
        {QStringLiteral("Accisa assolta:"), forProduction(number(r.Excise))},
    };
}

double detailsNoteWidth(const ReportCanvas &canvas)
{
    // The long side of the page is its width in landscape and its height in portrait.
    const double a4Width = canvas.orientation() == PageOrientation::Landscape
        ? canvas.pageWidth()
        : canvas.pageHeight();
    // For example, a long side of 297 gives about 132.3, and one of 1000 units gives about 445.4.
    return a4Width * kNoteBoxMillimetres / kA4LandscapeMillimetres;
}

void drawMovementDetails(ReportCanvas &canvas, const MovementRecord &record, const QString &telematicUserCode)
{
    canvas.setFont(movementDetailsFont());
    // With a page width of 1110 units, labels end and values begin at 300.
    const double x = canvas.pageWidth() / kLabelColumn;
    const double lineHeight = canvas.lineHeight();
    const auto lineY = [&](int line) { return (kFirstLine + line - 1) * lineHeight; };

    int line = 1;
    for (const DetailLine &detail : movementDetailLines(record, telematicUserCode)) {
        canvas.drawText(x, lineY(line), detail.label, TextAlign::Right);
        if (!detail.value.isEmpty())
            canvas.drawText(x, lineY(line), detail.value, TextAlign::Left);
        ++line;
    }

    // The first wrapped note line shares this row, to the right of the label.
    canvas.drawText(x, lineY(kNoteLine), QStringLiteral("Annotazioni:"), TextAlign::Right);
    line = kNoteLine;
    // A note of many short lines may run past the page: it goes on at the top of the next one.
    for (const QString &text : wrapText(canvas, record.Note.trimmed(), detailsNoteWidth(canvas))) {
        // A line starting within the last line height of the page moves to a new page, restarting
        // 4 line heights down without the label.
        if (lineY(line) > canvas.pageHeight() - lineHeight) {
            canvas.newPage();
            line = 1;
        }
        // Empty wrapped lines print nothing but still take their row.
        if (!text.isEmpty())
            canvas.drawText(x, lineY(line), text, TextAlign::Left);
        ++line;
    }
}
