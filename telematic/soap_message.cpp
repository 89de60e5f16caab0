/*
 * Builds rpc/encoded SOAP 1.1 requests and reads their answers, plain or multipart. readAnswer
 * parses the Content-Type and splits a multipart body into parts. The root part, chosen by the
 * start parameter, goes to readEnvelope, and the first other part becomes the attachment.
 * readEnvelope turns the XML into a small owned Element tree and reports a Fault or an unexpected
 * shape as an error. It then follows href references to get the return value's text. Every failure
 * yields an Answer with ok false and the error text set.
 */
#include "telematic/soap_message.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace soap {

namespace {

const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString EncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString SchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString InstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The answer's XML as a small tree: what the reading needs is the nesting, the local names,
// the id/href attributes of rpc/encoded references and the texts.
struct Element {
    QString name; // local name
    QString namespaceUri;
    QString id;
    QString href;
    QString text;
    // Owned children in document order; child and findById return the first match in that order.
    std::vector<std::unique_ptr<Element>> children;

    const Element *child(QStringView localName) const
    {
        for (const auto &c : children) {
            if (c->name == localName)
                return c.get();
        }
        return nullptr;
    }
};

std::unique_ptr<Element> parseTree(const QByteArray &xml, QString *error)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<Element> root;
    // Raw pointers to the elements still open, innermost last. They stay valid while the owning
    // unique_ptrs move, because each element is allocated on the heap.
    std::vector<Element *> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            auto element = std::make_unique<Element>();
            element->name = reader.name().toString();
            element->namespaceUri = reader.namespaceUri().toString();
            const auto attributes = reader.attributes();
            for (const auto &attribute : attributes) {
                // Attributes are matched by local name, so a prefixed id or href counts too.
                if (attribute.name() == u"id")
                    element->id = attribute.value().toString();
                else if (attribute.name() == u"href")
                    element->href = attribute.value().toString();
            }
            Element *raw = element.get();
            if (open.empty()) {
                if (root) {
                    *error = QStringLiteral("più di un elemento radice");
                    return nullptr;
                }
                root = std::move(element);
            } else {
                open.back()->children.push_back(std::move(element));
            }
            open.push_back(raw);
        } else if (reader.isEndElement()) {
            open.pop_back();
        } else if ((reader.isCharacters() || reader.isCDATA()) && !open.empty()) {
            // The texts of all character runs are concatenated, whitespace between child elements
            // included; CDATA is taken like plain text.
            open.back()->text += reader.text();
        }
    }
    // atEnd also turns true on a reader error, so the loop stops there and the partial tree is
    // dropped.
    if (reader.hasError()) {
        *error = u"XML non valido: " + reader.errorString();
        return nullptr;
    }
    if (!root) {
        *error = QStringLiteral("risposta vuota");
        return nullptr;
    }
    return root;
}

const Element *findById(const Element &scope, const QString &id)
{
    // Depth-first in document order, starting with scope itself; the first element with that id
    // wins.
    if (scope.id == id)
        return &scope;
    for (const auto &c : scope.children) {
        if (const Element *found = findById(*c, id))
            return found;
    }
    return nullptr;
}

// The text of a value, following href="#id" references to their multiRef element.
QString valueText(const Element &body, const Element &value)
{
    const Element *current = &value;
    // For a return element with href "#id0" and a multiRef with id "id0" and text OK, this gives
    // OK. The limit of 16 hops stops reference cycles such as id0 to id1 and back.
    for (int hops = 0; hops < 16 && current->href.startsWith(u'#'); ++hops) {
        const Element *target = findById(body, current->href.mid(1));
        if (!target)
            return {};
        current = target;
    }
    // Still a reference after 16 hops: treated as unresolved, so the text is empty.
    if (current->href.startsWith(u'#'))
        return {};
    return current->text;
}

Answer failure(const QString &text)
{
    Answer answer;
    answer.error = text;
    return answer;
}

Answer readEnvelope(const QByteArray &xml)
{
    QString error;
    const auto root = parseTree(xml, &error);
    if (!root)
        return failure(error);
    // Only the SOAP 1.1 envelope namespace is accepted; a SOAP 1.2 envelope fails here.
    if (root->name != u"Envelope" || root->namespaceUri != EnvelopeNs)
        return failure(QStringLiteral("la risposta non è un messaggio SOAP"));
    // Body, Fault and the fault's children are looked up by local name alone.
    const Element *body = root->child(u"Body");
    if (!body)
        return failure(QStringLiteral("messaggio SOAP senza Body"));
    if (const Element *fault = body->child(u"Fault")) {
        const Element *faultString = fault->child(u"faultstring");
        const Element *faultCode = fault->child(u"faultcode");
        // The faultstring text comes first, then faultcode when that text is blank, and a fixed
        // text only when faultcode is absent.
        QString text = faultString ? faultString->text.trimmed() : QString();
        if (text.isEmpty())
            text = faultCode ? faultCode->text.trimmed() : QStringLiteral("errore del servizio");
        return failure(u"SOAP Fault: " + text);
    }
    // rpc style: the first element of the body that is not a multiRef is the response, its
    // first child the return value.
    const Element *response = nullptr;
    for (const auto &c : body->children) {
        if (c->name != u"multiRef") {
            response = c.get();
            break;
        }
    }
    if (!response)
        return failure(QStringLiteral("messaggio SOAP senza risposta"));
    Answer answer;
    answer.ok = true;
    // A response without children is still ok, with an empty return text.
    if (!response->children.empty())
        answer.returnText = valueText(*body, *response->children.front());
    return answer;
}

struct Part {
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray content;

    // parameter and header names are stored in lower case, so callers ask with lower-case names.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers) {
            if (key == name)
                return value;
        }
        return {};
    }
};

// Headers up to the first empty line, folded lines joined; CRLF or bare LF line ends.
Part readPart(const QByteArray &raw)
{
    Part part;
    qsizetype position = 0;
    QByteArray previous;
    while (position < raw.size()) {
        qsizetype end = raw.indexOf('\n', position);
        if (end < 0)
            end = raw.size();
        QByteArray line = raw.mid(position, end - position);
        if (line.endsWith('\r'))
            line.chop(1);
        position = end + 1;
        if (line.isEmpty())
            break;
        // A line led by a space or tab continues the previous header: "X: a" followed by " b"
        // gives the value "a b".
        if ((line.startsWith(' ') || line.startsWith('\t')) && !part.headers.isEmpty()) {
            part.headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            part.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    // With no empty line the part is all headers and its content is empty.
    part.content = position < raw.size() ? raw.mid(position) : QByteArray();
    const QByteArray encoding = part.header("content-transfer-encoding").trimmed().toLower();
    // Decoded leniently: characters outside the base64 alphabet are skipped rather than failing
    // the part.
    if (encoding == "base64")
        part.content = QByteArray::fromBase64(part.content);
    return part;
}

// Splits a multipart body at its delimiter lines; nullopt when no delimiter or no closing one.
std::optional<QList<Part>> splitMultipart(const QByteArray &body, const QByteArray &boundary)
{
    const QByteArray delimiter = "--" + boundary;
    const QByteArray delimiterLine = "\n" + delimiter;
    // A delimiter at the very start needs no line end before it; elsewhere it must begin a line,
    // so any preamble before it is skipped.
    qsizetype position = body.startsWith(delimiter) ? 0 : body.indexOf(delimiterLine);
    if (position < 0)
        return std::nullopt;
    if (position > 0)
        position += 1; // past the line end before the delimiter
    QList<Part> parts;
    // For "--b", CRLF, "H: v", CRLF, CRLF, "X", CRLF, "--b--", this yields one part with header h
    // set to v and content X. The CR before the next delimiter is chopped, and the position then
    // lands on "--b--".
    while (true) {
        position += delimiter.size();
        // Two dashes right after a delimiter mark the closing one and end the parts.
        if (body.mid(position, 2) == "--")
            return parts;
        const qsizetype lineEnd = body.indexOf('\n', position);
        if (lineEnd < 0)
            return std::nullopt;
        const qsizetype start = lineEnd + 1;
        const qsizetype next = body.indexOf(delimiterLine, start - 1);
        if (next < 0)
            return std::nullopt;
        QByteArray raw = body.mid(start, next - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        parts.append(readPart(raw));
        position = next + 1;
    }
}

Answer readMultipart(const HeaderValue &contentType, const QByteArray &body)
{
    // Looked up in lower case, as parseHeaderValue stores names.
    const QByteArray boundary = contentType.parameter("boundary");
    if (boundary.isEmpty())
        return failure(QStringLiteral("risposta multipart senza boundary"));
    const auto parts = splitMultipart(body, boundary);
    if (!parts || parts->isEmpty())
        return failure(QStringLiteral("risposta multipart non valida"));

    // The root part is the one named by "start", otherwise the first.
    qsizetype root = 0;
    // Normalised, so "cid:x", "<x>" and "x" all name the same part.
    const QByteArray start = normalisedContentId(contentType.parameter("start"));
    if (!start.isEmpty()) {
        root = -1;
        for (qsizetype i = 0; i < parts->size(); ++i) {
            if (normalisedContentId(parts->at(i).header("content-id")) == start) {
                root = i;
                break;
            }
        }
        if (root < 0)
            return failure(QStringLiteral("risposta multipart senza la parte principale"));
    }
    Answer answer = readEnvelope(parts->at(root).content);
    if (!answer.ok)
        return answer;
    // The attachment is the first part other than the root; any further parts are ignored.
    for (qsizetype i = 0; i < parts->size(); ++i) {
        if (i != root) {
            answer.attachment = parts->at(i).content;
            break;
        }
    }
    return answer;
}

} // namespace

QByteArray buildRequest(const QString &targetNamespace, const QString &operation, const QList<Parameter> &parameters)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeNamespace(EnvelopeNs, QStringLiteral("SOAP-ENV"));
    writer.writeNamespace(EncodingNs, QStringLiteral("SOAP-ENC"));
    // The xsd and xsi prefixes are bound on the envelope so that the "xsd:" type values written on
    // each parameter resolve.
    writer.writeNamespace(SchemaNs, QStringLiteral("xsd"));
    writer.writeNamespace(InstanceNs, QStringLiteral("xsi"));
    writer.writeStartElement(EnvelopeNs, QStringLiteral("Envelope"));
    writer.writeStartElement(EnvelopeNs, QStringLiteral("Body"));
    writer.writeAttribute(EnvelopeNs, QStringLiteral("encodingStyle"), EncodingNs);
    writer.writeNamespace(targetNamespace, QStringLiteral("NS1"));
    writer.writeStartElement(targetNamespace, operation);
    for (const Parameter &parameter : parameters) {
        // Parameters of an rpc call are unqualified.
        writer.writeStartElement(parameter.name);
        // A parameter named n, with xsdType string and value 5, becomes an element n with xsi:type
        // "xsd:string" and the text 5.
        writer.writeAttribute(InstanceNs, QStringLiteral("type"), u"xsd:" + parameter.xsdType);
        writer.writeCharacters(parameter.value);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

Answer readAnswer(const QByteArray &contentType, const QByteArray &body)
{
    const HeaderValue type = parseHeaderValue(contentType);
    // The type is already lower case, so "Multipart/Related" also goes to readMultipart.
    if (type.type.startsWith("multipart/"))
        return readMultipart(type, body);
    return readEnvelope(body);
}

QByteArray HeaderValue::parameter(const QByteArray &name) const
{
    // When a parameter repeats, the first one wins.
    for (const auto &[key, value] : parameters) {
        if (key == name)
            return value;
    }
    return {};
}

HeaderValue parseHeaderValue(const QByteArray &value)
{
    HeaderValue result;
    qsizetype position = value.indexOf(';');
    // For 'multipart/related; boundary="x y"; type=text/xml' the type is multipart/related,
    // boundary is x y and type is text/xml.
    result.type = value.left(position < 0 ? value.size() : position).trimmed().toLower();
    while (position >= 0 && position < value.size()) {
        ++position; // past ';'
        const qsizetype equals = value.indexOf('=', position);
        // A parameter without "=" ends the parsing; the ones before it are kept.
        if (equals < 0)
            break;
        const QByteArray name = value.mid(position, equals - position).trimmed().toLower();
        position = equals + 1;
        while (position < value.size() && (value[position] == ' ' || value[position] == '\t'))
            ++position;
        QByteArray parameterValue;
        if (position < value.size() && value[position] == '"') {
            ++position;
            while (position < value.size() && value[position] != '"') {
                // A backslash takes the next character literally, so an escaped quote does not end
                // the value.
                if (value[position] == '\\' && position + 1 < value.size())
                    ++position;
                parameterValue += value[position++];
            }
            // Anything between the closing quote and the next ";" is dropped.
            position = value.indexOf(';', position);
        } else {
            const qsizetype end = value.indexOf(';', position);
            parameterValue = value.mid(position, end < 0 ? -1 : end - position).trimmed();
            position = end;
        }
        if (!name.isEmpty())
            result.parameters.append({name, parameterValue});
    }
    return result;
}

QByteArray normalisedContentId(const QByteArray &id)
{
    QByteArray text = id.trimmed();
    // The cid form is percent-encoded, so "cid:a%40b" becomes a@b; angle brackets are removed
    // afterwards, so "<a@b>" matches it too.
    if (text.toLower().startsWith("cid:"))
        text = QByteArray::fromPercentEncoding(text.mid(4));
    if (text.startsWith('<') && text.endsWith('>'))
        text = text.mid(1, text.size() - 2);
    return text.trimmed();
}

} // namespace soap
