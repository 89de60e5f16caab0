#include "support/test_certificate.h"

#include <QDir>
#include <QProcess>

std::optional<TestCertificate> TestCertificate::create(const QString &folder, const QString &name, QString *error)
{
    constexpr int WaitMilliseconds = 10'000;
    const QDir dir(folder);
    TestCertificate certificate{dir.absoluteFilePath(name + QStringLiteral(".crt")),
                                dir.absoluteFilePath(name + QStringLiteral(".key"))};
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   u"/CN=VELARDO test " + name, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), certificate.keyFile,
                   QStringLiteral("-out"), certificate.certificateFile});
    // The exit status catches a crash, which the exit code alone would not show; each wait is
    // bounded by ten seconds.
    if (!openssl.waitForFinished(WaitMilliseconds) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        if (error)
            *error = u"openssl failed: " + QString::fromLocal8Bit(openssl.readAll()) + openssl.errorString();
        // Kills a process still running after a time-out and waits for it, so that it does not
        // outlive the call.
        openssl.kill();
        openssl.waitForFinished(WaitMilliseconds);
        return std::nullopt;
    }
    return certificate;
}
