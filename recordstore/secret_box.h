#pragma once

// Passwords kept in the data files (the customs telematic password, the certified-mail
// password) are stored protected: the marker "{V1}" followed by base64 (standard alphabet,
// no padding) of an 8-byte random nonce, the AES-256-CTR ciphertext of the password's
// Windows-1252 bytes and a 4-byte HMAC-SHA256 tag over nonce and ciphertext. The key is
// 32 random bytes in DATI_GEN/VELARDO.KEY, created on first use (owner-only where the file
// system allows), so a data folder moved to another machine keeps its passwords readable.
//
// Size: 4 + ceil((8 + n + 4) * 4 / 3) characters for n bytes, so a 20-character password
// takes 47 and anything up to MaxPlainBytes (22) fits a 50-character field.
//
// A value without the marker is a clear-text password from an older file and is used as
// it is. Empty stays empty.

#include "recordstore/folders.h"

#include <QByteArray>
#include <QString>

class SecretBox {
public:
    explicit SecretBox(const Folders &folders);

    static constexpr int MaxPlainBytes = 22;
    static QString marker() { return QStringLiteral("{V1}"); }
    static QString keyFileName() { return QStringLiteral("VELARDO.KEY"); }
    // Characters of the protected form of a password of `plainBytes` Windows-1252 bytes.
    static int protectedLength(int plainBytes);

    // The protected form (creates the key file when missing; IoError when it cannot).
    QString protect(const QString &plain) const;
    // The password behind a stored value: clear text as it is; a protected value decrypted,
    // or an empty text when the key is missing or does not match (never a wrong password).
    QString reveal(const QString &stored) const;
    static bool isProtected(const QString &stored);

private:
    QByteArray loadKey() const;
    QByteArray loadOrCreateKey() const;

    QString m_keyPath;
};
