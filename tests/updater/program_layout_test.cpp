#include "shell/version_check.h"
#include "updater/update_sequence.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The build puts both programs where each looks for the other: VELARDO starts the updater next
// to itself, and the updater replaces the VELARDO next to itself.
TEST(ProgramLayout, BuiltProgramsFindEachOther)
{
    const QFileInfo velardo(QStringLiteral(VELARDO_PROGRAM_PATH));
    const QFileInfo updater(QStringLiteral(VUZORADADIRUV_PROGRAM_PATH));

    const QFileInfo started(updaterProgramPath(velardo.absolutePath()));
    EXPECT_EQ(started.absoluteFilePath(), updater.absoluteFilePath());
    EXPECT_TRUE(started.isFile() && started.isExecutable()) << started.absoluteFilePath().toStdString();

    const QFileInfo replaced(UpdateTargets::at(updater.absolutePath(), QStringLiteral("/dati")).program);
    EXPECT_EQ(replaced.absoluteFilePath(), velardo.absoluteFilePath());
    EXPECT_TRUE(replaced.isFile() && replaced.isExecutable()) << replaced.absoluteFilePath().toStdString();
}

} // namespace
