/*
 * Makes throwaway certificates and signed files for tests by running external programs through
 * QProcess. run merges stdout and stderr and waits up to 30 seconds. A timeout, a crash or a
 * nonzero exit code is a failure, and the optional error string then gets the output and Qt's
 * error text. TestCertificate::create has openssl write a self-signed EC key pair with no
 * passphrase, valid for two days. signFlow hands a flow, an output folder and such a pair to a
 * signing script whose path is fixed at build time.
 */
#include "test_certificate.h"

#include <QDir>
#include <QProcess>

namespace {

constexpr int Milliseconds = 30000;

bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(Milliseconds) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error)
            *error = program + u" failed: " + QString::fromLocal8Bit(process.readAll()) + process.errorString();
        // A process that timed out is still running, so it is killed and waited for before run
        // returns.
        process.kill();
        process.waitForFinished(Milliseconds);
        return false;
    }
    return true;
}

} // namespace

std::optional<TestCertificate> TestCertificate::create(const QString &folder, const QString &name, QString *error)
{
    const QDir dir(folder);
    TestCertificate certificate{dir.absoluteFilePath(name + QStringLiteral(".crt")),
                                dir.absoluteFilePath(name + QStringLiteral(".key"))};
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
              QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
              QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), u"/CN=VELARDO test " + name,
              QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
              certificate.keyFile, QStringLiteral("-out"), certificate.certificateFile},
             error))
        return std::nullopt;
    return certificate;
}

bool signFlow(const QString &flowPath, const QString &signedFolder, const TestCertificate &signer, bool pem,
              QString *error)
{
    QStringList arguments;
    if (pem)
        arguments << QStringLiteral("--pem");
    arguments << flowPath << signedFolder << signer.certificateFile << signer.keyFile;
    // The optional --pem flag must come before the four positional arguments.
    return run(QStringLiteral(VELARDO_SIGN_FLOW_SCRIPT), arguments, error);
}
