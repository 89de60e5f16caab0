#pragma once

// Reads fields out of raw record bytes by offset, so layout tests check the bytes a file
// really holds rather than what the record code reads back.

#include <QByteArray>
#include <QtEndian>

#include <cstring>

inline qint32 int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

inline double doubleAt(const QByteArray &bytes, int offset)
{
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + offset);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A text field of room N at `offset`: the length byte and the N bytes after it.
inline int lengthByteAt(const QByteArray &bytes, int offset)
{
    return static_cast<unsigned char>(bytes[offset]);
}

inline QByteArray textBytesAt(const QByteArray &bytes, int offset, int width)
{
    return bytes.mid(offset + 1, width);
}

// What a field of room `width` holding `text` must contain on disk.
inline QByteArray paddedBytes(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}
