/*
 * Wraps an OpenSSL EVP_PKEY in a shared_ptr freed by EVP_PKEY_free, so copies of a SigningKey
 * share one key. The two factories generate an Ed25519 or an EC P-256 key with EVP_PKEY_Q_keygen.
 * publicKeyBase64 DER-encodes the public half and base64s it, and sign makes a one-shot
 * EVP_DigestSign signature.
 */
#include "signing_key.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <stdexcept>

SigningKey::SigningKey(evp_pkey_st *key) : m_key(key, &EVP_PKEY_free)
{
    // Refusing a null key means every SigningKey that exists holds a usable key.
    if (!key)
        throw std::runtime_error("key generation failed");
}

SigningKey SigningKey::ed25519()
{
    return SigningKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
}

SigningKey SigningKey::ecP256()
{
    return SigningKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

QString SigningKey::publicKeyBase64() const
{
    unsigned char *der = nullptr;
    // Passing a null buffer makes i2d_PUBKEY allocate one, which is freed right after its bytes
    // are copied.
    const int length = i2d_PUBKEY(m_key.get(), &der);
    if (length <= 0)
        throw std::runtime_error("cannot encode the public key");
    const QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray SigningKey::sign(const QByteArray &content) const
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::size_t length = 0;
    // No digest is given, as Ed25519 requires. The first EVP_DigestSign call, with a null output,
    // only reports the size the signature needs.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(content.constData()),
                          std::size_t(content.size())) != 1)
        throw std::runtime_error("cannot sign");
    QByteArray signature(qsizetype(length), '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(content.constData()), std::size_t(content.size()))
        != 1)
        throw std::runtime_error("cannot sign");
    // The second call sets length to the bytes actually written.
    signature.resize(qsizetype(length));
    return signature;
}
