/*
 * Tests the meter continuity check, which walks a year's movements from the previous year's last
 * active reading and reports where the readings do not follow on. The cases expect these breaks: a
 * gap or overlap between a movement's initial reading and the preceding final one, a final reading
 * below the initial one, and, for a litre meter only, litres that differ from the meter's advance.
 * Superseded records and cancellation copies are skipped as readings. Further tests cover the text
 * of each break, the warning shown before a flow, loading from year files and the printed report.
 */
#include "reports/meter_continuity.h"
#include "reports/meter_continuity_layout.h"
#include "reports/recording_canvas.h"
#include "support/temp_program_folder.h"

#include "search_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace search_fixtures;

namespace {

// A numbered production on the given day of March, with meter readings from start to end and the
// given litres.
MovementRecord brew(int day, int start, int end, double litres, int number)
{
    return numbered(meter(production(QDate(2015, 3, day), litres, 1, 1), start, end), number);
}

MovementRecord wash(int day, int start, int end, int number)
{
    return numbered(washing(QDate(2015, 3, day), start, end), number);
}

TEST(MeterContinuity, FindsEveryBreakOfTheSequence)
{
    // The previous year ends on reading 1000. The later cancellation copy reading 1 to 9 must not
    // become the carried reading, as the check on result.carried shows.
    const std::vector<MovementRecord> lastYear = {numbered(meter(production(QDate(2014, 12, 30), 500, 1, 1), 500, 1000), 40),
                                                  numbered(cancellationCopy(meter(production(QDate(2014, 12, 31), 9, 1, 1), 1, 9)), 40)};
    const struct {
        const char *name;
        std::vector<MovementRecord> year;
        bool litreMeter;
        std::vector<MeterBreakKind> expected;
    } cases[] = {
        {"continuous, from last year's reading", {brew(2, 1000, 1500, 500, 1), wash(2, 1500, 1510, 2), brew(3, 1510, 2010, 500, 3)}, true, {}},
        {"a gap", {brew(2, 1000, 1500, 500, 1), brew(3, 1600, 2100, 500, 2)}, false, {MeterBreakKind::Gap}},
        {"an overlap with last year", {brew(2, 900, 1500, 600, 1)}, false, {MeterBreakKind::Overlap}},
        {"a final reading below the initial one",
         {brew(2, 1000, 900, 0, 1), brew(3, 900, 1400, 500, 2)}, false, {MeterBreakKind::FinalBelowInitial}},
        {"litres that differ from the advance of a litre meter", {brew(2, 1000, 1500, 480, 1)}, true, {MeterBreakKind::LitresDiffer}},
        {"an energy meter's advance is no litre count", {brew(2, 1000, 1500, 480, 1)}, false, {}},
        {"superseded records and cancellation copies are not readings",
         {superseded(brew(2, 1000, 1400, 400, 1), u"errata"_s), cancellationCopy(brew(2, 1000, 1400, 400, 1)),
          brew(2, 1000, 1500, 500, 1)}, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const MeterContinuity result = checkMeterContinuity(2015, c.year, lastYear, c.litreMeter);
        ASSERT_TRUE(result.carried);
        EXPECT_EQ(result.carried->end, 1000) << "the last active reading of the previous year";
        std::vector<MeterBreakKind> kinds;
        for (const MeterBreak &found : result.breaks)
            kinds.push_back(found.kind);
        EXPECT_EQ(kinds, c.expected);
    }
}

TEST(MeterContinuity, DescribesEachBreakWithBothReadingsAndDates)
{
    // Record 2 starts at 1600 after record 1 ended at 1500, a gap of 100. Record 3 starts at 2050
    // below record 2's 2100, an overlap of 50, and ends at 2000 below its own start. On a litre
    // meter its 0 litres also differ from the -50 advance, which makes four breaks, three of them
    // from record 3.
    const MeterContinuity result = checkMeterContinuity(
        2015, {brew(2, 1000, 1500, 500, 1), brew(3, 1600, 2100, 500, 2), brew(4, 2050, 2000, 0, 3)}, {}, true);
    EXPECT_FALSE(result.carried) << "no reading before the first movement of the year";
    ASSERT_EQ(result.breaks.size(), 4u);
    EXPECT_EQ(describeMeterBreak(result.breaks[0]),
              u"03/03/2015 n. 2: lettura iniziale 1600 diversa dalla finale 1500 del movimento precedente "
              u"(02/03/2015 n. 1): salto di 100"_s);
    EXPECT_EQ(describeMeterBreak(result.breaks[1]),
              u"04/03/2015 n. 3: lettura iniziale 2050 diversa dalla finale 2100 del movimento precedente "
              u"(03/03/2015 n. 2): sovrapposizione di 50"_s);
    EXPECT_EQ(describeMeterBreak(result.breaks[2]), u"04/03/2015 n. 3: lettura finale 2000 inferiore alla lettura iniziale 2050"_s);
    EXPECT_EQ(describeMeterBreak(result.breaks[3]),
              u"04/03/2015 n. 3: produzione di 0 litri con avanzamento del misuratore di -50 (2050 -- 2000)"_s);
}

TEST(MeterContinuity, TheWarningBeforeAFlowListsTheBreaksOrIsEmpty)
{
    // No breaks gives an empty string, not a heading with no lines.
    EXPECT_TRUE(meterBreaksWarning(checkMeterContinuity(2015, {brew(2, 1000, 1500, 500, 1)}, {}, true)).isEmpty());
    const QString warning =
        meterBreaksWarning(checkMeterContinuity(2015, {brew(2, 1000, 1500, 500, 1), brew(3, 1600, 2100, 500, 2)}, {}, true));
    EXPECT_TRUE(warning.startsWith(u"ATTENZIONE: LE LETTURE DEL MISURATORE DEL 2015 NON SONO CONTINUE\n"_s));
    EXPECT_TRUE(warning.contains(u"\n03/03/2015 n. 2: lettura iniziale 1600"_s));
    EXPECT_TRUE(warning.endsWith(u"VUOI CREARE IL FLUSSO COMUNQUE ?"_s));
}

TEST(MeterContinuity, ReadsTheYearAndThePreviousOneWithoutCreatingFiles)
{
    TempProgramFolder folder;
    // The previous year ends at 1000 and this year starts at 1010, so the single break is a gap
    // whose previous movement comes from the previous year's file. movementsChecked counts this
    // year's movement only.
    writeYear(folder.folders(), 2014, u"RGM"_s, {numbered(meter(production(QDate(2014, 12, 30), 500, 1, 1), 500, 1000), 40)});
    writeYear(folder.folders(), 2015, u"RGM"_s, {brew(2, 1010, 1500, 490, 1)});
    const MeterContinuity result = loadMeterContinuity(folder.folders(), 2015, false);
    ASSERT_EQ(result.breaks.size(), 1u);
    EXPECT_EQ(result.breaks[0].previous->day, QDate(2014, 12, 30));
    EXPECT_EQ(result.movementsChecked, 1);

    // Neither the asked year nor the year before it is created when missing, so loading only
    // reads.
    const MeterContinuity empty = loadMeterContinuity(folder.folders(), 2017, false);
    EXPECT_TRUE(empty.breaks.empty());
    EXPECT_FALSE(QFile::exists(folder.folders().yearFile(2017, u"RGM"_s)));
    EXPECT_FALSE(QFile::exists(folder.folders().yearFile(2016, u"RGM"_s)));
}

TEST(MeterContinuity, TheReportListsWhatWasCheckedAndEveryBreak)
{
    std::vector<MovementRecord> year;
    int reading = 1000;
    for (int i = 1; i <= 80; ++i) {
        // The first movement reads 1010 to 1100 and the next starts at 1110. Each of the 79 later
        // movements therefore starts 10 above the previous end, while the first has no previous
        // reading to compare.
        year.push_back(brew(2, reading + 10, reading + 100, 90, i)); // every movement leaves a gap
        reading += 100;
    }
    // false marks an energy meter, so the 90 litres are never checked against the advance of 90,
    // and the report names the meter "energetico".
    const MeterContinuity result = checkMeterContinuity(2015, year, {}, false);
    ASSERT_EQ(result.breaks.size(), 79u);
    RecordingCanvas canvas(MeterContinuityOrientation);
    drawMeterContinuity(canvas, result);
    // 79 break lines do not fit on one page, so the title is expected to repeat on every page.
    EXPECT_GT(canvas.pageCount(), 1);
    for (int page = 1; page <= canvas.pageCount(); ++page)
        EXPECT_TRUE(canvas.findText(u"Controllo continuità del misuratore - anno 2015"_s, page)) << page;
    EXPECT_TRUE(canvas.findText(u"Misuratore: energetico"_s));
    EXPECT_TRUE(canvas.findText(u"Nessun movimento nell'anno 2014"_s));
    EXPECT_TRUE(canvas.findText(u"Movimenti controllati: 80"_s));
    EXPECT_TRUE(canvas.findText(u"Interruzioni trovate: 79"_s));
    int breakLines = 0;
    for (const RecordedText &text : canvas.texts())
        breakLines += text.text.startsWith(u"02/03/2015 n. "_s) ? 1 : 0;
    EXPECT_EQ(breakLines, 79);

    // The clean case uses a litre meter, so the report names it "contalitri" and states that no
    // breaks were found.
    RecordingCanvas clean(MeterContinuityOrientation);
    drawMeterContinuity(clean, checkMeterContinuity(2015, {brew(2, 1000, 1500, 500, 1)}, {}, true));
    EXPECT_TRUE(clean.findText(u"Nessuna interruzione: le letture del misuratore sono continue."_s));
    EXPECT_TRUE(clean.findText(u"Misuratore: contalitri"_s));
}

} // namespace
