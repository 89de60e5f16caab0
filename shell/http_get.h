#pragma once

// A plain HTTP(S) GET into memory, for the version check and the updater.

#include <QByteArray>
#include <QString>

#include <optional>

// The body of the answer; nullopt on any failure (no connection, time-out, TLS failure, HTTP
// status 400 or above, too many redirects, an answer larger than `maxBytes`). Certificates are
// verified (against the system's store, or against `extraCaFile` when one is given), TLS is 1.2
// or later, only http and https are followed, at most 5 redirects, and a download that starts
// with https never follows a redirect to http. Blocks for at most `totalTimeoutSeconds`.
std::optional<QByteArray> httpGet(const QString &url, int connectTimeoutSeconds, int totalTimeoutSeconds,
                                  qint64 maxBytes = qint64(256) * 1024 * 1024, const QString &extraCaFile = {});
