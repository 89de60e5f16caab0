#pragma once

#include "support/test_certificate.h"

#include <QByteArray>
#include <QString>

#include <memory>

// An HTTPS site on 127.0.0.1 with a certificate made by the test. /aggiornamenti/VERS_VELARDO.DAT
// redirects to the location given; /nuovo/VERS_VELARDO.DAT serves the published content.
class SecureSite {
public:
    SecureSite(const TestCertificate &certificate, const QByteArray &content);
    ~SecureSite();

    QString url() const;
    void redirectTo(const QString &location);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
