#pragma once

// Certificate authorities trusted besides the system's for one libcurl transfer: a provider
// with a private authority, or a test server on this machine.

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

struct ExtraAuthorities {
    // The PEM file of the authorities (file-system encoding).
    QByteArray caFile;
    // Why the file could not be loaded; empty when it was (or was not needed).
    QString error;

    // Has `curl` load `caFile` into the store the system's authorities were loaded into, so they
    // are trusted besides them rather than instead of them. This object must outlive the transfer;
    // a file that cannot be loaded fails the transfer and leaves the reason in `error`.
    void applyTo(CURL *curl);
};
