#pragma once

// A plain HTTP(S) GET into memory, for the version check and the updater.

#include <QByteArray>
#include <QString>

#include <optional>

struct HttpGetOptions {
    int connectTimeoutSeconds = 3;
    // The whole transfer, answer included.
    int totalTimeoutSeconds = 5;
    // A larger answer is a failure.
    qint64 maxBytes = qint64(256) * 1024 * 1024;
    // A PEM file of the authorities that verify the server's certificate instead of the
    // system's (a site with a private authority, or a test server); empty for the system's.
    QString caFile;
};

// The body of the answer, or why there is none.
struct HttpGetResult {
    std::optional<QByteArray> body;
    QString error; // libcurl's description of the failure, empty on success
};

// GET `url` into memory. Any failure (no connection, time-out, TLS failure, HTTP status 400 or
// above, too many redirects, an answer larger than `maxBytes`) leaves the body empty and says
// why. Certificates are verified, TLS is 1.2 or later, only http and https are followed, at
// most 5 redirects, and a download that starts with https never follows a redirect to http. Blocks for at most `totalTimeoutSeconds`.
HttpGetResult httpGet(const QString &url, const HttpGetOptions &options);

// The same, for callers that only need the body.
std::optional<QByteArray> httpGet(const QString &url, int connectTimeoutSeconds, int totalTimeoutSeconds,
                                  qint64 maxBytes = qint64(256) * 1024 * 1024, const QString &extraCaFile = {});
