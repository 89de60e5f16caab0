#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A fake update site on 127.0.0.1 serving /aggiornamenti/VERS_VELARDO.DAT, for as long as it
// lives. It can publish a version file, answer with an HTTP error, redirect, or accept the
// request and never answer (until it is destroyed).
class UpdateSite {
public:
    UpdateSite();
    ~UpdateSite();

    QString url() const;
    int requestCount() const;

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
