// The production register of a generated year of 10,000 movements, drawn twice in one run:
// from one reading of the year file (as the program does) and from a literal scan of the whole
// file for every day of the year. Prints both times and their ratio.

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"
#include "reports/production_register_files.h"
#include "reports/production_register_layout.h"
#include "reports/recording_canvas.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

// This count also sets the date spread of the generated movements.
constexpr int MovementCount = 10'000;
const RegisterRange WholeYear{QDate(2015, 1, 1), QDate(2015, 12, 31)};

MovementRecord movement(int number)
{
    MovementRecord m;
    ClearMovement(m);
    // 10,000 movements over 365 days, in date order as the entry screens store them.
    const QDate day = WholeYear.RangeStart.addDays(qint64(number) * 365 / MovementCount);
    // Three movements in four are productions (114). Every fourth, from number 0, is a washing
    // (129).
    const bool brew = number % 4 != 0;
    m.RecordNumber = number + 1;
    m.RegistrationNumber = number + 1;
    m.MovementDate = dates::fromDate(day);
    m.RecordKind = QStringLiteral("C");
    // Every 97th movement from 0 is marked "C" and the one after it is a "C" request, so the file
    // carries rectified records that isRegisterRow must judge.
    m.RequestType = number % 97 == 1 ? QStringLiteral("C") : QStringLiteral("I");
    m.StatusMark = number % 97 == 0 ? QStringLiteral("C") : QStringLiteral(" ");
    m.CauseCode = brew ? QStringLiteral("114") : QStringLiteral("129");
    m.ProductCode = brew ? QStringLiteral("B000-22030001-00-0000") : QStringLiteral("22021000");
    m.Description = brew ? QStringLiteral("BIRRA CHIARA") : QString();
    m.DegreesPlato = brew ? 12.5 : 0;
    m.YieldCoefficient = 1;
    // Example for number 1: litres 1001.25, hectolitre degrees 1001.25 * 12.5 / 100 = 125.15625,
    // excise 125.15625 * 2.99 = 374.2171875, rounded to 374.22.
    m.Litres = brew ? 1000 + number % 500 + 0.25 : 0;
    m.HectolitreDegrees = brew ? RoundTo(m.Litres * 12.5 / 100, 5) : 0;
    m.Excise = brew ? RoundTo(m.HectolitreDegrees * 2.99, 2) : 0;
    // Meters are 1500 apart with an advance of 1400, so they never overlap. Number 2 runs from
    // 3000 to 4400.
    m.MeterStart = number * 1500;
    m.MeterEnd = number * 1500 + 1400;
    m.Note = m.StatusMark == u"C" ? QStringLiteral("Rettifica della lettura") : QString();
    PadMovement(m);
    return m;
}

struct GeneratedYear {
    QTemporaryDir dir;
    Folders folders;
    RegisterSheet sheet;

    // The year is built once per program, through generatedYear.
    GeneratedYear()
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        folders = Folders::forProgramFolder(dir.path());
        folders.temp = QDir(dir.path()).absoluteFilePath(QStringLiteral("TEMP_VELARDO"));
        // The folders are created before the year file is written into them.
        folders.create();
        std::vector<MovementRecord> year;
        for (int i = 0; i < MovementCount; ++i)
            year.push_back(movement(i));
        // The whole year is written in one call.
        TypedRecordFile<MovementRecord>(folders.yearFile(2015, QStringLiteral("RGM"))).writeAll(year);
        sheet.range = WholeYear;
        sheet.officeText = QStringLiteral("UFFICIO DELLE DOGANE");
        sheet.AuthorisedCodes = QStringLiteral("B000-2203 / ");
    }
};

GeneratedYear &generatedYear()
{
    // A function-local static, so the year is built on first use and shared by the check and both
    // benchmarks.
    static GeneratedYear year;
    return year;
}

// The register's content as a reading of the whole year file for every day gives it.
RegisterBook dayByDayBook(const Folders &folders, const RegisterRange &range)
{
    RegisterBook book;
    const double first = dates::fromDate(range.RangeStart);
    // Movements dated before the range start, and taken by isRegisterRow, add to the year's load.
    for (const MovementRecord &m : readProductionYear(folders, range.RegisterYear())) {
        if (RoundTo(m.MovementDate, 0) < first && isRegisterRow(m))
            book.YearLoad.add(loadOf(m));
    }
    // For each day of the range the whole year file is read again: 365 full readings of 10,000
    // records for a year.
    for (QDate day = range.RangeStart; day <= range.RangeEnd; day = day.addDays(1)) {
        RegisterDay taken{day, {}};
        const double value = dates::fromDate(day);
        for (const MovementRecord &m : readProductionYear(folders, range.RegisterYear())) {
            // Dates are compared as whole days.
            if (RoundTo(m.MovementDate, 0) == value && isRegisterRow(m))
                taken.movements.push_back(m);
        }
        // Day notes are written for every day, even days without movements.
        writeDayNotes(folders, taken.notes());
        // Days with no rows are left out of the book.
        if (!taken.movements.empty())
            book.days.push_back(std::move(taken));
    }
    return book;
}

void drawBook(const RegisterSheet &sheet, const RegisterBook &book)
{
    // Drawing goes to a RecordingCanvas, so no file is produced.
    RecordingCanvas canvas(RegisterOrientation);
    drawProductionRegister(canvas, sheet, book);
    // Passing the page count to DoNotOptimize keeps the drawing from being optimised away.
    benchmark::DoNotOptimize(canvas.pageCount());
}

void OneReadingOfTheYear(benchmark::State &state)
{
    GeneratedYear &year = generatedYear();
    for (auto _ : state)
        drawBook(year.sheet, loadRegisterBook(year.folders, WholeYear));
}

void ReadingTheYearForEveryDay(benchmark::State &state)
{
    GeneratedYear &year = generatedYear();
    for (auto _ : state)
        drawBook(year.sheet, dayByDayBook(year.folders, WholeYear));
}

// The day-by-day reading runs once, the single reading three times.
BENCHMARK(OneReadingOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadingTheYearForEveryDay)->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps the real time of each benchmark so that the ratio can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The console output is kept. Each run's adjusted real time is then stored by function
        // name, and a later run with the same name replaces it.
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    double time(const std::string &name) const
    {
        // A name that never ran, for example one removed by a filter, gives 0. main then prints no
        // ratio.
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // Both ways must print the same register before their times mean anything.
    GeneratedYear &year = generatedYear();
    const RegisterBook once = loadRegisterBook(year.folders, WholeYear);
    const RegisterBook daily = dayByDayBook(year.folders, WholeYear);
    // Days are compared with ==. The year's litres are compared after FormatNumber, not as raw
    // doubles.
    if (!(once.days == daily.days) || FormatNumber(once.YearLoad.litres, 0, 0) != FormatNumber(daily.YearLoad.litres, 0, 0)) {
        std::fprintf(stderr, "the two readings give different registers\n");
        return 1;
    }
    std::printf("%d movements, %zu days with rows\n", MovementCount, once.days.size());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double single = reporter.time("OneReadingOfTheYear");
    const double daily_ = reporter.time("ReadingTheYearForEveryDay");
    // No ratio is printed unless both times are known, which also avoids dividing by zero.
    if (single > 0 && daily_ > 0) {
        std::printf("one reading: %.1f ms, a reading per day: %.1f ms, ratio %.1f\n", single, daily_,
                    daily_ / single);
    }
    benchmark::Shutdown();
    return 0;
}
