/*
 * Protects stored passwords: protect encrypts the Windows-1252 bytes with AES-256-CTR under a
 * random 8-byte nonce, appends a truncated HMAC-SHA256 tag, and returns the marker followed by
 * unpadded base64, while reveal checks the tag and then decrypts. Both derive a separate cipher
 * key and tag key from the one 32-byte key file, by HMAC with fixed labels. loadOrCreateKey
 * creates that file only when it is missing and no holder file other than the one being replaced
 * already contains the marker. It writes the file through a temporary file and a rename. Failures
 * come out as IoError or SecretUnreadable.
 */
#include "recordstore/secret_box.h"

#include "recordstore/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>
#include <optional>

namespace {

// Exact size of the key file's content; loadKey rejects a file of any other size.
constexpr int KeyBytes = 32;
// The nonce fills the first 8 bytes of the payload and the high half of the 16-byte initial
// counter block, whose low half starts at zero.
constexpr int NonceBytes = 8;
// Only the first 4 of the 32 HMAC bytes are kept, which keeps the stored form short enough for the
// sizes protectedLength reports.
constexpr int TagBytes = 4;

// HMAC-SHA256 of data under key; out has room for EVP_MAX_MD_SIZE bytes and length reports how
// many were written. A null result from OpenSSL becomes an IoError.
QByteArray hmacSha256(const QByteArray &key, const QByteArray &data)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.constData(), int(key.size()),
             reinterpret_cast<const unsigned char *>(data.constData()), std::size_t(data.size()), out, &length)
        == nullptr)
        throw IoError(QStringLiteral("Errore di cifratura (HMAC)"));
    return QByteArray(reinterpret_cast<const char *>(out), int(length));
}

// Separate keys for the cipher and the tag, both derived from the key file.
QByteArray cipherKey(const QByteArray &key)
{
    return hmacSha256(key, QByteArrayLiteral("VELARDO cifratura"));
}

QByteArray tagKey(const QByteArray &key)
{
    return hmacSha256(key, QByteArrayLiteral("VELARDO autenticazione"));
}

// The tag covers the nonce followed by the ciphertext, so reveal can reject a value before it
// decrypts anything.
QByteArray tagOf(const QByteArray &key, const QByteArray &nonceAndCipher)
{
    return hmacSha256(tagKey(key), nonceAndCipher).left(TagBytes);
}

// AES-256-CTR is its own inverse: the same call encrypts and decrypts.
QByteArray ctr(const QByteArray &key, const QByteArray &nonce, const QByteArray &input)
{
    // Encryption uses the derived cipher key, never the raw bytes of the key file.
    const QByteArray encryptionKey = cipherKey(key);
    QByteArray iv = nonce;
    // Pads the 8-byte nonce with zeros to the 16-byte AES block that serves as the initial
    // counter.
    iv.append(16 - nonce.size(), '\0');

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // CTR output is as long as its input; the extra 16 bytes leave room for whatever EncryptFinal
    // writes, and truncate trims the array to the bytes actually produced.
    QByteArray output(input.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    // Each step runs only if the one before it succeeded, and a null context from
    // EVP_CIPHER_CTX_new fails the whole chain.
    const bool ok = context
        && EVP_EncryptInit_ex(context.get(), EVP_aes_256_ctr(), nullptr,
                              reinterpret_cast<const unsigned char *>(encryptionKey.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData()))
               == 1
        && EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char *>(output.data()), &written,
                             reinterpret_cast<const unsigned char *>(input.constData()), int(input.size()))
               == 1
        && EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(output.data()) + written,
                               &finalWritten)
               == 1;
    if (!ok)
        throw IoError(QStringLiteral("Errore di cifratura (AES)"));
    output.truncate(written + finalWritten);
    return output;
}

// Returns the payload bytes, or nullopt for clear text. Clear text means no marker, any character
// outside the base64 alphabet ('=' included), failed decoding, or fewer than NonceBytes + TagBytes
// bytes. A 12-byte payload carries an empty plaintext.
std::optional<QByteArray> payloadOf(const QString &stored)
{
    if (!stored.startsWith(SecretBox::marker()))
        return std::nullopt;
    const QString encoded = stored.mid(SecretBox::marker().size());
    for (const QChar ch : encoded) {
        const char16_t c = ch.unicode();
        const bool base64 = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'+' || c == u'/';
        if (!base64)
            return std::nullopt;
    }
    // The result converts to false when decoding fails; unpadded text is accepted.
    auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::Base64Encoding);
    if (!decoded || decoded.decoded.size() < NonceBytes + TagBytes)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

// The key file and both holder files sit in the general data folder; the first holder also lends
// its access rights to a new key file.
SecretBox::SecretBox(const Folders &folders)
    : m_keyPath(folders.generalDataFile(keyFileName())),
      m_holders{folders.generalDataFile(QStringLiteral("UTENTE.001")),
                folders.generalDataFile(QStringLiteral("ACCOUNT_PEC.DAT"))}
{
}

QString SecretBox::unreadableMessage() const
{
    return u"LA PASSWORD SALVATA NON SI PUÒ LEGGERE: MANCA O NON È VALIDO IL FILE DELLA CHIAVE "
        + QDir::toNativeSeparators(m_keyPath)
        + u". RIPRISTINARE IL FILE DALLA COPIA DEI DATI, OPPURE DIGITARE DI NUOVO LA PASSWORD"
          u" (SE CE NE SONO ALTRE SALVATE, SVUOTARLE PRIMA E DIGITARLE DI NUOVO TUTTE).";
}

// Unpadded base64 of b bytes takes ceil(4b/3) characters, computed as (4b+2)/3. For 20 plain
// bytes: 8+20+4 = 32 bytes, (128+2)/3 = 43 characters, plus 4 for the marker makes 47.
int SecretBox::protectedLength(int plainBytes)
{
    const int bytes = NonceBytes + plainBytes + TagBytes;
    return int(marker().size()) + (bytes * 4 + 2) / 3;
}

// True only for a value that reveal would try to decrypt; text that starts with the marker but
// fails to decode counts as clear text.
bool SecretBox::isProtected(const QString &stored)
{
    return payloadOf(stored).has_value();
}

QString SecretBox::protect(const QString &plain, const QString &replacedFile) const
{
    // An empty password stays empty and does not touch the key, so saving a blank password never
    // creates a key file.
    if (plain.isEmpty())
        return plain;
    // This may create the key file. replacedFile is left out of the holder scan because its old
    // value is about to be overwritten.
    const QByteArray key = loadOrCreateKey(replacedFile);
    QByteArray nonce(NonceBytes, '\0');
    // Each call draws a fresh nonce, so two protections of the same password differ; under CTR,
    // one keystream must never encrypt two plaintexts.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), NonceBytes) != 1)
        throw IoError(QStringLiteral("Errore di cifratura: numeri casuali non disponibili"));

    // Payload layout is nonce, ciphertext, then a tag over both. Example: "abc" gives 8 + 3 + 4 =
    // 15 bytes, which is 20 base64 characters after the marker.
    QByteArray payload = nonce + ctr(key, nonce, cp1252::encode(plain));
    payload += tagOf(key, payload);
    return marker()
        + QString::fromLatin1(payload.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QString SecretBox::reveal(const QString &stored) const
{
    // A value that does not parse as protected comes back unchanged, as clear text.
    const auto payload = payloadOf(stored);
    if (!payload)
        return stored;
    const QByteArray key = loadKey();
    // A missing key file and a wrong-size key file both give an empty key, and both give the same
    // message naming the key file.
    if (key.isEmpty())
        throw SecretUnreadable(unreadableMessage());
    // payloadOf guarantees at least NonceBytes + TagBytes bytes, so both splits are in range and
    // body always holds the whole nonce.
    const QByteArray body = payload->chopped(TagBytes);
    const QByteArray tag = payload->right(TagBytes);
    const QByteArray expected = tagOf(key, body);
    // Constant-time comparison. A mismatch means another key or altered data, and it is reported
    // as unreadable instead of being decrypted into garbage.
    if (CRYPTO_memcmp(tag.constData(), expected.constData(), TagBytes) != 0)
        throw SecretUnreadable(unreadableMessage());
    return cp1252::decode(ctr(key, body.left(NonceBytes), body.mid(NonceBytes)));
}

// The key, or an empty array when the key file is missing or not a key.
QByteArray SecretBox::loadKey() const
{
    QFile file(m_keyPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads one byte more than a key, so a longer file is caught and rejected instead of being cut
    // to its first 32 bytes.
    const QByteArray key = file.read(KeyBytes + 1);
    return key.size() == KeyBytes ? key : QByteArray();
}

// Scans each holder's raw bytes for the marker as Latin-1 and skips exceptIn by comparing cleaned
// absolute paths; a holder that cannot be opened counts as holding none.
bool SecretBox::protectedValuesExist(const QString &exceptIn) const
{
    const QByteArray marker = SecretBox::marker().toLatin1();
    for (const QString &holder : m_holders) {
        if (!exceptIn.isEmpty()
            && QDir::cleanPath(QFileInfo(holder).absoluteFilePath()) == QDir::cleanPath(QFileInfo(exceptIn).absoluteFilePath()))
            continue;
        QFile file(holder);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(marker))
            return true;
    }
    return false;
}

QByteArray SecretBox::loadOrCreateKey(const QString &replacedFile) const
{
    // An existing key file that is not a valid key is never replaced, since a new key would strand
    // the values protected under the old one.
    if (QFileInfo::exists(m_keyPath)) {
        const QByteArray key = loadKey();
        if (key.isEmpty())
            throw SecretUnreadable(unreadableMessage());
        return key;
    }
    // A key made now would leave every value protected with the lost one unreadable for good.
    if (protectedValuesExist(replacedFile))
        throw SecretUnreadable(unreadableMessage());

    QByteArray key(KeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeyBytes) != 1)
        throw IoError(QStringLiteral("Errore di cifratura: numeri casuali non disponibili"));

    // Written whole under a temporary name and then renamed, so that another workstation
    // never reads half a key; if one created the key meanwhile, its key is the one used.
    QTemporaryFile file(m_keyPath + QStringLiteral(".XXXXXX"));
    // XXXXXX becomes a unique suffix in the key's own folder, so the rename below stays within
    // that folder.
    if (!file.open())
        throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(m_keyPath) + u": " + file.errorString());
    // Every workstation sharing DATI_GEN reads the key: it gets the rights of the data files.
    const QString profile = m_holders.front();
    // These rights apply when the profile file is missing: owner read and write, group and others
    // read.
    QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (QFileInfo::exists(profile))
        rights = QFile::permissions(profile);
    file.setPermissions(rights);
    // The write is flushed before closing, so a write error is caught here rather than lost.
    if (file.write(key) != key.size() || !file.flush())
        throw IoError(u"Impossibile scrivere " + QDir::toNativeSeparators(m_keyPath) + u": " + file.errorString());
    file.close();
    // Keeps the file after close so it can be renamed; if the rename fails, it is removed by hand
    // just below.
    file.setAutoRemove(false);
    const QString temporaryPath = file.fileName();
    // QFile::rename does not overwrite an existing target, so it fails when another workstation
    // created the key file first.
    if (QFile::rename(temporaryPath, m_keyPath))
        return key;
    QFile::remove(temporaryPath);

    // The other workstation's key is used instead; if even that cannot be read, creation fails.
    const QByteArray existing = loadKey();
    if (existing.isEmpty())
        throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(m_keyPath));
    return existing;
}
