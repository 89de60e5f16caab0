#pragma once

// A plain HTTP(S) GET into memory, for the version check and the updater.

#include <QByteArray>
#include <QString>

#include <optional>

// The body of the answer; nullopt on any failure (no connection, time-out, TLS failure, HTTP
// status 400 or above, too many redirects, an answer larger than `maxBytes`). Certificates are
// verified, TLS is 1.2 or later, only http and https are followed, at most 5 redirects.
// Blocks for at most `totalTimeoutSeconds`.
std::optional<QByteArray> httpGet(const QString &url, int connectTimeoutSeconds, int totalTimeoutSeconds,
                                  qint64 maxBytes = qint64(256) * 1024 * 1024);
