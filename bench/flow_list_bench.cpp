// The list of records a flow can carry, for a year of 10,000 movements whose last month is
// still unsent: the program's way (each year file read whole, the candidate file written once)
// and the literal record-by-record way (each year file read one record at a time, every unsent
// record appended to the candidate file with a write of its own). Both must write the same
// candidate file and the same list; then their times and ratio are printed.

#include "demo_year.h"
#include "ratio_reporter.h"

#include "movements/movement_record.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "telematic/flow_candidates.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

const QDate Today(DemoYear::Year + 1, 1, 15);

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// Reads `path` one record at a time, appending each unsent record to `candidates` as it goes.
void appendUnsent(const QString &path, QFile &candidates, FlowCandidates &list, bool warnLater)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open " + path.toStdString());
    const double today = dates::fromDate(Today);
    while (!file.atEnd()) {
        const QByteArray bytes = file.read(MovementRecord::Size);
        if (bytes.size() != MovementRecord::Size)
            break;
        const auto record = layout::fromBytes<MovementRecord>(bytes);
        if (record.FlowNumber != 0)
            continue;
        candidates.write(bytes);
        list.records.push_back(record);
        list.rows << FlowCandidateRow(record);
        if (warnLater && today < RoundTo(record.MovementDate, 0))
            list.laterThanToday = true;
    }
}

FlowCandidates literalFlowList(const Folders &folders, const QString &year)
{
    QFile candidates(FlowCandidatesPath(folders));
    if (!candidates.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the candidate file");
    FlowCandidates list;
    appendUnsent(folders.yearFile(year, QStringLiteral("RGM")), candidates, list, true);
    appendUnsent(folders.yearFile(year, QStringLiteral("DER")), candidates, list, false);
    return list;
}

QString year()
{
    return QString::number(DemoYear::Year);
}

void FlowListWholeFile(benchmark::State &state)
{
    const DemoYear &demo = DemoYear::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildFlowCandidates(demo.folders, year(), Today));
}

void FlowListRecordByRecord(benchmark::State &state)
{
    const DemoYear &demo = DemoYear::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(literalFlowList(demo.folders, year()));
}

BENCHMARK(FlowListWholeFile)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FlowListRecordByRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Both ways must write the same candidate file and offer the same entries.
bool sameResult(int &offered)
{
    const DemoYear &demo = DemoYear::instance();
    const FlowCandidates ours = BuildFlowCandidates(demo.folders, year(), Today);
    const QByteArray oursFile = readBytes(FlowCandidatesPath(demo.folders));
    const FlowCandidates literal = literalFlowList(demo.folders, year());
    const QByteArray literalFile = readBytes(FlowCandidatesPath(demo.folders));
    offered = int(ours.rows.size());
    if (oursFile != literalFile || ours.rows != literal.rows || ours.laterThanToday != literal.laterThanToday) {
        std::fprintf(stderr, "flow list: the two ways give different lists\n");
        return false;
    }
    return !ours.rows.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int offered = 0;
    if (!sameResult(offered))
        return 1;
    std::printf("%d unsent records offered from a year of %d movements\n", offered, DemoYear::Movements);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("flow list", "FlowListWholeFile", "FlowListRecordByRecord", "record by record");
    benchmark::Shutdown();
    return 0;
}
