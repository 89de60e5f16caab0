/*
 * Extracts the content embedded in a CMS signed message and compares it byte for byte with the
 * flow file, giving a verdict and the matching operator texts. signedContent tries DER, then PEM,
 * then bare base64, each through a memory BIO held by a unique_ptr, so every return path frees the
 * OpenSSL objects. compareSignedFlow reads the signed file, then its content, then the flow. So an
 * unreadable signed file throws, and a file that is no signed message gives Unreadable before the
 * flow is looked at. Only after that can FlowMissing or a comparison follow.
 */
#include "telematic/signed_content_check.h"

#include "recordstore/io_error.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h> // before cms.h, which declares its PEM functions only after it
#include <openssl/cms.h>

#include <memory>

namespace telematic {

namespace {

struct CmsDeleter {
    void operator()(CMS_ContentInfo *cms) const { CMS_ContentInfo_free(cms); }
};
struct BioDeleter {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Cms = std::unique_ptr<CMS_ContentInfo, CmsDeleter>;
using Bio = std::unique_ptr<BIO, BioDeleter>;

Bio memoryBio(const QByteArray &bytes)
{
    // The BIO reads the QByteArray's buffer in place, so the bytes must outlive it; each caller
    // keeps both only for the parse.
    return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

Cms readDer(const QByteArray &bytes)
{
    const Bio bio = memoryBio(bytes);
    return Cms(bio ? d2i_CMS_bio(bio.get(), nullptr) : nullptr);
}

Cms readPem(const QByteArray &bytes)
{
    const Bio bio = memoryBio(bytes);
    return Cms(bio ? PEM_read_bio_CMS(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// Some signing programs write the DER bytes as bare base64, without PEM armour.
Cms readBareBase64(const QByteArray &bytes)
{
    // simplified turns line breaks into single spaces, which are then removed, so wrapped base64
    // lines join into one run.
    const QByteArray text = bytes.simplified().replace(' ', QByteArray());
    if (text.isEmpty())
        return nullptr;
    // Any other character rejects the text, so PEM armour never reaches the decoder.
    for (const char c : text) {
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
            || c == '/' || c == '=';
        if (!base64)
            return nullptr;
    }
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? readDer(*decoded) : nullptr;
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    // An empty file gives an empty array, not nullopt.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<QByteArray> signedContent(const QByteArray &signedFile)
{
    Cms cms = readDer(signedFile);
    if (!cms)
        cms = readPem(signedFile);
    if (!cms)
        cms = readBareBase64(signedFile);
    // Failed parse attempts leave entries on OpenSSL's per-thread error queue; clearing it keeps
    // them out of later OpenSSL calls.
    ERR_clear_error();
    // Only signed-data messages pass; other CMS types, such as enveloped data, give nullopt.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return std::nullopt;
    ASN1_OCTET_STRING **content = CMS_get0_content(cms.get());
    if (!content || !*content)
        return std::nullopt;
    // Copies the octet string, which belongs to cms and is freed on return.
    return QByteArray(reinterpret_cast<const char *>(ASN1_STRING_get0_data(*content)), ASN1_STRING_length(*content));
}

SignedFlowVerdict compareSignedFlow(const QString &signedPath, const QString &flowPath)
{
    const auto signedBytes = readFile(signedPath);
    if (!signedBytes)
        throw IoError(u"Impossibile leggere " + shown(signedPath));
    const auto content = signedContent(*signedBytes);
    if (!content)
        return SignedFlowVerdict::Unreadable;
    const auto flow = readFile(flowPath);
    if (!flow)
        return SignedFlowVerdict::FlowMissing;
    // An exact byte comparison: one trailing line end more or less already gives Differs.
    return *content == *flow ? SignedFlowVerdict::Matches : SignedFlowVerdict::Differs;
}

QString differsQuestion(const QString &signedPath, const QString &flowPath)
{
    return u"ATTENZIONE: il file firmato " + shown(signedPath) + u" non contiene il flusso " + shown(flowPath)
        + u" (è stato firmato un altro file o una versione precedente). Vuoi inviarlo comunque?";
}

QString unreadableWarning(const QString &signedPath)
{
    return u"ATTENZIONE: il contenuto del file firmato " + shown(signedPath)
        + u" non è leggibile e non può essere confrontato con il flusso: sarà inviato così com'è.";
}

QString flowMissingWarning(const QString &flowPath)
{
    return u"ATTENZIONE: il flusso " + shown(flowPath)
        + u" non è leggibile e non può essere confrontato con il file firmato: sarà inviato così com'è.";
}

} // namespace telematic
