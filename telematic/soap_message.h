#pragma once

// The two ends of an rpc/encoded SOAP 1.1 call: the request envelope we send and the reading
// of the answer the service sends back, plain text/xml or multipart/related with attachments
// (SOAP with Attachments).

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace soap {

// One parameter of a call, written as <name xsi:type="xsd:TYPE">value</name>.
struct Parameter {
    QString name;
    QString xsdType; // "string", "base64Binary", ...
    QString value;   // the text as it goes on the wire (base64 for bytes)
};

// The UTF-8 envelope of a call of `operation` in namespace `targetNamespace`: body with the
// SOAP encoding style, the operation element qualified by the namespace, every parameter
// typed with xsi:type.
QByteArray buildRequest(const QString &targetNamespace, const QString &operation, const QList<Parameter> &parameters);

// What the service answered.
struct Answer {
    bool ok = false;
    QString error;                       // when not ok: the fault string or what was wrong
    QString returnText;                  // the text of the operation's return value
    std::optional<QByteArray> attachment; // the first attachment of a multipart answer, decoded
};

// Reads an answer body given the value of its Content-Type header. Faults, malformed XML and
// malformed multipart bodies come back as not ok.
Answer readAnswer(const QByteArray &contentType, const QByteArray &body);

// A Content-Type style header value: the media type (lower case) and its parameters (names in
// lower case, quoted values unquoted).
struct HeaderValue {
    QByteArray type;
    QList<std::pair<QByteArray, QByteArray>> parameters;
    QByteArray parameter(const QByteArray &name) const;
};
HeaderValue parseHeaderValue(const QByteArray &value);

// A Content-ID or a reference to one in its comparable form: "<id>", "cid:id" and "id" are
// the same identifier (cid: URLs percent-decoded).
QByteArray normalisedContentId(const QByteArray &id);

} // namespace soap
