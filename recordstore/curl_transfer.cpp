/*
 * Sets up libcurl for the program's transfers: one process-wide init guarded by std::call_once,
 * self-cleaning handles, header-list growth and a progress relay. A transfer attaches a
 * ProgressRelay, runs curl_easy_perform, then calls rethrowFailure. This way an exception from the
 * progress function surfaces after libcurl has returned.
 */
#include "recordstore/curl_transfer.h"

#include <mutex>

namespace curl {

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Easy makeEasy()
{
    initialiseOnce();
    return Easy(curl_easy_init());
}

bool append(List &list, const QByteArray &line)
{
    curl_slist *extended = curl_slist_append(list.get(), line.constData());
    if (!extended)
        return false;
    (void)list.release(); // the extended list starts with the same node
    list.reset(extended);
    return true;
}

QString failureText(CURLcode code, const char *errorBuffer)
{
    const QString detail = QString::fromUtf8(errorBuffer).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

CURLcode ProgressRelay::attachTo(CURL *easy)
{
    CURLcode code = curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (code == CURLE_OK)
        code = curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &ProgressRelay::onProgress);
    if (code == CURLE_OK)
        code = curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    return code;
}

void ProgressRelay::rethrowFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

// Exceptions must not cross libcurl's C frames, so any exception is caught and stored. The
// non-zero return then makes libcurl abort the transfer.
int ProgressRelay::onProgress(void *data, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *relay = static_cast<ProgressRelay *>(data);
    if (!relay->m_progress)
        return 0;
    try {
        relay->m_progress();
        return 0;
    } catch (...) {
        relay->m_failure = std::current_exception();
        return 1; // aborts the transfer
    }
}

} // namespace curl
