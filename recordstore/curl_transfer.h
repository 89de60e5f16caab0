#pragma once

// What every libcurl transfer of the program shares: the one global initialisation, handles
// that clean up after themselves, and a progress callback through which the caller keeps its
// window alive during a transfer and can stop it by throwing.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include <exception>
#include <functional>
#include <memory>

namespace curl {

// curl_global_init, once per process, before the first handle.
void initialiseOnce();

struct EasyDeleter {
    void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// A new easy handle (after initialiseOnce); empty when libcurl cannot make one.
Easy makeEasy();

// Appends one line to a list; false when libcurl is out of memory (the list is kept).
bool append(List &list, const QByteArray &line);

// The text of a failed transfer: libcurl's error buffer when it says something, otherwise the
// text of the code.
QString failureText(CURLcode code, const char *errorBuffer);

// Calls `progress` from libcurl's progress callback. An exception thrown there aborts the
// transfer and is kept until rethrowFailure() hands it on once curl_easy_perform has returned.
// Must outlive the transfer.
class ProgressRelay {
public:
    explicit ProgressRelay(std::function<void()> progress) : m_progress(std::move(progress)) {}

    // Installs the callback on `easy`; CURLE_OK or the first option libcurl refused.
    CURLcode attachTo(CURL *easy);
    void rethrowFailure() const;

private:
    static int onProgress(void *relay, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    std::function<void()> m_progress;
    std::exception_ptr m_failure;
};

} // namespace curl
