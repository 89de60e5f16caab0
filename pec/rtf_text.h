#pragma once

// Plain text in and out of Rich Text Format, for the message body kept in TESTOPEC.RTF: the
// body is written as an RTF document a word processor opens, and read back as the plain
// text that is sent, whatever program last saved the file.

#include <QByteArray>
#include <QString>

namespace rtf {

// An RTF document (ANSI code page 1252, Arial 10) holding `text`: one paragraph per line,
// tabs as tabs, the characters of code page 1252 as \'hh escapes and any other as \uN.
QByteArray fromPlainText(const QString &text);

// The plain text of an RTF document: paragraphs and line breaks become "\n" (the mark that
// closes the last paragraph adds none), tabs "\t"; font, colour and style tables, document
// information, pictures, field instructions and ignorable destinations are left out;
// \'hh escapes are read in code page 1252 and \uN with its fallback skipped. A text that is
// not RTF at all is taken as plain Windows-1252 text.
QString toPlainText(const QByteArray &document);

} // namespace rtf
