// A writer killed at a random instant of its work (as a power cut or a killed program would stop
// it) must leave every data file with either its old or its new content, and a folder that the
// check of velardo-tool finds sound once the lock the writer left is taken over (which also
// clears a half-written replacement it left behind).
//
// Each run restores the same books, starts the operation in a process of its own and kills it
// with SIGKILL after a random delay within the time a complete run takes. The number of runs is
// VELARDO_CRASH_RUNS (spread over the operations; 100 by default, scripts/crash-test runs 1,000).

#include "forked_writer.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/lock_file.h"
#include "recordstore/unattended_operator.h"
#include "support/scripted_operator.h"
#include "tools/check_command.h"
#include "tools/demo_brewery.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr int Year = 2015;

// Every file below the folder, by its relative path.
using Snapshot = std::map<QString, QByteArray>;

Snapshot snapshot(const QString &root)
{
    Snapshot files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(root).relativeFilePath(path)] = TempProgramFolder::readBytes(path);
    }
    return files;
}

void restore(const QString &root, const Snapshot &files)
{
    for (const auto &[relative, bytes] : files) {
        const QString path = QDir(root).absoluteFilePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        TempProgramFolder::writeBytes(path, bytes);
    }
}

struct Operation {
    const char *name;
    QString file; // relative path of the data file it rewrites
    std::function<void(const Folders &)> run;
};

MovementRecord recordAt(const Folders &folders, std::size_t index)
{
    return ReadMovements(folders.yearFile(Year, u"RGM"_s)).at(index);
}

std::vector<Operation> operations(const Folders &books)
{
    const MovementRecord middle = recordAt(books, 300);
    MovementRecord sent;
    for (const MovementRecord &r : ReadMovements(books.yearFile(Year, u"RGM"_s))) {
        if (r.CauseCode == u"114" && IsSent(r) && CountsForRegistration(r) && dates::toDate(r.MovementDate).month() == 6) {
            sent = r;
            break;
        }
    }
    MovementRecord added = layout::padded(middle);
    added.RecordNumber = 0;
    added.FlowNumber = 0;
    added.FlowDate = 0;
    added.MeterStart = middle.MeterStart - 1;
    added.MeterEnd = middle.MeterStart;
    const QString rgm = u"REGISTRI/"_s + QString::number(Year) + u".RGM"_s;
    const QString praz = u"DATI_GEN/PRAZ.TAB"_s;
    return {
        {"insert", rgm, [added](const Folders &f) {
             UnattendedOperator op;
             InsertMovement(f.yearFile(Year, u"RGM"_s), added, nullptr, op);
         }},
        {"delete", rgm, [middle](const Folders &f) {
             UnattendedOperator op;
             DeleteMovement(f.yearFile(Year, u"RGM"_s), middle.RecordNumber, op);
         }},
        {"rectify", rgm, [sent](const Folders &f) {
             UnattendedOperator op;
             MovementRecord corrected = layout::padded(sent);
             corrected.DegreesPlato += 1;
             RectifyMovement(f.yearFile(Year, u"RGM"_s), sent, corrected, RectifyKind::Modify, u"Grado errato"_s, op);
         }},
        {"table insert", praz, [](const Folders &f) {
             UnattendedOperator op;
             TableRecord row = TableRecord::blank();
             row.Text[0] = u"BLANCHE"_s;
             row.Text[1] = u"B000-22030001-00-0000"_s;
             CodeTable(f, u"PRAZ"_s).insertInOrder(row, op);
         }},
        {"table delete", praz, [](const Folders &f) {
             UnattendedOperator op;
             CodeTable(f, u"PRAZ"_s).deleteByCode(2, op);
         }},
    };
}

int configuredRuns()
{
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("VELARDO_CRASH_RUNS", &ok);
    return ok && runs > 0 ? runs : 100;
}

struct Tally {
    int runs = 0;
    int old = 0;
    int changed = 0;
    int markers = 0;
    int leftovers = 0;
};

class CrashInjection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_books = new TempProgramFolder;
        UnattendedOperator op;
        WriteDemoBrewery(s_books->folders(), {Year, 1000, {}}, op);
        s_before = new Snapshot(snapshot(s_books->path(QString())));
    }
    static void TearDownTestSuite()
    {
        delete s_before;
        delete s_books;
    }

    static TempProgramFolder *s_books;
    static Snapshot *s_before;
};

TempProgramFolder *CrashInjection::s_books = nullptr;
Snapshot *CrashInjection::s_before = nullptr;

} // namespace

TEST_F(CrashInjection, AKilledWriterLeavesTheOldOrTheNewFileAndASoundFolder)
{
    const auto ops = operations(s_books->folders());
    const int runsPerOperation = std::max(1, configuredRuns() / int(ops.size()));
    std::mt19937 random(20151);

    for (const Operation &op : ops) {
        SCOPED_TRACE(op.name);
        // The content a complete run leaves, and how long a complete run takes.
        TempProgramFolder reference;
        restore(reference.path(QString()), *s_before);
        const auto duration = timeForkedRun([&] { op.run(reference.folders()); });
        const Snapshot after = snapshot(reference.path(QString()));
        const QByteArray oldBytes = s_before->at(op.file);
        const QByteArray newBytes = after.at(op.file);
        ASSERT_NE(oldBytes, newBytes) << "the operation changed nothing";

        Tally tally;
        std::uniform_int_distribution<qint64> delay(0, duration.count() * 3 / 2);
        for (int run = 0; run < runsPerOperation; ++run) {
            TempProgramFolder folder;
            const QString root = folder.path(QString());
            restore(root, *s_before);
            {
                ForkedWriter writer([&] { op.run(folder.folders()); });
                std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
                writer.kill();
            }
            ++tally.runs;

            const Snapshot found = snapshot(root);
            for (const auto &[relative, bytes] : found) {
                if (relative == op.file) {
                    ASSERT_TRUE(bytes == oldBytes || bytes == newBytes)
                        << "run " << run << ": " << relative.toStdString() << " holds " << bytes.size() << " bytes";
                    tally.old += bytes == oldBytes;
                    tally.changed += bytes == newBytes;
                } else if (relative == op.file + u'$') {
                    ++tally.markers;
                } else if (s_before->count(relative)) {
                    ASSERT_EQ(bytes, s_before->at(relative)) << relative.toStdString();
                } else {
                    // A temporary file the replace had not yet renamed.
                    ++tally.leftovers;
                }
            }
            ASSERT_TRUE(found.count(op.file)) << "run " << run << ": " << op.file.toStdString() << " is gone";
            if (found.count(op.file + u'$')) {
                // The killed writer held the lock: the next workstation's operator takes it over.
                ScriptedOperator takingOver;
                takingOver.queueAnswer(true);
                LockFile lock(QDir(root).absoluteFilePath(op.file), takingOver);
            }

            QString report;
            QTextStream out(&report);
            QTextStream err(&report);
            EXPECT_EQ(runCheck(root, out, err), 0) << "run " << run << ": " << report.toStdString();
        }
        std::printf("%s: %d runs killed within %lld us: %d old, %d new content, %d lock markers taken over, "
                    "%d temporary files left behind\n",
                    op.name, tally.runs, qint64(duration.count() * 3 / 2), tally.old, tally.changed, tally.markers,
                    tally.leftovers);
    }
}
