// The annual balance of a year of 10,000 movements (raw-material totals from every MPR file up
// to the year, beer types and meters from its RGM file): the program's way (each file read
// whole, the totals kept in memory, TOTALI.MP and COTTE.DAT written once) and the literal
// record-by-record way (each movement read on its own, its total looked up in the work file
// from the start one record at a time and rewritten in place, or appended). Both must write the
// same work files and the same figures; then their times and ratio are printed.

#include "demo_year.h"
#include "ratio_reporter.h"

#include "movements/movement_record.h"
#include "recordstore/numbers.h"
#include "reports/material_balance.h"
#include "reports/material_register_book.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

// Reads the whole file into memory. A file that cannot be opened throws, so an unreadable work
// file never turns into an empty byte array that could compare equal to another.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// An open typed file used one record at a time, as the literal way does.
class RecordByRecord {
public:
    // The default read-write mode lets the same class serve both the movement files it reads and
    // the work files it rewrites. A failed open throws instead of looking like a file of zero
    // records.
    explicit RecordByRecord(const QString &path, QIODevice::OpenMode mode = QIODevice::ReadWrite)
        : m_file(path)
    {
        if (!m_file.open(mode))
            throw std::runtime_error("cannot open " + path.toStdString());
    }

    // Only whole records count, because of the integer division: a file two and a half records
    // long gives 2.
    qint64 count() const { return m_file.size() / MovementRecord::Size; }

    // Every call does its own seek and read, which is the per-record cost the literal way is meant
    // to pay.
    MovementRecord read(qint64 index)
    {
        m_file.seek(index * MovementRecord::Size);
        return layout::fromBytes<MovementRecord>(m_file.read(MovementRecord::Size));
    }

    // Writing at index count() lengthens the file by one record, which is how the literal way
    // appends.
    void write(qint64 index, const MovementRecord &record)
    {
        m_file.seek(index * MovementRecord::Size);
        m_file.write(layout::toBytes(layout::padded(record)));
    }

private:
    QFile m_file;
};

void addTo(double &sum, double amount)
{
    // Rounding after every addition, not once at the end, ties the total to the order of the
    // additions. The work files are compared byte for byte, so both ways must round at the same
    // steps.
    sum = RoundTo(sum + amount, 5);
}

// The index of the first work-file record whose `field` equals the movement's, or -1.
template <class Field>
qint64 findInWorkFile(RecordByRecord &work, const MovementRecord &movement, Field field)
{
    // The scan starts at record 0 for every movement and asks count() again on each pass. With n
    // totals this is up to n reads per movement, and the totals grow as new products appear.
    for (qint64 i = 0; i < work.count(); ++i) {
        // The field is compared through a pointer to member. The first match wins, so a later
        // record with the same value is never reached.
        if (work.read(i).*field == movement.*field)
            return i;
    }
    return -1;
}

void literalMaterialTotals(const Folders &folders, int year)
{
    // Truncate empties the totals file, so each run starts from no totals. Without it, a second
    // run would add on top of the first.
    RecordByRecord totals(materialTotalsPath(folders), QIODevice::ReadWrite | QIODevice::Truncate);
    // Every year from FirstMaterialYear up to the balance year is read, including the balance year
    // itself.
    for (int fileYear = FirstMaterialYear; fileYear <= year; ++fileYear) {
        RecordByRecord movements(folders.yearFile(fileYear, QStringLiteral("MPR")));
        for (qint64 m = 0; m < movements.count(); ++m) {
            const MovementRecord movement = movements.read(m);
            const double amount = RoundTo(movement.Amount, 5);
            // Products are matched on ProductCode only.
            qint64 index = findInWorkFile(totals, movement, &MovementRecord::ProductCode);
            MovementRecord total = movement;
            // A new total is the movement with its three sums zeroed. Its index is count(), so the
            // write below appends it.
            if (index < 0) {
                index = totals.count();
                total.HectolitreDegrees = 0;
                total.YieldCoefficient = 0;
                total.Litres = 0;
            } else {
                total = totals.read(index);
            }
            // Earlier years fold into HectolitreDegrees as one signed balance: loads add and other
            // movements subtract. In the balance year, loads and other movements are kept apart in
            // YieldCoefficient and Litres. Example: an earlier-year load of 10 and an unload of 4
            // leave HectolitreDegrees at 6.
            if (fileYear < year)
                addTo(total.HectolitreDegrees, isMaterialLoad(movement) ? amount : -amount);
            else if (isMaterialLoad(movement))
                addTo(total.YieldCoefficient, amount);
            else
                addTo(total.Litres, amount);
            // The total is written back after every movement, so the next movement of the same
            // product reads the updated figure.
            totals.write(index, total);
        }
    }
}

BeerBalance literalBeerBalance(const Folders &folders, int year, bool energyMeter)
{
    // The types file is truncated, so types from a previous run are gone before this one starts.
    RecordByRecord types(beerTypesPath(folders), QIODevice::ReadWrite | QIODevice::Truncate);
    RecordByRecord movements(folders.yearFile(year, QStringLiteral("RGM")));
    BeerBalance balance;
    // energyMeter decides which meter pair the movements before the first 114 feed.
    bool meterIsEnergy = energyMeter;
    for (qint64 m = 0; m < movements.count(); ++m) {
        const MovementRecord movement = movements.read(m);
        // Only "I" requests count, and records marked "C" are skipped.
        if (movement.RequestType.trimmed() != u"I" || movement.StatusMark.trimmed() == u"C")
            continue;
        const QString cause = movement.CauseCode.trimmed();
        const qint32 advance = movement.MeterEnd - movement.MeterStart;
        // A 114 with a YieldCoefficient other than 1 switches to the energy meter. The choice
        // holds for this movement and all later ones until another 114 changes it.
        if (cause == u"114") {
            meterIsEnergy = movement.YieldCoefficient != 1;
            addTo(balance.YearLitres, movement.Litres);
            // Beer types are keyed by Description. A new type is the movement copied whole, with
            // FlowNumber used as a movement count (1) and RegistrationNumber as its meter advance.
            // A known type adds 1, its litres and the advance.
            const qint64 index = findInWorkFile(types, movement, &MovementRecord::Description);
            if (index < 0) {
                MovementRecord type = movement;
                type.FlowNumber = 1;
                type.RegistrationNumber = advance;
                types.write(types.count(), type);
            } else {
                MovementRecord type = types.read(index);
                type.FlowNumber += 1;
                addTo(type.Litres, movement.Litres);
                type.RegistrationNumber += advance;
                types.write(index, type);
            }
        } else if (cause == u"129") {
            (meterIsEnergy ? balance.EnergyWashAdvance : balance.LitreWashAdvance) += advance;
        }
        // The first reading is set only while it is zero, so it holds the first nonzero
        // MeterStart. This runs for every counted movement, not only causes 114 and 129.
        auto &first = meterIsEnergy ? balance.INIENE : balance.INICON;
        if (!first)
            first = movement.MeterStart;
        (meterIsEnergy ? balance.FINENE : balance.FINCON) = movement.MeterEnd;
    }
    // Each final reading is overwritten by every counted movement, so it ends as the MeterEnd of
    // the last one.
    return balance;
}

void BalanceWholeFile(benchmark::State &state)
{
    const DemoYear &demo = DemoYear::instance();
    for (auto _ : state) {
        // The program's functions take "L" for the meter where the literal way takes false.
        // sameResult checks that the two give the same figures.
        benchmark::DoNotOptimize(loadMaterialTotals(demo.folders, DemoYear::Year));
        benchmark::DoNotOptimize(loadBeerBalance(demo.folders, DemoYear::Year, QStringLiteral("L")));
    }
}

void BalanceRecordByRecord(benchmark::State &state)
{
    const DemoYear &demo = DemoYear::instance();
    for (auto _ : state) {
        // This leaves its result only in the work file it rewrites, so there is no value to pass
        // to DoNotOptimize.
        literalMaterialTotals(demo.folders, DemoYear::Year);
        benchmark::DoNotOptimize(literalBeerBalance(demo.folders, DemoYear::Year, false));
    }
}

// MinTime(1.0) lets the library repeat each benchmark for at least one second.
BENCHMARK(BalanceWholeFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BalanceRecordByRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);

bool sameFigures(const BeerBalance &a, const BeerBalance &b)
{
    // Plain == on doubles, so any difference in rounding order makes the two ways disagree.
    return a.YearLitres == b.YearLitres && a.INICON == b.INICON && a.FINCON == b.FINCON && a.INIENE == b.INIENE
        && a.FINENE == b.FINENE && a.LitreWashAdvance == b.LitreWashAdvance && a.EnergyWashAdvance == b.EnergyWashAdvance;
}

// Both ways must write the same work files and reach the same figures.
bool sameResult(qsizetype &materials, qsizetype &beerTypes)
{
    const DemoYear &demo = DemoYear::instance();
    const Folders &folders = demo.folders;
    // The program's way runs first here.
    materials = qsizetype(loadMaterialTotals(folders, DemoYear::Year).size());
    const BeerBalance ours = loadBeerBalance(folders, DemoYear::Year, QStringLiteral("L"));
    beerTypes = qsizetype(ours.beerTypes.size());
    // Its files are read into memory before the literal way overwrites the same paths. Reading
    // them afterwards would compare the literal files with themselves.
    const QByteArray oursTotals = readBytes(materialTotalsPath(folders));
    const QByteArray oursTypes = readBytes(beerTypesPath(folders));
    literalMaterialTotals(folders, DemoYear::Year);
    const BeerBalance literal = literalBeerBalance(folders, DemoYear::Year, false);
    if (oursTotals != readBytes(materialTotalsPath(folders)) || oursTypes != readBytes(beerTypesPath(folders))
        || !sameFigures(ours, literal)) {
        std::fprintf(stderr, "balance: the two ways give different results\n");
        return false;
    }
    // Equal but empty results still fail, so a year that yields no raw materials or no beer types
    // cannot pass.
    return materials > 0 && beerTypes > 0;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    qsizetype materials = 0;
    qsizetype beerTypes = 0;
    // The check runs before any timing. A disagreement exits with 1, so no times are printed for
    // results that differ.
    if (!sameResult(materials, beerTypes))
        return 1;
    std::printf("%lld raw materials and %lld beer types from a year of %d movements\n", qint64(materials),
                qint64(beerTypes), DemoYear::Movements);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio printed is record-by-record time divided by whole-file time.
    reporter.printRatio("annual balance", "BalanceWholeFile", "BalanceRecordByRecord", "record by record");
    benchmark::Shutdown();
    return 0;
}
