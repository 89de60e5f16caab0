/*
 * Adds a PEM file of extra certificate authorities to one libcurl transfer. applyTo registers
 * onSslContext with this object as its data, and libcurl calls it with the transfer's SSL context.
 */
#include "recordstore/extra_authorities.h"

#include <QDir>
#include <QFile>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace {

CURLcode onSslContext(CURL *, void *context, void *data)
{
    auto *authorities = static_cast<ExtraAuthorities *>(data);
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(context));
    // Clears the OpenSSL error queue so that the reason read below comes from this load.
    ERR_clear_error();
    if (store && X509_STORE_load_file(store, authorities->caFile.constData()) == 1)
        return CURLE_OK;
    char reason[256] = {};
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    authorities->error = u"Certificati non validi in "
        + QDir::toNativeSeparators(QFile::decodeName(authorities->caFile)) + u": " + QString::fromLatin1(reason);
    return CURLE_SSL_CACERT_BADFILE;
}

} // namespace

void ExtraAuthorities::applyTo(CURL *curl)
{
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &onSslContext);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
}
