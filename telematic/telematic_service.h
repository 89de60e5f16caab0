#pragma once

// The client of the customs agency's file-transfer web service (port type
// TelematicoFtpWsBindingImpl, rpc/encoded SOAP 1.1 over HTTPS). A binding is made for one
// call and dropped after it; it carries the endpoint of the chosen environment, the
// credentials and the folder where the answer's attachment lands.
//
// The server's certificate is always verified (the system's authorities plus an optional
// extra PEM file), TLS is 1.2 or later, and every call has a connection and a total time-out.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

struct CompanyRecord;
class Settings;

namespace telematic {

struct ServiceEndpoint {
    QString url;             // https://host/path
    QString targetNamespace;
    QString user;            // empty: no HTTP credentials
    QString password;
    QString extraCaFile;     // PEM authorities trusted on top of the system's; empty for none
    QString attachmentFolder; // where ResponseAttachment is written
    std::chrono::seconds connectTimeout{30};
    std::chrono::seconds totalTimeout{300};
};

// The fixed name, in the attachment folder, of the first attachment of the last answer.
QString responseAttachmentName();

// HTTP credentials are sent only for a user name with "-00" in it (a delegate's user of the
// form <tax code>-00N); user name and password trimmed.
bool sendsCredentials(const QString &userName);

// BindTelematicoService: the real or the test environment's endpoint from the settings, the
// company's credentials, attachments into `tempFolder`.
ServiceEndpoint BindTelematicoService(const Settings &settings, const CompanyRecord &company,
                                      bool useRealEnvironment, const QString &tempFolder);

struct CallResult {
    bool ok = false;
    QString error;  // when not ok: one line telling what failed (transport, HTTP, SOAP fault)
    QString answer; // the operation's return text
};

// Called again and again while a call is in progress, so that a screen can process its events.
using Progress = std::function<void()>;

// put(fileMsg_Content, fileMsg_Nome): uploads the bytes under the name.
CallResult put(const ServiceEndpoint &endpoint, const QByteArray &content, const QString &name,
               const Progress &progress = {});

// get(fileName): asks for a document; the first attachment of the answer is written to the
// attachment folder as responseAttachmentName(). A successful call without attachment
// writes nothing.
CallResult get(const ServiceEndpoint &endpoint, const QString &fileName, const Progress &progress = {});

} // namespace telematic
