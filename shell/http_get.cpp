/*
 * Performs one blocking libcurl GET, gathering the answer in memory through the collect write
 * callback. A Sink on httpGet's stack carries the size limit into the callback and remembers when
 * that limit stopped the transfer, so the result can report that case apart from libcurl's own
 * errors. The short overload builds the options and keeps only the body.
 */
#include "shell/http_get.h"

#include "recordstore/curl_transfer.h"

#include <QFile>

namespace {

// State shared with collect through CURLOPT_WRITEDATA; it is valid only while curl_easy_perform
// runs.
struct Sink {
    QByteArray body;
    qint64 maxBytes = 0;
    bool tooLarge = false;
};

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const qint64 bytes = qint64(size * count);
    // The limit is checked before appending: with maxBytes 100 and 80 bytes held, a 30-byte chunk
    // is refused whole, so the body never goes past the limit.
    if (sink->body.size() + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // makes libcurl stop the transfer with a write error
    }
    sink->body.append(data, bytes);
    return size * count;
}

} // namespace

HttpGetResult httpGet(const QString &url, const HttpGetOptions &options)
{
    const curl::Easy curl = curl::makeEasy();
    if (!curl)
        return {std::nullopt, QStringLiteral("libcurl non disponibile")};

    const QByteArray address = url.toUtf8();
    Sink sink;
    sink.maxBytes = options.maxBytes;
    // libcurl writes its detailed message here on failure, so the buffer must stay alive until
    // curl_easy_perform returns.
    char errorText[CURL_ERROR_SIZE] = {};
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A download that starts encrypted stays encrypted: no redirect from https to http.
    const bool encrypted = url.startsWith(u"https:", Qt::CaseInsensitive);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, encrypted ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(options.connectTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(options.totalTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // An HTTP status of 400 or above becomes a failed transfer, so an error page never comes back
    // as a body.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
#ifdef Q_OS_WIN
    // The certificates Windows trusts, as the mail sender uses.
    curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    const QByteArray caFile = QFile::encodeName(options.caFile);
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK)
        return {std::move(sink.body), QString()};
    // A refusal by collect and an oversize length announced by the server give the same message,
    // which names the limit.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return {std::nullopt, u"risposta piu' grande di " + QString::number(options.maxBytes) + u" byte"};
    return {std::nullopt, curl::failureText(code, errorText)};
}

std::optional<QByteArray> httpGet(const QString &url, int connectTimeoutSeconds, int totalTimeoutSeconds,
                                  qint64 maxBytes, const QString &extraCaFile)
{
    return httpGet(url, HttpGetOptions{connectTimeoutSeconds, totalTimeoutSeconds, maxBytes, extraCaFile}).body;
}
