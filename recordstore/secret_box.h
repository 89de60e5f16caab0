#pragma once

// Passwords kept in the data files (the customs telematic password, the certified-mail
// password) are stored protected: the marker "{V1}" followed by base64 (standard alphabet,
// no padding) of an 8-byte random nonce, the AES-256-CTR ciphertext of the password's
// Windows-1252 bytes and a 4-byte HMAC-SHA256 tag over nonce and ciphertext. The key is
// 32 random bytes in DATI_GEN/VELARDO.KEY, created on first use with the access rights of the
// data files beside it (every workstation that shares DATI_GEN must read it), so a data folder
// moved to another machine keeps its passwords readable.
//
// What it is for: data files, dumps, exports and copies of them do not show passwords. What it
// is not: whoever can read the key file beside them can read the passwords.
//
// A protected value that cannot be read (key file missing, unreadable or another one) is an
// error that names the key file, never an empty or a wrong password; and no new key is made
// while protected values exist, since it would make them unreadable for good.
//
// Size: 4 + ceil((8 + n + 4) * 4 / 3) characters for n bytes, so a 20-character password
// takes 47 and anything up to MaxPlainBytes (22) fits a 50-character field.
//
// A value without the marker is a clear-text password from an older file and is used as
// it is. Empty stays empty. Every new value is stored protected, whatever it looks like.

#include "recordstore/folders.h"
#include "recordstore/io_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A protected password that cannot be read, or a new one that cannot be protected because the
// key is gone while other protected passwords exist. The message names the key file and says
// what the operator can do.
class SecretUnreadable : public IoError {
public:
    using IoError::IoError;
};

class SecretBox {
public:
    explicit SecretBox(const Folders &folders);

    static constexpr int MaxPlainBytes = 22;
    static QString marker() { return QStringLiteral("{V1}"); }
    static QString keyFileName() { return QStringLiteral("VELARDO.KEY"); }
    // Characters of the protected form of a password of `plainBytes` Windows-1252 bytes.
    static int protectedLength(int plainBytes);

    // The protected form. Creates the key file when missing, unless protected values other than
    // the one stored in `replacedFile` (the file this value goes to) exist: SecretUnreadable then.
    // IoError when the key file cannot be written.
    QString protect(const QString &plain, const QString &replacedFile = {}) const;
    // The password behind a stored value: clear text as it is; a protected value decrypted.
    // SecretUnreadable when the key is missing or does not match (never a wrong password).
    QString reveal(const QString &stored) const;
    static bool isProtected(const QString &stored);

    const QString &keyPath() const { return m_keyPath; }
    // "LA PASSWORD SALVATA NON SI PUÒ LEGGERE: ..." naming the key file.
    QString unreadableMessage() const;

private:
    QByteArray loadKey() const;
    QByteArray loadOrCreateKey(const QString &replacedFile) const;
    bool protectedValuesExist(const QString &exceptIn) const;

    QString m_keyPath;
    QStringList m_holders; // the data files that keep protected passwords
};
