/*
 * Checks the report printing layer: font substitution, measurements on the PDF canvas, a printed
 * list read back from PDF, and error handling in writePdf. It also checks image drawing and the
 * preview dialog built by createReportPreview. writePdf and createReportPreview take a render
 * callback that receives a ReportCanvas. PDF contents are read back as text by running the
 * external pdftotext program, which must be on the path.
 */
#include "recordstore/io_error.h"
#include "reports/list_print_layout.h"
#include "reports/print/painter_canvas.h"
#include "reports/print/report_output.h"
#include "support/temp_program_folder.h"
#include "ui/report_preview.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The text pdftotext reads from a PDF, page by page (pages end with a form feed).
QString pdfText(const QString &path)
{
    // -layout keeps the column layout, and "-" sends the text to standard output. Failures are
    // reported with EXPECT, so the caller still gets whatever text was read, possibly none.
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Codes run from 1 to count and match the number in each row's name.
std::vector<ListRow> beerRows(int count)
{
    std::vector<ListRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{u"BIRRA %1"_s.arg(i), u"22030001"_s}, i});
    return rows;
}

TEST(PainterCanvasTest, ReportFamiliesResolveToInstalledFonts)
{
    struct Case {
        QString named;
        QString substitute;
        bool fixedPitch;
    };
    const Case cases[] = {
        {timesNewRoman(), u"Liberation Serif"_s, false},
        {courierNew(), u"Liberation Mono"_s, true},
    };
    for (const Case &c : cases) {
        const QFontInfo info(resolveReportFont({c.named, 10, false, false}));
        // The substitute font is checked only when the named family is missing; the fixed or
        // variable pitch is checked in every case.
        if (!QFontDatabase::families().contains(c.named, Qt::CaseInsensitive)) {
            EXPECT_EQ(info.family(), c.substitute) << c.named.toStdString();
        }
        EXPECT_EQ(info.fixedPitch(), c.fixedPitch) << c.named.toStdString();
    }
}

TEST(PainterCanvasTest, MeasuresOnTheDeviceItDrawsOn)
{
    TempProgramFolder folder;
    const QString path = folder.path(u"misure.pdf"_s);
    double letter = 0, line = 0, tenLetters = 0, small = 0;
    QSizeF page;
    PageOrientation orientation = PageOrientation::Portrait;
    writePdf(path, PageOrientation::Landscape, [&](ReportCanvas &canvas) {
        canvas.setFont({courierNew(), 12, false, false});
        letter = canvas.letterWidth(u'W');
        tenLetters = canvas.textWidth(u"MMMMMiiiii"_s);
        line = canvas.lineHeight();
        // Halving the size from 12 to 6 points should halve the letter width, from 60 to 30 dots.
        canvas.setFontSize(6);
        small = canvas.letterWidth(u'W');
        page = canvas.pageSize();
        orientation = canvas.orientation();
    });
    // Courier letters are 0.6 em: 12 points at 600 dots per inch is 100 dots, so 60 a letter.
    EXPECT_NEAR(letter, 60, 0.5);
    EXPECT_NEAR(tenLetters, 10 * letter, 0.5);
    EXPECT_NEAR(small, letter / 2, 0.5);
    // 12 points is 100 dots at 600 dpi, so the line height must be the font height plus some
    // leading below 30 dots.
    EXPECT_GT(line, 100);
    EXPECT_LT(line, 130);
    // A4 landscape less 5 mm margins: 287 x 200 mm at 600 dpi.
    EXPECT_EQ(orientation, PageOrientation::Landscape);
    // 287/25.4*600 is about 6779.5 dots and 200/25.4*600 about 4724.4, each allowed to differ by 7
    // dots.
    EXPECT_NEAR(page.width(), 287 / 25.4 * 600, 7);
    EXPECT_NEAR(page.height(), 200 / 25.4 * 600, 7);
}

TEST(PainterCanvasTest, PrintedListInAPdfReadsBackPageByPage)
{
    TempProgramFolder folder;
    const QString path = folder.path(u"elenco.pdf"_s);
    const TableListing listing{u"Tipi di birra prodotti"_s, {u"Tipo"_s, u"Codice"_s}, {30, 20}};
    const auto rows = beerRows(90);

    // The orientation is chosen from the column widths, just as for a real list print.
    writePdf(path, listPrintOrientation(listing.widths),
             [&](ReportCanvas &canvas) { printList(canvas, listing, rows); });

    // SkipEmptyParts drops the empty text after the last form feed, so the list holds only real
    // pages.
    const QStringList pages = pdfText(path).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(u"Tipi di birra prodotti"_s));
        EXPECT_TRUE(page.contains(u"Tipo"_s));
        EXPECT_TRUE(page.contains(u"Codice"_s));
    }
    EXPECT_TRUE(pages[0].contains(u"Pagina 1"_s));
    // The trailing space keeps BIRRA 10 to BIRRA 19 from matching.
    EXPECT_TRUE(pages[0].contains(u"BIRRA 1 "_s));
    EXPECT_TRUE(pages[1].contains(u"Pagina 2"_s));
    EXPECT_TRUE(pages[1].contains(u"BIRRA 90"_s));
    EXPECT_FALSE(pages[0].contains(u"BIRRA 90"_s));
}

TEST(PainterCanvasTest, AFailedRenderLeavesTheEarlierPdfInPlace)
{
    TempProgramFolder folder;
    const QString path = folder.path(u"lettera.pdf"_s);
    writePdf(path, PageOrientation::Portrait, [](ReportCanvas &canvas) {
        canvas.drawText(100, 100, u"PRIMA VERSIONE"_s);
    });
    const QByteArray first = TempProgramFolder::readBytes(path);
    ASSERT_FALSE(first.isEmpty());

    EXPECT_THROW(writePdf(path, PageOrientation::Portrait,
                          [](ReportCanvas &canvas) {
                              canvas.drawText(100, 100, u"SECONDA VERSIONE"_s);
                              throw IoError(u"lettura interrotta"_s);
                          }),
                 IoError);
    // A byte-for-byte match shows the failed second render did not replace the earlier file.
    EXPECT_EQ(TempProgramFolder::readBytes(path), first);
    EXPECT_TRUE(pdfText(path).contains(u"PRIMA VERSIONE"_s));

    // The folder "manca" does not exist, so writing there must throw IoError.
    EXPECT_THROW(writePdf(folder.path(u"manca/lettera.pdf"_s), PageOrientation::Portrait,
                          [](ReportCanvas &) {}),
                 IoError);
}

TEST(PainterCanvasTest, ImagesAreScaledIntoTheirRectangleAndUnreadableOnesAreSkipped)
{
    TempProgramFolder folder;
    QImage signature(300, 100, QImage::Format_RGB32);
    signature.fill(Qt::black);
    const QString bmp = folder.path(u"FIRMA.BMP"_s);
    ASSERT_TRUE(signature.save(bmp, "BMP"));
    // The file holds plain text, not image data, so it cannot be read as an image.
    TempProgramFolder::writeBytes(folder.path(u"ROTTA.BMP"_s), "non un'immagine");

    std::optional<QSizeF> size, broken;
    bool drawn = false, skipped = true;
    writePdf(folder.path(u"firma.pdf"_s), PageOrientation::Portrait, [&](ReportCanvas &canvas) {
        size = canvas.imageSize(bmp);
        broken = canvas.imageSize(folder.path(u"ROTTA.BMP"_s));
        // The 600 by 200 rectangle has the same 3:1 ratio as the 300 by 100 image.
        drawn = canvas.drawImage(QRectF(100, 100, 600, 200), bmp);
        // drawImage returns false when it cannot read the image, which is recorded here as
        // skipped.
        skipped = !canvas.drawImage(QRectF(100, 400, 600, 200), folder.path(u"ROTTA.BMP"_s));
    });
    EXPECT_EQ(size, QSizeF(300, 100));
    EXPECT_FALSE(broken);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(skipped);
}

TEST(ReportPreviewTest, ThePreviewDrawsEveryPageWithTheSameRender)
{
    int calls = 0;
    PageOrientation seen = PageOrientation::Portrait;
    auto preview = createReportPreview(nullptr, u"Registro"_s, PageOrientation::Landscape,
                                       [&](ReportCanvas &canvas) {
                                           ++calls;
                                           seen = canvas.orientation();
                                           canvas.drawText(10, 10, u"uno"_s);
                                           canvas.newPage();
                                           canvas.drawText(10, 10, u"due"_s);
                                       });
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    auto *widget = preview->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(widget, nullptr);
    widget->updatePreview();
    // The preview may call the render callback more than once, so only at least one call is
    // required.
    EXPECT_GE(calls, 1);
    EXPECT_EQ(seen, PageOrientation::Landscape);
    EXPECT_EQ(widget->pageCount(), 2);
    EXPECT_NE(preview->findChild<QAction *>(u"BSALVAPDF"_s), nullptr);
    preview->close();
}

// Checks that Ctrl+S triggers the save-as-PDF action and Ctrl+P the print action.
TEST(ReportPreviewTest, SavingAsPdfAnswersCtrlSAndPrintingCtrlP)
{
    auto preview = createReportPreview(nullptr, u"Registro"_s, PageOrientation::Portrait,
                                       [](ReportCanvas &canvas) { canvas.drawText(10, 10, u"uno"_s); });
    preview->show();
    preview->activateWindow();
    // Shortcuts reach the actions only when the preview is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview.get()));
    struct Case {
        const char16_t *action;
        QKeySequence keys;
    };
    const Case cases[] = {{u"BSALVAPDF", QKeySequence(Qt::CTRL | Qt::Key_S)},
                          {u"printAction", QKeySequence(Qt::CTRL | Qt::Key_P)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.action).toStdString());
        auto *action = preview->findChild<QAction *>(QString::fromUtf16(c.action));
        ASSERT_NE(action, nullptr);
        // What the action would open (a file or printer dialog) is not this test's business.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(preview.get(), c.keys);
        EXPECT_EQ(triggered.count(), 1);
    }
    preview->close();
}

} // namespace
