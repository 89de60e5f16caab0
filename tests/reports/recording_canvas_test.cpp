/*
 * Tests RecordingCanvas, which stores each drawing call with its page number and font instead of
 * painting. Its fixed metrics make the positions predictable: a letter is half the point size
 * wide, and a line is as high as the point size. The file also tests wrapText and fitWithin, the
 * line-breaking and image-scaling helpers measured against this canvas.
 */
#include "reports/recording_canvas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RecordingCanvasTest, MetricsFollowThePointSizeAndAlignmentPlacesTheText)
{
    RecordingCanvas canvas;
    canvas.setFont({timesNewRoman(), 10, true, false});
    // At 10 points a letter is 5 units, so "TOTALE" is 30.
    EXPECT_EQ(canvas.letterWidth(u'E'), 5);
    EXPECT_EQ(canvas.textWidth(u"TOTALE"_s), 30);
    EXPECT_EQ(canvas.lineHeight(), 10);

    canvas.drawText(100, 20, u"ABCD"_s);
    canvas.drawText(100, 30, u"ABCD"_s, TextAlign::Centre);
    canvas.setFontSize(8);
    canvas.drawText(100, 40, u"ABCD"_s, TextAlign::Right, TextAnchor::Top);

    const auto &texts = canvas.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].left(), 100);
    // "ABCD" is 20 units wide at 10 points, so left alignment from 100 ends at 120.
    EXPECT_EQ(texts[0].right(), 120);
    // Centred on 100, the 20-unit text starts at 90.
    EXPECT_EQ(texts[1].left(), 90);
    // At 8 points the text is 16 units, so right alignment at 100 starts at 84.
    EXPECT_EQ(texts[2].left(), 84);
    EXPECT_EQ(texts[2].anchor, TextAnchor::Top);
    // A size change keeps the rest of the font.
    EXPECT_EQ(texts[2].font, (ReportFont{timesNewRoman(), 8, true, false}));
}

TEST(RecordingCanvasTest, PagesNumberTheCallsAndTheFontCarriesOver)
{
    RecordingCanvas canvas(PageOrientation::Landscape);
    EXPECT_EQ(canvas.pageSize(), QSizeF(842, 595));
    canvas.setStrikeOut(true);
    canvas.setPenWidth(2);
    canvas.drawLine(0, 1, 2, 3);
    // Pages count from 1. The strike-out set on page 1 still applies to text drawn after the page
    // break.
    canvas.newPage();
    canvas.drawRect(1, 2, 3, 4);
    canvas.drawText(5, 6, u"dopo"_s);

    EXPECT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(canvas.lines().at(0).page, 1);
    EXPECT_EQ(canvas.lines().at(0).penWidth, 2);
    EXPECT_EQ(canvas.rects().at(0).page, 2);
    const RecordedText *after = canvas.findText(u"dopo"_s, 2);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->font.strikeOut);
    EXPECT_EQ(canvas.findText(u"dopo"_s, 1), nullptr);
}

TEST(RecordingCanvasTest, OnlyDeclaredImagesAreReadable)
{
    RecordingCanvas canvas;
    canvas.declareImage(u"FIRMA.BMP"_s, QSizeF(300, 100));
    EXPECT_EQ(canvas.imageSize(u"FIRMA.BMP"_s), QSizeF(300, 100));
    // An undeclared image has no size, and drawing it returns false without being recorded.
    EXPECT_FALSE(canvas.imageSize(u"ALTRA.BMP"_s));
    EXPECT_TRUE(canvas.drawImage(QRectF(10, 10, 30, 10), u"FIRMA.BMP"_s));
    EXPECT_FALSE(canvas.drawImage(QRectF(10, 10, 30, 10), u"ALTRA.BMP"_s));
    ASSERT_EQ(canvas.images().size(), 1u);
    EXPECT_EQ(canvas.images()[0].target, QRectF(10, 10, 30, 10));
}

TEST(RecordingCanvasTest, PageLinesReadTopToBottomLeftToRight)
{
    RecordingCanvas canvas;
    canvas.drawText(50, 20, u"destra"_s);
    canvas.drawText(10, 20, u"sinistra"_s);
    canvas.drawText(300, 10, u"titolo"_s, TextAlign::Centre);
    // Texts are sorted by height and then by left edge, and joined with a blank. "titolo" comes
    // first because it is higher, even though it was drawn last.
    EXPECT_EQ(canvas.pageLines(1), (QStringList{u"titolo"_s, u"sinistra destra"_s}));
}

TEST(WrapTextTest, BreaksAtBlanksWithinTheWidthAndKeepsLineBreaks)
{
    RecordingCanvas canvas; // 10 points: 5 units a letter
    struct Case {
        QString text;
        double width;
        QStringList lines;
    };
    const Case cases[] = {
        {u"UNO DUE TRE"_s, 35, {u"UNO DUE"_s, u"TRE"_s}},   // "UNO DUE" is exactly 35
        {u"UNO DUE TRE"_s, 34.9, {u"UNO"_s, u"DUE"_s, u"TRE"_s}},
        {u"LUNGHISSIMA PAROLA"_s, 20, {u"LUNGHISSIMA"_s, u"PAROLA"_s}},
        {u"A\r\nB C"_s, 100, {u"A"_s, u"B C"_s}},
        {u""_s, 100, {u""_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapText(canvas, c.text, c.width), c.lines) << c.text.toStdString();
}

TEST(FitWithinTest, ShrinksKeepingProportionsAndNeverEnlarges)
{
    // The scale is the smaller of the two ratios. For 400x100 that is 0.5 (width), giving 200x50.
    // For 400x300 it is 0.2 (height), giving 80x60. A size already inside the box is kept as it
    // is.
    EXPECT_EQ(fitWithin(QSizeF(400, 100), 200, 60), QSizeF(200, 50));
    EXPECT_EQ(fitWithin(QSizeF(400, 300), 200, 60), QSizeF(80, 60));
    EXPECT_EQ(fitWithin(QSizeF(40, 30), 200, 60), QSizeF(40, 30));
}

} // namespace
