// Inserting and rectifying one movement in a year of 10,000, the program's way (the whole file
// read once, changed in memory, replaced once and crash-safe) and the literal record-by-record
// way (the position sought one record read at a time, every following record moved one place
// with a read and a write of its own, the file changed in place). Both must leave the same
// bytes; then their times and ratios are printed.

#include "demo_year.h"
#include "ratio_reporter.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/dates.h"
#include "recordstore/lock_file.h"
#include "recordstore/numbers.h"

#include <QFile>

#include <cstdio>

namespace {

using Bytes = QByteArray;

Bytes readBytes(const QString &path)
{
    QFile file(path);
    // A failed open throws rather than returning no bytes, which would otherwise be written back
    // as an empty year.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the year file");
    return file.readAll();
}

void writeBytes(const QString &path, const Bytes &bytes)
{
    QFile file(path);
    // A short write also throws, so a year restored only in part is never timed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the year file");
}

// One record of an open file, read or written at its place.
MovementRecord readRecord(QFile &file, qint64 index)
{
    // The record's place is index times MovementRecord::Size, so indexes count whole records from
    // the start of the file.
    file.seek(index * MovementRecord::Size);
    return layout::fromBytes<MovementRecord>(file.read(MovementRecord::Size));
}

void writeRecord(QFile &file, qint64 index, const MovementRecord &record)
{
    file.seek(index * MovementRecord::Size);
    file.write(layout::toBytes(layout::padded(record)));
}

// Moves the records from `from` to the end `places` places towards the end, last one first.
void shiftTowardsEnd(QFile &file, qint64 from, qint64 count, int places)
{
    // The loop runs from the last record back to `from`, so each record is read before the one
    // behind it overwrites it. Example: count 5, from 2, places 1 moves 4 to 5, then 3 to 4, then
    // 2 to 3, leaving slot 2 free. Going forwards would copy record 2 over every later slot.
    for (qint64 j = count - 1; j >= from; --j)
        writeRecord(file, j + places, readRecord(file, j));
}

bool is(const QString &field, QStringView value)
{
    // Padded fields are trimmed first, so "I " matches "I".
    return QStringView(field).trimmed() == value;
}

void literalInsert(const QString &path, MovementRecord record, Operator &op)
{
    // The lock is held until the function returns, across the search, the shift and the write.
    const LockFile lock(path, op);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    // The record count is taken once, before the file grows.
    const qint64 count = file.size() / MovementRecord::Size;
    qint32 largestNumber = 0;
    qint32 largestRegistration = 0;
    // Starting at count means the new record is appended when no stored record qualifies.
    qint64 position = count;
    const double day = RoundTo(record.MovementDate, 0);
    // One pass finds the largest record number, the largest registration number among records that
    // CountsForRegistration, and the insertion point.
    for (qint64 i = 0; i < count; ++i) {
        const MovementRecord stored = readRecord(file, i);
        largestNumber = std::max(largestNumber, stored.RecordNumber);
        if (CountsForRegistration(stored))
            largestRegistration = std::max(largestRegistration, stored.RegistrationNumber);
        const double storedDay = RoundTo(stored.MovementDate, 0);
        // Once found, the position stays fixed, but the loop goes on so the two maxima still see
        // every record.
        if (position != count)
            continue;
        // The new record goes before the first stored record that is either on a later day and an
        // unsuperseded "I" request, or on the same day with a MeterStart at or past the new
        // MeterEnd. Example: a new record ending at meter 1000 goes before a same-day record
        // starting at 1000.
        if ((storedDay > day && is(stored.RequestType, u"I") && !IsSuperseded(stored))
            || (storedDay == day && stored.MeterStart >= record.MeterEnd))
            position = i;
    }
    // Each number is one above the largest stored, so an empty file gives 1 and 1.
    record.RecordNumber = largestNumber + 1;
    record.RegistrationNumber = largestRegistration + 1;
    // The date is stored as a whole day, the same value the search compared.
    record.MovementDate = day;
    shiftTowardsEnd(file, position, count, 1);
    writeRecord(file, position, record);
}

void literalRectify(const QString &path, const MovementRecord &selected, MovementRecord newRecord, const QString &note,
                    Operator &op)
{
    // The selected record is found again by RecordNumber only, and the last record with that
    // number wins. The largest number is taken in the same pass.
    const LockFile lock(path, op);
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    const qint64 count = file.size() / MovementRecord::Size;
    qint32 largest = 0;
    qint64 index = -1;
    for (qint64 i = 0; i < count; ++i) {
        const MovementRecord stored = readRecord(file, i);
        largest = std::max(largest, stored.RecordNumber);
        if (stored.RecordNumber == selected.RecordNumber)
            index = i;
    }
    // The stored record is used, not `selected`. It is marked "C", given the note, and written
    // back in its own place.
    MovementRecord rectified = readRecord(file, index);
    rectified.StatusMark = QStringLiteral("C");
    rectified.Note = note;
    // The copy is a "C" request for the rectified record. It gets the next free number, points
    // back to the rectified one and has its flow cleared.
    MovementRecord copy = rectified;
    copy.RecordNumber = largest + 1;
    copy.RectifiedRecordNumber = rectified.RecordNumber;
    copy.StatusMark = QStringLiteral(" ");
    copy.FlowDate = 0;
    copy.FlowNumber = 0;
    copy.RequestType = QStringLiteral("C");
    copy.Note = note;
    // The new record takes the number after the copy and the rectified record's registration
    // number. It is marked "R" as an "I" request with no flow.
    newRecord.RecordNumber = largest + 2;
    newRecord.RectifiedRecordNumber = rectified.RecordNumber;
    newRecord.StatusMark = QStringLiteral("R");
    newRecord.RequestType = QStringLiteral("I");
    newRecord.FlowDate = 0;
    newRecord.FlowNumber = 0;
    newRecord.RegistrationNumber = rectified.RegistrationNumber;
    // First the rectified record is rewritten, then everything after it moves two places, then the
    // copy and the new record fill the freed slots. Example: index 10 of 100 moves records 11 to
    // 99 into 13 to 101, with the copy at 11 and the new record at 12.
    writeRecord(file, index, rectified);
    shiftTowardsEnd(file, index + 1, count, 2);
    writeRecord(file, index + 1, copy);
    writeRecord(file, index + 2, newRecord);
}

// Built once and shared by the checks and every benchmark. `original` is the untouched year,
// restored before each run.
struct Subjects {
    Bytes original;
    MovementRecord added;    // a production of mid-June, between two stored movements
    MovementRecord selected; // a sent production of June
    MovementRecord corrected;
    QString note = QStringLiteral("Grado Plato errato");

    Subjects()
    {
        const DemoYear &year = DemoYear::instance();
        original = readBytes(year.rgm());
        // The first sent production that counts for registration, dated from the middle of June
        // on, becomes the record to rectify.
        for (const MovementRecord &r : ReadMovements(year.rgm())) {
            if (r.CauseCode == u"114" && IsSent(r) && CountsForRegistration(r)
                && dates::toDate(r.MovementDate) >= QDate(DemoYear::Year, 6, 15)) {
                selected = r;
                break;
            }
        }
        // `added` copies `selected` but ends its meter exactly where `selected` starts. That makes
        // `selected` meet the same-day rule of the position search, so the new record lands no
        // later than `selected`.
        added = layout::padded(selected);
        // Number and flow are cleared because the insert assigns them.
        added.RecordNumber = 0;
        added.FlowNumber = 0;
        added.FlowDate = 0;
        added.MeterStart = selected.MeterStart - 1;
        added.MeterEnd = selected.MeterStart;
        corrected = layout::padded(selected);
        // The correction differs from `selected` only by half a degree Plato.
        corrected.DegreesPlato += 0.5;
    }

    static Subjects &instance()
    {
        static Subjects subjects;
        return subjects;
    }
};

// Each iteration restores the original year with timing paused, so every run changes the same file
// and only the operation is timed.
template <class Operation>
void timeOnFreshYear(benchmark::State &state, Operation operation)
{
    const DemoYear &year = DemoYear::instance();
    const Subjects &s = Subjects::instance();
    UnattendedOperator op;
    for (auto _ : state) {
        state.PauseTiming();
        writeBytes(year.rgm(), s.original);
        state.ResumeTiming();
        operation(year.rgm(), op);
    }
    // The final restore leaves the year untouched for the next benchmark.
    writeBytes(year.rgm(), s.original);
}

void InsertOneReadOneWrite(benchmark::State &state)
{
    timeOnFreshYear(state, [](const QString &path, Operator &op) {
        InsertMovement(path, Subjects::instance().added, nullptr, op);
    });
}

void InsertRecordByRecord(benchmark::State &state)
{
    timeOnFreshYear(state, [](const QString &path, Operator &op) { literalInsert(path, Subjects::instance().added, op); });
}

void RectifyOneReadOneWrite(benchmark::State &state)
{
    timeOnFreshYear(state, [](const QString &path, Operator &op) {
        const Subjects &s = Subjects::instance();
        RectifyMovement(path, s.selected, s.corrected, RectifyKind::Modify, s.note, op);
    });
}

void RectifyRecordByRecord(benchmark::State &state)
{
    timeOnFreshYear(state, [](const QString &path, Operator &op) {
        const Subjects &s = Subjects::instance();
        literalRectify(path, s.selected, s.corrected, s.note, op);
    });
}

// Fixed iteration counts are used; the record-by-record versions get fewer because each run does
// thousands of seeks.
BENCHMARK(InsertOneReadOneWrite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(InsertRecordByRecord)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RectifyOneReadOneWrite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RectifyRecordByRecord)->Unit(benchmark::kMillisecond)->Iterations(5);

// Both ways must leave the same file before their times mean anything.
bool sameResult(const char *what, const std::function<void(const QString &, Operator &)> &ours,
                const std::function<void(const QString &, Operator &)> &literal)
{
    const DemoYear &year = DemoYear::instance();
    const Subjects &s = Subjects::instance();
    UnattendedOperator op;
    // The order is restore, run the program's way, keep its bytes, restore, run the literal way,
    // compare. Each way starts from the same year.
    writeBytes(year.rgm(), s.original);
    ours(year.rgm(), op);
    const Bytes expected = readBytes(year.rgm());
    writeBytes(year.rgm(), s.original);
    literal(year.rgm(), op);
    const Bytes found = readBytes(year.rgm());
    // Restoring again means the benchmarks start from the original year, not a changed one.
    writeBytes(year.rgm(), s.original);
    if (expected != found)
        std::fprintf(stderr, "%s: the two ways leave different files\n", what);
    return expected == found;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const Subjects &s = Subjects::instance();
    // && stops at the first disagreement, so rectify is not checked when insert already differs.
    const bool same =
        sameResult("insert",
                   [&](const QString &path, Operator &op) { InsertMovement(path, s.added, nullptr, op); },
                   [&](const QString &path, Operator &op) { literalInsert(path, s.added, op); })
        && sameResult("rectify",
                      [&](const QString &path, Operator &op) {
                          RectifyMovement(path, s.selected, s.corrected, RectifyKind::Modify, s.note, op);
                      },
                      [&](const QString &path, Operator &op) { literalRectify(path, s.selected, s.corrected, s.note, op); });
    if (!same)
        return 1;
    // The record count is the original byte size divided by the record size.
    std::printf("%lld records in the year file\n", qint64(s.original.size() / MovementRecord::Size));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each printed ratio is record-by-record time over the program's time.
    reporter.printRatio("insert", "InsertOneReadOneWrite", "InsertRecordByRecord", "record by record");
    reporter.printRatio("rectify", "RectifyOneReadOneWrite", "RectifyRecordByRecord", "record by record");
    benchmark::Shutdown();
    return 0;
}
