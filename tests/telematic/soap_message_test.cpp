/*
 * Tests the SOAP message code. buildRequest must write an RPC-encoded envelope with each parameter
 * unqualified, typed by xsi:type, and escaped. readAnswer must return the text of inline answers,
 * follow multiRef href chains, and report faults, bodies that are not XML, and XML that is not
 * SOAP. For multipart/related answers it must find the root part, by the start parameter or
 * otherwise, and decode the attachment its cid reference names. normalisedContentId must reduce
 * the forms of a content id to a single comparable value.
 */
#include "telematic/soap_message.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Wraps a body in a SOAP envelope declaring the e and xsi prefixes, so each case only spells out
// its body.
QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><e:Body>"
        + body + "</e:Body></e:Envelope>";
}

TEST(SoapRequest, RpcEncodedWithTypedParameters)
{
    const QByteArray xml = soap::buildRequest(u"urn:agenzia"_s, u"put"_s,
                                              {{u"fileMsg_Content"_s, u"base64Binary"_s, u"QUJD"_s},
                                               {u"fileMsg_Nome"_s, u"string"_s, u"A&B<1>.p7m"_s}});
    QXmlStreamReader reader(xml);
    QStringList seen;
    // Records each start element as namespace|name, adding encodingStyle on Body and, for typed
    // elements, the type and text. readElementText consumes the element up to its end tag.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = reader.attributes();
        QString line = reader.namespaceUri().toString() + u'|' + reader.name().toString();
        if (reader.name() == u"Body")
            line += u'|' + attributes.value(u"http://schemas.xmlsoap.org/soap/envelope/"_s, u"encodingStyle"_s).toString();
        if (attributes.hasAttribute(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"type"_s))
            line += u'|' + attributes.value(u"http://www.w3.org/2001/XMLSchema-instance"_s, u"type"_s).toString()
                + u'|' + reader.readElementText();
        seen << line;
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The empty namespace before fileMsg_* shows the parameters are unqualified. Reading back
    // "A&B<1>.p7m" intact shows the text was escaped when written.
    EXPECT_EQ(seen, (QStringList{u"http://schemas.xmlsoap.org/soap/envelope/|Envelope"_s,
                                 u"http://schemas.xmlsoap.org/soap/envelope/|Body|http://schemas.xmlsoap.org/soap/encoding/"_s,
                                 u"urn:agenzia|put"_s, u"|fileMsg_Content|xsd:base64Binary|QUJD"_s,
                                 u"|fileMsg_Nome|xsd:string|A&B<1>.p7m"_s}));
    // The xsd prefix must be declared because the types are written as xsd:base64Binary and
    // xsd:string.
    EXPECT_TRUE(xml.contains("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""));
}

// One row per readAnswer case, named so that gtest reports each case by its name.
struct AnswerCase {
    const char *name;
    QByteArray contentType;
    QByteArray body;
    bool ok;
    QString text; // return text when ok, part of the error otherwise
    QByteArray attachment;
};

class SoapAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SoapAnswerTest, Reads)
{
    const AnswerCase &row = GetParam();
    const soap::Answer answer = soap::readAnswer(row.contentType, row.body);
    ASSERT_EQ(answer.ok, row.ok) << answer.error.toStdString();
    if (row.ok)
        EXPECT_EQ(answer.returnText, row.text);
    else
        EXPECT_TRUE(answer.error.contains(row.text)) << answer.error.toStdString();
    // value_or lets "no attachment" compare equal to an empty expected attachment.
    EXPECT_EQ(answer.attachment.value_or(QByteArray()), row.attachment);
}

// A root part whose return points at an attachment by cid, with "@" percent-encoded as %40. It
// must still match the attachment's Content-ID <a@1>.
const QByteArray rootPart = "Content-Type: text/xml\r\nContent-ID: <r1>\r\n\r\n"
    + envelope("<n:getResponse xmlns:n=\"urn:x\"><getReturn href=\"cid:a%401\"/></n:getResponse>");

INSTANTIATE_TEST_SUITE_P(
    Answers, SoapAnswerTest,
    ::testing::Values(
        AnswerCase{"Inline", "text/xml; charset=utf-8",
                   envelope("<n:putResponse xmlns:n=\"urn:x\"><putReturn xsi:type=\"xsd:string\">ok successo"
                            "</putReturn></n:putResponse>"),
                   true, u"ok successo"_s, {}},
        AnswerCase{"MultiRefChain", "text/xml",
                   envelope("<n:putResponse xmlns:n=\"urn:x\"><putReturn href=\"#a\"/></n:putResponse>"
                            "<multiRef id=\"b\">fine</multiRef><multiRef id=\"a\" href=\"#b\"/>"),
                   true, u"fine"_s, {}},
        AnswerCase{"MultiRefMissing", "text/xml",
                   envelope("<n:putResponse xmlns:n=\"urn:x\"><putReturn href=\"#z\"/></n:putResponse>"), true,
                   QString(), {}},
        AnswerCase{"Fault", "text/xml",
                   envelope("<e:Fault><faultcode>e:Server</faultcode><faultstring>accesso negato</faultstring>"
                            "</e:Fault>"),
                   false, u"accesso negato"_s, {}},
        AnswerCase{"NotXml", "text/html", "<html><body>Service Unavailable", false, u"XML"_s, {}},
        AnswerCase{"NotSoap", "text/xml", "<risposta>successo</risposta>", false, u"SOAP"_s, {}},
        AnswerCase{"MultipartStartNamesSecondPart",
                   "Multipart/Related; type=\"text/xml\"; start=\"<r1>\"; boundary=\"=_b;1\"",
                   "--=_b;1\r\nContent-ID: <a@1>\r\nContent-Transfer-Encoding: base64\r\n\r\nRVNJVE8K\r\nQQ==\r\n"
                   "--=_b;1\r\n" + rootPart + "\r\n--=_b;1--\r\n",
                   true, QString(), "ESITO\nA"},
        AnswerCase{"MultipartLfOnlyWithoutStart", "multipart/related; boundary=XX",
                   "--XX\n" + QByteArray(rootPart).replace("\r\n", "\n") + "\n--XX\nContent-ID: a@1\n\nriga1\r\nriga2\n--XX--\n",
                   true, QString(), "riga1\r\nriga2"},
        AnswerCase{"MultipartWithoutClosingDelimiter", "multipart/related; boundary=XX",
                   "--XX\r\n" + rootPart + "\r\n--XX\r\n\r\ncontenuto", false, u"multipart"_s, {}},
        AnswerCase{"MultipartStartNotFound", "multipart/related; start=\"<zz>\"; boundary=XX",
                   "--XX\r\n" + rootPart + "\r\n--XX--", false, u"principale"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SoapContentId, FormsCompareEqual)
{
    // Angle brackets, a "cid:" prefix in any case with percent-encoding, and surrounding spaces
    // all reduce to the same bare id.
    EXPECT_EQ(soap::normalisedContentId("<esito@fake>"), QByteArray("esito@fake"));
    EXPECT_EQ(soap::normalisedContentId("cid:esito%40fake"), QByteArray("esito@fake"));
    EXPECT_EQ(soap::normalisedContentId(" CID:esito@fake "), QByteArray("esito@fake"));
    EXPECT_EQ(soap::normalisedContentId("esito@fake"), QByteArray("esito@fake"));
}

} // namespace
