/*
 * Builds mail header values and body bytes: RFC 2047 encoded words cut only at UTF-8 character
 * boundaries, RFC 5322 dates with fixed English names, message IDs carrying a filtered sender
 * domain, and CRLF line endings. The functions are independent and keep no state.
 */
#include "pec/mail_headers.h"

#include <QUuid>

namespace mail {

namespace {

// 39 bytes make 52 base64 characters: "=?UTF-8?B?" + 52 + "?=" = 64.
constexpr qsizetype MaxBytesPerWord = 39;

bool isContinuationByte(char byte)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

} // namespace

QByteArray encodedWords(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray result;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // A 100-byte text with no character across a cut gives words of 39, 39 and 22 bytes.
        qsizetype end = std::min(start + MaxBytesPerWord, utf8.size());
        // Back up to the first byte of a character so that no word holds half of one.
        while (end < utf8.size() && end > start + 1 && isContinuationByte(utf8[end]))
            --end;
        if (!result.isEmpty())
            result += "\r\n ";
        result += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return result;
}

QByteArray dateValue(const QDateTime &moment)
{
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = moment.date();
    const QTime time = moment.time();
    // The offset in seconds becomes minutes: 3600 gives 60, written "+0100"; -5400 gives -90,
    // written "-0130".
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    const int absolute = std::abs(offsetMinutes);

    // Qt's dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the minus one in both lookups.
    return QByteArray(days[day.dayOfWeek() - 1]) + ", " + twoDigits(day.day()) + ' ' + months[day.month() - 1]
        + ' ' + QByteArray::number(day.year()) + ' ' + twoDigits(time.hour()) + ':' + twoDigits(time.minute())
        + ':' + twoDigits(time.second()) + ' ' + (offsetMinutes < 0 ? '-' : '+') + twoDigits(absolute / 60)
        + twoDigits(absolute % 60);
}

QByteArray messageId(const QString &senderAddress)
{
    QByteArray domain;
    const qsizetype at = senderAddress.lastIndexOf(u'@');
    if (at >= 0) {
        for (const QChar ch : senderAddress.mid(at + 1)) {
            const char16_t c = ch.unicode();
            // Only ASCII letters, digits, dots and hyphens survive; any other character of the
            // domain is dropped.
            if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
                || c == u'-')
                domain += char(c);
        }
    }
    if (domain.isEmpty())
        domain = "velardo.invalid";
    return '<' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' + domain + '>';
}

QByteArray crlfLines(const QString &text)
{
    QString normalized = text;
    // CRLF is folded first so that it does not become two breaks: "a\r\nb\rc" becomes "a\nb\nc",
    // then "a\r\nb\r\nc".
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    normalized.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return normalized.toUtf8();
}

} // namespace mail
