#pragma once

// A self-signed certificate for 127.0.0.1 made with the openssl command line, good for the
// fake service's TLS and for the signing stand-in; and the stand-in itself.

#include <QString>

#include <optional>

struct TestCertificate {
    QString certificateFile;
    QString keyFile;

    // nullopt (and `error` filled) when openssl fails.
    static std::optional<TestCertificate> create(const QString &folder, const QString &name, QString *error);
};

// Runs the signing stand-in (sign_flow.sh): writes <signedFolder>/<flow name>.p7m, DER or PEM.
// False (and `error` filled) when it fails.
bool signFlow(const QString &flowPath, const QString &signedFolder, const TestCertificate &signer, bool pem,
              QString *error);
