#pragma once

// What a signed flow (.p7m) holds: the signing program wraps the flow file in a CMS/PKCS#7
// signed message, DER or PEM/base64 as the program writes it. Reading the embedded content
// lets the program notice a .p7m that carries another flow (a file signed by mistake, an old
// signature) before it is sent. The signature itself is not verified here; the agency does.

#include <QByteArray>
#include <QString>

#include <optional>

namespace telematic {

// The content embedded in a signed message; nullopt when the bytes are no CMS/PKCS#7 signed
// message or the signature is detached (no content inside).
std::optional<QByteArray> signedContent(const QByteArray &signedFile);

enum class SignedFlowVerdict {
    Matches,     // the .p7m holds exactly the flow file
    Differs,     // it holds something else
    Unreadable,  // not a signed message with embedded content
    FlowMissing, // the flow file to compare with cannot be read
};

SignedFlowVerdict compareSignedFlow(const QString &signedPath, const QString &flowPath);

// The operator's side of the check, with the files' names in the texts.
QString differsQuestion(const QString &signedPath, const QString &flowPath);
QString unreadableWarning(const QString &signedPath);
QString flowMissingWarning(const QString &flowPath);

} // namespace telematic
