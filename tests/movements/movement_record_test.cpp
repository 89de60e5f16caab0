/*
 * Checks the fixed 592-byte disk form of a movement record, written and read through
 * layout::toBytes and layout::fromBytes. The helpers build the expected bytes by hand:
 * little-endian integers and doubles, and text as a width byte followed by space-padded
 * Windows-1252. distinctRecord and expectedLayout repeat the same values, so a change to one needs
 * the same change in the other. The tests then check reading back, trimming, clearing and padding
 * against that same layout.
 */
#include "movements/movement_record.h"
#include "recordstore/cp1252.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    // The bytes are written little-endian on any host, so the table does not depend on the
    // machine's byte order.
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

QByteArray doubleBytes(double value)
{
    quint64 bits = 0;
    // memcpy takes the double's IEEE bits without breaking aliasing rules, and those bits are then
    // stored little-endian like the integers.
    std::memcpy(&bits, &value, sizeof value);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(bits, bytes.data());
    return bytes;
}

// Length byte = width, then the text in Windows-1252 padded with spaces to the width.
QByteArray textBytes(const char *latin1, int width)
{
    QByteArray text(latin1);
    // Passing true cuts longer text to the width, and shorter text is filled with spaces. For
    // example, "09:30" at width 16 becomes 5 characters and 11 spaces.
    text = text.leftJustified(width, ' ', true);
    // The prefix is the field width, not the text length. The result is width+1 bytes, and a width
    // of 250 gives a first byte of 0xfa.
    return char(width) + text;
}

// Every field with a value of its own, so a field written at the wrong place shows.
MovementRecord distinctRecord()
{
    MovementRecord r;
    // Each of the four bytes differs, so a swapped byte order or a shifted offset shows in the hex
    // diff.
    r.RecordNumber = 0x01020304;
    r.RectifiedRecordNumber = 0x05060708;
    r.FlowDate = 42075.5;
    r.FlowNumber = 17;
    r.StatusMark = QStringLiteral("C");
    r.MovementDate = 42073;
    r.RecordKind = QStringLiteral("E");
    r.RequestType = QStringLiteral("A");
    r.RegisterType = QStringLiteral("F");
    r.OfficeCode = QStringLiteral("OFF12345");
    r.ProtocolYear = QStringLiteral("2015");
    r.ProtocolNumber = QStringLiteral("PN0000042");
    r.RegistrationNumber = 0x0A0B0C0D;
    // The euro sign is 0x80 in Windows-1252, which is why the table expects "\x80" here.
    r.Description = QStringLiteral("Birra \u20AC rossa");
    r.ProductCode = QStringLiteral("22030001");
    r.Amount = 1234.56789;
    r.YieldCoefficient = 1.07;
    r.Litres = 1500.25;
    r.MeterStart = 300;
    r.MeterEnd = 0x7FFF0001;
    r.HectolitreDegrees = 187.53125;
    r.DegreesPlato = 12.5;
    r.FlagS = QStringLiteral("S");
    r.PecDate = 42072.75;
    r.DocumentKind = QStringLiteral("VIA");
    r.DocumentNumber = QStringLiteral("BREW-7");
    r.DocumentDate = 42074;
    r.PeriodCode = QStringLiteral("21");
    r.PecTime = QStringLiteral("09:30");
    r.MovementSign = QStringLiteral("S");
    r.CauseCode = QStringLiteral("114");
    r.SubCode = QStringLiteral("001");
    r.Excise = 376.44;
    r.Note = QStringLiteral("a note");
    return r;
}

struct ExpectedField {
    const char *name;
    int offset;
    QByteArray bytes;
};

// The on-disk layout, offset by offset, written out independently of the record's own
// description of itself.
std::vector<ExpectedField> expectedLayout()
{
    // Offsets are not packed end to end. StatusMark at 20 takes 2 bytes, and MovementDate starts
    // at 24, leaving 22 and 23 as a gap. Likewise, ProtocolNumber takes 52 to 62, byte 63 is free,
    // and RegistrationNumber starts at 64.
    return {
        {"RecordNumber", 0, int32Bytes(0x01020304)},
        {"RectifiedRecordNumber", 4, int32Bytes(0x05060708)},
        {"FlowDate", 8, doubleBytes(42075.5)},
        {"FlowNumber", 16, int32Bytes(17)},
        {"StatusMark", 20, textBytes("C", 1)},
        {"MovementDate", 24, doubleBytes(42073)},
        {"RecordKind", 32, textBytes("E", 1)},
        {"RequestType", 34, textBytes("A", 1)},
        {"RegisterType", 36, textBytes("F", 1)},
        {"OfficeCode", 38, textBytes("OFF12345", 8)},
        {"ProtocolYear", 47, textBytes("2015", 4)},
        {"ProtocolNumber", 52, textBytes("PN0000042", 10)},
        {"RegistrationNumber", 64, int32Bytes(0x0A0B0C0D)},
        {"Description", 68, textBytes("Birra \x80 rossa", 100)},
        {"ProductCode", 169, textBytes("22030001", 21)},
        {"Amount", 192, doubleBytes(1234.56789)},
        {"YieldCoefficient", 200, doubleBytes(1.07)},
        {"Litres", 208, doubleBytes(1500.25)},
        {"MeterStart", 216, int32Bytes(300)},
        {"MeterEnd", 220, int32Bytes(0x7FFF0001)},
        {"HectolitreDegrees", 224, doubleBytes(187.53125)},
        {"DegreesPlato", 232, doubleBytes(12.5)},
        {"FlagS", 240, textBytes("S", 1)},
        {"PecDate", 248, doubleBytes(42072.75)},
        {"DocumentKind", 256, textBytes("VIA", 3)},
        {"DocumentNumber", 260, textBytes("BREW-7", 21)},
        {"DocumentDate", 288, doubleBytes(42074)},
        {"PeriodCode", 296, textBytes("21", 2)},
        {"PecTime", 299, textBytes("09:30", 16)},
        {"MovementSign", 316, textBytes("S", 1)},
        {"CauseCode", 318, textBytes("114", 3)},
        {"SubCode", 322, textBytes("001", 3)},
        {"Excise", 328, doubleBytes(376.44)},
        {"Note", 336, textBytes("a note", 250)},
    };
}

} // namespace

TEST(MovementRecordLayout, EveryFieldStandsAtItsOffsetAndTheGapsAreZero)
{
    const QByteArray bytes = layout::toBytes(distinctRecord());
    ASSERT_EQ(bytes.size(), 592);

    // Records which bytes some field has claimed, so overlapping fields and gaps that a field uses
    // are both caught.
    std::vector<bool> covered(592, false);
    for (const ExpectedField &field : expectedLayout()) {
        SCOPED_TRACE(field.name);
        // Hex with spaces makes a failure show which byte differs.
        EXPECT_EQ(bytes.mid(field.offset, field.bytes.size()).toHex(' '), field.bytes.toHex(' '));
        for (int i = field.offset; i < field.offset + field.bytes.size(); ++i) {
            EXPECT_FALSE(covered[i]) << "byte " << i << " belongs to two fields";
            covered[i] = true;
        }
    }

    // These are every byte no field owns. The last gap runs from 587 to 591 because Note at 336
    // takes 251 bytes, ending at 586.
    const std::vector<std::pair<int, int>> gaps{{22, 2}, {63, 1}, {191, 1}, {242, 6},
                                                {282, 6}, {326, 2}, {587, 5}};
    int gapBytes = 0;
    for (auto [offset, size] : gaps) {
        gapBytes += size;
        for (int i = offset; i < offset + size; ++i) {
            EXPECT_FALSE(covered[i]) << "gap byte " << i << " is used by a field";
            EXPECT_EQ(bytes[i], '\0') << "gap byte " << i;
        }
    }
    // Field bytes plus gap bytes must add up to the whole record, so no byte goes unaccounted for.
    EXPECT_EQ(std::count(covered.begin(), covered.end(), true) + gapBytes, 592);
}

TEST(MovementRecordLayout, ReadsBackWhatItWroteAndTrimsToTheTypedValues)
{
    const MovementRecord original = distinctRecord();
    // Reading keeps the padding: PecTime comes back with its 11 spaces, and Description is 100
    // characters long.
    const MovementRecord read = layout::fromBytes<MovementRecord>(layout::toBytes(original));
    EXPECT_EQ(read.OfficeCode, QStringLiteral("OFF12345"));
    EXPECT_EQ(read.PecTime, QStringLiteral("09:30           "));
    EXPECT_EQ(read.Description.size(), 100);

    MovementRecord trimmed = read;
    // Writing the trimmed record gives the original bytes, so the padding exists only in the disk
    // form.
    TrimMovement(trimmed);
    EXPECT_EQ(layout::toBytes(trimmed), layout::toBytes(original));
    EXPECT_EQ(trimmed.Description, original.Description);
    EXPECT_EQ(trimmed.PecTime, QStringLiteral("09:30"));
    EXPECT_EQ(trimmed.MeterEnd, original.MeterEnd);
    EXPECT_EQ(trimmed.Amount, original.Amount);
}

TEST(MovementRecordLayout, ClearPadAndTrim)
{
    MovementRecord record = distinctRecord();
    // Clearing sets text fields to spaces at their full width and numbers to zero.
    ClearMovement(record);
    const QByteArray blank = layout::toBytes(record);
    EXPECT_EQ(record.Note, QString(250, u' '));
    EXPECT_EQ(record.StatusMark, QStringLiteral(" "));
    EXPECT_EQ(record.RecordNumber, 0);
    EXPECT_EQ(record.Excise, 0.0);
    // A blank record on disk: only length bytes and spaces, numbers and gaps zero.
    EXPECT_EQ(blank.mid(336, 4).toHex(), QByteArray("fa202020"));
    EXPECT_EQ(blank.mid(0, 20), QByteArray(20, '\0'));

    // At 300 characters, the text is longer than Note's 250 width, so padding must cut it as well
    // as fill it.
    record.Note = QString(300, u'x');
    record.ProtocolYear = QStringLiteral("15");
    PadMovement(record);
    EXPECT_EQ(record.Note, QString(250, u'x'));
    EXPECT_EQ(record.ProtocolYear, QStringLiteral("15  "));

    // Trimming strips both ends, and a field holding only spaces, such as the cleared StatusMark,
    // becomes an empty string.
    record.ProtocolYear = QStringLiteral("  15  ");
    TrimMovement(record);
    EXPECT_EQ(record.ProtocolYear, QStringLiteral("15"));
    EXPECT_EQ(record.StatusMark, QString());
}
