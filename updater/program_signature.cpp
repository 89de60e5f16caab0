/*
 * Verifies an Ed25519 detached signature over a program's bytes with OpenSSL and returns an
 * operator-facing reason when the check fails. readPublicKey turns base64 DER SubjectPublicKeyInfo
 * text into a key and accepts only a complete Ed25519 key. programSignatureFault checks in order:
 * the key is present, the key is readable, the signature is 64 bytes long, and finally one
 * EVP_DigestVerify over the whole program. OpenSSL objects are held in unique_ptrs with their free
 * functions, so every early return releases them.
 */
#include "updater/program_signature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Ed25519 signatures have a fixed length, so any other length is rejected before OpenSSL is
// called.
constexpr qsizetype Ed25519SignatureSize = 64;

// The key of the setting, or nothing when it is not one Ed25519 public key.
Key readPublicKey(const QString &text)
{
    QByteArray base64 = text.toLatin1();
    // Spaces and tabs are removed so a key pasted with them still decodes. Any other stray
    // character makes the strict decode below fail.
    base64.replace(' ', QByteArray()).replace('\t', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return Key(nullptr, &EVP_PKEY_free);
    const auto *der = reinterpret_cast<const unsigned char *>(decoded.decoded.constData());
    const auto *end = der + decoded.decoded.size();
    // d2i_PUBKEY moves der past what it parsed. Comparing der with end afterwards rejects keys
    // followed by extra bytes.
    Key key(d2i_PUBKEY(nullptr, &der, long(decoded.decoded.size())), &EVP_PKEY_free);
    if (!key || der != end || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return Key(nullptr, &EVP_PKEY_free);
    return key;
}

} // namespace

std::optional<QString> programSignatureFault(const QByteArray &program, const QByteArray &signature,
                                             const QString &publicKey)
{
    if (publicKey.trimmed().isEmpty())
        return QStringLiteral("manca la chiave pubblica per verificare gli aggiornamenti "
                              "(Aggiornamenti/ChiavePubblica in DATI_GEN/VELARDO.INI)");
    const Key key = readPublicKey(publicKey.trimmed());
    if (!key)
        return QStringLiteral("la chiave pubblica degli aggiornamenti (Aggiornamenti/ChiavePubblica in "
                              "DATI_GEN/VELARDO.INI) non e' una chiave Ed25519 leggibile");
    if (signature.size() != Ed25519SignatureSize)
        return u"la firma del programma ha " + QString::number(signature.size()) + u" byte invece di "
            + QString::number(Ed25519SignatureSize);

    const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 signs the message itself: no separate digest, one call over all of it.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return QStringLiteral("verifica della firma non disponibile");
    // The call returns 1 only for a valid signature. Both 0 and negative error codes end in the
    // mismatch message.
    const int verified = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                                          std::size_t(signature.size()),
                                          reinterpret_cast<const unsigned char *>(program.constData()),
                                          std::size_t(program.size()));
    if (verified != 1)
        return QStringLiteral("la firma del programma non corrisponde: il file scaricato non e' quello pubblicato");
    return std::nullopt;
}
