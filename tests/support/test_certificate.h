#pragma once

#include <QString>

#include <optional>

// A self-signed certificate for 127.0.0.1 made with the openssl command line, for the TLS
// servers tests start on the loopback interface.
struct TestCertificate {
    QString certificateFile;
    QString keyFile;

    // nullopt (and `error` filled) when openssl fails.
    static std::optional<TestCertificate> create(const QString &folder, const QString &name, QString *error);
};
