/*
 * Builds the texts of the certified-mail sending from plain values: subjects, the stored send
 * time, the recipient list, the attachment path and the operator messages. The functions keep no
 * state; storedPecTime and copySubject share the 16-character blank-padded time form, and
 * errorMessage relies on oneLine to flatten the error text.
 */
#include "pec/pec_message.h"

#include "recordstore/dates.h"

#include <QDir>

namespace pec {

namespace {

QString hoursMinutes(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace

QString communicationSubject(const QString &exciseCode, qint32 number, double brewDate)
{
    const QDate day = dates::toDate(brewDate);
    return exciseCode + u"- Comunicazione preventiva n. " + QString::number(number) + u'/'
        + QString::number(day.year()) + u" riferita alla produzione di birra del " + dates::format(brewDate);
}

QString copySubject(const QString &storedPecTime, double pecDate, const QString &subject)
{
    // Truncation is on, so a stored time longer than 16 characters is cut and a shorter one
    // padded: "09:05" becomes "09:05" plus 11 blanks.
    return u"copia PEC inviata alle ore: " + storedPecTime.leftJustified(16, u' ', true) + u" del "
        + dates::format(pecDate) + u' ' + subject.trimmed();
}

QString storedPecTime(const QTime &time)
{
    // "HH:mm" is always five characters, so 11 blanks are added.
    return hoursMinutes(time).leftJustified(16, u' ');
}

QStringList splitRecipients(const QString &recipients)
{
    QStringList addresses;
    for (const QString &part : recipients.split(u',')) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

QString communicationPdfPath(const Folders &folders, int year, qint32 number)
{
    return QDir(folders.program).absoluteFilePath(u"PREVENTIVE/" + QString::number(year) + u'/'
                                                  + QString::number(number) + u".PDF");
}

QString showAttachmentCaption(qint32 number)
{
    return u"Mostra l'allegato: " + QString::number(number) + u".pdf";
}

QString missingRecipientsText()
{
    return QStringLiteral("Non è stato specificato l'indirizzo mail della Dogana destinataria");
}

QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    // Marks a run of CR/LF so the whole run yields at most one blank, added only when the next
    // kept character arrives: "a\r\n\r\nb" gives "a b", and trailing breaks add nothing.
    bool pendingBreak = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\r' || c == u'\n') {
            pendingBreak = true;
            continue;
        }
        // Dropped without clearing a pending break, so "a\n\tb" still gives "a b".
        if (c < 0x20 || c == 0x7f)
            continue;
        // No blank at the start, after a blank already there, or before a blank about to be
        // appended.
        if (pendingBreak && !line.isEmpty() && !line.endsWith(u' ') && c != u' ')
            line.append(u' ');
        pendingBreak = false;
        line.append(ch);
    }
    return line.trimmed();
}

QString errorMessage(const QString &errorText)
{
    return u"ERRORE: " + oneLine(errorText);
}

QString sendFailedMessage()
{
    return QStringLiteral("Invio PEC non riuscito");
}

QString sentMessage(const QTime &time, const QDate &day)
{
    return u"PEC inviata alle ore: " + hoursMinutes(time) + u" in data " + dates::format(day);
}

QString copySentMessage()
{
    return QStringLiteral("copia della PEC inviata al proprio indirizzo");
}

QString copyFailedMessage()
{
    return QStringLiteral("Invio copia della PEC al proprio indirizzo non riuscito");
}

} // namespace pec
