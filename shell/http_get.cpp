#include "shell/http_get.h"

#include <QFile>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    QByteArray body;
    qint64 maxBytes = 0;
};

size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const qint64 bytes = qint64(size * count);
    if (sink->body.size() + bytes > sink->maxBytes)
        return 0; // makes libcurl stop the transfer with a write error
    sink->body.append(data, bytes);
    return size * count;
}

} // namespace

std::optional<QByteArray> httpGet(const QString &url, int connectTimeoutSeconds, int totalTimeoutSeconds,
                                  qint64 maxBytes, const QString &extraCaFile)
{
    initialiseCurlOnce();
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return std::nullopt;

    const QByteArray address = url.toUtf8();
    Sink sink;
    sink.maxBytes = maxBytes;
    CURL *handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A download that starts encrypted stays encrypted: no redirect from https to http.
    const bool encrypted = url.startsWith(u"https:", Qt::CaseInsensitive);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, encrypted ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(connectTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, long(totalTimeoutSeconds));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
#ifdef Q_OS_WIN
    // The certificates Windows trusts, as the mail sender uses.
    curl_easy_setopt(handle, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    const QByteArray caFile = QFile::encodeName(extraCaFile);
    if (!extraCaFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

    if (curl_easy_perform(handle) != CURLE_OK)
        return std::nullopt;
    return sink.body;
}
