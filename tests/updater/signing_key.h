#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct evp_pkey_st;

// A key pair made for one test, as the maker signs the published program with.
class SigningKey {
public:
    // A new Ed25519 key pair.
    static SigningKey ed25519();
    // A key of another kind (EC P-256), which cannot verify Ed25519 signatures.
    static SigningKey ecP256();

    // The public half as the settings hold it: base64 of its DER SubjectPublicKeyInfo.
    QString publicKeyBase64() const;
    // A detached signature of `content` (Ed25519 keys only).
    QByteArray sign(const QByteArray &content) const;

private:
    explicit SigningKey(evp_pkey_st *key);
    std::shared_ptr<evp_pkey_st> m_key;
};
