/*
 * Tests programSignatureFault, which returns nothing when the signature verifies the program bytes
 * under the given public key, and a non-empty reason otherwise. A table of cases builds the
 * program, the signature and the key text, each from a maker key made anew for every test. A
 * second test signs with the openssl command line and passes the base64 line of its PEM public key
 * as the key.
 */
#include "signing_key.h"
#include "updater/program_signature.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The bytes include a zero byte, so the check must treat the program as bytes with a length rather
// than as a text string.
const QByteArray Program = QByteArrayLiteral("MZ\x90\x00 il programma pubblicato");

// The members are functions so that each case can build its inputs from the maker key, which
// exists only once the test runs.
struct SignatureCase {
    const char *name;
    // What reaches the check: the program, its signature and the key of the settings.
    std::function<QByteArray()> program;
    std::function<QByteArray(const SigningKey &maker)> signature;
    std::function<QString(const SigningKey &maker)> publicKey;
    bool verifies;
};

class ProgramSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(ProgramSignature, VerifiesOnlyTheMakersSignatureOfTheSameBytes)
{
    const SigningKey maker = SigningKey::ed25519();
    const SignatureCase &c = GetParam();
    const auto fault = programSignatureFault(c.program(), c.signature(maker), c.publicKey(maker));
    // A case verifies exactly when no fault comes back. On a mismatch the message shows the fault
    // text.
    EXPECT_EQ(!fault.has_value(), c.verifies) << (fault ? fault->toStdString() : std::string("verified"));
    // A fault must carry words the operator can be shown.
    if (fault) {
        EXPECT_FALSE(fault->isEmpty());
    }
}

QByteArray program() { return Program; }
QByteArray makersSignature(const SigningKey &maker) { return maker.sign(Program); }
QString makersKey(const SigningKey &maker) { return maker.publicKeyBase64(); }

// Spaces around the key are accepted, while changing or shortening any of the three inputs is
// refused. An Ed25519 signature is 64 bytes, so 63 cuts off one byte. The last lambda names each
// instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramSignature,
    ::testing::Values(
        SignatureCase{"Signed", program, makersSignature, makersKey, true},
        SignatureCase{"KeyWithSpacesAround", program, makersSignature,
                      [](const SigningKey &maker) -> QString { return u"  " + maker.publicKeyBase64() + u" "; }, true},
        SignatureCase{"ProgramChangedAfterSigning", [] { return QByteArray(Program).replace("pubblicato", "manomesso!"); },
                      makersSignature, makersKey, false},
        SignatureCase{"ProgramCutShort", [] { return Program.left(Program.size() - 1); }, makersSignature, makersKey, false},
        SignatureCase{"SignedByAnotherKey", program,
                      [](const SigningKey &) { return SigningKey::ed25519().sign(Program); }, makersKey, false},
        SignatureCase{"SignatureCutShort", program, [](const SigningKey &maker) { return maker.sign(Program).left(63); },
                      makersKey, false},
        SignatureCase{"SignatureMissing", program, [](const SigningKey &) { return QByteArray(); }, makersKey, false},
        SignatureCase{"NoKeyInTheSettings", program, makersSignature, [](const SigningKey &) { return QString(); }, false},
        SignatureCase{"KeyNotBase64", program, makersSignature,
                      [](const SigningKey &) { return QStringLiteral("chiave?non*valida"); }, false},
        SignatureCase{"KeyCutShort", program, makersSignature,
                      [](const SigningKey &maker) { return maker.publicKeyBase64().left(20); }, false},
        SignatureCase{"KeyOfAnotherKind", program, makersSignature,
                      [](const SigningKey &) { return SigningKey::ecP256().publicKeyBase64(); }, false}),
    [](const ::testing::TestParamInfo<SignatureCase> &info) { return std::string(info.param.name); });

// The maker publishes with the openssl commands of the README; what they make must verify.
TEST(ProgramSignatureFromOpenssl, CommandLineSignatureVerifiesWithThePemKeyLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Needs openssl on the path. Each run waits up to 30 s and expects exit code 0, printing
    // stderr otherwise.
    const auto run = [&dir](const QStringList &arguments) {
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        openssl.start(QStringLiteral("openssl"), arguments);
        EXPECT_TRUE(openssl.waitForFinished(30000));
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
        return openssl.readAllStandardOutput();
    };
    run({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"), QStringLiteral("-out"),
         QStringLiteral("private.pem")});
    // pkey -pubout prints a header line, the base64 key and a footer line. An Ed25519 key's
    // 44-byte DER fits on one base64 line, so pem.at(1) is the whole key.
    const QList<QByteArray> pem = run({QStringLiteral("pkey"), QStringLiteral("-in"), QStringLiteral("private.pem"),
                                       QStringLiteral("-pubout")})
                                      .split('\n');
    ASSERT_GE(pem.size(), 3);
    const QString keyLine = QString::fromLatin1(pem.at(1));

    QFile program(dir.filePath(QStringLiteral("VELARDO.exe")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(Program);
    program.close();
    // -rawin makes openssl sign the file contents themselves, which Ed25519 requires, rather than
    // a digest.
    run({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
         QStringLiteral("private.pem"), QStringLiteral("-in"), QStringLiteral("VELARDO.exe"), QStringLiteral("-out"),
         QStringLiteral("VELARDO.exe.sig")});
    QFile signature(dir.filePath(QStringLiteral("VELARDO.exe.sig")));
    ASSERT_TRUE(signature.open(QIODevice::ReadOnly));
    const QByteArray signatureBytes = signature.readAll();

    const auto fault = programSignatureFault(Program, signatureBytes, keyLine);
    EXPECT_FALSE(fault.has_value()) << fault.value_or(QString()).toStdString();
    // Adding a single byte to the program must make the same signature fail.
    EXPECT_TRUE(programSignatureFault(Program + ' ', signatureBytes, keyLine).has_value());
}

} // namespace
