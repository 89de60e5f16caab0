#pragma once

// Sending one mail with a file attached over SMTP, through libcurl.
//
// The connection is opened for one message and closed after it. With TLS the server's
// certificate is always verified (the system's authorities plus an optional extra PEM file)
// and nothing older than TLS 1.2 is accepted. Authentication uses the best mechanism the
// server offers (LOGIN and PLAIN included) and only when asked for.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

struct PecAccount;

namespace smtp {

enum class Security {
    None,        // plain SMTP, no TLS at all
    StartTls,    // plain connection upgraded with STARTTLS, which the server must offer
    ImplicitTls, // the connection starts encrypted (smtps)
};

struct Endpoint {
    QString host;
    int port = 25;
    Security security = Security::None;
    bool authenticate = false;
    QString user;
    QString password;
    QString extraCaFile; // PEM authorities trusted on top of the system's; empty for none
    std::chrono::milliseconds connectTimeout{30'000}; // up to the server's greeting and EHLO
    std::chrono::milliseconds totalTimeout{180'000};  // the whole sending
};

// The account's server: port 25/465/587 from its choice; with its SSL box, or with its
// authentication box (credentials travel only encrypted), implicit TLS on 465 and STARTTLS on
// 25 and 587; with neither, no TLS. SMTP user = the PEC address.
Endpoint endpointFor(const PecAccount &account, const QString &extraCaFile);

struct Message {
    QString from;             // envelope sender and From header
    QStringList recipients;   // envelope recipients and To header
    QString subject;          // any text; encoded so that accents survive
    QString body;             // plain text, sent as UTF-8
    QString attachmentPath;   // the file attached as application/pdf, under its own name
    QDateTime date = QDateTime::currentDateTime(); // the Date header
};

struct Result {
    bool sent = false;
    QString error; // when not sent: libcurl's (or the attachment's) error text on one line

    explicit operator bool() const { return sent; }
};

// Called again and again while the sending is in progress (at least about once a second),
// so that a screen can process its events; it must not start another sending.
using Progress = std::function<void()>;

// Sends the message and returns when the server has accepted it or the sending failed.
// Never throws for network or attachment errors; they come back in the result. An endpoint that
// authenticates is always encrypted, whatever its `security` says (STARTTLS, which the server
// must offer, or implicit TLS on 465).
Result send(const Endpoint &endpoint, const Message &message, const Progress &progress = {});

} // namespace smtp
