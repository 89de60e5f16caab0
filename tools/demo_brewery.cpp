/*
 * Creates a complete demonstration installation for one year: company profile, configuration and
 * code tables, then generated register and material movements, monthly flow stamps, one rectified
 * production and the tax records. WriteDemoBrewery runs these steps in a fixed order. The tables
 * come first because buildBooks looks up the protocol and excise rate in them. The register is
 * stamped as sent before rectifyOneProduction, which only touches sent records, and the tax
 * records are stamped only after they are written. buildBooks draws its quantities from a
 * generator seeded by the year and the movement count, so the same options give the same books.
 */
#include "tools/demo_brewery.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "movements/production_entry.h"
#include "movements/production_rules.h"
#include "movements/raw_materials.h"
#include "movements/register_lookup.h"
#include "movements/tax_records.h"
#include "recordstore/code_table.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/default_tables.h"
#include "recordstore/lock_file.h"
#include "recordstore/numbers.h"
#include "recordstore/periods.h"
#include "recordstore/record_file.h"

#include "recordstore/io_error.h"

#include <QDir>
#include <QFileInfo>

#include <random>
#include <stdexcept>

namespace {

// The same office code goes into the company profile, the TA03 table and every register entry.
const QString OfficeCode = QStringLiteral("ITMIA001");
const QString MaltCode = QStringLiteral("MALTO PILS");
const QString HopCode = QStringLiteral("LUPPOLO SAAZ");

struct BeerType {
    const char16_t *name;
    const char16_t *productCode;
    double plato;
};

// Each name is inserted into PRAZ with its product code, and both product codes used here are also
// inserted into TA20.
const BeerType kBeers[] = {
    {u"BIONDA", u"B000-22030001-00-0000", 11.5},
    {u"AMBRATA", u"B000-22030001-00-0000", 13.0},
    {u"ROSSA DOPPIO MALTO", u"B000-22030002-00-0000", 16.5},
    {u"WEISS", u"B000-22030001-00-0000", 12.2},
};

// Fills the first two texts and the first two Value1 entries of a blank table record; any further
// field is set by the caller, as the protocol row does with Text[2].
TableRecord row(const QString &text0, const QString &text1 = {}, double value0 = 0, double value1 = 0)
{
    TableRecord r = TableRecord::blank();
    r.Text[0] = text0;
    r.Text[1] = text1;
    r.Value1[0] = value0;
    r.Value1[1] = value1;
    return r;
}

void writeCompany(const Folders &folders)
{
    CompanyRecord company = layout::trimmed(CompanyRecord::blank());
    company.ExciseCode = QStringLiteral("IT00MIB00123X");
    company.CompanyName = QStringLiteral("BIRRIFICIO DEL NAVIGLIO S.R.L.");
    company.VatNumber = QStringLiteral("08457190018");
    company.TaxCode = QStringLiteral("08457190018");
    company.Address = QStringLiteral("VIA DEI BIRRAI");
    company.StreetNumber = QStringLiteral("12");
    company.PostCode = QStringLiteral("20143");
    company.City = QStringLiteral("MILANO");
    company.CustomsOfficeCode = OfficeCode;
    company.CustomsSectionCode = QStringLiteral("01");
    company.TelematicUserCode = QStringLiteral("NAVI");
    company.TelematicUserName = QStringLiteral("NAVIGLIO-00");
    company.MeterType = QStringLiteral("C");
    saveCompanyProfile(folders, company);
}

// The signing folders and the web addresses the command gate asks for. The addresses of both
// environments point at a closed port of this machine: a demonstration never reaches the
// customs agency.
void writeConfiguration(const Folders &folders)
{
    const QDir program(folders.program);
    // Loading the existing configuration first keeps every field not set here.
    TableRecord appl = loadConfig(applConfigPath(folders));
    appl.Text[appl::ToSignFolder] = program.absoluteFilePath(QStringLiteral("FIRMA/DAFIRMARE"));
    appl.Text[appl::SignedFolder] = program.absoluteFilePath(QStringLiteral("FIRMA/FIRMATI"));
    // Both folders are created before the configuration is saved, so a failure stops the save.
    for (const int folder : {appl::ToSignFolder, appl::SignedFolder}) {
        if (!QDir().mkpath(appl.Text[folder]))
            throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(appl.Text[folder]));
    }
    saveConfig(applConfigPath(folders), appl);
    TableRecord web = loadConfig(webConfigPath(folders));
    web.Text[web::RealEnvironment] = QStringLiteral("https://127.0.0.1:9/demo/reale");
    web.Text[web::TrainingEnvironment] = QStringLiteral("https://127.0.0.1:9/demo/prova");
    web.Text[web::HomePage] = QStringLiteral("https://www.adm.gov.it");
    saveConfig(webConfigPath(folders), web);
}

void writeTables(const Folders &folders, int year, Operator &op)
{
    // Opens the named table afresh for each inserted record.
    const auto insert = [&](const char16_t *table, const TableRecord &record) {
        CodeTable(folders, QString::fromUtf16(table)).insertInOrder(record, op);
    };
    insert(u"TA03", row(OfficeCode, QStringLiteral("UFFICIO DELLE DOGANE DI MILANO 1")));
    insert(u"TA05C", row(QStringLiteral("VIA"), QStringLiteral("Produzione")));
    insert(u"TA20", row(QStringLiteral("B000-22030001-00-0000"), QStringLiteral("Birra")));
    insert(u"TA20", row(QStringLiteral("B000-22030002-00-0000"), QStringLiteral("Birra doppio malto")));
    for (const BeerType &beer : kBeers)
        insert(u"PRAZ", row(QString::fromUtf16(beer.name), QString::fromUtf16(beer.productCode)));
    for (const QString &material : {MaltCode, QStringLiteral("MALTO MONACO"), HopCode, QStringLiteral("LIEVITO S-04")})
        insert(u"MATPRIME", row(material));
    // buildBooks throws unless ProtocolInForce finds a protocol on each generated day; this row,
    // with its two dates at the turn into the year, is the protocol the demo writes for that.
    TableRecord protocol = row(QStringLiteral("4567"), {}, dates::fromDate(QDate(year - 1, 12, 20)),
                               dates::fromDate(QDate(year, 1, 1)));
    protocol.Text[2] = QStringLiteral("UFFICIO DELLE DOGANE DI MILANO 1 - SEZIONE VIDIMAZIONI");
    insert(u"PROTOCOLLI", protocol);
    // Its date lies a year before the books, so it precedes every generated movement.
    insert(u"ACCISE", row(QStringLiteral("1402"), {}, dates::fromDate(QDate(year - 1, 1, 1)), 2.99));
}

// Monday to Friday between the first and the last day.
std::vector<QDate> workingDays(const QDate &first, const QDate &last)
{
    std::vector<QDate> days;
    // Both ends are included. dayOfWeek counts Monday as 1, so the test keeps Monday to Friday,
    // and holidays stay in.
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        if (day.dayOfWeek() <= 5)
            days.push_back(day);
    }
    return days;
}

// Register entries and material movements go into separate files in WriteDemoBrewery; summary
// collects the counts returned to the caller.
struct Books {
    std::vector<MovementRecord> register_;
    std::vector<MovementRecord> materials;
    DemoSummary summary;
};

MovementRecord materialMovement(const QString &sign, const QDate &day, const QString &material, double quantity,
                                const QString &document, const QString &supplier)
{
    MaterialMovementInput input;
    input.sign = sign;
    input.movementDate = dates::fromDate(day);
    input.material = material;
    input.documentDate = dates::fromDate(day);
    input.documentNumber = document;
    input.supplier = supplier;
    input.quantity = quantity;
    // The document date is always the movement date.
    return MaterialMovementRecord(layout::blank<MovementRecord>(), input);
}

Books buildBooks(const Folders &folders, const DemoOptions &options, const std::vector<QDate> &days)
{
    Books books;
    // The same year and movement count give the same generator, and so the same books.
    std::mt19937 random(quint32(options.year) * 7919u + quint32(options.movements));
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // The excise code matches the one writeCompany stores, and its wholeUnitDegrees rule feeds
    // every production's excise computation.
    const bool wholeUnits = ExciseRulesFor(QStringLiteral("IT00MIB00123X"), {}).wholeUnitDegrees;
    const QString washingCode = readWashingCode(folders);
    const MovementRecord none = layout::blank<MovementRecord>();

    // One meter reading runs through all entries: each washing or production starts where the
    // previous one ended, so readings only rise.
    qint32 meter = 100'000;
    double malt = 0;
    double hops = 0;
    int loads = 0;
    for (int i = 0; i < options.movements; ++i) {
        // Spreads the movements evenly over the working days in order. With 250 days and 100
        // movements, entry 1 falls on day index 2 and entry 99 on index 247. The 64-bit product
        // avoids overflow, and i below movements keeps the index in range.
        const QDate day = days[std::size_t(qint64(i) * qint64(days.size()) / options.movements)];
        const double date = dates::fromDate(day);
        const auto protocol = ProtocolInForce(folders, date);
        if (!protocol)
            throw std::invalid_argument("no register protocol in force");
        // Entries 3, 7, 11 and so on are washings, so ten movements give two washings and eight
        // productions.
        if (i % 4 == 3) {
            WashingEntry washing;
            washing.movementDate = date;
            washing.washingCode = washingCode;
            washing.meterStart = meter;
            // meterStart takes the reading first, then the compound assignment advances it, so the
            // end is the start plus 80 to 300.
            washing.meterEnd = meter += between(80, 300);
            washing.protocol = *protocol;
            washing.officeCode = OfficeCode;
            books.register_.push_back(BuildWashingRecord(EntryMode::New, none, washing));
            ++books.summary.washings;
            continue;
        }
        const BeerType &beer = kBeers[std::size_t(between(0, std::size(kBeers) - 1))];
        ProductionEntry production;
        production.movementDate = date;
        // Brew numbers count productions only, so washings leave no gaps: 1, 2, 3 and so on.
        production.brewNumber = QString::number(books.summary.productions + 1);
        production.pecDate = dates::fromDate(day.addDays(-1));
        // The PEC date is the day before the brew, and the minute is zero-padded to two digits,
        // e.g. "18:07".
        production.pecTime = QStringLiteral("18:%1").arg(between(0, 59), 2, 10, QLatin1Char('0'));
        production.beerType = QString::fromUtf16(beer.name);
        production.productCode = QString::fromUtf16(beer.productCode);
        production.meterStart = meter;
        production.meterEnd = meter += between(800, 2000);
        production.litres = LitresFromMeter(production.meterStart, production.meterEnd, 1.0, false, {});
        // The random tenth shifts the base degree: for example, BIONDA 11.5 with -2 gives 11.3.
        // The litres returned here replace those read from the meter.
        const BrewAmounts amounts = ComputeBrewAmounts(production.litres, beer.plato + between(-3, 3) / 10.0,
                                                       ExciseRules{wholeUnits, false},
                                                       ExciseRateInForce(folders, date), 0);
        production.litres = amounts.litres;
        production.degreesPlato = amounts.degreesPlato;
        production.hectolitreDegrees = amounts.hectolitreDegrees;
        production.excise = amounts.excise;
        production.protocol = *protocol;
        production.officeCode = OfficeCode;
        books.register_.push_back(BuildProductionRecord(EntryMode::New, none, production));
        ++books.summary.productions;

        // The brew takes malt and hops from the store; a delivery comes in before the store
        // runs short, so the stock never goes below zero.
        const double maltUsed = RoundTo(production.litres * 0.18, 5);
        const double hopsUsed = RoundTo(production.litres * 0.004, 5);
        // Malt and hops are delivered together under one DDT number, in fixed lots of 5000 and
        // 100, whenever either runs short.
        if (malt < maltUsed || hops < hopsUsed) {
            const QString document = QStringLiteral("DDT %1").arg(++loads);
            books.materials.push_back(materialMovement(QString::fromUtf16(LoadSign), day, MaltCode, 5000, document,
                                                       QStringLiteral("MALTERIA PADANA S.P.A.")));
            books.materials.push_back(materialMovement(QString::fromUtf16(LoadSign), day, HopCode, 100, document,
                                                       QStringLiteral("HOPFEN GMBH")));
            malt += 5000;
            hops += 100;
        }
        // The unloading document names the brew, e.g. "VIA 12".
        const QString document = QStringLiteral("VIA ") + production.brewNumber;
        books.materials.push_back(materialMovement(QString::fromUtf16(UnloadSign), day, MaltCode, maltUsed, document, {}));
        books.materials.push_back(materialMovement(QString::fromUtf16(UnloadSign), day, HopCode, hopsUsed, document, {}));
        // Stocks are rounded like the quantities used, so the shortfall test compares values of
        // equal precision.
        malt = RoundTo(malt - maltUsed, 5);
        hops = RoundTo(hops - hopsUsed, 5);
    }
    books.summary.materialMovements = int(books.materials.size());
    books.summary.finalMeterReading = meter;
    return books;
}

// Stamps the records of the file dated up to `last` (tax records: of the periods ending by
// then) that are still to be sent with the flow that carried them, under the file's lock.
void stampFlow(const QString &path, qint32 flowNumber, const QDate &last, const QDate &flowDay, Operator &op)
{
    const LockFile lock(path, op);
    const TypedRecordFile<MovementRecord> file(path);
    auto records = file.readAll();
    for (MovementRecord &record : records) {
        // Records already sent keep their first flow, so a later month never restamps an earlier
        // one.
        if (IsSent(record))
            continue;
        QDate day = dates::toDate(record.MovementDate);
        if (IsTaxRecord(record)) {
            // A tax record is dated by the last day of its period in the year of last. An unknown
            // period gives an invalid date, and the record is left unstamped.
            const auto limits = LimitsOfPeriod(QStringView(record.PeriodCode).trimmed(), last.year());
            day = limits ? limits->last : QDate();
        }
        if (!day.isValid() || day > last)
            continue;
        record.FlowNumber = flowNumber;
        record.FlowDate = dates::fromDate(flowDay);
    }
    // Every record is written back, stamped or not.
    file.writeAll(records);
}

// The first production of March (or of the first month with one) gets its degree Plato
// corrected: the sent record is superseded, a cancellation copy and the new version follow it.
void rectifyOneProduction(const Folders &folders, int year, Operator &op)
{
    const QString path = folders.yearFile(year, QStringLiteral("RGM"));
    for (const MovementRecord &record : ReadMovements(path)) {
        // Only a sent record from March on qualifies. The first one in file order is rectified and
        // the loop returns, so at most one production changes, and none if no record qualifies.
        if (record.CauseCode != u"114" || !IsSent(record) || dates::toDate(record.MovementDate).month() < 3)
            continue;
        MovementRecord corrected = record;
        const auto rate = ExciseRateInForce(folders, record.MovementDate);
        // The new degree is the recorded one plus 0.5, recomputed with default ExciseRules and the
        // rate in force on the movement date.
        const BrewAmounts amounts = ComputeBrewAmounts(record.Litres, record.DegreesPlato + 0.5, ExciseRules{},
                                                       rate, 0);
        corrected.DegreesPlato = amounts.degreesPlato;
        corrected.HectolitreDegrees = amounts.hectolitreDegrees;
        corrected.Excise = amounts.excise;
        corrected.Note = QStringLiteral("Grado Plato rilevato in laboratorio");
        RectifyMovement(path, record, layout::padded(corrected), RectifyKind::Modify,
                        QStringLiteral("Grado Plato errato"), op);
        return;
    }
}

int writeTaxRecords(const Folders &folders, int year, const QDate &lastDay, Operator &op)
{
    const QString yearText = QString::number(year);
    int written = 0;
    // Periods are taken in PeriodCodes order, and the loop stops at the first that is unknown or
    // ends after lastDay, so only finished periods get a record.
    for (const QString &period : PeriodCodes()) {
        const auto limits = LimitsOfPeriod(period, year);
        if (!limits || limits->last > lastDay)
            break;
        const PeriodTotal total = ComputePeriodTotal(folders, year, *limits);
        const QString chapter = ChapterInForce(folders, limits->last);
        StoreTaxRecord(folders, TaxEntryMode::Insert, ExciseSummaryRecord(yearText, period, chapter, total.amount, {}),
                       {}, {}, op);
        ++written;
        // Period 02 also gets a late-payment record, which is counted in written.
        if (period == u"02") {
            // February's excise was paid twelve days late.
            LatePaymentFigures late;
            late.minimumSanction = 25;
            late.reductionPercentage = 10;
            // With a period total of 1,000, the sanction is 1000 × 0.30 × 0.10 = 30.00 and the
            // interest is 1000 × 0.025 × 12 / 365 = 0.82.
            late.sanctionAmount = RoundTo(total.amount * 0.30 * 0.10, 2);
            late.legalInterestRate = 2.5;
            late.daysElapsed = 12;
            late.interestAmount = RoundTo(total.amount * 0.025 * 12 / 365, 2);
            late.paymentDate = dates::fromDate(QDate(year, 4, 28));
            StoreTaxRecord(folders, TaxEntryMode::Insert,
                           LatePaymentRecord(yearText, period, chapter, late, QStringLiteral("Ravvedimento operoso")),
                           {}, {}, op);
            ++written;
        }
    }
    return written;
}

} // namespace

DemoSummary WriteDemoBrewery(const Folders &folders, const DemoOptions &options, Operator &op)
{
    if (options.year < FirstReferenceYear || options.year > LastReferenceYear)
        throw std::invalid_argument("the year must be between 2008 and 2060");
    if (options.movements < 1)
        throw std::invalid_argument("at least one movement is needed");
    const QDate first(options.year, 1, 1);
    QDate last(options.year, 12, 31);
    // A lastDay in another year, or none at all, leaves the books covering the whole year.
    if (options.lastDay.isValid() && options.lastDay.year() == options.year)
        last = options.lastDay;
    const QString rgm = folders.yearFile(options.year, QStringLiteral("RGM"));
    // A missing file has size 0, so a fresh folder passes, while a non-empty RGM of the year is
    // refused before anything is written.
    if (QFileInfo(rgm).size() > 0)
        throw std::invalid_argument("the folder already holds books of that year");

    // Folders, default tables, company, configuration and code tables are all written before
    // buildBooks, which reads the protocol and excise rate from them.
    folders.create();
    installDefaultTableFiles(folders);
    writeCompany(folders);
    writeConfiguration(folders);
    writeTables(folders, options.year, op);

    const std::vector<QDate> days = workingDays(first, last);
    // A lastDay early in January can leave no working day, e.g. a year starting on Saturday with
    // lastDay on the 1st.
    if (days.empty())
        throw std::invalid_argument("no working day in the year up to the last day");
    Books books = buildBooks(folders, options, days);
    // The vectors are moved into the files; only books.summary is used afterwards.
    InsertMovements(rgm, std::move(books.register_), op);
    InsertMovements(materialMovementsPath(folders, options.year), std::move(books.materials), op);

    // One flow a month, sent on the fifth of the next, for every month that is over.
    const QString der = taxRecordsPath(folders, QString::number(options.year));
    qint32 flow = 0;
    // The month of last is left open. A last day in December stamps months 1 to 11 with flows 1 to
    // 11, each sent five days after its month ends; monthEnd gives 29 February in a leap year.
    for (int month = 1; month < last.month(); ++month) {
        const QDate monthEnd = QDate(options.year, month, 1).addMonths(1).addDays(-1);
        stampFlow(rgm, ++flow, monthEnd, monthEnd.addDays(5), op);
    }
    // This runs after the register is stamped, because only sent productions can be rectified.
    rectifyOneProduction(folders, options.year, op);
    // Tax records are written once the rectified production is in the register, with the same last
    // day bounding the periods.
    books.summary.taxRecords = writeTaxRecords(folders, options.year, last, op);
    for (int month = 1; month < last.month(); ++month) {
        const QDate monthEnd = QDate(options.year, month, 1).addMonths(1).addDays(-1);
        // The tax file uses the month as flow number, which equals the register flow of the same
        // month because both count from 1.
        stampFlow(der, month, monthEnd, monthEnd.addDays(5), op);
    }
    return books.summary;
}
