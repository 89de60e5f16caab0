/*
 * Tests WaitForSignedFlow with a 20 ms cycle. Each cycle is announced by cycleStarted with "path -
 * n". The file is looked for only when a cycle ends, and signedFlowFound ends the wait. stop()
 * ends the wait at once, with no further signals.
 */
#include "telematic/signed_flow_wait.h"

#include "support/temp_program_folder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Cycle = 20; // milliseconds: the real wait's 2 seconds shortened

TEST(WaitForSignedFlow, AFileAlreadyThereIsSeenAtTheEndOfTheFirstCycle)
{
    TempProgramFolder folder;
    const QString path = folder.path(u"ABCD0905.C01.p7m"_s);
    TempProgramFolder::writeBytes(path, "signed");
    WaitForSignedFlow wait(nullptr, Cycle);
    QSignalSpy cycles(&wait, &WaitForSignedFlow::cycleStarted);
    QSignalSpy found(&wait, &WaitForSignedFlow::signedFlowFound);

    wait.start(path);
    // Checked straight after start(): a file that is already present is still not reported before
    // the first cycle is over.
    EXPECT_EQ(found.count(), 0); // not before the first cycle is over
    ASSERT_TRUE(found.wait(2000));
    EXPECT_EQ(wait.cycle(), 1);
    ASSERT_EQ(cycles.count(), 1);
    EXPECT_EQ(cycles.at(0).at(0).toString(), path + u" - 1"_s);
    EXPECT_FALSE(wait.isWaiting());
}

TEST(WaitForSignedFlow, CountsTheCyclesUntilTheSigningProgramWritesTheFile)
{
    TempProgramFolder folder;
    const QString path = folder.path(u"ABCD0905.C01.p7m"_s);
    WaitForSignedFlow wait(nullptr, Cycle);
    QSignalSpy found(&wait, &WaitForSignedFlow::signedFlowFound);
    QObject::connect(&wait, &WaitForSignedFlow::cycleStarted, [&](const QString &) {
        // The file appears when cycle 3 begins, so it is found at the end of that cycle and the
        // count stays at 3.
        if (wait.cycle() == 3)
            TempProgramFolder::writeBytes(path, "signed");
    });

    wait.start(path);
    ASSERT_TRUE(found.wait(2000));
    EXPECT_EQ(wait.cycle(), 3);
}

TEST(WaitForSignedFlow, StoppingEndsTheWaitWithoutAnyFurtherSignal)
{
    TempProgramFolder folder;
    const QString path = folder.path(u"ABCD0905.C01.p7m"_s);
    WaitForSignedFlow wait(nullptr, Cycle);
    QSignalSpy cycles(&wait, &WaitForSignedFlow::cycleStarted);
    QSignalSpy found(&wait, &WaitForSignedFlow::signedFlowFound);
    wait.start(path);
    wait.stop();
    TempProgramFolder::writeBytes(path, "signed");
    // Five cycles pass after stop(). Only the single cycleStarted from start() may have been
    // emitted, and the file written afterwards is never reported.
    QTest::qWait(5 * Cycle);
    EXPECT_EQ(found.count(), 0);
    EXPECT_EQ(cycles.count(), 1);
    EXPECT_FALSE(wait.isWaiting());
}

} // namespace
