/*
 * Tests reading the original flow back out of a signed file and comparing it with the flow on
 * disk. One test certificate is made per suite, and each test fails in SetUp when it could not be
 * made. Each test then gets fresh DAFIRMARE and FIRMATI folders. signedContent must read DER, PEM,
 * and bare base64 wrapped in CRLF lines. compareSignedFlow reports Matches, Differs, Unreadable or
 * FlowMissing, and differsQuestion names both files.
 */
#include "sign_flow.h"

#include "support/temp_program_folder.h"
#include "telematic/signed_content_check.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace telematic;

namespace {

class SignedContentTest : public ::testing::Test {
protected:
    // Making the certificate is costly, so it is shared by the whole suite. The error text is kept
    // so that every test can report why the certificate is missing.
    static void SetUpTestSuite()
    {
        certificates = std::make_unique<QTemporaryDir>();
        QString error;
        signer = TestCertificate::create(certificates->path(), u"firmatario"_s, &error);
        signerError = error;
    }
    static void TearDownTestSuite()
    {
        signer.reset();
        certificates.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(signer) << signerError.toStdString();
        QDir(folder.path(QString())).mkpath(u"DAFIRMARE"_s);
        QDir(folder.path(QString())).mkpath(u"FIRMATI"_s);
    }

    QString flowPath(const QString &name) const { return folder.path(u"DAFIRMARE/"_s + name); }
    // The signed copy sits in FIRMATI under the flow's name plus ".p7m", which is where signFlow
    // writes it.
    QString signedPath(const QString &name) const { return folder.path(u"FIRMATI/"_s + name + u".p7m"_s); }

    void sign(const QString &name, const QByteArray &content, bool pem)
    {
        TempProgramFolder::writeBytes(flowPath(name), content);
        QString error;
        ASSERT_TRUE(signFlow(flowPath(name), folder.path(u"FIRMATI"_s), *signer, pem, &error)) << error.toStdString();
    }

    static inline std::unique_ptr<QTemporaryDir> certificates;
    static inline std::optional<TestCertificate> signer;
    static inline QString signerError;
    TempProgramFolder folder;
};

// CRLF line ends, tab separators and a byte above 0x7F, so only an exact byte-for-byte round trip
// passes.
const QByteArray Flow = "ABCD            ABCD0905.C03            IT0001    01234567890     001 00003\r\n"
                        "ALCOMBIT00ABC00000100000000A01234567890     \t1\t0\t0\t0\t0\t0\t2\t\r\n"
                        "caff\xe8\r\n";

TEST_F(SignedContentTest, ReadsTheFlowBackFromDerAndPem)
{
    for (const bool pem : {false, true}) {
        // Both passes sign into the same path, so the PEM pass overwrites the DER file.
        sign(u"ABCD0905.C03"_s, Flow, pem);
        const QByteArray p7m = TempProgramFolder::readBytes(signedPath(u"ABCD0905.C03"_s));
        EXPECT_EQ(p7m.startsWith("-----BEGIN"), pem);
        EXPECT_EQ(signedContent(p7m), std::optional<QByteArray>(Flow));
        EXPECT_EQ(compareSignedFlow(signedPath(u"ABCD0905.C03"_s), flowPath(u"ABCD0905.C03"_s)),
                  SignedFlowVerdict::Matches);
    }
}

TEST_F(SignedContentTest, BareBase64IsRead)
{
    sign(u"ABCD0905.C03"_s, Flow, false);
    const QByteArray der = TempProgramFolder::readBytes(signedPath(u"ABCD0905.C03"_s));
    QByteArray wrapped;
    const QByteArray encoded = der.toBase64();
    // Bare base64 in 64-character CRLF lines, with no BEGIN/END armour around it.
    for (qsizetype i = 0; i < encoded.size(); i += 64)
        wrapped += encoded.mid(i, 64) + "\r\n";
    EXPECT_EQ(signedContent(wrapped), std::optional<QByteArray>(Flow));
}

TEST_F(SignedContentTest, AnotherFlowIsCaught)
{
    // The operator signed yesterday's flow under today's name: same name, other content.
    sign(u"ABCD0905.C03"_s, Flow + "altro\r\n", false);
    TempProgramFolder::writeBytes(flowPath(u"ABCD0905.C03"_s), Flow);
    EXPECT_EQ(compareSignedFlow(signedPath(u"ABCD0905.C03"_s), flowPath(u"ABCD0905.C03"_s)),
              SignedFlowVerdict::Differs);
    const QString question = differsQuestion(signedPath(u"ABCD0905.C03"_s), flowPath(u"ABCD0905.C03"_s));
    // The paths are checked in native-separator form, as the question shows them to the operator.
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(signedPath(u"ABCD0905.C03"_s))));
    EXPECT_TRUE(question.contains(QDir::toNativeSeparators(flowPath(u"ABCD0905.C03"_s))));
}

TEST_F(SignedContentTest, WhatIsNotASignedMessageIsUnreadable)
{
    const QString path = signedPath(u"ABCD0905.C04"_s);
    TempProgramFolder::writeBytes(flowPath(u"ABCD0905.C04"_s), Flow);
    // Each input fails in a different way: empty bytes, an unsigned flow, PEM armour around a body
    // that is not a signed message, and well-formed base64 that does not decode to a signed
    // message.
    for (const QByteArray &bytes : {QByteArray(), Flow, QByteArray("-----BEGIN CMS-----\nAAAA\n-----END CMS-----\n"),
                                    QByteArray("QUJDRA==")}) {
        TempProgramFolder::writeBytes(path, bytes);
        EXPECT_EQ(compareSignedFlow(path, flowPath(u"ABCD0905.C04"_s)), SignedFlowVerdict::Unreadable) << bytes.constData();
    }
}

TEST_F(SignedContentTest, AMissingFlowFileIsReported)
{
    sign(u"ABCD0905.C05"_s, Flow, false);
    // The signed file is valid but the flow beside it is gone, and that is reported as FlowMissing
    // rather than as Unreadable.
    QFile::remove(flowPath(u"ABCD0905.C05"_s));
    EXPECT_EQ(compareSignedFlow(signedPath(u"ABCD0905.C05"_s), flowPath(u"ABCD0905.C05"_s)),
              SignedFlowVerdict::FlowMissing);
}

} // namespace
