#pragma once

// Pieces of an Internet mail message (RFC 5322, RFC 2047) that the SMTP sender puts
// together: header values that must survive 7-bit transports and every line ended by CRLF.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mail {

// The text as RFC 2047 encoded words (UTF-8, base64), each at most 64 characters long and
// never splitting a character, separated by CRLF + blank (a folded header line), so that
// "Subject: " + the value keeps every line under 78 characters. Empty for an empty text.
QByteArray encodedWords(const QString &text);

// The moment in RFC 5322 form, English names and the local offset:
// "Tue, 05 Mar 2024 10:15:00 +0100".
QByteArray dateValue(const QDateTime &moment);

// A unique "<...@domain>" with the domain of the sender address (a fixed one when the
// address has none that can be used).
QByteArray messageId(const QString &senderAddress);

// The text in UTF-8 with every line break (CR, LF or CRLF) turned into CRLF.
QByteArray crlfLines(const QString &text);

} // namespace mail
