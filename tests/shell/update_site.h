#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// A fake update site on 127.0.0.1 serving the files below /aggiornamenti/, for as long as it
// lives. Each file can be published, answered with an HTTP error (the default for a file never
// published: 404), redirected elsewhere, or accepted and never answered (until the site is
// destroyed). The calls without a file name are about the version file VERS_VELARDO.DAT.
class UpdateSite {
public:
    // Over HTTPS the site presents a certificate for 127.0.0.1 made for it alone.
    enum class Transport { Http, Https };

    explicit UpdateSite(Transport transport = Transport::Http);
    ~UpdateSite();

    QString url() const;
    // The certificate that verifies the HTTPS site, as a CA file; empty over HTTP.
    QString caFile() const;
    // Requests received, for any file.
    int requestCount() const;
    // The file names requested, in order.
    QStringList requestedFiles() const;

    void publishFile(const QString &name, const QByteArray &content);
    void failFile(const QString &name, int status);

    void publish(const QByteArray &content);
    void publishDate(double date);
    void failWith(int status);
    // Answers with a redirect to another path that serves the published content.
    void redirectTo(const QByteArray &content);
    // Accepts the request and keeps it waiting without an answer.
    void hang();

    // The address of a port on 127.0.0.1 where nothing listens.
    static QString closedPortUrl();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
