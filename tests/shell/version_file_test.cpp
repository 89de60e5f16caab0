/*
 * Tests the version file format, which is one 8-byte little-endian double, and
 * versionfile::ensureInstalled, which reads the installed version or writes today's date when the
 * file is missing or damaged.
 */
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "shell/version_check.h"
#include "shell/version_file.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QDate Today(2015, 3, 10);

TEST(VersionFile, HoldsOneLittleEndianDouble)
{
    // 42000.0 = 0x40E4820000000000
    EXPECT_EQ(versionfile::encode(42000.0), QByteArray::fromHex("000000000082e440"));
    EXPECT_EQ(versionfile::decode(QByteArray::fromHex("000000000082e440")), 42000.0);
    // Bytes after the first eight are ignored.
    EXPECT_EQ(versionfile::decode(QByteArray::fromHex("000000000082e440ffff")), 42000.0);
    // Five bytes are too few for a double, so decoding fails.
    EXPECT_EQ(versionfile::decode(QByteArray::fromHex("0000000000")), std::nullopt);
}

TEST(VersionFile, MissingInstalledFileIsCreatedWithTodayWithoutTime)
{
    TempProgramFolder program;
    // The clock reads 17:45, yet the value written is the date alone, so the time is dropped.
    const FixedClock clock(QDateTime(Today, QTime(17, 45)));
    const QString path = program.folders().generalDataFile(QStringLiteral("VERS_VELARDO.DAT"));
    ASSERT_FALSE(QFile::exists(path));

    const double installed = versionfile::ensureInstalled(program.folders(), clock);

    EXPECT_EQ(installed, dates::fromDate(Today));
    EXPECT_EQ(TempProgramFolder::readBytes(path), versionfile::encode(dates::fromDate(Today)));
}

TEST(VersionFile, ExistingInstalledFileIsReadAndLeftAlone)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    const QString path = versionfile::installedPath(program.folders());
    TempProgramFolder::writeBytes(path, versionfile::encode(41000.25));

    EXPECT_EQ(versionfile::ensureInstalled(program.folders(), clock), 41000.25);
    EXPECT_EQ(TempProgramFolder::readBytes(path), versionfile::encode(41000.25));
}

TEST(VersionFile, DamagedInstalledFileIsReplacedLikeAMissingOne)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    const QString path = versionfile::installedPath(program.folders());
    // Three bytes cannot be decoded, so the file is treated as missing and rewritten.
    TempProgramFolder::writeBytes(path, QByteArray("\x01\x02\x03", 3));

    EXPECT_EQ(versionfile::ensureInstalled(program.folders(), clock), dates::fromDate(Today));
    EXPECT_EQ(TempProgramFolder::readBytes(path), versionfile::encode(dates::fromDate(Today)));
}

TEST(VersionFile, InstalledFileThatCannotBeCreatedIsAnIoError)
{
    TempProgramFolder program;
    Folders folders = program.folders();
    // Points general data below a folder that does not exist, so the file cannot be created and
    // ensureInstalled throws.
    folders.generalData = program.path(QStringLiteral("NON_ESISTE/DATI_GEN"));
    const FixedClock clock(Today);
    EXPECT_THROW(versionfile::ensureInstalled(folders, clock), IoError);
}

} // namespace
