#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

// Makes every write past `bytes` fail, as a full disk would, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int);
};

// A small record with every kind of field and a gap, enough to show the conventions.
struct SampleRecord {
    static constexpr int Size = 24;
    qint32 Code = 0;
    QString Name;  // string[5] at 4
    double Value = 0; // at 16, after a 6-byte gap

    template <class Self, class V>
    static void visitFields(Self &r, V &v)
    {
        v.int32({"Code"}, 0, r.Code);
        v.text({"Name"}, 4, 5, r.Name);
        v.real({"Value"}, 16, r.Value);
    }
};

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
    QString path = folder.path(QStringLiteral("REGISTRI/SAMPLE.DAT"));
    TypedRecordFile<SampleRecord> file{path};
};

} // namespace

TEST_F(RecordFileTest, WritesTheExactBytesOfTheLayout)
{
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
    file.writeAll({sample(1, QStringLiteral("ABCDEFGH"))});
    const auto read = file.readAll();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Name, QStringLiteral("ABCDE"));

    file.writeAll({sample(1, QStringLiteral(" X"))});
    EXPECT_EQ(file.readAll()[0].Name, QStringLiteral(" X   "));
    EXPECT_EQ(layout::trimmed(file.readAll()[0]).Name, QStringLiteral("X"));
}

TEST_F(RecordFileTest, HonoursAShortLengthByteWrittenByAnotherProgram)
{
    QByteArray bytes(24, '\0');
    bytes.replace(4, 6, QByteArray("\x02" "ABZZZ"));
    TempProgramFolder::writeBytes(path, bytes);
    EXPECT_EQ(file.readAll()[0].Name, QStringLiteral("AB"));
}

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

TEST_F(RecordFileTest, OpenOrCreateMakesAnEmptyFileOpenIfPresentDoesNot)
{
    EXPECT_TRUE(file.readIfPresent().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(file.readAll().empty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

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

TEST_F(RecordFileTest, AFailedRewriteLeavesTheOldContent)
{
    std::vector<SampleRecord> records;
    for (int i = 1; i <= 100; ++i)
        records.push_back(sample(i, QStringLiteral("R")));
    file.writeAll(records);
    const QByteArray before = TempProgramFolder::readBytes(path);

    // The disk "fills up" half-way through the rewrite: the write fails, the file keeps
    // its old content and no temporary file is left beside it.
    {
        FileSizeLimit limit(before.size() / 2);
        EXPECT_THROW(file.insertAt(0, sample(0, QStringLiteral("NEW"))), IoError);
    }
    EXPECT_EQ(TempProgramFolder::readBytes(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{QStringLiteral("SAMPLE.DAT")});
}
