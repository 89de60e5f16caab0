// Two workstations storing movements into the same year file at the same time, each through the
// file's lock: every movement of both is stored once, record and registration numbers stay
// unique, and the file keeps its order (by day, then by meter reading within a day).

#include "forked_writer.h"

#include "movements/movement_file.h"
#include "recordstore/dates.h"
#include "recordstore/unattended_operator.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr int PerWriter = 1000;

// Movement i of writer w: days spread over the year in an order that makes most insertions land
// in the middle of the file; meter readings unique and growing with the day.
MovementRecord movement(int writer, int i)
{
    const int dayOfYear = (i * 37 + writer * 11) % 365;
    const qint32 meterStart = dayOfYear * 100'000 + (i * 2 + writer) * 10;
    MovementRecord r;
    ClearMovement(r);
    r.MovementDate = dates::fromDate(QDate(2015, 1, 1).addDays(dayOfYear));
    r.StatusMark = u" "_s;
    r.RecordKind = u"C"_s;
    r.RequestType = u"I"_s;
    r.RegisterType = u"F"_s;
    r.CauseCode = u"129"_s;
    r.MeterStart = meterStart;
    r.MeterEnd = meterStart + 5;
    r.Note = (writer == 0 ? u"A-"_s : u"B-"_s) + QString::number(i);
    return r;
}

} // namespace

TEST(ConcurrentWriters, TwoProcessesInsertingIntoOneYearFileThroughTheLock)
{
    TempProgramFolder folder;
    const QString rgm = folder.folders().yearFile(2015, u"RGM"_s);
    const auto insertAll = [&](int writer) {
        // Patient: the other writer holds the lock for a moment at a time, never for a minute.
        UnattendedOperator op(std::chrono::seconds(120), std::chrono::milliseconds(1));
        for (int i = 0; i < PerWriter; ++i)
            InsertMovement(rgm, movement(writer, i), nullptr, op);
    };
    ForkedWriter a([&] { insertAll(0); });
    ForkedWriter b([&] { insertAll(1); });
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);

    const auto stored = ReadMovements(rgm);
    ASSERT_EQ(stored.size(), std::size_t(2 * PerWriter));
    std::set<QString> notes;
    std::set<qint32> recordNumbers;
    std::set<qint32> registrationNumbers;
    for (std::size_t k = 0; k < stored.size(); ++k) {
        const MovementRecord &r = stored[k];
        notes.insert(r.Note);
        recordNumbers.insert(r.RecordNumber);
        registrationNumbers.insert(r.RegistrationNumber);
        if (k > 0) {
            const MovementRecord &previous = stored[k - 1];
            EXPECT_TRUE(previous.MovementDate < r.MovementDate
                        || (previous.MovementDate == r.MovementDate && previous.MeterEnd <= r.MeterStart))
                << "record " << k << " (" << r.Note.toStdString() << ") after " << previous.Note.toStdString();
        }
    }
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < PerWriter; ++i)
            EXPECT_TRUE(notes.count(movement(writer, i).Note)) << movement(writer, i).Note.toStdString();
    }
    EXPECT_EQ(recordNumbers.size(), stored.size());
    EXPECT_EQ(*recordNumbers.rbegin(), 2 * PerWriter);
    EXPECT_EQ(registrationNumbers.size(), stored.size());
    EXPECT_FALSE(QFile::exists(rgm + u'$'));
}
