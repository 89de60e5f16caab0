/*
 * Tests for fixed-size record files. SampleRecord describes its byte layout through visitFields,
 * and layout::toBytes and layout::fromBytes follow it. A file is a run of Size-byte records, with
 * any trailing partial record ignored. The tests check the exact bytes of a record and how a text
 * field's length byte is read back. They check that records nobody changed keep their original
 * bytes, and that every rewrite goes through a temporary file replaced over the old one. Failures
 * at each stage are injected with FaultyFileSystem or a file-size limit. Each must leave the old
 * content, leave no temporary file beside it, and end the error message with the system's text.
 */
#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#endif

namespace {

#ifdef Q_OS_UNIX

// Makes every write past `bytes` fail, as a full disk would, for as long as it lives.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that a write beyond the limit fails with EFBIG instead of ending the
    // process. Only the soft limit is lowered, so the destructor can raise it again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and the previous signal handler, so later tests write normally.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int);
};
#endif

// A small record with every kind of field and a gap, enough to show the conventions.
struct SampleRecord {
    // 24 bytes: 4 for Code, 6 for Name (a length byte plus 5 characters), a 6-byte gap, then 8 for
    // Value.
    static constexpr int Size = 24;
    qint32 Code = 0;
    QString Name;  // string[5] at 4
    double Value = 0; // at 16, after a 6-byte gap

    // One field list serves both reading and writing, because Self may be const or not. Each call
    // gives the field's name and byte offset, and for text its width.
    template <class Self, class V>
    static void visitFields(Self &r, V &v)
    {
        v.int32({"Code"}, 0, r.Code);
        v.text({"Name"}, 4, 5, r.Name);
        v.real({"Value"}, 16, r.Value);
    }
};

// Value is code * 1.5, so 258 gives 387.0, the double the byte test expects at offset 16.
SampleRecord sample(qint32 code, const QString &name)
{
    SampleRecord r;
    r.Code = code;
    r.Name = name;
    r.Value = code * 1.5;
    return r;
}

std::vector<qint32> codes(const std::vector<SampleRecord> &records)
{
    std::vector<qint32> all;
    for (const auto &r : records)
        all.push_back(r.Code);
    return all;
}

class RecordFileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    // The file lives in REGISTRI, which the first write may have to create.
    QString path = folder.path(QStringLiteral("REGISTRI/SAMPLE.DAT"));
    TypedRecordFile<SampleRecord> file{path};
};

} // namespace

TEST_F(RecordFileTest, WritesTheExactBytesOfTheLayout)
{
    // 258 is 0x0102 and is stored low byte first. The name is written padded to its full width of
    // 5, with 5 in the length byte. The gap bytes are zero, and the double is stored in the host's
    // byte order.
    file.writeAll({sample(258, QStringLiteral("AB"))});
    const QByteArray bytes = TempProgramFolder::readBytes(path);
    QByteArray expected(24, '\0');
    expected.replace(0, 4, QByteArray("\x02\x01\x00\x00", 4));
    expected.replace(4, 6, QByteArray("\x05" "AB   "));
    const double value = 387.0;
    expected.replace(16, 8, QByteArray(reinterpret_cast<const char *>(&value), 8));
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST_F(RecordFileTest, CutsLongTextsAndKeepsPaddingUntilTrimmed)
{
    // Text longer than the field is cut to 5 characters. Padding spaces come back on reading and
    // disappear only through layout::trimmed.
    file.writeAll({sample(1, QStringLiteral("ABCDEFGH"))});
    const auto read = file.readAll();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, QStringLiteral("ABCDE"));

    file.writeAll({sample(1, QStringLiteral(" X"))});
    EXPECT_EQ(file.readAll()[0].Name, QStringLiteral(" X   "));
    EXPECT_EQ(layout::trimmed(file.readAll()[0]).Name, QStringLiteral("X"));
}

// A length byte of 2 limits the name to "AB"; the bytes after it are not read.
TEST_F(RecordFileTest, HonoursAShortLengthByteWrittenByAnotherProgram)
{
    QByteArray bytes(24, '\0');
    bytes.replace(4, 6, QByteArray("\x02" "ABZZZ"));
    TempProgramFolder::writeBytes(path, bytes);
    EXPECT_EQ(file.readAll()[0].Name, QStringLiteral("AB"));
}

// int32Field reads a single named field out of raw bytes without decoding the whole record, and
// must agree with fromBytes.
TEST(Int32Field, ReadsOneNumberOfTheStoredBytesAsTheWholeRecordWould)
{
    for (const qint32 code : {0, 1, -7, 258, 2147483647}) {
        const QByteArray bytes = layout::toBytes(sample(code, QStringLiteral("AB")));
        EXPECT_EQ(layout::int32Field<SampleRecord>(bytes, "Code"), code);
        EXPECT_EQ(layout::int32Field<SampleRecord>(bytes, "Code"), layout::fromBytes<SampleRecord>(bytes).Code);
    }
}

// Seven stray bytes are shorter than a record, so neither count nor readAll sees them.
TEST_F(RecordFileTest, IgnoresATrailingPartialRecord)
{
    file.writeAll({sample(1, QStringLiteral("A")), sample(2, QStringLiteral("B"))});
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("partial");
    raw.close();
    EXPECT_EQ(file.count(), 2);
    EXPECT_EQ(codes(file.readAll()), (std::vector<qint32>{1, 2}));
}

// readIfPresent leaves a missing file missing; readAll creates it, empty.
TEST_F(RecordFileTest, OpenOrCreateMakesAnEmptyFileOpenIfPresentDoesNot)
{
    EXPECT_TRUE(file.readIfPresent().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(file.readAll().empty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// An insert position past the end appends, and a remove position past the end does nothing.
// rewriteAt replaces a record in place, and the file stays an exact multiple of Size.
TEST_F(RecordFileTest, InsertsAndRemovesKeepingTheOrder)
{
    file.writeAll({sample(1, {}), sample(3, {})});
    file.insertAt(1, sample(2, {}));
    file.insertAt(99, sample(4, {}));
    EXPECT_EQ(codes(file.readAll()), (std::vector<qint32>{1, 2, 3, 4}));

    file.removeAt(3);
    EXPECT_EQ(codes(file.readAll()), (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(QFileInfo(path).size(), 3 * SampleRecord::Size);
    file.removeAt(7);
    EXPECT_EQ(file.count(), 3);

    file.rewriteAt(0, sample(9, {}));
    EXPECT_EQ(codes(file.readAll()), (std::vector<qint32>{9, 2, 3}));
}

// Each old record has its gap filled with a given byte and its text field replaced by raw bytes.
// The second claims 9 characters in a 5-character field, and the third is length 0 followed by
// spaces.
TEST_F(RecordFileTest, KeepsTheBytesOfRecordsItDidNotChange)
{
    // Records as an older installation left them: odd gap bytes, a short length byte with
    // leftovers after the text, a length byte larger than the field.
    auto oldRecord = [](qint32 code, char gap, QByteArray text) {
        QByteArray bytes = layout::toBytes(sample(code, {}));
        bytes.replace(4, 6, text);
        bytes.replace(10, 6, QByteArray(6, gap));
        return bytes;
    };
    const QByteArray first = oldRecord(1, '\xAB', QByteArray("\x02" "ABxyz"));
    const QByteArray second = oldRecord(2, '\x01', QByteArray("\x09" "CDEFG"));
    const QByteArray third = oldRecord(3, '\x7F', QByteArray("\x00" "     ", 6));
    TempProgramFolder::writeBytes(path, QByteArray(first + second + third));

    file.rewriteAt(1, sample(20, QStringLiteral("NEW")));
    EXPECT_EQ(TempProgramFolder::readBytes(path).toHex(' '),
              QByteArray(first + layout::toBytes(sample(20, QStringLiteral("NEW"))) + third).toHex(' '));

    file.insertAt(0, sample(0, QStringLiteral("Z")));
    file.removeAt(2);
    EXPECT_EQ(TempProgramFolder::readBytes(path).toHex(' '),
              QByteArray(layout::toBytes(sample(0, QStringLiteral("Z"))) + first + third).toHex(' '));

    // Read, trimmed and written back unchanged: nothing moves.
    std::vector<SampleRecord> records = file.readAll();
    for (SampleRecord &r : records)
        r = layout::trimmed(r);
    file.writeAll(records);
    EXPECT_EQ(TempProgramFolder::readBytes(path).toHex(' '),
              QByteArray(layout::toBytes(sample(0, QStringLiteral("Z"))) + first + third).toHex(' '));
}

namespace {

// Before each test the file holds two records. Their bytes are kept in before, so a failed rewrite
// can be checked against them.
class ReplaceTest : public RecordFileTest {
protected:
    FaultyFileSystem fs;
    QByteArray before;

    void SetUp() override
    {
        file.writeAll({sample(1, QStringLiteral("OLD")), sample(2, QStringLiteral("OLD"))});
        before = TempProgramFolder::readBytes(path);
    }

    void rewrite()
    {
        // Goes through the untyped RecordFile so the faulty file system can be injected, and
        // writes a single new record.
        RecordFile(path, SampleRecord::Size, fs).writeAll({layout::toBytes(sample(9, QStringLiteral("NEW")))});
    }

    QString failureOf()
    {
        try {
            rewrite();
        } catch (const IoError &error) {
            return error.message();
        }
        return {};
    }

    // Files only, so a temporary file left next to SAMPLE.DAT would show up here.
    QStringList filesInFolder() const { return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files); }
};

// The sharingViolation flag marks the kind of failure the replace retries.
OsError osError(const char *text, bool sharingViolation = false)
{
    return OsError{QString::fromLatin1(text), sharingViolation};
}

} // namespace

// Each case makes exactly one stage fail: create, write, sync, close or replace. The message must
// name the folder in native separators and end with that stage's system text.
TEST_F(ReplaceTest, EveryFailureKeepsTheOldFileAndTellsTheSystemsText)
{
    struct Case {
        const char *stage;
        const char *text;
        std::function<void(FaultyFileSystem &, const OsError &)> inject;
    };
    const Case cases[] = {
        {"create", "Permission denied", [](FaultyFileSystem &f, const OsError &e) {
             f.failingCreates = 1;
             f.createError = e;
         }},
        {"write", "No space left on device", [](FaultyFileSystem &f, const OsError &e) { f.writeError = e; }},
        {"sync", "Input/output error", [](FaultyFileSystem &f, const OsError &e) { f.syncError = e; }},
        {"close", "Stale file handle", [](FaultyFileSystem &f, const OsError &e) { f.closeError = e; }},
        {"replace", "Read-only file system", [](FaultyFileSystem &f, const OsError &e) {
             f.failingReplaces = 1;
             f.replaceError = e;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stage);
        // A fresh FaultyFileSystem per case, so no failure or counter carries over from the
        // previous stage.
        fs = FaultyFileSystem();
        c.inject(fs, osError(c.text));
        const QString message = failureOf();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QFileInfo(path).absolutePath()))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(u": " + QString::fromLatin1(c.text))) << message.toStdString();
        EXPECT_EQ(TempProgramFolder::readBytes(path), before);
        EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("SAMPLE.DAT")});
        EXPECT_LE(fs.replaces, 1); // a hard failure is not tried again
    }
}

// Three failed tries and then success give 4 replaces and 3 pauses: a pause comes between tries,
// and none follows the one that succeeds.
TEST_F(ReplaceTest, ASharingViolationIsTriedAgainForABoundedTime)
{
    // Another workstation reads the file for a moment: the replace goes through on the fourth try.
    fs.failingReplaces = 3;
    fs.replaceError = osError("The process cannot access the file because it is being used by another process.", true);
    rewrite();
    EXPECT_EQ(fs.replaces, 4);
    EXPECT_EQ(fs.pauses, 3);
    EXPECT_EQ(TempProgramFolder::readBytes(path), layout::toBytes(sample(9, QStringLiteral("NEW"))));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("SAMPLE.DAT")});

    // A reader that never lets go: the replace gives up with the system's text, the old file stays.
    fs = FaultyFileSystem();
    // -1 makes every replace fail, so all ReplaceTries tries are used, with one pause fewer than
    // tries.
    fs.failingReplaces = -1;
    fs.replaceError = osError("The process cannot access the file because it is being used by another process.", true);
    const QByteArray current = TempProgramFolder::readBytes(path);
    const QString message = failureOf();
    EXPECT_TRUE(message.endsWith(u": " + fs.replaceError.text)) << message.toStdString();
    EXPECT_EQ(fs.replaces, file_replace::ReplaceTries);
    EXPECT_EQ(fs.pauses, file_replace::ReplaceTries - 1);
    EXPECT_EQ(TempProgramFolder::readBytes(path), current);
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("SAMPLE.DAT")});
}

// An error from syncing the folder is still thrown after the replace, and no temporary file is
// left.
TEST_F(ReplaceTest, AFailedFolderSyncIsReportedAfterTheReplace)
{
    fs.syncFolderError = osError("Input/output error");
    EXPECT_TRUE(failureOf().endsWith(u": Input/output error"));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("SAMPLE.DAT")});
}

// A temporary name is the file name followed by ".~", the number as 8 zero-padded hex digits, and
// ".tmp". Names without a base, with 7 digits, with a plain ".tmp" or ending in the lock '$' are
// not recognised.
TEST(ReplaceTemporaryName, IsRecognisedAndNothingElse)
{
    EXPECT_TRUE(file_replace::isTemporaryName(file_replace::temporaryName(QStringLiteral("2015.RGM"), 0xabc)));
    EXPECT_EQ(file_replace::temporaryName(QStringLiteral("2015.RGM"), 0xabc), u"2015.RGM.~00000abc.tmp");
    for (const char *name : {"2015.RGM", "2015.RGM$", "2015.RGM.tmp", ".~00000abc.tmp", "NOTE.~0000abc.tmp"})
        EXPECT_FALSE(file_replace::isTemporaryName(QString::fromLatin1(name))) << name;
}

#ifdef Q_OS_UNIX
// Inserting at position 0 rewrites all 100 records (2400 bytes). With the limit at half that, the
// write of the temporary file fails with EFBIG partway through.
TEST_F(RecordFileTest, AFullDiskLeavesTheOldContentAndSaysWhy)
{
    std::vector<SampleRecord> records;
    for (int i = 1; i <= 100; ++i)
        records.push_back(sample(i, QStringLiteral("R")));
    file.writeAll(records);
    const QByteArray before = TempProgramFolder::readBytes(path);

    // The disk "fills up" half-way through the rewrite: the write fails with the system's
    // text, the file keeps its old content and no temporary file is left beside it.
    QString message;
    {
        // Confined to this block, so the limit is lifted before the checks read the file.
        FileSizeLimit limit(before.size() / 2);
        try {
            file.insertAt(0, sample(0, QStringLiteral("NEW")));
        } catch (const IoError &error) {
            message = error.message();
        }
    }
    EXPECT_TRUE(message.endsWith(u": " + QString::fromLocal8Bit(std::strerror(EFBIG)))) << message.toStdString();
    EXPECT_EQ(TempProgramFolder::readBytes(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("SAMPLE.DAT")});
}

// The replacing file is a new file, yet it must carry over the old file's 0640 mode.
TEST_F(RecordFileTest, ARewriteKeepsTheFilesAccessRights)
{
    file.writeAll({sample(1, {})});
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    file.rewriteAt(0, sample(2, {}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
#endif
