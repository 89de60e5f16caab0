// One workstation in a test of several: works on the same RGM file as the others, choosing
// records from a lock-free read as an operator would and changing them through the record
// operations. Prints one line per record it took out of the unsent ones:
//   sent <DocumentNumber>      a flow carried it (stamped under the lock, re-checked)
//   cancelled <DocumentNumber> removed as unsent
// Usage: movement_worker FILE SEED ITERATIONS

#include "movements/cancellation.h"
#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/lock_file.h"
#include "recordstore/operator.h"
#include "recordstore/record_file.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

// Waits for the other workstation's lock without ever taking it over.
class PatientOperator : public Operator {
public:
    void info(const QString &) override { QThread::usleep(200 + QRandomGenerator::global()->bounded(800)); }
    bool warning(const QString &) override { return true; }
    bool question(const QString &) override { return false; }
};

using MovementFile = TypedRecordFile<MovementRecord>;

// What the flow creation does to a listed record: under the lock, and only when the record is
// still there as listed and unsent.
bool send(const QString &path, const MovementRecord &listed, Operator &op)
{
    const LockFile lock(path, op);
    const MovementFile file(path);
    auto records = file.readAll();
    for (MovementRecord &record : records) {
        if (record.RecordNumber != listed.RecordNumber)
            continue;
        if (IsSent(record) || layout::toBytes(layout::trimmed(record)) != layout::toBytes(layout::trimmed(listed)))
            return false;
        record.FlowNumber = 7;
        record.FlowDate = record.MovementDate + 1;
        file.writeAll(records);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString path = args[1];
    QRandomGenerator random(args[2].toUInt());
    const int iterations = args[3].toInt();
    const CancellationMode cancelling = *cancellationMode(u'C');
    PatientOperator op;
    QTextStream out(stdout);

    for (int i = 0; i < iterations; ++i) {
        // The list an operator chooses from, read without the lock.
        std::vector<MovementRecord> listed;
        for (const MovementRecord &record : MovementFile(path).readIfPresent())
            if (!IsSent(record))
                listed.push_back(record);
        if (listed.empty())
            break;
        const MovementRecord chosen = listed[random.bounded(int(listed.size()))];
        const QString id = layout::trimmed(chosen).DocumentNumber;
        QThread::usleep(random.bounded(1500)); // the operator looks at it

        switch (random.bounded(6)) {
        case 0:
            if (send(path, chosen, op))
                out << "sent " << id << Qt::endl;
            break;
        case 1:
            if (CancelUnsentRecords(path, cancelling, {chosen}, op).removed == 1)
                out << "cancelled " << id << Qt::endl;
            break;
        default: {
            MovementRecord changed = layout::trimmed(chosen);
            changed.RecordNumber = 0;
            changed.Litres += 1;
            ModifyUnsentMovement(path, layout::trimmed(chosen), path, changed, op);
            break;
        }
        }
    }
    return 0;
}
