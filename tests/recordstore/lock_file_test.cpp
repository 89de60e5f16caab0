/*
 * Tests for LockFile, which guards a data file with a marker file named after it plus a trailing
 * '$'. The marker exists for exactly as long as the LockFile object lives, including when an
 * exception leaves the scope. When the marker is already there, each failed try shows the operator
 * an info message and retries. In these tests the take-over question first comes after eleven such
 * messages; Yes takes the file over, and No goes back to waiting. A FaultyFileSystem can be passed
 * in to make creating the marker fail.
 */
#include "recordstore/io_error.h"
#include "recordstore/lock_file.h"
#include "support/faulty_file_system.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Members depend on their order: dataFile is built from folder, and marker from dataFile.
class LockFileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString dataFile = folder.folders().yearFile(2015, QStringLiteral("RGM"));
    QString marker = dataFile + u'$';
    ScriptedOperator op;

    // An empty marker is all it takes to make the data file look held by another workstation.
    void leaveMarker() { TempProgramFolder::writeBytes(marker, {}); }
};

} // namespace

TEST_F(LockFileTest, FreeFileIsTakenSilentlyAndReleasedAtScopeEnd)
{
    {
        LockFile lock(dataFile, op);
        EXPECT_TRUE(QFile::exists(marker));
    }
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(op.messages().empty());
}

// A separate operator with one queued Yes. The expected twelve messages are eleven waits followed
// by the single take-over question.
TEST_F(LockFileTest, TenWaitsThenTheTakeOverQuestionYesTakesOver)
{
    leaveMarker();
    ScriptedOperator scripted;
    scripted.queueAnswer(true);
    {
        LockFile lock(dataFile, scripted);
        EXPECT_TRUE(QFile::exists(marker));
    }
    const auto &messages = scripted.messages();
    ASSERT_EQ(messages.size(), 12u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(messages[i].kind, ScriptedOperator::Kind::Info);
        EXPECT_TRUE(messages[i].text.startsWith(u"ATTENDERE! IL FILE: "));
        EXPECT_TRUE(messages[i].text.endsWith(u" E` APERTO DA UN ALTRO UTENTE \r\r PREMI OK PER RIPROVARE "));
    }
    EXPECT_EQ(messages[11].kind, ScriptedOperator::Kind::Question);
    EXPECT_TRUE(messages[11].text.startsWith(u"ATTENZIONE! ACCERTARSI CHE IL FILE: "));
    EXPECT_TRUE(messages[11].text.endsWith(u"PREMI \"YES\" SE NESSUN UTENTE STA UTILIZZANDO IL FILE"));
    // A lock taken over still removes the marker when it ends.
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(LockFileTest, NoKeepsWaitingUntilTheMarkerGoes)
{
    leaveMarker();
    // The other workstation finishes while the twelfth waiting message is shown; the operator
    // answers No to both take-over questions and the next try finds the file free.
    struct ReleasingOperator : Operator {
        QString marker;
        int infos = 0, questions = 0;
        void info(const QString &) override
        {
            if (++infos == 12)
                QFile::remove(marker);
        }
        bool warning(const QString &) override { return true; }
        bool question(const QString &) override
        {
            ++questions;
            return false;
        }
    } releasing;
    releasing.marker = marker;
    {
        LockFile lock(dataFile, releasing);
        EXPECT_TRUE(QFile::exists(marker));
    }
    EXPECT_EQ(releasing.infos, 12);
    EXPECT_EQ(releasing.questions, 2);
}

// The exception unwinds the scope, so the LockFile destructor runs and must remove the marker
// before the catch block is reached.
TEST_F(LockFileTest, IsReleasedWhenTheGuardedOperationFails)
{
    try {
        LockFile lock(dataFile, op);
        throw IoError(QStringLiteral("disk full"));
    } catch (const IoError &) {
    }
    EXPECT_FALSE(QFile::exists(marker));
}

// Only the first create fails with "File exists". The marker is then found absent, and the lock is
// taken on the next create without bothering the operator.
TEST_F(LockFileTest, AMarkerReleasedBetweenTheCreateAndTheLookIsTakenAtOnce)
{
    // Another workstation held the file when the create ran and released it before we looked:
    // the lock is simply taken, with no message and no error.
    FaultyFileSystem fs;
    fs.failingCreates = 1;
    fs.createError = OsError{QStringLiteral("File exists"), false};
    {
        LockFile lock(dataFile, op, fs);
        EXPECT_TRUE(QFile::exists(marker));
    }
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(op.messages().empty());
}

// failingCreates of -1 makes every create fail. A failure other than "exists" is thrown at once as
// an IoError ending in the system's text, and no waiting message is shown.
TEST_F(LockFileTest, AMarkerThatCannotBeCreatedIsAnErrorWithTheSystemsText)
{
    FaultyFileSystem fs;
    fs.failingCreates = -1;
    fs.createError = OsError{QStringLiteral("Permission denied"), false};
    try {
        LockFile lock(dataFile, op, fs);
        FAIL() << "the lock was taken";
    } catch (const IoError &error) {
        EXPECT_TRUE(error.message().endsWith(u": Permission denied")) << error.message().toStdString();
    }
    EXPECT_TRUE(op.messages().empty());
}
