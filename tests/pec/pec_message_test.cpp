/*
 * Tests the pure helpers behind a PEC sending: the subjects of a communication and of its copy,
 * the stored sixteen-character time, the recipient list, the operator texts and the attachment
 * path. It also tests the mail header helpers for encoded words, dates, message identifiers and
 * line endings. Most tests call one helper with fixed inputs and compare exact strings. The
 * encoded-word test decodes the output with a local helper and checks line length and word
 * boundaries.
 */
#include "pec/mail_headers.h"
#include "pec/pec_message.h"
#include "recordstore/dates.h"
#include "support/temp_program_folder.h"
#include "qt_printers.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

double day(int y, int m, int d)
{
    // Dates go through dates::fromDate, so the helpers receive the record store's day numbers, as
    // stored records carry them.
    return dates::fromDate(QDate(y, m, d));
}

// The text behind a header value made of encoded words (what a mail reader shows).
QString decodeWords(const QByteArray &value)
{
    // Matches only a whole piece of the form =?UTF-8?B?payload?=, with the payload limited to the
    // base64 alphabet, and captures that payload.
    static const QRegularExpression word(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=$"));
    QByteArray utf8;
    // Folded header lines are split on LF. Trimming removes the leading blank of a continuation
    // line and a trailing CR.
    for (const QByteArray &piece : value.split('\n')) {
        const auto match = word.match(QString::fromLatin1(piece.trimmed()));
        // A piece that is not an encoded word yields a marker text instead of a decoded one, so
        // the equality check fails and shows the offending piece.
        if (!match.hasMatch())
            return QStringLiteral("<not an encoded word: ") + QString::fromLatin1(piece) + u'>';
        // Payload bytes of all words are joined before decoding as UTF-8. A character split
        // between two words would therefore still decode here, which is why the test also decodes
        // each word on its own.
        utf8 += QByteArray::fromBase64(match.captured(1).toLatin1());
    }
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(PecSubjectTest, CommunicationSubject)
{
    // The subject is the excise code, "- Comunicazione preventiva n. ", the number, a slash and
    // the brew date's year, then the brew date as dd/MM/yyyy.
    EXPECT_EQ(pec::communicationSubject(QStringLiteral("IT00MIB00001X"), 12, day(2024, 3, 5)),
              u"IT00MIB00001X- Comunicazione preventiva n. 12/2024 riferita alla produzione di birra del 05/03/2024");
    // The year is the brew date's, also around new year.
    EXPECT_EQ(pec::communicationSubject(QStringLiteral("IT00MIB00001X"), 1, day(2025, 1, 2)),
              u"IT00MIB00001X- Comunicazione preventiva n. 1/2025 riferita alla produzione di birra del 02/01/2025");
}

TEST(PecSubjectTest, CopySubjectKeepsTheStoredTimeAtSixteenCharacters)
{
    const QString subject = QStringLiteral("IT00MIB00001X- Comunicazione preventiva n. 12/2024");
    // The subject is trimmed of its two leading blanks and its trailing one. The time stays at
    // sixteen characters: "10:15" plus 11 blanks.
    EXPECT_EQ(pec::copySubject(QStringLiteral("10:15           "), day(2024, 3, 4), u"  " + subject + u' '),
              u"copia PEC inviata alle ore: 10:15" + QString(11, u' ') + u" del 04/03/2024 " + subject);
    // A time read back trimmed is padded again, as it is stored.
    EXPECT_EQ(pec::copySubject(QStringLiteral("10:15"), day(2024, 3, 4), subject),
              u"copia PEC inviata alle ore: 10:15" + QString(11, u' ') + u" del 04/03/2024 " + subject);
    // A communication never sent has no time and no date.
    EXPECT_EQ(pec::copySubject(QString(), 0, subject),
              u"copia PEC inviata alle ore: " + QString(16, u' ') + u" del  " + subject);
}

TEST(PecSubjectTest, StoredTimeIsHoursAndMinutesPadded)
{
    // Seconds are dropped and hours and minutes are zero-padded: "09:05" is five characters, plus
    // 11 blanks makes 16.
    EXPECT_EQ(pec::storedPecTime(QTime(9, 5, 59)), u"09:05           ");
    EXPECT_EQ(pec::storedPecTime(QTime(23, 59, 0)).size(), 16);
}

TEST(PecRecipientsTest, CommaSeparatedTrimmedEmptyOnesSkipped)
{
    // Each case is a raw list and the expected addresses. Blank and empty entries, and a list
    // holding only blanks or nothing, give no address.
    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("dogana@pec.it"), {QStringLiteral("dogana@pec.it")}},
        {QStringLiteral(" a@pec.it , b@pec.it "), {QStringLiteral("a@pec.it"), QStringLiteral("b@pec.it")}},
        {QStringLiteral(",a@pec.it,,  ,b@pec.it,"), {QStringLiteral("a@pec.it"), QStringLiteral("b@pec.it")}},
        {QStringLiteral("   "), {}},
        {QString(), {}},
    };
    for (const auto &[list, expected] : cases)
        EXPECT_EQ(pec::splitRecipients(list), expected) << list.toStdString();
}

TEST(PecTextsTest, MessagesShownAfterTheSending)
{
    EXPECT_EQ(pec::sendFailedMessage(), u"Invio PEC non riuscito");
    EXPECT_EQ(pec::sentMessage(QTime(10, 15, 42), QDate(2024, 3, 4)),
              u"PEC inviata alle ore: 10:15 in data 04/03/2024");
    EXPECT_EQ(pec::copySentMessage(), u"copia della PEC inviata al proprio indirizzo");
    EXPECT_EQ(pec::copyFailedMessage(), u"Invio copia della PEC al proprio indirizzo non riuscito");
    // The caption names the annual number with a lower-case ".pdf". The stored file is
    // "<number>.PDF".
    EXPECT_EQ(pec::showAttachmentCaption(12), u"Mostra l'allegato: 12.pdf");
    EXPECT_EQ(pec::missingRecipientsText(), u"Non è stato specificato l'indirizzo mail della Dogana destinataria");
}

TEST(PecTextsTest, ErrorTextOnOneLine)
{
    // Each break (LF, CR or CRLF) becomes one blank unless a blank is already next to it. Tabs and
    // other control characters are dropped, a trailing blank or break disappears, and "ERRORE: "
    // is always prefixed, even to an empty text.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Login denied"), QStringLiteral("ERRORE: Login denied")},
        {QStringLiteral("535 5.7.8 Authentication failed\r\n535 try again\r\n"),
         QStringLiteral("ERRORE: 535 5.7.8 Authentication failed 535 try again")},
        {QStringLiteral("a\nb\rc"), QStringLiteral("ERRORE: a b c")},
        {QStringLiteral("tab\there\x01\x1f\x7f end "), QStringLiteral("ERRORE: tabhere end")},
        // Blanks already there are kept; a break only adds one where none is.
        {QStringLiteral("line \r\n next"), QStringLiteral("ERRORE: line  next")},
        {QString(), QStringLiteral("ERRORE: ")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(pec::errorMessage(text), expected);
}

TEST(PecTextsTest, AttachmentPathOfACommunication)
{
    TempProgramFolder folder;
    // The attachment lies in the program folder under PREVENTIVE, then the year, then the annual
    // number with ".PDF".
    EXPECT_EQ(pec::communicationPdfPath(folder.folders(), 2024, 7),
              QDir(folder.folders().program).absoluteFilePath(QStringLiteral("PREVENTIVE/2024/7.PDF")));
}

TEST(MailHeadersTest, EncodedWordsDecodeToTheTextAndStayShort)
{
    // The repeated accented and euro characters take two and three UTF-8 bytes, so some word
    // boundary falls inside a character unless the encoder avoids it.
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("IT00MIB00001X- Comunicazione preventiva n. 12/2024 riferita alla produzione di birra"),
        QStringLiteral("copia PEC inviata alle ore: 10:15           del 04/03/2024 qualità"),
        // Two- and three-byte characters across every possible word boundary.
        QString(60, u'à'),
        QString(50, u'€'),
        QStringLiteral("x") + QString(40, u'è') + QStringLiteral("€€ fine"),
    };
    for (const QString &text : texts) {
        const QByteArray value = mail::encodedWords(text);
        EXPECT_EQ(decodeWords(value), text);
        for (const QByteArray &line : value.split('\n')) {
            // Every folded line is at most 64 bytes once trimmed of its leading blank and CR.
            EXPECT_LE(line.trimmed().size(), 64);
            // Each line ends an encoded word, optionally followed by the CR of a CRLF fold.
            EXPECT_TRUE(line.endsWith("?=") || line.endsWith("?=\r")) << line.constData();
        }
        EXPECT_FALSE(value.contains("\n=")) << "continuation lines start with a blank";
        // Each word decodes on its own: no character is split between two words.
        for (const QByteArray &line : value.split('\n'))
            EXPECT_FALSE(decodeWords(line.trimmed()).contains(QChar::ReplacementCharacter));
    }
    // An empty text gives an empty value, not an empty encoded word.
    EXPECT_TRUE(mail::encodedWords(QString()).isEmpty());
}

TEST(MailHeadersTest, DateInInternetForm)
{
    // The date value has a weekday, day, month abbreviation, year, time and a signed hhmm offset.
    // 3600 seconds give +0100, -(3*3600+1800) = -12600 seconds give -0330, and UTC gives +0000.
    EXPECT_EQ(mail::dateValue(QDateTime(QDate(2024, 3, 4), QTime(10, 15, 42), Qt::OffsetFromUTC, 3600)),
              "Mon, 04 Mar 2024 10:15:42 +0100");
    EXPECT_EQ(mail::dateValue(QDateTime(QDate(2023, 12, 31), QTime(23, 5, 0), Qt::OffsetFromUTC, -(3 * 3600 + 1800))),
              "Sun, 31 Dec 2023 23:05:00 -0330");
    EXPECT_EQ(mail::dateValue(QDateTime(QDate(2024, 7, 6), QTime(0, 0, 9), Qt::UTC)),
              "Sat, 06 Jul 2024 00:00:09 +0000");
}

TEST(MailHeadersTest, MessageIdsAreUniqueAndCarryTheSenderDomain)
{
    // An identifier is enclosed in angle brackets and ends with the sender's domain after the @.
    const QByteArray first = mail::messageId(QStringLiteral("birrificio@pec.example.it"));
    EXPECT_TRUE(first.startsWith('<'));
    EXPECT_TRUE(first.endsWith("@pec.example.it>"));
    // Two calls with the same sender must give different identifiers.
    EXPECT_NE(first, mail::messageId(QStringLiteral("birrificio@pec.example.it")));
    // An address without an @ falls back to a fixed domain.
    EXPECT_TRUE(mail::messageId(QStringLiteral("senza-chiocciola")).endsWith("@velardo.invalid>"));
    // CR, LF and '>' are removed from the domain, so "a@\r\n>x" leaves only "x".
    EXPECT_TRUE(mail::messageId(QStringLiteral("a@\r\n>x")).endsWith("@x>"));
}

TEST(MailHeadersTest, EveryLineBreakBecomesCrlf)
{
    // LF, CRLF and a lone CR each become CRLF. "\n\n" therefore gives two CRLFs, an empty line
    // between them.
    EXPECT_EQ(mail::crlfLines(QStringLiteral("a\nb\r\nc\rd\n\ne")), "a\r\nb\r\nc\r\nd\r\n\r\ne");
    // Non-ASCII text comes out as its UTF-8 bytes.
    EXPECT_EQ(mail::crlfLines(QStringLiteral("città")), QStringLiteral("città").toUtf8());
}
