#include "update_site.h"

#include "shell/version_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <httplib.h>

#include <QHostAddress>
#include <QTcpServer>

#include <chrono>
#include <stdexcept>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How a request for a name is answered: with its content, with a bare status, with a redirect to
// /nuovo/, or not at all until the site is destroyed.
enum class Behaviour { Publish, Fail, Redirect, Hang };

// A default-built entry is a 404 failure, and that is what any name never set gets.
struct PublishedFile {
    Behaviour behaviour = Behaviour::Fail;
    int status = 404;
    std::string content;
};

const std::string VersionFile = "VERS_VELARDO.DAT";

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl command.
struct Certificate {
    // Must stay declared before the two paths, because their initializers call dir.filePath;
    // reordering the members would use a directory not yet constructed.
    QTemporaryDir dir;
    QString certificateFile = dir.filePath(QStringLiteral("site.crt"));
    QString keyFile = dir.filePath(QStringLiteral("site.key"));

    Certificate()
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=VELARDO update site test"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), keyFile,
                       QStringLiteral("-out"), certificateFile});
        // Gives openssl 30 s; on a time-out or a nonzero exit, the merged output goes into the
        // exception text.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl req failed: " + openssl.readAll().toStdString());
    }
};

// SSLServer derives from Server, so both transports are driven through the same base type.
std::unique_ptr<httplib::Server> makeServer(const Certificate *certificate)
{
    if (!certificate)
        return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(QFile::encodeName(certificate->certificateFile).constData(),
                                                QFile::encodeName(certificate->keyFile).constData());
}

} // namespace

struct UpdateSite::Impl {
    std::unique_ptr<Certificate> certificate;
    std::unique_ptr<httplib::Server> serverPointer;
    // Bound to *serverPointer in the constructor, so serverPointer must stay declared before it.
    httplib::Server &server;
    std::thread thread;
    int port = 0;

    // Guards stopping, files and requested, which the handlers read on the server's thread while
    // the test writes them.
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, PublishedFile> files;
    std::vector<std::string> requested;

    explicit Impl(Transport transport)
        : certificate(transport == Transport::Https ? std::make_unique<Certificate>() : nullptr),
          serverPointer(makeServer(certificate.get())), server(*serverPointer)
    {
        if (!server.is_valid())
            throw std::runtime_error("the update site cannot start");
        server.Get(R"(/aggiornamenti/([^/]+))", [this](const httplib::Request &request, httplib::Response &response) {
            // Every request is logged before its answer is chosen, so failed and held requests are
            // counted as well.
            const std::string name = request.matches[1];
            std::unique_lock lock(mutex);
            requested.push_back(name);
            const PublishedFile file = files.count(name) ? files.at(name) : PublishedFile{};
            switch (file.behaviour) {
            case Behaviour::Publish:
                response.set_content(file.content, "application/octet-stream");
                break;
            case Behaviour::Fail:
                response.status = file.status;
                break;
            case Behaviour::Redirect:
                response.set_redirect("/nuovo/" + name);
                break;
            case Behaviour::Hang:
                // The wait gives up the mutex, so the test and the destructor can still take it;
                // once stopping is set, the request ends with an empty answer.
                released.wait(lock, [this] { return stopping; });
                break;
            }
        });
        // Serves the content of the same entry the redirect came from and does not log the
        // request, so a redirected check still counts as one request.
        server.Get(R"(/nuovo/([^/]+))", [this](const httplib::Request &request, httplib::Response &response) {
            std::lock_guard lock(mutex);
            const std::string name = request.matches[1];
            if (files.count(name))
                response.set_content(files.at(name).content, "application/octet-stream");
            else
                response.status = 404;
        });
        // The system picks the port, and it is kept for url().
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
            // Set under the lock so that a held handler's predicate sees it; notifying before
            // stop() keeps join() from waiting on a handler that never returns.
            stopping = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }

    void set(const std::string &name, Behaviour behaviour, int status, const QByteArray &content)
    {
        std::lock_guard lock(mutex);
        // Replaces any earlier entry for the name, so the last call wins.
        files[name] = PublishedFile{behaviour, status, content.toStdString()};
    }
};

UpdateSite::UpdateSite(Transport transport) : m_impl(std::make_unique<Impl>(transport)) {}

UpdateSite::~UpdateSite() = default;

QString UpdateSite::url() const
{
    // No trailing slash: callers append the path themselves.
    const QString scheme = m_impl->certificate ? QStringLiteral("https") : QStringLiteral("http");
    return scheme + u"://127.0.0.1:" + QString::number(m_impl->port);
}

QString UpdateSite::caFile() const
{
    // The certificate is self-signed, so it also serves as its own CA file.
    return m_impl->certificate ? m_impl->certificate->certificateFile : QString();
}

int UpdateSite::requestCount() const
{
    std::lock_guard lock(m_impl->mutex);
    return int(m_impl->requested.size());
}

QStringList UpdateSite::requestedFiles() const
{
    std::lock_guard lock(m_impl->mutex);
    QStringList names;
    for (const std::string &name : m_impl->requested)
        names << QString::fromStdString(name);
    return names;
}

void UpdateSite::publishFile(const QString &name, const QByteArray &content)
{
    m_impl->set(name.toStdString(), Behaviour::Publish, 200, content);
}

void UpdateSite::failFile(const QString &name, int status)
{
    m_impl->set(name.toStdString(), Behaviour::Fail, status, {});
}

void UpdateSite::publish(const QByteArray &content)
{
    m_impl->set(VersionFile, Behaviour::Publish, 200, content);
}

void UpdateSite::publishDate(double date)
{
    publish(versionfile::encode(date));
}

void UpdateSite::failWith(int status)
{
    m_impl->set(VersionFile, Behaviour::Fail, status, {});
}

void UpdateSite::redirectTo(const QByteArray &content)
{
    // The content is kept with the entry and served at /nuovo/<name> once the client follows the
    // redirect.
    m_impl->set(VersionFile, Behaviour::Redirect, 302, content);
}

void UpdateSite::hang()
{
    m_impl->set(VersionFile, Behaviour::Hang, 200, {});
}

QString UpdateSite::closedPortUrl()
{
    // A port that was just free: listened on, then closed again.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("cannot find a free port");
    // The system gave the listener a free port; closing the listener leaves nothing listening on
    // that port.
    const quint16 port = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:" + QString::number(port);
}
