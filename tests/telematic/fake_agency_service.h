#pragma once

// A fake of the customs agency's file-transfer web service on 127.0.0.1 over HTTPS, for as
// long as it lives. It speaks rpc/encoded SOAP 1.1 as the agency's service description says:
// put(fileMsg_Content: base64Binary, fileMsg_Nome: string) answers a text; get(fileName:
// string) answers with the document as the first attachment of a multipart/related
// (SOAP with Attachments) message. It refuses calls without xsi:type on a parameter or
// without the quoted SOAPAction, and checks Basic credentials when told to.

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class FakeAgencyService {
public:
    // How get's multipart answer is laid out; every layout is valid MIME and SwA.
    struct AttachmentLayout {
        bool attachmentFirst = false;   // the attachment part before the root part ("start" names the root)
        bool base64Transfer = false;    // the attachment in base64 with line breaks
        bool referenceAsCid = true;     // the return value refers to the attachment as href="cid:..."
        bool quotedBoundary = true;
    };

    struct Call {
        QString operation;
        QString soapAction;       // the header as sent, quotes included
        QByteArray authorization; // the Authorization header as sent; empty when none
        QString fileName;         // fileMsg_Nome or fileName
        QByteArray content;       // fileMsg_Content, decoded
    };

    FakeAgencyService(const QString &certificateFile, const QString &keyFile);
    ~FakeAgencyService();

    // "127.0.0.1:<port>", as a host setting takes it.
    QString host() const;

    // Calls without exactly these Basic credentials get HTTP 401.
    void requireCredentials(const QString &user, const QString &password);
    // The text put answers; the answer comes as a multiRef reference unless `inline` is set.
    void setPutAnswer(const QString &answer, bool asMultiRef = true);
    // What get answers for a document name; unknown names get a SOAP fault.
    void publish(const QString &documentName, const QByteArray &content);
    void setAttachmentLayout(const AttachmentLayout &layout);
    // The next `count` calls are answered with a SOAP fault (HTTP 500).
    void faultNextCalls(int count);

    std::vector<Call> calls() const;

    // "127.0.0.1:<port>" of a port where nothing listens.
    static QString closedHost();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
