#pragma once

// Fixed-size binary records, described once per record type and used by every conversion.
//
// A record type R declares its size and its fields in one place:
//
//     static constexpr int Size = 592;
//     template <class Self, class Visitor> static void visitFields(Self &r, Visitor &v)
//     {
//         v.int32({"RecordNumber"}, 0, r.RecordNumber);
//         v.text({"StatusMark"}, 20, 1, r.StatusMark);
//         ...
//     }
//
// The visitors below turn that description into reading, writing, padding and trimming;
// tools add their own (the JSON dump). Gaps between fields are written as zero bytes.

#include "recordstore/cp1252.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <string_view>

namespace layout {

// Name of a field as the data dictionary spells it: "RecordNumber", or "Text" with index 3
// for the fourth element of an array field.
struct FieldName {
    const char *base;
    int index = -1;

    QString toString() const
    {
        const QString name = QString::fromLatin1(base);
        return index < 0 ? name : name + u'[' + QString::number(index) + u']';
    }
};

// Text as the record keeps it in memory, cut to the field width and padded with spaces.
inline QString padded(const QString &text, int width)
{
    return text.leftJustified(width, u' ', true);
}

class BytesReader {
public:
    explicit BytesReader(QByteArrayView bytes) : m_bytes(bytes) {}

    void int32(FieldName, int offset, qint32 &value)
    {
        value = qFromLittleEndian<qint32>(m_bytes.data() + offset);
    }
    void real(FieldName, int offset, double &value)
    {
        const quint64 bits = qFromLittleEndian<quint64>(m_bytes.data() + offset);
        std::memcpy(&value, &bits, sizeof value);
    }
    void date(FieldName name, int offset, double &value) { real(name, offset, value); }
    // The length byte says how many of the width's bytes hold text; a stored text is kept
    // exactly as read (trailing padding included) until the record is trimmed.
    void text(FieldName, int offset, int width, QString &value)
    {
        const int length = std::min<int>(static_cast<unsigned char>(m_bytes[offset]), width);
        value = cp1252::decode(m_bytes.sliced(offset + 1, length));
    }

private:
    QByteArrayView m_bytes;
};

class BytesWriter {
public:
    explicit BytesWriter(QByteArray &bytes) : m_bytes(bytes) {}

    void int32(FieldName, int offset, qint32 value)
    {
        qToLittleEndian<qint32>(value, m_bytes.data() + offset);
    }
    void real(FieldName, int offset, double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        qToLittleEndian<quint64>(bits, m_bytes.data() + offset);
    }
    void date(FieldName name, int offset, double value) { real(name, offset, value); }
    // On disk every text fills its field: length byte = width, text padded with spaces.
    void text(FieldName, int offset, int width, const QString &value)
    {
        const QByteArray encoded = cp1252::encode(padded(value, width));
        m_bytes[offset] = static_cast<char>(width);
        std::memcpy(m_bytes.data() + offset + 1, encoded.constData(), width);
    }

private:
    QByteArray &m_bytes;
};

// Visitors that touch only texts.
struct Padder {
    void int32(FieldName, int, qint32 &) {}
    void real(FieldName, int, double &) {}
    void date(FieldName, int, double &) {}
    void text(FieldName, int, int width, QString &value) { value = padded(value, width); }
};

struct Trimmer {
    void int32(FieldName, int, qint32 &) {}
    void real(FieldName, int, double &) {}
    void date(FieldName, int, double &) {}
    void text(FieldName, int, int, QString &value) { value = value.trimmed(); }
};

struct Blanker {
    void int32(FieldName, int, qint32 &value) { value = 0; }
    void real(FieldName, int, double &value) { value = 0; }
    void date(FieldName, int, double &value) { value = 0; }
    void text(FieldName, int, int width, QString &value) { value = QString(width, u' '); }
};

// Whether a field of the layout holds a password: a record type that has one says so with
// `static bool isSecretField(const FieldName &)`; tools that show records mask those fields.
template <class R>
bool isSecretField(const FieldName &name)
{
    if constexpr (requires { R::isSecretField(name); })
        return R::isSecretField(name);
    else
        return false;
}

template <class R>
R fromBytes(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= R::Size);
    R record;
    BytesReader reader(bytes);
    R::visitFields(record, reader);
    return record;
}

template <class R>
QByteArray toBytes(const R &record)
{
    QByteArray bytes(R::Size, '\0');
    BytesWriter writer(bytes);
    R::visitFields(record, writer);
    return bytes;
}

// Finds where a whole-number field lies in the layout.
struct Int32Locator {
    std::string_view wanted;
    int offset = -1;

    void int32(FieldName name, int at, qint32 &)
    {
        if (name.index < 0 && wanted == name.base)
            offset = at;
    }
    void real(FieldName, int, double &) {}
    void date(FieldName, int, double &) {}
    void text(FieldName, int, int, QString &) {}
};

// One whole-number field of a stored record, read without decoding the rest: a scan that keeps
// few of many records decodes only those. `field` must name an int32 field of R.
template <class R>
qint32 int32Field(QByteArrayView bytes, std::string_view field)
{
    Q_ASSERT(bytes.size() >= R::Size);
    Int32Locator locator{field};
    R record;
    R::visitFields(record, locator);
    Q_ASSERT(locator.offset >= 0);
    return locator.offset < 0 ? 0 : qFromLittleEndian<qint32>(bytes.data() + locator.offset);
}

// Every text padded with spaces to its width (longer ones cut).
template <class R>
R padded(R record)
{
    Padder padder;
    R::visitFields(record, padder);
    return record;
}

// Every text stripped of leading and trailing blanks.
template <class R>
R trimmed(R record)
{
    Trimmer trimmer;
    R::visitFields(record, trimmer);
    return record;
}

// Every number 0 and every text its full width of spaces.
template <class R>
R blank()
{
    R record;
    Blanker blanker;
    R::visitFields(record, blanker);
    return record;
}

} // namespace layout
