/*
 * Checks that the code-page conversion maps the high byte block as Windows-1252 rather than
 * Latin-1, that it is lossless for all 256 bytes, and that it writes unmappable characters as '?'.
 */
#include "recordstore/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, DecodesTheTypographicBlockNotAsLatin1)
{
    const QByteArray bytes("\x80\x93\x94\x96\xe0\xe8", 6);
    EXPECT_EQ(cp1252::decode(bytes), QString::fromUtf8("€“”–àè"));
}

TEST(Cp1252, RoundTripsEveryByte)
{
    // Decoding and then re-encoding every byte value must give back the same bytes.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(cp1252::encode(QString::fromUtf8("Città ☃")), QByteArray("Citt\xe0 ?"));
}
