#include "pec/preventive_letter.h"

#include "recordstore/company_profile.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include <vector>

namespace preventive {

namespace {

constexpr int CompanyLine = 6;     // first line of the company block
constexpr int SubjectGap = 7;      // from the last company line to the subject
constexpr int ReferenceGap = 3;    // from the subject to the reference
constexpr int OpeningGap = 5;      // from the reference to the opening sentence
constexpr int FirstDataLine = 29;  // the first label
constexpr int DataLineStep = 2;    // between labels
constexpr int NoteGap = 3;         // from the meter reading to the first note line
constexpr int SignatureGap = 6;    // from the last note line to the signature
// The note stands between L + 4 E and C + 36 E.
constexpr double TextIndent = 4;
constexpr double OpeningIndent = 6;
constexpr double HalfTextWidth = 36;

constexpr double LetterPointSize = 10;
constexpr double SmallestPointSize = 6;

struct DataRow {
    QString label;
    QStringList values; // one per line; a second line stands one line lower
    double valuePointSize = LetterPointSize;
};

// The beer type on at most two lines: in a smaller type when two lines of the letter's type
// cannot hold it, and in the end whatever the first line cannot hold on the second.
DataRow beerTypeRow(ReportCanvas &canvas, const QString &text, double width)
{
    const ReportFont letterFont = canvas.font();
    DataRow row{QStringLiteral("Tipo di birra da produrre:"), {}, letterFont.pointSize};
    for (;;) {
        canvas.setFontSize(row.valuePointSize);
        row.values = wrapText(canvas, text, width);
        if (row.values.size() <= 2 || row.valuePointSize <= SmallestPointSize)
            break;
        row.valuePointSize -= 0.5;
    }
    canvas.setFont(letterFont);
    if (row.values.size() > 2)
        row.values = QStringList{row.values.front(), row.values.mid(1).join(u' ')};
    return row;
}

} // namespace

QString signaturePath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("FIRMA.BMP"));
}

Letter letterFor(const Folders &folders, const MovementRecord &communication)
{
    return {layout::trimmed(loadCompanyProfile(folders)), layout::trimmed(communication), signaturePath(folders)};
}

SignaturePlacement placeSignature(QSizeF imageSize, double letterWidth, double lineHeight, double left, double top)
{
    const QSizeF scaled = fitWithin(imageSize, 20 * letterWidth, 6 * lineHeight);
    const QRectF target(QPointF(left + 40 * letterWidth, top),
                        QPointF(left + 50 * letterWidth + scaled.width(), top + scaled.height()));
    return {scaled, target};
}

void drawLetter(ReportCanvas &canvas, const Letter &letter)
{
    const CompanyRecord &company = letter.company;
    const MovementRecord &communication = letter.communication;

    canvas.setFont(ReportFont{timesNewRoman(), LetterPointSize, false, false});
    const double E = canvas.letterWidth(u'O');
    const double LH = canvas.lineHeight();
    const double C = canvas.pageCentre();
    const double L = C - 40 * E;
    const auto y = [LH](int line) { return line * LH; };

    // Company block, bold, centred.
    canvas.setBold(true);
    int line = CompanyLine;
    const QStringList companyLines{company.CompanyName, company.Address + u", " + company.StreetNumber, company.City,
                                   u"Partita IVA " + company.VatNumber, u"Codice d'accisa " + company.ExciseCode};
    for (const QString &text : companyLines)
        canvas.drawText(C, y(line++), text, TextAlign::Centre);
    line += SubjectGap - 1;

    canvas.drawText(L + TextIndent * E, y(line), QStringLiteral("OGGETTO: comunicazione preventiva di lavorazione."));
    canvas.setBold(false);
    line += ReferenceGap;
    canvas.drawText(L + TextIndent * E, y(line), QStringLiteral("Rif.: art.5 Circolare 5/D del 6 maggio 2014."));
    line += OpeningGap;
    canvas.drawText(L + OpeningIndent * E, y(line),
                    QStringLiteral("Si comunicano i dati relativi alla prossima produzione di questo Deposito "
                                   "Autorizzato: "));

    // The data: labels right-aligned at the centre, values in bold from C + E; a long beer
    // type wraps before the last E of the page.
    const double valueWidth = canvas.pageWidth() - (C + E) - E;
    std::vector<DataRow> rows;
    rows.push_back({QStringLiteral("Numero progressivo annuale:"), {QString::number(communication.MeterEnd)}});
    rows.push_back({QStringLiteral("Data della produzione:"), {dates::format(communication.MovementDate)}});
    canvas.setBold(true);
    rows.push_back(beerTypeRow(canvas, communication.Description, valueWidth));
    if (communication.DegreesPlato > 0)
        rows.push_back({QStringLiteral("Grado plato:"), {FormatNumber(communication.DegreesPlato, 0, 0)}});
    rows.push_back({QStringLiteral("Tini di fermentazione in cui avverrà la maturazione del prodotto:"),
                    {communication.DocumentNumber}});
    rows.push_back({QStringLiteral("Volume di mosto che si presume produrre:"),
                    {FormatNumber(communication.Litres, 0, 0) + u" litri"}});
    rows.push_back({QStringLiteral("Lettura del contatore fiscale al momento della comunicazione:"),
                    {QString::number(communication.MeterStart)}});

    line = FirstDataLine;
    for (const DataRow &row : rows) {
        canvas.setBold(false);
        canvas.drawText(C, y(line), row.label, TextAlign::Right);
        canvas.setBold(true);
        canvas.setFontSize(row.valuePointSize);
        for (qsizetype i = 0; i < row.values.size(); ++i)
            canvas.drawText(C + E, y(line + int(i)), row.values[i]);
        canvas.setFontSize(LetterPointSize);
        line += DataLineStep;
    }
    const int meterLine = line - DataLineStep;

    // The note, one wrapped line per line.
    canvas.setBold(false);
    const QStringList noteLines = wrapText(canvas, communication.Note, (HalfTextWidth + 40 - TextIndent) * E);
    line = meterLine + NoteGap;
    for (const QString &text : noteLines) {
        if (!text.isEmpty())
            canvas.drawText(L + TextIndent * E, y(line), text);
        ++line;
    }
    const int lastNoteLine = line - 1;

    // The scanned signature, when there is a readable one.
    if (const auto size = canvas.imageSize(letter.signaturePath)) {
        const SignaturePlacement placement = placeSignature(*size, E, LH, L, y(lastNoteLine + SignatureGap));
        canvas.drawImage(placement.target, letter.signaturePath);
    }
}

} // namespace preventive
