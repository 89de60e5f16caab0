/*
 * Implements the two SOAP calls of the file-transfer service over libcurl. put and get turn their
 * arguments into typed parameters and hand them to call, which checks the https address, builds
 * the envelope with soap::buildRequest, configures one easy handle and posts it. Two libcurl
 * callbacks collect the body and the final Content-Type into a Transfer on call's stack, and
 * soap::readAnswer turns them into an Answer. Transport, HTTP and SOAP failures come back as a
 * CallResult with a one-line text, while get also writes a decoded attachment into the endpoint's
 * folder. BindTelematicoService fills the endpoint from settings and company data before a call.
 */
#include "telematic/telematic_service.h"

#include "recordstore/company_record.h"
#include "recordstore/curl_transfer.h"
#include "recordstore/extra_authorities.h"
#include "recordstore/io_error.h"
#include "recordstore/settings.h"
#include "telematic/soap_message.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>


namespace telematic {

namespace {

// What travels with the easy handle into libcurl's callbacks.
struct Transfer {
    // Used only when an extra CA file is configured; if perform fails and this carries an error,
    // that text is reported instead of libcurl's own.
    ExtraAuthorities authorities;
    QByteArray body;
    QByteArray contentType;
};

// Write callback: appends each chunk and returns the full byte count, since returning less makes
// libcurl abort the transfer with a write error.
size_t collectBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<Transfer *>(user)->body.append(data, qsizetype(size * count));
    return size * count;
}

// Keeps the Content-Type of the final answer (headers of an interim 100 Continue come first).
size_t collectHeader(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    // trimmed() drops the trailing CRLF, so a header's value carries no line ending.
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Each status line begins a new response, so clearing here forgets an interim response's
    // Content-Type: 100 Continue followed by 200 with "Content-Type: text/xml" leaves "text/xml".
    if (line.startsWith("HTTP/"))
        transfer->contentType.clear();
    else if (line.toLower().startsWith("content-type:"))
        transfer->contentType = line.mid(13).trimmed();
    return size * count;
}

// simplified() folds newlines and runs of blanks, keeping the error on one line.
CallResult failed(const QString &text)
{
    CallResult result;
    result.error = text.simplified();
    return result;
}

// The answer travels with the result so that get can reach the attachment.
struct Reply {
    CallResult result;
    soap::Answer answer;
};

Reply call(const ServiceEndpoint &endpoint, const QString &operation, const QList<soap::Parameter> &parameters,
           const Progress &progress)
{
    // StrictMode rejects a malformed address rather than correcting it; only https with a host
    // passes, matching the protocol restriction set below.
    const QUrl url(endpoint.url, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return {failed(u"Indirizzo del servizio non valido: " + endpoint.url), {}};

    Transfer transfer;
    curl::ProgressRelay relay(progress);
    const curl::Easy easy = curl::makeEasy();
    if (!easy)
        return {failed(QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT))), {}};
    CURL *const curl = easy.get();
    // libcurl writes its message here during perform, so the buffer must stay alive until the
    // failure text is built.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURLcode setup = CURLE_OK;
    // After the first failing setopt the rest are skipped, so the code reported is that of the
    // first failure.
    const auto set = [&](CURLoption option, auto value) {
        if (setup == CURLE_OK)
            setup = curl_easy_setopt(curl, option, value);
    };

    const QByteArray address = url.toEncoded();
    // Kept alive until perform returns, because CURLOPT_POSTFIELDS points at this data without
    // copying it.
    const QByteArray request = soap::buildRequest(endpoint.targetNamespace, operation, parameters);
    curl::List headers;
    // "Expect:" with no value stops libcurl adding Expect: 100-continue to the POST; SOAPAction
    // carries the operation name in quotes.
    for (const QByteArray &line : {QByteArray("Content-Type: text/xml; charset=UTF-8"),
                                   QByteArray("SOAPAction: \"" + operation.toUtf8() + '"'),
                                   QByteArray("Accept: text/xml, multipart/related"), QByteArray("Expect:")}) {
        if (!curl::append(headers, line))
            return {failed(QString::fromUtf8(curl_easy_strerror(CURLE_OUT_OF_MEMORY))), {}};
    }

    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_URL, address.constData());
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, request.constData());
    set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.size()));
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_CONNECTTIMEOUT, long(endpoint.connectTimeout.count()));
    set(CURLOPT_TIMEOUT, long(endpoint.totalTimeout.count()));
    set(CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef Q_OS_WIN
    set(CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    if (!endpoint.extraCaFile.isEmpty()) {
        transfer.authorities.caFile = QFile::encodeName(endpoint.extraCaFile);
        transfer.authorities.applyTo(curl);
    }
    const QByteArray user = endpoint.user.toUtf8();
    const QByteArray password = endpoint.password.toUtf8();
    // Basic authentication only when the endpoint has a user; BindTelematicoService leaves it
    // empty unless sendsCredentials agrees.
    if (!endpoint.user.isEmpty()) {
        set(CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        set(CURLOPT_USERNAME, user.constData());
        set(CURLOPT_PASSWORD, password.constData());
    }
    set(CURLOPT_WRITEFUNCTION, &collectBody);
    set(CURLOPT_WRITEDATA, &transfer);
    set(CURLOPT_HEADERFUNCTION, &collectHeader);
    set(CURLOPT_HEADERDATA, &transfer);
    // The progress relay is attached last and only if every option was accepted.
    if (setup == CURLE_OK)
        setup = relay.attachTo(curl);
    if (setup != CURLE_OK)
        return {failed(QString::fromUtf8(curl_easy_strerror(setup))), {}};

    const CURLcode code = curl_easy_perform(curl);
    relay.rethrowFailure();
    if (code != CURLE_OK) {
        if (!transfer.authorities.error.isEmpty())
            return {failed(transfer.authorities.error), {}};
        return {failed(curl::failureText(code, errorBuffer)), {}};
    }
    // If the status cannot be read it stays 0 and is reported as "HTTP 0".
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);

    // The body is read before the status is checked, so a fault sent with status 500 can report
    // its own text.
    soap::Answer answer = soap::readAnswer(transfer.contentType, transfer.body);
    // A fault travels with status 500; its text says more than the status.
    if (status != 200) {
        // Status 500 with a SOAP fault gives the fault text; 404 with an HTML page gives "HTTP
        // 404".
        if (!answer.ok && answer.error.startsWith(u"SOAP Fault"))
            return {failed(answer.error), {}};
        return {failed(u"HTTP " + QString::number(status)), {}};
    }
    if (!answer.ok)
        return {failed(answer.error), {}};
    CallResult result;
    result.ok = true;
    result.answer = answer.returnText;
    return {result, std::move(answer)};
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a short write or
// a failed commit leaves any earlier file in place; both cases throw IoError.
void writeAttachment(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw IoError(u"Impossibile scrivere " + QDir::toNativeSeparators(path) + u": " + file.errorString());
    if (file.write(content) != content.size() || !file.commit())
        throw IoError(u"Errore di scrittura " + QDir::toNativeSeparators(path) + u": " + file.errorString());
}

} // namespace

QString responseAttachmentName()
{
    return QStringLiteral("RISPOSTA_WS.DAT");
}

bool sendsCredentials(const QString &userName)
{
    // The name is trimmed first, so " X-001 " counts, while "X-010" does not.
    return userName.trimmed().contains(u"-00");
}

ServiceEndpoint BindTelematicoService(const Settings &settings, const CompanyRecord &company,
                                      bool useRealEnvironment, const QString &tempFolder)
{
    ServiceEndpoint endpoint;
    const QString host = useRealEnvironment ? settings.serviceRealHost() : settings.serviceTestHost();
    QString path = settings.servicePath();
    // A configured path "ws/svc" becomes "/ws/svc", so host and path join into a well-formed
    // address.
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    endpoint.url = u"https://" + host + path;
    endpoint.targetNamespace = settings.serviceNamespace();
    if (sendsCredentials(company.TelematicUserName)) {
        endpoint.user = company.TelematicUserName.trimmed();
        endpoint.password = company.TelematicPassword.trimmed();
    }
    endpoint.extraCaFile = settings.serviceCaFile();
    endpoint.attachmentFolder = tempFolder;
    endpoint.connectTimeout = std::chrono::seconds(settings.serviceConnectTimeoutSeconds());
    endpoint.totalTimeout = std::chrono::seconds(settings.serviceTotalTimeoutSeconds());
    return endpoint;
}

CallResult put(const ServiceEndpoint &endpoint, const QByteArray &content, const QString &name,
               const Progress &progress)
{
    // The bytes go base64-encoded as base64Binary; only the CallResult is returned, so any
    // attachment of a put answer is dropped.
    return call(endpoint, QStringLiteral("put"),
                {{QStringLiteral("fileMsg_Content"), QStringLiteral("base64Binary"), QString::fromLatin1(content.toBase64())},
                 {QStringLiteral("fileMsg_Nome"), QStringLiteral("string"), name}},
                progress)
        .result;
}

CallResult get(const ServiceEndpoint &endpoint, const QString &fileName, const Progress &progress)
{
    Reply reply = call(endpoint, QStringLiteral("get"),
                       {{QStringLiteral("fileName"), QStringLiteral("string"), fileName}}, progress);
    // Written only on success and only when an attachment came back, otherwise an earlier file
    // stays untouched; a write failure throws from here.
    if (reply.result.ok && reply.answer.attachment)
        writeAttachment(QDir(endpoint.attachmentFolder).filePath(responseAttachmentName()), *reply.answer.attachment);
    return reply.result;
}

} // namespace telematic
