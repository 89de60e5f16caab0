#include "pec/smtp_sender.h"

#include "pec/mail_headers.h"
#include "pec/pec_account.h"
#include "pec/pec_message.h"
#include "recordstore/extra_authorities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <exception>
#include <memory>

namespace smtp {

namespace {

struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct MimeDeleter {
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Mime = std::unique_ptr<curl_mime, MimeDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

void initialiseCurlOnce()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(initialised);
}

// Appends one line to a list; false when libcurl is out of memory.
bool append(List &list, const QByteArray &line)
{
    curl_slist *extended = curl_slist_append(list.get(), line.constData());
    if (!extended)
        return false;
    list.release();
    list.reset(extended);
    return true;
}

// What travels with the easy handle into libcurl's callbacks.
struct Transfer {
    const Progress *progress = nullptr;
    std::exception_ptr failure; // an exception from the progress callback, rethrown after
    ExtraAuthorities authorities;
};

int onProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *transfer = static_cast<Transfer *>(data);
    if (!transfer->progress || !*transfer->progress)
        return 0;
    try {
        (*transfer->progress)();
        return 0;
    } catch (...) {
        transfer->failure = std::current_exception();
        return 1; // aborts the transfer
    }
}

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
    const QByteArray attachmentBytes = attachment.readAll();
    if (attachment.error() != QFileDevice::NoError)
        return failed(u"Impossibile leggere l'allegato " + QDir::toNativeSeparators(message.attachmentPath) + u": "
                      + attachment.errorString());
    attachment.close();

    initialiseCurlOnce();
    Transfer transfer;
    transfer.progress = &progress;

    // The mime tree and the lists outlive the easy handle that uses them.
    Mime mime;
    List recipients;
    List headers;
    const Easy easy(curl_easy_init());
    if (!easy)
        return failed(QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT)));
    CURL *const curl = easy.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};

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
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &onProgress);
    set(CURLOPT_XFERINFODATA, &transfer);

    if (endpoint.security != Security::None) {
        set(CURLOPT_USE_SSL, endpoint.security == Security::StartTls ? long(CURLUSESSL_ALL) : long(CURLUSESSL_NONE));
        set(CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef Q_OS_WIN
        set(CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
        if (!endpoint.extraCaFile.isEmpty()) {
            transfer.authorities.caFile = QFile::encodeName(endpoint.extraCaFile);
            transfer.authorities.applyTo(curl);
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

    const QByteArray from = message.from.toUtf8();
    set(CURLOPT_MAIL_FROM, from.constData());
    for (const QString &recipient : message.recipients) {
        if (!append(recipients, recipient.toUtf8()))
            return failed(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    }
    set(CURLOPT_MAIL_RCPT, recipients.get());

    const QByteArrayList headerLines = {
        "Date: " + mail::dateValue(message.date),
        "From: " + from,
        "To: " + message.recipients.join(QStringLiteral(", ")).toUtf8(),
        "Subject: " + mail::encodedWords(message.subject),
        "Message-ID: " + mail::messageId(message.from),
    };
    for (const QByteArray &line : headerLines) {
        if (!append(headers, line))
            return failed(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY)));
    }
    set(CURLOPT_HTTPHEADER, headers.get());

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

    if (setup != CURLE_OK)
        return failed(QString::fromUtf8(curl_easy_strerror(setup)));

    const CURLcode code = curl_easy_perform(curl);
    if (transfer.failure)
        std::rethrow_exception(transfer.failure);
    if (code == CURLE_OK)
        return Result{true, {}};
    if (!transfer.authorities.error.isEmpty())
        return failed(transfer.authorities.error);
    const QString detail = QString::fromUtf8(errorBuffer);
    return failed(detail.trimmed().isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail);
}

} // namespace smtp
