#pragma once

// The detached signature of a published program: 64 bytes of Ed25519 signature over the
// program file's bytes, published beside it as "<program>.sig" (made with
// `openssl pkeyutl -sign -rawin -inkey private.pem -in VELARDO.exe -out VELARDO.exe.sig`).

#include <QByteArray>
#include <QString>

#include <optional>

// Why `signature` does not prove that `program` was signed with the private half of
// `publicKey` (the base64 of an Ed25519 key in DER SubjectPublicKeyInfo form, the line
// between "-----BEGIN PUBLIC KEY-----" and "-----END PUBLIC KEY-----"); nullopt when it does.
// An empty, unreadable or non-Ed25519 key proves nothing.
std::optional<QString> programSignatureFault(const QByteArray &program, const QByteArray &signature,
                                             const QString &publicKey);
