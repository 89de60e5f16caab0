/*
 * Writes the preventive letter to a real PDF in the fixture's program folder and reads it back
 * with the pdftotext and pdfimages command-line tools. letterOf builds the stored communication
 * the letter is made from. The tests check the output path and every label with its value on one
 * printed line. They also check the missing plato line when the degree is 0, and that the
 * signature is embedded only when a readable bitmap sits at signaturePath.
 */
#include "pec/pec_message.h"
#include "pec/preventive_letter.h"
#include "pec/preventive_pdf.h"

#include "pec_screen_fixture.h"
#include "qt_printers.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// What a reader of the PDF finds in it: the text as pdftotext lays it out.
QString pdfText(const QString &path)
{
    QProcess process;
    // -layout keeps each label and its value on the same output line, which expectLine depends on;
    // "-" sends the text to standard output.
    process.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    EXPECT_TRUE(process.waitForFinished(30000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// How many pictures the PDF holds, as pdfimages lists them.
int pdfImageCount(const QString &path)
{
    QProcess process;
    process.start(u"pdfimages"_s, {u"-list"_s, path});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // pdfimages -list prints two heading lines and then one line per image. If the tool prints
    // nothing the result is -2, which fails any count check.
    return int(lines.size()) - 2; // two heading lines
}

class PreventivePdfTest : public PecScreenTest {
protected:
    MovementRecord letterOf(double plato)
    {
        // Identifier 6 and annual number 12; the PDF is named after the annual number, as 12.PDF.
        MovementRecord record = communication(6, 12, day(2024, 3, 5));
        record.Description = u"ROSSA DOPPIO MALTO"_s;
        record.DegreesPlato = plato;
        record.DocumentNumber = u"F2 / M3"_s;
        record.Litres = 1234.5;
        record.MeterStart = 45210;
        record.Note = u"Cotta del mattino, travaso nel pomeriggio."_s;
        return layout::trimmed(record);
    }
};

// The label and its value on one printed line.
void expectLine(const QString &text, const QString &label, const QString &value)
{
    // Both strings are escaped so that characters such as the dots in "Rif.:" or "1.234,5" match
    // literally. \s+ accepts the run of blanks that pdftotext leaves between the right-aligned
    // label and its value.
    const QRegularExpression line(QRegularExpression::escape(label) + u"\\s+"_s + QRegularExpression::escape(value));
    EXPECT_TRUE(line.match(text).hasMatch()) << label.toStdString() << " / " << value.toStdString() << "\n"
                                             << text.toStdString();
}

} // namespace

TEST_F(PreventivePdfTest, LetterTextReadsBackFromThePdf)
{
    writeCompany();
    const QString path = preventive::writeLetterPdf(folder.folders(), letterOf(14.5));
    EXPECT_EQ(path, pec::communicationPdfPath(folder.folders(), 2024, 12));
    EXPECT_TRUE(path.endsWith(u"PREVENTIVE/2024/12.PDF"));
    const QString text = pdfText(path);

    // These lines are checked only for presence. The company block comes from the company data
    // written by writeCompany.
    for (const QString &expected : {u"BIRRIFICIO DEL LAGO SRL"_s, u"VIA ROMA, 12"_s, u"COMO"_s,
                                    u"Partita IVA 01234567890"_s, u"Codice d'accisa IT00COB00123Y"_s,
                                    u"OGGETTO: comunicazione preventiva di lavorazione."_s,
                                    u"Rif.: art.5 Circolare 5/D del 6 maggio 2014."_s,
                                    u"Si comunicano i dati relativi alla prossima produzione di questo Deposito Autorizzato:"_s,
                                    u"Cotta del mattino, travaso nel pomeriggio."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    expectLine(text, u"Numero progressivo annuale:"_s, u"12"_s);
    expectLine(text, u"Data della produzione:"_s, u"05/03/2024"_s);
    expectLine(text, u"Tipo di birra da produrre:"_s, u"ROSSA DOPPIO MALTO"_s);
    expectLine(text, u"Grado plato:"_s, u"14,5"_s);
    expectLine(text, u"Tini di fermentazione in cui avverrà la maturazione del prodotto:"_s, u"F2 / M3"_s);
    expectLine(text, u"Volume di mosto che si presume produrre:"_s, u"1.234,5 litri"_s);
    expectLine(text, u"Lettura del contatore fiscale al momento della comunicazione:"_s, u"45210"_s);
    // The fresh folder holds no signature file, so the PDF must contain no image.
    EXPECT_EQ(pdfImageCount(path), 0) << "no FIRMA.BMP, no signature";
}

TEST_F(PreventivePdfTest, NoPlatoLineWithoutAFixedDegreeAndTheSignatureWhenThereIsOne)
{
    writeCompany();
    QImage signature(400, 100, QImage::Format_RGB32);
    signature.fill(Qt::darkBlue);
    // A 400×100 BMP at the path the letter reads its signature from.
    ASSERT_TRUE(signature.save(preventive::signaturePath(folder.folders()), "BMP"));

    const QString path = preventive::writeLetterPdf(folder.folders(), letterOf(0));
    const QString text = pdfText(path);
    // Plato 0 drops the whole plato line, label included, while the neighbouring fields keep their
    // label and value together.
    EXPECT_FALSE(text.contains(u"Grado plato"_s, Qt::CaseInsensitive)) << text.toStdString();
    expectLine(text, u"Tipo di birra da produrre:"_s, u"ROSSA DOPPIO MALTO"_s);
    expectLine(text, u"Tini di fermentazione in cui avverrà la maturazione del prodotto:"_s, u"F2 / M3"_s);
    EXPECT_EQ(pdfImageCount(path), 1);

    // Written again over the old file; a signature that is no bitmap is left out.
    TempProgramFolder::writeBytes(preventive::signaturePath(folder.folders()), "rovinata");
    preventive::writeLetterPdf(folder.folders(), letterOf(0));
    // path still names the rewritten file, so the old PDF with its image was replaced, not kept.
    EXPECT_EQ(pdfImageCount(path), 0);
}
