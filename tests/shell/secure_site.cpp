#include "secure_site.h"

#include <QFile>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

struct SecureSite::Impl {
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string location;
    std::string content;

    // Throws when the certificate or key fails to load, so a test fails while building the site
    // rather than on its first request.
    Impl(const TestCertificate &certificate, const QByteArray &published)
        : server(QFile::encodeName(certificate.certificateFile).constData(),
                 QFile::encodeName(certificate.keyFile).constData()),
          content(published.toStdString())
    {
        if (!server.is_valid())
            throw std::runtime_error("the test certificate does not load");
        server.Get("/aggiornamenti/VERS_VELARDO.DAT", [this](const httplib::Request &, httplib::Response &response) {
            std::lock_guard lock(mutex);
            // Sends whatever location redirectTo last set.
            response.set_redirect(location);
        });
        server.Get("/nuovo/VERS_VELARDO.DAT", [this](const httplib::Request &, httplib::Response &response) {
            std::lock_guard lock(mutex);
            response.set_content(content, "application/octet-stream");
        });
        // Takes any free port; url() builds the address from it.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server thread is listening, so a request made right after construction
        // is not refused.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~Impl()
    {
        // Stops before joining: listen_after_bind runs until the server is stopped, so joining
        // first would block forever.
        server.stop();
        thread.join();
    }
};

SecureSite::SecureSite(const TestCertificate &certificate, const QByteArray &content)
    : m_impl(std::make_unique<Impl>(certificate, content))
{
}

SecureSite::~SecureSite() = default;

QString SecureSite::url() const
{
    return u"https://127.0.0.1:" + QString::number(m_impl->port);
}

void SecureSite::redirectTo(const QString &location)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->location = location.toStdString();
}
