/*
 * Tests the RTF conversion in both directions and the message-body file built on it.
 * rtf::fromPlainText must produce a Windows-1252 RTF header and seven-bit output, and every sample
 * text must round-trip exactly. rtf::toPlainText is checked against documents shaped like those
 * other programs write: header tables, ignorable destinations, fields, pictures, binary runs, and
 * input that is not RTF at all. The last test stores a body through pec::saveMessageBody, reads it
 * back with pec::loadMessageBody, and then forces a write failure.
 */
#include "pec/message_body_file.h"
#include "pec/rtf_text.h"
#include "recordstore/io_error.h"
#include "support/temp_program_folder.h"
#include "qt_printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(RtfTextTest, PlainTextSurvivesTheRoundTrip)
{
    // The samples cover the empty text, trailing blank lines, RTF's own control characters typed
    // literally, characters inside Windows-1252, characters outside it (one of them beyond the
    // Basic Multilingual Plane), and tabs.
    const QString texts[] = {
        u""_s,
        u"Buongiorno,"_s,
        u"Buongiorno,\nin allegato la comunicazione.\n\nCordiali saluti"_s,
        u"Righe finali vuote\n\n"_s,
        u"Caratteri speciali: \\ { } \\par \\'e8"_s,
        u"Accenti: è à ù ò ì É, euro €, virgolette “così” – trattino"_s,
        u"Fuori dal 1252: ő Ł 漢字 😀"_s,
        u"Colonne\tcon\ttabulazioni"_s,
    };
    // Each sample is checked for the header, the closing brace, seven-bit bytes and an exact round
    // trip, in that order.
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray document = rtf::fromPlainText(text);
        EXPECT_TRUE(document.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        // trimmed() allows the writer to put a line break after the final closing brace.
        EXPECT_TRUE(document.trimmed().endsWith('}'));
        // Seven-bit, as RTF wants it: everything else is escaped.
        for (const char c : document)
            ASSERT_LT(static_cast<unsigned char>(c), 0x80);
        // Exact equality means trailing empty lines are kept and a typed "\par" or "\'e8" comes
        // back as literal text, not as a paragraph or an escape.
        EXPECT_EQ(rtf::toPlainText(document), text);
    }
}

TEST(RtfTextTest, WritesParagraphsAndEscapesAsWordProcessorsDo)
{
    // The CRLF in the input becomes a single paragraph break, not two.
    const QByteArray document = rtf::fromPlainText(u"Caffè {1}\r\nfine €"_s);
    EXPECT_TRUE(document.contains("\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"));
    // Every line, including the last one, ends with \par followed by CRLF, and the group closes
    // after that. è and € become their Windows-1252 bytes 0xE8 and 0x80 written as \'xx, and
    // braces are backslash-escaped.
    EXPECT_TRUE(document.contains("Caff\\'e8 \\{1\\}\\par\r\nfine \\'80\\par\r\n}"));
    EXPECT_TRUE(rtf::fromPlainText(u"ő"_s).contains("\\u337?"));
    // Above U+FFFF the character is written as its two UTF-16 halves, each as a signed 16-bit
    // number: 0xD83D − 65536 = −10179 and 0xDE00 − 65536 = −8704.
    EXPECT_TRUE(rtf::fromPlainText(u"😀"_s).contains("\\u-10179?\\u-8704?"));
}

TEST(RtfTextTest, ReadsTheTextOfDocumentsOtherProgramsWrite)
{
    // Pairs a label for SCOPED_TRACE, raw RTF bytes, and the plain text expected back.
    struct Case {
        const char *what;
        QByteArray document;
        QString text;
    };
    const Case cases[] = {
        {"rich edit control",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
         "\\viewkind4\\uc1\\pard\\f0\\fs16 Spett.le Ufficio,\\par\r\n"
         "si trasmette la comunicazione preventiva.\\par\r\n\\par\r\nDistinti saluti\\par\r\n}\r\n",
         u"Spett.le Ufficio,\nsi trasmette la comunicazione preventiva.\n\nDistinti saluti"_s},
        {"word processor with tables of styles, colours, information and ignorable groups",
         "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
         "{\\f1\\fswiss Arial{\\*\\panose 020b0604020202020204};}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\stylesheet{\\ql \\fs24 Normal;}}{\\info{\\title Lettera}{\\author Mario}}"
         "{\\*\\rsidtbl \\rsid123}{\\*\\generator Writer;}\\pard\\plain \\f1\\fs20 "
         "{\\b Oggetto:} invio \\'e0 \\ldblquote PEC\\rdblquote\\tab ok\\line seconda riga"
         "{\\*\\bkmkstart x}{\\*\\bkmkend x}\\par}",
         u"Oggetto: invio à “PEC”\tok\nseconda riga"_s},
        {"unicode escapes with their fallbacks",
         "{\\rtf1\\ansi\\uc1 Citt\\u224\\'e0 \\uc2\\u8364\\'80\\'80 fine\\uc0\\u337 .}",
         u"Città € fineő."_s},
        {"a field keeps its result, not its instruction",
         "{\\rtf1 Vedi {\\field{\\*\\fldinst HYPERLINK \"https://x\"}{\\fldrslt sito}} qui}",
         u"Vedi sito qui"_s},
        {"a picture is no text", "{\\rtf1 prima{\\pict\\wmetafile8 0123456789abcdef}dopo}", u"primadopo"_s},
        {"binary data is skipped", "{\\rtf1 a{\\*\\blob\\bin4 {}\\x}b}", u"ab"_s},
        {"not RTF: plain Windows-1252 text", "Testo semplice \x80 \xe8", u"Testo semplice € è"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rtf::toPlainText(c.document), c.text);
    }
}

TEST(MessageBodyFileTest, StoredAsRtfAndReadBackAsPlainText)
{
    TempProgramFolder folder;
    // The body file has a fixed name inside the general data folder.
    EXPECT_EQ(pec::messageBodyPath(folder.folders()), QDir(folder.folders().generalData).filePath(u"TESTOPEC.RTF"_s));
    // A missing file reads as an empty string, not as an error.
    EXPECT_EQ(pec::loadMessageBody(folder.folders()), QString()) << "no file yet";

    const QString body = u"Buongiorno,\nin allegato la comunicazione n. 7.\nSaluti"_s;
    pec::saveMessageBody(folder.folders(), body);
    // The body is stored as an RTF document, not as the plain text passed in.
    EXPECT_TRUE(TempProgramFolder::readBytes(pec::messageBodyPath(folder.folders())).startsWith("{\\rtf1"));
    EXPECT_EQ(pec::loadMessageBody(folder.folders()), body);

    // A folder in the file's place cannot be written: the failure is reported.
    QFile::remove(pec::messageBodyPath(folder.folders()));
    // A directory occupying the file's path makes saveMessageBody throw IoError. Loading from that
    // path then yields an empty string instead of throwing.
    ASSERT_TRUE(QDir().mkpath(pec::messageBodyPath(folder.folders())));
    EXPECT_THROW(pec::saveMessageBody(folder.folders(), body), IoError);
    EXPECT_EQ(pec::loadMessageBody(folder.folders()), QString());
}
