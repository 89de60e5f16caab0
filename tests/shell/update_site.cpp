#include "update_site.h"

#include "shell/version_file.h"

#include <httplib.h>

#include <QHostAddress>
#include <QTcpServer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

enum class Behaviour { Publish, Fail, Redirect, Hang };

} // namespace

struct UpdateSite::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    Behaviour behaviour = Behaviour::Fail;
    int status = 404;
    std::string content;
    std::atomic<int> requests{0};

    Impl()
    {
        server.Get("/aggiornamenti/VERS_VELARDO.DAT", [this](const httplib::Request &, httplib::Response &response) {
            ++requests;
            std::unique_lock lock(mutex);
            switch (behaviour) {
            case Behaviour::Publish:
                response.set_content(content, "application/octet-stream");
                break;
            case Behaviour::Fail:
                response.status = status;
                response.set_content(content, "application/octet-stream");
                break;
            case Behaviour::Redirect:
                response.set_redirect("/nuovo/VERS_VELARDO.DAT");
                break;
            case Behaviour::Hang:
                released.wait(lock, [this] { return stopping; });
                break;
            }
        });
        server.Get("/nuovo/VERS_VELARDO.DAT", [this](const httplib::Request &, httplib::Response &response) {
            std::lock_guard lock(mutex);
            response.set_content(content, "application/octet-stream");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only works on a running server: wait until it runs.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~Impl()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    void set(Behaviour newBehaviour, int newStatus, const QByteArray &newContent)
    {
        std::lock_guard lock(mutex);
        behaviour = newBehaviour;
        status = newStatus;
        content = newContent.toStdString();
    }
};

UpdateSite::UpdateSite() : m_impl(std::make_unique<Impl>()) {}

UpdateSite::~UpdateSite() = default;

QString UpdateSite::url() const
{
    return u"http://127.0.0.1:" + QString::number(m_impl->port);
}

int UpdateSite::requestCount() const
{
    return m_impl->requests;
}

void UpdateSite::publish(const QByteArray &content)
{
    m_impl->set(Behaviour::Publish, 200, content);
}

void UpdateSite::publishDate(double date)
{
    publish(versionfile::encode(date));
}

void UpdateSite::failWith(int status)
{
    m_impl->set(Behaviour::Fail, status, {});
}

void UpdateSite::redirectTo(const QByteArray &content)
{
    m_impl->set(Behaviour::Redirect, 302, content);
}

void UpdateSite::hang()
{
    m_impl->set(Behaviour::Hang, 200, {});
}

QString UpdateSite::closedPortUrl()
{
    // A port that was just free: listened on, then closed again.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot find a free port");
    const quint16 port = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:" + QString::number(port);
}
