/*
 * Sends one mail with a PDF attached through a single libcurl easy handle. endpointFor maps an
 * account to an Endpoint. send first forces TLS on authenticated endpoints, then rejects a bad
 * host, sender or recipient, or an unreadable attachment, without touching the network. It then
 * sets the URL, protocols, timeouts, TLS verification, credentials, envelope, headers and a
 * two-part MIME body of UTF-8 text plus the PDF. Each setopt goes through a lambda that stops at
 * the first error, which is reported before the transfer starts, and every failure comes back as a
 * one-line Result.
 */
#include "pec/smtp_sender.h"

#include "pec/mail_headers.h"
#include "pec/pec_account.h"
#include "pec/pec_message.h"
#include "recordstore/curl_transfer.h"
#include "recordstore/extra_authorities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace smtp {

namespace {

// Lets a unique_ptr free the MIME tree with curl_mime_free when send returns.
struct MimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;

// Characters that would let an address end an SMTP command or a header line early.
bool isUsableAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    for (const QChar ch : address) {
        const char16_t c = ch.unicode();
        if (c <= 0x20 || c == 0x7f || c == u'<' || c == u'>' || c == u',')
            return false;
    }
    return true;
}

// Refuses characters that would change the meaning of the smtp URL built from the host: whitespace
// and control characters, the starts of a path, query or fragment, a user part, a backslash and
// brackets. urlOf adds the brackets itself for IPv6.
bool isUsableHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar ch : host) {
        const char16_t c = ch.unicode();
        if (c <= 0x20 || c == 0x7f || c == u'/' || c == u'?' || c == u'#' || c == u'@' || c == u'\\'
            || c == u'[' || c == u']')
            return false;
    }
    return true;
}

Result failed(const QString &text)
{
    return Result{false, pec::oneLine(text)};
}

QByteArray urlOf(const Endpoint &endpoint)
{
    QString host = endpoint.host;
    // The port is added separately, so a colon here can only be part of an IPv6 literal; the
    // brackets keep it apart from the port.
    if (host.contains(u':'))
        host = u'[' + host + u']'; // an IPv6 address
    const QString scheme = endpoint.security == Security::ImplicitTls ? QStringLiteral("smtps")
                                                                      : QStringLiteral("smtp");
    // The path is the name the client gives in EHLO: the server's own name.
    return scheme.toUtf8() + "://" + host.toUtf8() + ':' + QByteArray::number(endpoint.port) + '/'
        + QUrl::toPercentEncoding(endpoint.host);
}

} // namespace

Endpoint endpointFor(const PecAccount &account, const QString &extraCaFile)
{
    Endpoint endpoint;
    endpoint.host = account.server.trimmed();
    endpoint.port = account.port();
    endpoint.authenticate = account.authentication;
    // Credentials travel only encrypted: with authentication the connection is TLS whatever
    // the SSL box says. Without it the box decides.
    if (account.tls || account.authentication)
        endpoint.security = endpoint.port == 465 ? Security::ImplicitTls : Security::StartTls;
    endpoint.user = account.address.trimmed();
    endpoint.password = account.password;
    endpoint.extraCaFile = extraCaFile;
    return endpoint;
}

Result send(const Endpoint &requested, const Message &message, const Progress &progress)
{
    // A user name and password are never sent over a plain connection: an endpoint that asks
    // for both gets TLS (STARTTLS, which the server must then offer, or implicit TLS on 465).
    Endpoint endpoint = requested;
    if (endpoint.authenticate && endpoint.security == Security::None)
        endpoint.security = endpoint.port == 465 ? Security::ImplicitTls : Security::StartTls;

    // Everything that can be checked without the network is checked first.
    if (!isUsableHost(endpoint.host))
        return failed(u"Nome del server SMTP non valido: \"" + endpoint.host + u'"');
    if (!isUsableAddress(message.from))
        return failed(u"Indirizzo del mittente non valido: \"" + message.from + u'"');
    if (message.recipients.isEmpty())
        return failed(QStringLiteral("Nessun destinatario"));
    for (const QString &recipient : message.recipients) {
        if (!isUsableAddress(recipient))
            return failed(u"Indirizzo del destinatario non valido: \"" + recipient + u'"');
    }
    QFile attachment(message.attachmentPath);
    if (!attachment.open(QIODevice::ReadOnly))
        return failed(u"Impossibile leggere l'allegato " + QDir::toNativeSeparators(message.attachmentPath) + u": "
                      + attachment.errorString());
    // readAll can stop short after a successful open; error() catches that case.
    const QByteArray attachmentBytes = attachment.readAll();
    if (attachment.error() != QFileDevice::NoError)
        return failed(u"Impossibile leggere l'allegato " + QDir::toNativeSeparators(message.attachmentPath) + u": "
                      + attachment.errorString());
    attachment.close();

    // Declared before the easy handle, so they are destroyed after it, like the mime tree and the
    // lists below.
    ExtraAuthorities authorities;
    curl::ProgressRelay relay(progress);

    // The mime tree and the lists outlive the easy handle that uses them.
    Mime mime;
    curl::List recipients;
    curl::List headers;
    const curl::Easy easy = curl::makeEasy();
    if (!easy)
        return failed(QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    CURL *const curl = easy.get();
    // libcurl writes its detailed message here during the transfer; it is passed to failureText
    // together with the code.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The first failing setopt is kept and every later one is skipped; the result is checked once,
    // just before the transfer.
    CURLcode setup = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (setup == CURLE_OK)
            setup = curl_easy_setopt(curl, option, value);
    };

    const QByteArray url = urlOf(endpoint);
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    set(CURLOPT_PROTOCOLS_STR, "smtp,smtps");
#else
    set(CURLOPT_PROTOCOLS, long(CURLPROTO_SMTP | CURLPROTO_SMTPS));
#endif
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, long(endpoint.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, long(endpoint.totalTimeout.count()));

    // With implicit TLS the link starts encrypted, so STARTTLS is not requested. With StartTls,
    // CURLUSESSL_ALL makes the sending fail unless the server upgrades. Peer and host are always
    // verified, with TLS 1.2 as the minimum.
    if (endpoint.security != Security::None) {
        set(CURLOPT_USE_SSL, endpoint.security == Security::StartTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
        set(CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef Q_OS_WIN
        set(CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
        // Extra authorities apply only to encrypted connections; after a failure, a non-empty
        // authorities.error is reported instead of curl's text.
        if (!endpoint.extraCaFile.isEmpty()) {
            authorities.caFile = QFile::encodeName(endpoint.extraCaFile);
            authorities.applyTo(curl);
        }
    } else {
        set(CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }

    const QByteArray user = endpoint.user.toUtf8();
    const QByteArray password = endpoint.password.toUtf8();
    if (endpoint.authenticate) {
        set(CURLOPT_USERNAME, user.constData());
        set(CURLOPT_PASSWORD, password.constData());
    }

    // The same UTF-8 bytes serve as the envelope sender and the From header.
    const QByteArray from = message.from.toUtf8();
    set(CURLOPT_MAIL_FROM, from.constData());
    for (const QString &recipient : message.recipients) {
        if (!curl::append(recipients, recipient.toUtf8()))
            return failed(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    }
    set(CURLOPT_MAIL_RCPT, recipients.get());

    // The To header joins all recipients with commas, which is why isUsableAddress refuses a comma
    // inside an address.
    const QByteArrayList headerLines = {
        "Date: " + mail::dateValue(message.date),
        "From: " + from,
        "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8(),
        "Subject: " + mail::encodedWords(message.subject),
        "Message-ID: " + mail::messageId(message.from),
    };
    // With a MIME post, libcurl sends these lines as the message's top-level headers.
    for (const QByteArray &line : headerLines) {
        if (!curl::append(headers, line))
            return failed(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    }
    set(CURLOPT_HTTPHEADER, headers.get());

    // The tree is tied to this easy handle. The text part comes first and the PDF second, and each
    // step runs only if every step before it succeeded.
    mime.reset(curl_mime_init(curl));
    curl_mimepart *text = mime ? curl_mime_addpart(mime.get()) : nullptr;
    curl_mimepart *file = mime ? curl_mime_addpart(mime.get()) : nullptr;
    if (!text || !file)
        return failed(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    const QByteArray body = mail::crlfLines(message.body);
    const QByteArray fileName = QFileInfo(message.attachmentPath).fileName().toUtf8();
    CURLcode parts = curl_mime_data(text, body.constData(), std::size_t(body.size()));
    if (parts == CURLE_OK)
        parts = curl_mime_type(text, "text/plain; charset=UTF-8");
    if (parts == CURLE_OK)
        parts = curl_mime_encoder(text, "quoted-printable");
    if (parts == CURLE_OK)
        parts = curl_mime_data(file, attachmentBytes.constData(), std::size_t(attachmentBytes.size()));
    if (parts == CURLE_OK)
        parts = curl_mime_type(file, "application/pdf");
    if (parts == CURLE_OK)
        parts = curl_mime_filename(file, fileName.constData());
    if (parts == CURLE_OK)
        parts = curl_mime_encoder(file, "base64");
    if (parts != CURLE_OK)
        return failed(QString::fromUtf8(curl_easy_strerror(parts)));
    set(CURLOPT_MIMEPOST, mime.get());

    // The progress relay is attached last, and only when every option before it succeeded.
    if (setup == CURLE_OK)
        setup = relay.attachTo(curl);
    if (setup != CURLE_OK)
        return failed(QString::fromUtf8(curl_easy_strerror(setup)));

    const CURLcode code = curl_easy_perform(curl);
    relay.rethrowFailure();
    if (code == CURLE_OK)
        return Result{true, {}};
    // A message kept by the extra authorities takes precedence over curl's generic text.
    if (!authorities.error.isEmpty())
        return failed(authorities.error);
    return failed(curl::failureText(code, errorBuffer));
}

} // namespace smtp
