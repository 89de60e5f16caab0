/*
 * Checks guarded, which runs an action and returns whether it completed. An IoError ends the
 * action, shows its text in a critical message box and yields false. Success yields true with no
 * box, and other exceptions pass through untouched.
 */
#include "ui/error_handler.h"

#include "message_box_closer.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErrorHandlerTest, AnIoErrorAbortsTheActionAndIsShownInTheCriticalDialog)
{
    QWidget parent;
    MessageBoxCloser closer;
    bool reachedTheEnd = false;
    const bool completed = guarded(&parent, [&] {
        throw IoError(QStringLiteral("Impossibile aprire REGISTRI/2015.RGM: Permission denied"));
        // Never reached; the flag shows that the throw ended the action.
        reachedTheEnd = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedTheEnd);
    ASSERT_TRUE(closer.seen());
    EXPECT_EQ(closer.icon(), QMessageBox::Critical);
    EXPECT_EQ(closer.text(), u"Impossibile aprire REGISTRI/2015.RGM: Permission denied");
}

TEST(ErrorHandlerTest, AnActionThatSucceedsRunsOnceAndShowsNothing)
{
    MessageBoxCloser closer;
    int runs = 0;
    EXPECT_TRUE(guarded(nullptr, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(closer.seen());
}

TEST(ErrorHandlerTest, OtherExceptionsAreNotSwallowed)
{
    MessageBoxCloser closer;
    EXPECT_THROW(guarded(nullptr, [] { throw std::logic_error("fault"); }), std::logic_error);
    EXPECT_FALSE(closer.seen());
}
