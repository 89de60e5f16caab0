#pragma once

// The signing program's stand-in: signs a flow with the openssl command line, as the
// agency's signing program would, with a test certificate.

#include "support/test_certificate.h"

#include <QString>

// Runs the signing stand-in (sign_flow.sh): writes <signedFolder>/<flow name>.p7m, DER or PEM.
// False (and `error` filled) when it fails.
bool signFlow(const QString &flowPath, const QString &signedFolder, const TestCertificate &signer, bool pem,
              QString *error);
