/*
 * Runs two worker processes against one RGM file at the same time and checks the file they leave.
 * The test writes 12 unsent records, each tagged by its own DocumentNumber, and starts the worker
 * with the file path, a seed and a count. It then tallies each worker's "sent ID" and "cancelled
 * ID" output lines. Each ID must end up either once in the file or cancelled once, be sent at most
 * once, and, if sent, still be in the file marked as sent; no lock marker may remain.
 */
#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/dates.h"
#include "recordstore/lock_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

// Two workstations (two processes) modify, send and cancel the same unsent records at once.
// Whatever the interleaving, every record is in the file exactly once unless one of them
// cancelled it, and a record a flow carried is still there, sent.
TEST(TwoWorkstations, ModifyingSendingAndCancellingTheSameRecordsNeverLosesOne)
{
    TempProgramFolder folder;
    const QString rgm = folder.folders().yearFile(2015, QStringLiteral("RGM"));
    ScriptedOperator op;
    constexpr int Records = 12;
    // Record i spans readings i*100 to i*100+50 on 1+i March 2015, so no two records share a date
    // or a reading.
    for (int i = 0; i < Records; ++i) {
        MovementRecord record;
        ClearMovement(record);
        record.StatusMark = QStringLiteral(" ");
        record.RecordKind = QStringLiteral("C");
        record.RequestType = QStringLiteral("I");
        record.CauseCode = QStringLiteral("114");
        record.MovementDate = dates::fromDate(QDate(2015, 3, 1 + i));
        record.MeterStart = i * 100;
        record.MeterEnd = i * 100 + 50;
        record.Litres = 50;
        record.DocumentNumber = u"ID" + QString::number(i); // kept by every modification
        InsertMovement(rgm, record, nullptr, op);
    }

    std::vector<std::unique_ptr<QProcess>> workstations;
    // Both workers are started before either is waited for, so their work on the file overlaps.
    for (const char *seed : {"11", "29"}) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(VELARDO_MOVEMENT_WORKER), {rgm, QString::fromLatin1(seed), QStringLiteral("150")});
        ASSERT_TRUE(process->waitForStarted(10'000));
        workstations.push_back(std::move(process));
    }
    std::map<QString, int> cancelled;
    std::map<QString, int> sent;
    for (auto &process : workstations) {
        // Each worker gets up to 240 seconds; a non-zero exit code prints its standard error.
        ASSERT_TRUE(process->waitForFinished(240'000));
        ASSERT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        for (const QByteArray &line : process->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (words.size() != 2)
                continue;
            (words[0] == "sent" ? sent : cancelled)[QString::fromLatin1(words[1])] += 1;
        }
    }

    std::map<QString, int> inFile;
    std::map<QString, bool> sentInFile;
    for (const MovementRecord &record : ReadMovements(rgm)) {
        inFile[record.DocumentNumber] += 1;
        // When an ID appears more than once, the sent state of its last occurrence is kept.
        sentInFile[record.DocumentNumber] = IsSent(record);
    }
    EXPECT_FALSE(QFile::exists(LockFile::markerPath(rgm)));
    for (int i = 0; i < Records; ++i) {
        const QString id = u"ID" + QString::number(i);
        SCOPED_TRACE(id.toStdString());
        // operator[] yields 0 for an ID never seen, so a record lost from the file and never
        // cancelled gives 0 + 0 and fails.
        EXPECT_EQ(inFile[id] + cancelled[id], 1) << "in the file " << inFile[id] << ", cancelled " << cancelled[id];
        EXPECT_LE(sent[id], 1);
        if (sent[id] == 1) {
            EXPECT_EQ(inFile[id], 1);
            EXPECT_TRUE(sentInFile[id]) << "a sent record was replaced by an unsent one";
        }
    }
}
