#include "fake_agency_service.h"

#include <QXmlStreamReader>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// These are compared against namespaceUri() and used for attribute lookups, so the request may use
// any prefixes.
const char EnvelopeNs[] = "http://schemas.xmlsoap.org/soap/envelope/";
const char InstanceNs[] = "http://www.w3.org/2001/XMLSchema-instance";

struct Parameter {
    QString type;
    QString value;
};

// An empty problem means the call is accepted; a later problem replaces an earlier one.
struct ParsedCall {
    QString operation;
    std::map<QString, Parameter> parameters;
    QString problem; // why the call is refused
};

// The operation element inside Body and its parameters with their xsi:type.
ParsedCall parseCall(const QByteArray &xml)
{
    ParsedCall call;
    QXmlStreamReader reader(xml);
    // depth counts open elements: with Envelope at 1 and Body at 2, the operation is at 3 and its
    // parameters are at 4. bodyDepth stays -1 until a Body in the envelope namespace opens.
    int depth = 0;
    int bodyDepth = -1;
    QString currentParameter;
    bool encodingStyleSet = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1 && (reader.name() != u"Envelope" || reader.namespaceUri() != QLatin1String(EnvelopeNs)))
                call.problem = QStringLiteral("not a SOAP 1.1 envelope");
            if (reader.name() == u"Body" && reader.namespaceUri() == QLatin1String(EnvelopeNs)) {
                bodyDepth = depth;
                // The encoding style may sit on Body or on the operation element; the check on the
                // operation is skipped when Body already had it.
                encodingStyleSet = reader.attributes().value(QLatin1String(EnvelopeNs), QLatin1String("encodingStyle"))
                    == u"http://schemas.xmlsoap.org/soap/encoding/";
            } else if (bodyDepth > 0 && depth == bodyDepth + 1) {
                call.operation = reader.name().toString();
                if (!encodingStyleSet
                    && reader.attributes().value(QLatin1String(EnvelopeNs), QLatin1String("encodingStyle"))
                        != u"http://schemas.xmlsoap.org/soap/encoding/")
                    call.problem = QStringLiteral("no SOAP encoding style");
            } else if (bodyDepth > 0 && depth == bodyDepth + 2) {
                currentParameter = reader.name().toString();
                const QString type = reader.attributes().value(QLatin1String(InstanceNs), QLatin1String("type")).toString();
                if (type.isEmpty())
                    call.problem = u"no xsi:type on " + currentParameter;
                call.parameters[currentParameter].type = type;
            }
        } else if (reader.isEndElement()) {
            // Compared before depth is decremented, so this matches the parameter's own end tag.
            if (depth == bodyDepth + 2)
                currentParameter.clear();
            --depth;
        } else if (reader.isCharacters() && !currentParameter.isEmpty()) {
            // Text can arrive in several chunks, so it is appended; characters are taken only
            // while inside a parameter element.
            call.parameters[currentParameter].value += reader.text();
        }
    }
    // A parse error replaces any other problem.
    if (reader.hasError())
        call.problem = u"bad XML: " + reader.errorString();
    return call;
}

// Declares the xsd and xsi prefixes that the replies and faults use.
std::string envelope(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<soapenv:Body>"
        + body + "</soapenv:Body></soapenv:Envelope>";
}

// Keeps a < or & in the answer text from breaking the XML.
std::string escaped(const QString &text)
{
    return text.toHtmlEscaped().toStdString();
}

std::string fault(const std::string &text)
{
    return envelope("<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>" + text
                    + "</faultstring></soapenv:Fault>");
}

// Base64 in lines of 76 characters, each ending in CRLF: 100 bytes give 136 characters, so lines
// of 76 and 60.
QByteArray base64Lines(const QByteArray &content)
{
    const QByteArray encoded = content.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return lines;
}

} // namespace

struct FakeAgencyService::Impl {
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;

    // Guards all the fields below, which the setters use on the test thread and answer() uses on
    // the server thread.
    mutable std::mutex mutex;
    QString user;
    QString password;
    QString putAnswer = QStringLiteral("Il file è stato ricevuto con successo");
    // Whether put's return string is sent through a multiRef element or inline.
    bool putAsMultiRef = true;
    std::map<QString, QByteArray> documents;
    AttachmentLayout layout;
    // How many further calls that pass the checks are refused with a fault.
    int faults = 0;
    std::vector<Call> calls;

    Impl(const QString &certificateFile, const QString &keyFile)
        : server(certificateFile.toLocal8Bit().constData(), keyFile.toLocal8Bit().constData())
    {
        // is_valid() is false when the certificate or key cannot be loaded.
        if (!server.is_valid())
            throw std::runtime_error("the fake service cannot load its certificate");
        server.Post("/TelematicoFtpEjbHttpRouter/TelematicoFtpWsBindingImplService",
                    [this](const httplib::Request &request, httplib::Response &response) { answer(request, response); });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Returns only once the server runs, so both the first request and a later stop() find it
        // started.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~Impl()
    {
        server.stop();
        thread.join();
    }

    // Checks run in a fixed order: credentials, parse problems, SOAPAction, injected faults, then
    // the operation. Every path appends the call once, either directly or through refuse, so
    // calls() holds one entry per request.
    void answer(const httplib::Request &request, httplib::Response &response)
    {
        std::lock_guard lock(mutex);
        Call call;
        call.soapAction = QString::fromStdString(request.get_header_value("SOAPAction"));
        call.authorization = QByteArray::fromStdString(request.get_header_value("Authorization"));
        const ParsedCall parsed = parseCall(QByteArray::fromStdString(request.body));
        call.operation = parsed.operation;

        if (!user.isEmpty()) {
            // For user a and password b, "a:b" encodes to YTpi, so the header must read Basic
            // YTpi. An empty user turns the check off.
            const QByteArray expected = "Basic " + (user + u':' + password).toUtf8().toBase64();
            if (call.authorization != expected) {
                calls.push_back(call);
                // A 401 with a challenge and no SOAP body.
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"telematico\"");
                return;
            }
        }
        const auto refuse = [&](const std::string &why) {
            calls.push_back(call);
            response.status = 500;
            response.set_content(fault(why), "text/xml; charset=utf-8");
        };
        if (!parsed.problem.isEmpty())
            return refuse(parsed.problem.toStdString());
        // The header must be the operation name in double quotes, for example "put".
        if (call.soapAction != u'"' + parsed.operation + u'"')
            return refuse("SOAPAction does not name the operation");
        // Injected faults are used up only by calls that passed the checks above.
        if (faults > 0) {
            --faults;
            return refuse("servizio non disponibile");
        }

        if (parsed.operation == u"put") {
            const auto content = parsed.parameters.find(QStringLiteral("fileMsg_Content"));
            const auto name = parsed.parameters.find(QStringLiteral("fileMsg_Nome"));
            if (content == parsed.parameters.end() || name == parsed.parameters.end()
                || content->second.type != u"xsd:base64Binary" || name->second.type != u"xsd:string")
                return refuse("put expects fileMsg_Content (base64Binary) and fileMsg_Nome (string)");
            call.fileName = name->second.value;
            // The decoded bytes are kept in the Call so that tests can compare what the client
            // sent.
            call.content = QByteArray::fromBase64(content->second.value.toLatin1());
            calls.push_back(call);
            const std::string text = escaped(putAnswer);
            // The multiRef form answers with an href to #id0 and puts the text in a separate
            // multiRef element.
            if (putAsMultiRef)
                response.set_content(envelope("<ns1:putResponse xmlns:ns1=\"urn:fake\"><putReturn href=\"#id0\"/>"
                                              "</ns1:putResponse><multiRef id=\"id0\" xsi:type=\"xsd:string\">"
                                              + text + "</multiRef>"),
                                     "text/xml; charset=utf-8");
            else
                response.set_content(envelope("<ns1:putResponse xmlns:ns1=\"urn:fake\"><putReturn "
                                              "xsi:type=\"xsd:string\">"
                                              + text + "</putReturn></ns1:putResponse>"),
                                     "text/xml; charset=utf-8");
            return;
        }
        if (parsed.operation == u"get") {
            const auto name = parsed.parameters.find(QStringLiteral("fileName"));
            if (name == parsed.parameters.end() || name->second.type != u"xsd:string")
                return refuse("get expects fileName (string)");
            call.fileName = name->second.value;
            const auto document = documents.find(call.fileName);
            // A missing document is a fault that names the file; the Call still records the
            // requested name.
            if (document == documents.end())
                return refuse("file non trovato: " + call.fileName.toStdString());
            calls.push_back(call);
            sendAttachment(response, document->second);
            return;
        }
        // Also reached when Body held no operation element, which leaves the operation name empty.
        refuse("unknown operation");
    }

    // Builds a multipart/related answer with a root SOAP part and one attachment part;
    // AttachmentLayout picks the variations a client must accept.
    void sendAttachment(httplib::Response &response, const QByteArray &content) const
    {
        const std::string boundary = "----=_Part_0_1234.5678";
        // With referenceAsCid the href is a cid: URL whose @ is percent-encoded as %40, matching
        // the attachment's Content-Id <esito@fake>; otherwise it points to a multiRef element
        // inside the body.
        const std::string reference = layout.referenceAsCid ? "cid:esito%40fake" : "#id0";
        std::string root = "Content-Type: text/xml; charset=UTF-8\r\nContent-Transfer-Encoding: binary\r\n"
                           "Content-Id: <root@fake>\r\n\r\n";
        std::string body = "<ns1:getResponse xmlns:ns1=\"urn:fake\"><getReturn href=\"" + reference
            + "\"/></ns1:getResponse>";
        if (!layout.referenceAsCid)
            body += "<multiRef id=\"id0\" xsi:type=\"xsd:string\">esito</multiRef>";
        root += envelope(body);
        std::string attachment = "Content-Type: application/octet-stream\r\nContent-Id: <esito@fake>\r\n";
        if (layout.base64Transfer)
            attachment += "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(content).toStdString();
        else
            attachment += "Content-Transfer-Encoding: binary\r\n\r\n" + content.toStdString();

        // With attachmentFirst the root part comes second, yet the start parameter still names
        // <root@fake>, so a client must find the root by Content-Id and not by position.
        const std::string first = layout.attachmentFirst ? attachment : root;
        const std::string second = layout.attachmentFirst ? root : attachment;
        // A preamble comes before the first boundary, and a parser must skip it.
        const std::string multipart = "preamble\r\n--" + boundary + "\r\n" + first + "\r\n--" + boundary + "\r\n"
            + second + "\r\n--" + boundary + "--\r\n";
        // Only the boundary parameter changes; the delimiter lines in the body are the same either
        // way.
        const std::string quotedBoundary = layout.quotedBoundary ? "\"" + boundary + "\"" : boundary;
        response.set_content(multipart, "multipart/related; type=\"text/xml\"; start=\"<root@fake>\"; boundary="
                                            + quotedBoundary);
    }
};

FakeAgencyService::FakeAgencyService(const QString &certificateFile, const QString &keyFile)
    : m_impl(std::make_unique<Impl>(certificateFile, keyFile))
{
}

FakeAgencyService::~FakeAgencyService() = default;

QString FakeAgencyService::host() const
{
    return u"127.0.0.1:" + QString::number(m_impl->port);
}

void FakeAgencyService::requireCredentials(const QString &user, const QString &password)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->user = user;
    m_impl->password = password;
}

void FakeAgencyService::setPutAnswer(const QString &answer, bool asMultiRef)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->putAnswer = answer;
    m_impl->putAsMultiRef = asMultiRef;
}

void FakeAgencyService::publish(const QString &documentName, const QByteArray &content)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->documents[documentName] = content;
}

void FakeAgencyService::setAttachmentLayout(const AttachmentLayout &layout)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->layout = layout;
}

void FakeAgencyService::faultNextCalls(int count)
{
    std::lock_guard lock(m_impl->mutex);
    // Replaces any remaining count instead of adding to it.
    m_impl->faults = count;
}

std::vector<FakeAgencyService::Call> FakeAgencyService::calls() const
{
    std::lock_guard lock(m_impl->mutex);
    // A copy taken under the lock, so the caller can read it while requests keep arriving.
    return m_impl->calls;
}

QString FakeAgencyService::closedHost()
{
    // Binding to port 0 lets the system choose a free port, which getsockname reads back; the
    // socket never listens and is then closed, so nothing answers on that port.
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socketFd < 0 || ::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(socketFd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot find a free port");
    ::close(socketFd);
    return u"127.0.0.1:" + QString::number(ntohs(address.sin_port));
}
