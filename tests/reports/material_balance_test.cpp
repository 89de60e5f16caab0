/*
 * Tests the raw-material totals, the beer balance and the two printed layouts built from them,
 * using in-memory year files, a temporary program folder and a recording canvas whose drawn texts
 * and lines can be searched afterwards. Material year files feed collectMaterialTotals, which
 * gives one record per material; loadMaterialTotals does the same from disk and rewrites the
 * totals file. Production and washing records feed collectBeerBalance, whose result
 * fillComputedFields copies into a BalanceSheet that drawMaterialBalance prints. Layout checks
 * compare positions against the page geometry derived in the comments before the constants.
 */
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"
#include "reports/material_balance.h"
#include "reports/material_balance_layout.h"
#include "reports/material_totals_layout.h"
#include "reports/recording_canvas.h"
#include "support/qt_printers.h"
#include "support/temp_program_folder.h"

#include "material_fixtures.h"
#include "register_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace material_fixtures;
using register_fixtures::production;
using register_fixtures::superseded;
using register_fixtures::washing;
using register_fixtures::cancellationCopy;

namespace {

// Each material is kept in trimmed form; the collected records come back padded, so the tests trim
// before comparing.
const QString Malt = u"MALTO PILS"_s;
const QString Hops = u"LUPPOLO CASCADE"_s;
const QString Yeast = u"LIEVITO US-05"_s;

QString shown(double value)
{
    return FormatNumber(value, 0, 0);
}

// --- Raw materials ---------------------------------------------------------------------------

TEST(MaterialTotalsTest, EarlierYearsAreCarriedAndTheChosenYearSplitsLoadsAndUnloads)
{
    // Three year files, each with the year it belongs to; the 2014 file has only yeast, so yeast
    // is met first and leads the totals.
    const std::vector<MaterialYearFile> files = {
        {2014, {load(QDate(2014, 4, 1), Yeast, 3)}},
        {2015, {load(QDate(2015, 5, 1), Malt, 1000), unload(QDate(2015, 9, 1), Malt, 300.000004)}},
        {2016, {unload(QDate(2016, 2, 1), Malt, 200), load(QDate(2016, 3, 1), Hops, 25), load(QDate(2016, 6, 1), Malt, 50),
                unload(QDate(2016, 12, 31), Hops, 5)}},
    };
    // 2016 is the chosen year: 2014 and 2015 movements only build the carried stock, 2016
    // movements split into loads and unloads.
    const auto totals = collectMaterialTotals(files, 2016);
    ASSERT_EQ(totals.size(), 3u);
    // In the order materials are first met, a copy of their first movement.
    EXPECT_EQ(totals[0].ProductCode.trimmed(), Yeast);
    // The malt record is a copy of its first movement, so its date is the 2015 load, not a 2016
    // movement.
    EXPECT_EQ(totals[1].ProductCode.trimmed(), Malt);
    EXPECT_EQ(totals[1].MovementDate, dates::fromDate(QDate(2015, 5, 1)));
    EXPECT_EQ(totals[2].ProductCode.trimmed(), Hops);

    // Loaded in 2015, partly unloaded in 2016: the loads column holds 2016's loads only, the
    // stock includes the 2015 load.
    const MovementRecord &malt = totals[1];
    // 1000 loaded minus 300.000004 unloaded in 2015 rounds to 700 when shown with no decimals.
    EXPECT_EQ(shown(carriedStock(malt)), u"700"_s);
    EXPECT_EQ(shown(yearLoads(malt)), u"50"_s);
    EXPECT_EQ(shown(yearUnloads(malt)), u"200"_s);
    // Stock at the end is 700 carried plus 50 loaded minus 200 unloaded, giving 550.
    EXPECT_EQ(shown(stockAtEnd(malt)), u"550"_s);
    // Movements only before the chosen year: still a row, loads 0, stock = carried stock.
    EXPECT_EQ(shown(yearLoads(totals[0])), u"0"_s);
    EXPECT_EQ(shown(stockAtEnd(totals[0])), u"3"_s);
    // Hops: 25 loaded and 5 unloaded within 2016, nothing carried, so 20.
    EXPECT_EQ(shown(stockAtEnd(totals[2])), u"20"_s);

    const QStringList lines = materialTotalLines(totals);
    ASSERT_EQ(lines.size(), 3);
    // Each printed line holds the name padded to 21 characters, five spaces, the year's loads in a
    // 15-wide field, four spaces and the end stock in a 16-wide field; the unloads and carried
    // stock do not appear on it.
    EXPECT_EQ(lines[1], Malt.leftJustified(21) + u"     "_s + FormatNumber(50, 15, 0) + u"    "_s + FormatNumber(550, 16, 0));
}

TEST(MaterialTotalsTest, AtADateLaterMovementsAreLeftOutInEveryYear)
{
    const std::vector<MaterialYearFile> files = {
        {2015, {load(QDate(2015, 8, 1), Malt, 40)}},
        {2016, {load(QDate(2016, 6, 30), Malt, 10), load(QDate(2016, 7, 1), Malt, 99), load(QDate(2016, 7, 2), Hops, 1)}},
    };
    // The cut-off date is inclusive: the 30 June load of 10 counts, the 1 July load of 99 and the
    // 2 July hops load do not.
    const auto totals = collectMaterialTotals(files, 2016, QDate(2016, 6, 30));
    ASSERT_EQ(totals.size(), 1u); // the hops' only movement comes later
    // The 2015 load of 40 is before the cut-off year and is carried whole.
    EXPECT_EQ(carriedStock(totals[0]), 40);
    EXPECT_EQ(yearLoads(totals[0]), 10);
    EXPECT_EQ(stockAtEnd(totals[0]), 50);
}

TEST(MaterialTotalsTest, TotalsFileIsRebuiltFromTheYearFilesSince2014)
{
    // Each TempProgramFolder gives an empty program folder, so no files exist until the test
    // writes them.
    TempProgramFolder folder;
    writeYear(folder.folders(), 2015, u"MPR"_s, {load(QDate(2015, 5, 1), Malt, 1000)});
    writeYear(folder.folders(), 2016, u"MPR"_s, {unload(QDate(2016, 2, 1), Malt, 400)});
    // The 2014 year file is never written here; loading from the first year onwards creates it
    // when missing, as the check below shows.
    const auto totals = loadMaterialTotals(folder.folders(), 2016);
    ASSERT_EQ(totals.size(), 1u);
    // Reads the totals file back as written by loadMaterialTotals.
    const auto stored = TypedRecordFile<MovementRecord>(materialTotalsPath(folder.folders())).readAll();
    ASSERT_EQ(stored.size(), 1u);
    // For malt (1000 loaded in 2015, 400 unloaded in 2016) the stored record holds the carried
    // stock in HectolitreDegrees, the year's loads in YieldCoefficient and the year's unloads in
    // Litres.
    EXPECT_EQ(stored[0].HectolitreDegrees, 1000);
    EXPECT_EQ(stored[0].YieldCoefficient, 0);
    EXPECT_EQ(stored[0].Litres, 400);
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2014, u"MPR"_s)));

    // Rebuilt, not added to.
    EXPECT_EQ(loadMaterialTotals(folder.folders(), 2013).size(), 0u);
    // After loading 2013, a year before any file, the totals file holds no records, so each load
    // replaces the file's contents.
    EXPECT_EQ(TypedRecordFile<MovementRecord>(materialTotalsPath(folder.folders())).count(), 0);
}

// --- Beer and meters -------------------------------------------------------------------------

MovementRecord energyProduction(const QDate &day, double litres, int meterStart, int meterEnd, const QString &beer)
{
    // A production whose meter runs at a different rate from the litres, with a yield coefficient
    // of 1.25 on the record.
    MovementRecord m = production(day, litres, 60, 150, beer);
    m.YieldCoefficient = 1.25;
    m.MeterStart = meterStart;
    m.MeterEnd = meterEnd;
    return m;
}

// A production read on a litre counter: the meter advances by exactly the litres, so the advance
// equals the litres.
MovementRecord counterProduction(const QDate &day, double litres, int meterStart, const QString &beer)
{
    MovementRecord m = production(day, litres, 60, 150, beer);
    m.MeterStart = meterStart;
    // The cast truncates fractional litres; all callers here pass whole numbers.
    m.MeterEnd = meterStart + int(litres);
    return m;
}

TEST(BeerBalanceTest, BrewsLitresAndAdvancesByBeerTypeAndTheEffectiveCoefficient)
{
    // Two BIONDA and two ROSSA productions count; the 777-litre record appears once superseded and
    // once as a cancellation copy, and neither reaches the totals.
    const std::vector<MovementRecord> year = {
        counterProduction(QDate(2016, 1, 10), 1000, 5000, u"BIONDA"_s),
        energyProduction(QDate(2016, 2, 10), 900, 100, 820, u"ROSSA"_s),
        counterProduction(QDate(2016, 3, 10), 500, 6000, u"BIONDA"_s),
        energyProduction(QDate(2016, 4, 10), 600, 820, 1300, u"ROSSA"_s),
        superseded(counterProduction(QDate(2016, 5, 1), 777, 6500, u"BIONDA"_s), u"errata"_s),
        cancellationCopy(counterProduction(QDate(2016, 5, 1), 777, 6500, u"BIONDA"_s)),
    };
    // The false argument chooses the litre counter as the meter that takes washings before any
    // production; the washing test below shows the other choice.
    const BeerBalance balance = collectBeerBalance(year, false);
    // 1000 + 900 + 500 + 600 litres.
    EXPECT_EQ(shown(balance.YearLitres), u"3.000"_s);
    ASSERT_EQ(balance.beerTypes.size(), 2u);
    const MovementRecord &bionda = balance.beerTypes[0];
    const MovementRecord &rossa = balance.beerTypes[1];
    EXPECT_EQ(bionda.Description, u"BIONDA"_s);
    // FlowNumber counts the productions of the type, Litres sums their litres and
    // RegistrationNumber sums their meter advances.
    EXPECT_EQ(bionda.FlowNumber, 2);
    EXPECT_EQ(bionda.Litres, 1500);
    // For a litre counter the advances are 1000 and 500, equal to the litres.
    EXPECT_EQ(bionda.RegistrationNumber, 1500);
    EXPECT_EQ(effectiveYieldText(bionda), QString()); // a litre counter: coefficient 1, not printed
    // 1 500 litres over an advance of 1 200 prints 1,25.
    EXPECT_EQ(rossa.FlowNumber, 2);
    EXPECT_EQ(rossa.Litres, 1500);
    // ROSSA advances 820 - 100 = 720 and 1300 - 820 = 480, together 1200.
    EXPECT_EQ(rossa.RegistrationNumber, 1200);
    EXPECT_EQ(effectiveYieldText(rossa), u"1,25"_s);

    // First initial and last final reading of each meter, superseded records left out.
    EXPECT_EQ(balance.INICON, 5000);
    // 6500 is the end of the 6000-start production (6000 + 500), not the superseded record's
    // reading.
    EXPECT_EQ(balance.FINCON, 6500);
    EXPECT_EQ(balance.INIENE, 100);
    EXPECT_EQ(balance.FINENE, 1300);

    // One line per beer type, in the order the types were first met.
    const QStringList lines = beerTypeLines(balance.beerTypes);
    ASSERT_EQ(lines.size(), 2);
    // Description padded to 68 characters, the flow count right-aligned in 4 characters, the
    // litres in a 16-wide field.
    EXPECT_EQ(lines[1], u"ROSSA"_s.leftJustified(68) + u"   2"_s + FormatNumber(1500, 16, 0));
}

TEST(BeerBalanceTest, NoAdvanceNoCoefficient)
{
    // Start and end readings are equal, so there is no advance to divide by.
    MovementRecord type = energyProduction(QDate(2016, 2, 10), 900, 100, 100, u"ROSSA"_s);
    type.RegistrationNumber = 0;
    type.FlowNumber = 1;
    // With a zero advance no coefficient text is produced at all.
    EXPECT_EQ(effectiveYieldText(type), QString());
}

TEST(BeerBalanceTest, WashingsFollowTheMeterOfTheLastProductionOrTheCompanyMeterBeforeAny)
{
    // washing(day, start, end) records a meter moving from start to end; the first washing comes
    // before any production.
    const std::vector<MovementRecord> year = {
        washing(QDate(2016, 1, 2), 10, 15),  // before any production: the company's meter
        energyProduction(QDate(2016, 1, 10), 900, 100, 820, u"ROSSA"_s),
        washing(QDate(2016, 1, 11), 820, 830),
        counterProduction(QDate(2016, 2, 10), 1000, 5000, u"BIONDA"_s),
        washing(QDate(2016, 2, 11), 6000, 6040),
        superseded(washing(QDate(2016, 2, 12), 6040, 7000), u"errata"_s),
    };
    // One case per choice of the company's meter: whether the first washing counts on the energy
    // meter or on the litre counter.
    const struct {
        bool energyMeter;
        qint32 litreWash;
        qint32 energyWash;
        qint32 firstEnergyReading;
        // Optional, matching INICON as compared below.
        std::optional<qint32> firstCounterReading;
    } cases[] = {
        {true, 40, 5 + 10, 10, 5000},
        {false, 5 + 40, 10, 100, 10},
    };
    // Either way the 820 to 830 washing follows ROSSA (energy meter) and the 6000 to 6040 one
    // follows BIONDA (litre counter); only the first washing (10 to 15, advance 5) moves between
    // meters.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.energyMeter);
        // When the energy meter is chosen, the first washing's start of 10 becomes the first
        // energy reading; otherwise it becomes the first counter reading.
        const BeerBalance balance = collectBeerBalance(year, c.energyMeter);
        EXPECT_EQ(balance.LitreWashAdvance, c.litreWash);
        EXPECT_EQ(balance.EnergyWashAdvance, c.energyWash);
        EXPECT_EQ(balance.INIENE, c.firstEnergyReading);
        EXPECT_EQ(balance.INICON, c.firstCounterReading);
        // The superseded 6040 to 7000 washing is left out, so the last counter reading is 6040.
        EXPECT_EQ(balance.FINCON, 6040);
        EXPECT_EQ(balance.FINENE, 830);
    }
}

TEST(BeerBalanceTest, BeerTypesFileIsRebuiltAndAMissingYearGivesNothing)
{
    // Loading a year with no file gives an empty balance and creates that year's file.
    TempProgramFolder folder;
    const BeerBalance none = loadBeerBalance(folder.folders(), 2016, u"C"_s);
    EXPECT_TRUE(none.beerTypes.empty());
    EXPECT_FALSE(none.FINCON);
    // The year file is created with extension RGM even though nothing was written.
    EXPECT_TRUE(QFile::exists(folder.folders().yearFile(2016, u"RGM"_s)));

    // Two BIONDA productions on the litre counter, 1000 and 500 litres.
    writeYear(folder.folders(), 2016, u"RGM"_s,
              {counterProduction(QDate(2016, 1, 10), 1000, 5000, u"BIONDA"_s),
               counterProduction(QDate(2016, 1, 12), 500, 6000, u"BIONDA"_s)});
    const BeerBalance balance = loadBeerBalance(folder.folders(), 2016, u"C"_s);
    const auto stored = TypedRecordFile<MovementRecord>(beerTypesPath(folder.folders())).readAll();
    // The beer-types file holds one record per type, rebuilt from the year file.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].FlowNumber, 2);
    EXPECT_EQ(stored[0].Litres, 1500);
    EXPECT_EQ(stored[0].Description.trimmed(), u"BIONDA"_s);
}

// --- Balance layout --------------------------------------------------------------------------

// The recording canvas' portrait page is 595 x 842: in 10-point type E = 5 and LH = 10, so
// L = 297.5 - 40 E = 97.5 and the title stands at 20.
constexpr double E = 5;
// Line height in points for 10-point type.
constexpr double LH = 10;
// Left margin of the balance text: 297.5 - 40 × 5.
constexpr double L = 97.5;

BalanceSheet balanceSheet()
{
    BalanceSheet sheet;
    sheet.LANNO = u"2016"_s;
    sheet.exciseCode = u"IT00RMA00123X"_s;
    sheet.companyName = u"BIRRIFICIO VELARDO SRL"_s;
    std::vector<MaterialYearFile> files = {
        {2015, {load(QDate(2015, 5, 1), Malt, 1000)}},
        {2016, {unload(QDate(2016, 2, 1), Malt, 200), load(QDate(2016, 3, 1), Hops, 25.5)}},
    };
    sheet.materials = collectMaterialTotals(files, 2016);
    const BeerBalance balance = collectBeerBalance(
        {counterProduction(QDate(2016, 1, 10), 1000, 5000, u"BIONDA"_s),
         energyProduction(QDate(2016, 2, 10), 1500, 100, 1300, u"ROSSA"_s), washing(QDate(2016, 2, 11), 1300, 1320)},
        false);
    // Fills the computed text fields of the sheet from the balance; VENDUTA and GIACENZA are set
    // afterwards, so fillComputedFields does not decide them here.
    fillComputedFields(sheet, balance);
    sheet.VENDUTA = u"1.200,5"_s;
    sheet.GIACENZA = u"300"_s;
    return sheet;
}

// Returns the first recorded text, in recording order, that starts with the prefix, or null when
// none does; used where the rest of the line holds padded numbers.
const RecordedText *findStarting(const RecordingCanvas &canvas, const QString &prefix)
{
    for (const RecordedText &t : canvas.texts()) {
        if (t.text.startsWith(prefix))
            return &t;
    }
    return nullptr;
}

TEST(MaterialBalanceLayoutTest, MaterialsMetersBeerTypesAndTheYearsBeer)
{
    const BalanceSheet sheet = balanceSheet();
    // 1000 + 1500 litres produced.
    EXPECT_EQ(sheet.DOUBL3, u"2.500"_s);
    // The only washing (1300 to 1320) follows ROSSA, so it counts on the energy meter: 0 on the
    // litre counter, 20 on the energy meter.
    EXPECT_EQ(sheet.LAVCON, u"0"_s);
    EXPECT_EQ(sheet.LAVENE, u"20"_s);
    RecordingCanvas canvas(BalanceOrientation);
    drawMaterialBalance(canvas, sheet);
    // The sheet fits on one page.
    ASSERT_EQ(canvas.pageCount(), 1);

    const RecordedText *title = canvas.findText(u"Bilancio di materia e di energia anno: 2016 cod. accisa IT00RMA00123X"_s);
    ASSERT_TRUE(title);
    // Title on the second line: 2 × 10 = 20.
    EXPECT_EQ(title->y, 2 * LH);
    EXPECT_TRUE(title->font.bold);

    const RecordedText *heading = canvas.findText(u"Introdotta in deposito nel 2016"_s);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->y, 5 * LH);
    EXPECT_DOUBLE_EQ(heading->x, L + 42 * E);
    const QStringList lines = canvas.pageLines(1);
    // pageLines joins the texts of each line, so the row reads name, loads (0 in 2016) and stock
    // (1000 - 200 = 800).
    EXPECT_TRUE(lines.contains(u"MALTO PILS 0 800"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"LUPPOLO CASCADE 25,5 25,5"_s)) << lines.join(u'\n').toStdString();

    // The litre counter has no washing advance: its reading line only.
    const RecordedText *counter = findStarting(canvas, u"Lettura del contalitri fiscale:"_s);
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->text, u"Lettura del contalitri fiscale:         INIZIALE= 5000        FINALE= 6000"_s);
    // The counter line stands 3 lines plus 0.3 line below 7 lines: 7 × 10 + 3 + 30 = 103.
    EXPECT_DOUBLE_EQ(counter->y, 7 * LH + 0.3 * LH + 3 * LH);
    EXPECT_FALSE(findStarting(canvas, u"Avanzamento del contalitri"_s));
    const RecordedText *energy = findStarting(canvas, u"Lettura del contatore energetico:"_s);
    ASSERT_TRUE(energy);
    // The final energy reading is 1320, the end of the washing after the last production, not the
    // production's 1300.
    EXPECT_EQ(energy->text, u"Lettura del contatore energetico:       INIZIALE= 100        FINALE= 1320"_s);
    const RecordedText *energyWash = findStarting(canvas, u"Avanzamento del contatore energetico per i lavaggi:  "_s);
    ASSERT_TRUE(energyWash);
    // The energy meter's washing advance of 20 is printed on its own line, 1.3 lines below the
    // reading.
    EXPECT_EQ(energyWash->text, u"Avanzamento del contatore energetico per i lavaggi:  20"_s);
    EXPECT_DOUBLE_EQ(energyWash->y, energy->y + 1.3 * LH);

    const RecordedText *rossa = canvas.findText(u"ROSSA"_s);
    ASSERT_TRUE(rossa);
    // Beer-type names start 25 character widths from the left margin.
    EXPECT_DOUBLE_EQ(rossa->x, L + 25 * E);
    const RecordedText *coefficient = canvas.findText(u"1,25"_s);
    ASSERT_TRUE(coefficient);
    EXPECT_EQ(coefficient->y, rossa->y);
    // The coefficient stands on the type's line, 70.5 widths from the margin: 97.5 + 352.5 = 450.
    EXPECT_DOUBLE_EQ(coefficient->x, L + 70.5 * E);
    EXPECT_TRUE(lines.contains(u"BIONDA 1"_s)) << lines.join(u'\n').toStdString(); // no coefficient

    const RecordedText *produced = canvas.findText(u"Quantità di birra prodotta nell'anno 2016:  2.500"_s);
    ASSERT_TRUE(produced);
    // The produced total comes 3 lines below the last beer type.
    EXPECT_DOUBLE_EQ(produced->y, rossa->y + 3 * LH);
    EXPECT_TRUE(canvas.findText(u"Quantità di birra condizionata ceduta nell'anno 2016:  1.200,5"_s));
    const RecordedText *stock = canvas.findText(u"Giacenza di birra al termine dell'esercizio finanziario 2016:  300"_s);
    ASSERT_TRUE(stock);
    const RecordedText *signature = canvas.findText(u"BIRRIFICIO VELARDO SRL"_s);
    ASSERT_TRUE(signature);
    // The signature is placed at 1.5 × 297.5 = 446.25, four lines under the stock line.
    EXPECT_DOUBLE_EQ(signature->x, 1.5 * 297.5);
    EXPECT_DOUBLE_EQ(signature->y, stock->y + 4 * LH);
}

TEST(MaterialBalanceLayoutTest, AMeterLinePrintsOnlyForAFinalReadingAboveZero)
{
    // Each case sets the final counter reading and the counter washing text of the sheet and
    // states whether the reading line and the washing line should appear.
    const struct {
        const char16_t *final;
        const char16_t *washing;
        bool reading;
        bool washingLine;
    } cases[] = {
        {u"", u"12", false, false}, {u"0", u"12", false, false}, {u"-5", u"12", false, false},
        {u"7000", u"0", true, false}, {u"7000", u"", true, false}, {u"7000", u"12", true, true},
    };
    // Empty, zero and negative final readings all suppress both lines even with a washing of 12;
    // with a positive reading, a washing of "0" or empty suppresses only the washing line.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.final).toStdString() + " / " + QString::fromUtf16(c.washing).toStdString());
        BalanceSheet sheet = balanceSheet();
        sheet.FINCON = QString::fromUtf16(c.final);
        sheet.LAVCON = QString::fromUtf16(c.washing);
        RecordingCanvas canvas(BalanceOrientation);
        drawMaterialBalance(canvas, sheet);
        EXPECT_EQ(findStarting(canvas, u"Lettura del contalitri fiscale:"_s) != nullptr, c.reading);
        EXPECT_EQ(findStarting(canvas, u"Avanzamento del contalitri fiscale per i lavaggi: "_s) != nullptr, c.washingLine);
    }
}

TEST(MaterialBalanceLayoutTest, ManyBeerTypesGoOnWithTheTitleOnANewPage)
{
    BalanceSheet sheet = balanceSheet();
    std::vector<MovementRecord> year;
    // 80 productions of distinct beer types, one per day, each on the litre counter.
    for (int i = 0; i < 80; ++i)
        year.push_back(counterProduction(QDate(2016, 1, 1).addDays(i), 100, 1000 + 100 * i, u"BIRRA "_s + QString::number(i)));
    fillComputedFields(sheet, collectBeerBalance(year, false));
    RecordingCanvas canvas(BalanceOrientation);
    drawMaterialBalance(canvas, sheet);
    // The beer-type list overflows the first page, so the balance takes two pages.
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_TRUE(findStarting(canvas, u"Bilancio di materia e di energia anno: 2016"_s));
    bool titleOnSecond = false;
    // The title is repeated at the top of the continuation page.
    for (const RecordedText &t : canvas.textsOnPage(2))
        titleOnSecond = titleOnSecond || t.text.startsWith(u"Bilancio di materia e di energia anno: 2016"_s);
    EXPECT_TRUE(titleOnSecond);
    EXPECT_TRUE(canvas.findText(u"BIRRA 79"_s, 2));
    // The last type and the signature both end up on the second page.
    EXPECT_TRUE(canvas.findText(u"BIRRIFICIO VELARDO SRL"_s, 2));
}

// --- Totals layout ---------------------------------------------------------------------------

TEST(MaterialTotalsLayoutTest, OneRowPerMaterialWithCarriedLoadsUnloadsAndStock)
{
    // Malt has 1000 carried from 2015 and two 2016 movements before the cut-off; the only hops
    // movement is dated 1 July.
    const std::vector<MaterialYearFile> files = {
        {2015, {load(QDate(2015, 5, 1), Malt, 1000)}},
        {2016, {unload(QDate(2016, 2, 1), Malt, 200), load(QDate(2016, 3, 1), Malt, 30.5), load(QDate(2016, 7, 1), Hops, 9)}},
    };
    // Cut-off 30 June 2016, inclusive.
    const auto totals = collectMaterialTotals(files, 2016, QDate(2016, 6, 30));
    RecordingCanvas canvas(TotalsOrientation);
    // The cut-off date is passed again so the title can show it.
    drawMaterialTotals(canvas, QDate(2016, 6, 30), totals);
    // 12 points: E = 6, LH = 12, L = 297.5 - 32 E = 105.5.
    const double e = 6, lh = 12, l = 105.5;
    // E = 6, LH = 12 and L = 105.5 here, as the 12-point derivation above states.
    const RecordedText *title = canvas.findText(u"Totali delle materie prime al 30/06/2016"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, 2 * lh);
    EXPECT_TRUE(title->font.bold);
    EXPECT_TRUE(canvas.findText(u"Carichi 2016"_s));
    EXPECT_TRUE(canvas.findText(u"Scarichi 2016"_s));
    // The row shows carried 1000, loads 30.5, unloads 200 and stock 1000 + 30.5 - 200 = 830.5.
    EXPECT_EQ(canvas.pageLines(1).last(), u"MALTO PILS 1.000 30,5 200 830,5"_s);
    const RecordedText *stock = canvas.findText(u"830,5"_s);
    ASSERT_TRUE(stock);
    // The malt row is the only row and stands at 8 × 12 = 96.
    EXPECT_EQ(stock->y, 8 * lh);
    // Stock column right edge at 105.5 + 64.5 × 6 = 492.5.
    EXPECT_DOUBLE_EQ(stock->x, l + 64.5 * e);
    EXPECT_EQ(stock->align, TextAlign::Right);
    EXPECT_FALSE(canvas.findText(Hops));
    // The column boundaries reach the rule under the last row.
    int verticals = 0;
    // A vertical line has equal x ends; only those running from the table top at 5 lh to 8.2 lh,
    // just under the single row, are counted.
    for (const RecordedLine &line : canvas.lines())
        verticals += line.x1 == line.x2 && line.y1 == 5 * lh && qAbs(line.y2 - 8.2 * lh) < 1e-9;
    // Six vertical lines bound the five columns of the totals table.
    EXPECT_EQ(verticals, 6);
}

} // namespace
