/*
 * Runs the signing script on a flow as a child process and reports its failure with the program's
 * combined output.
 */
#include "sign_flow.h"

#include <QDir>
#include <QProcess>

namespace {

constexpr int Milliseconds = 30000;

// A run fails on a 30-second timeout, a crash or a nonzero exit code. The process is then killed
// and reaped before returning.
bool run(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    // Merging the output channels lets one readAll collect both standard output and standard error
    // for the message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(Milliseconds) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error)
            *error = program + u" failed: " + QString::fromLocal8Bit(process.readAll()) + process.errorString();
        process.kill();
        process.waitForFinished(Milliseconds);
        return false;
    }
    return true;
}

} // namespace

bool signFlow(const QString &flowPath, const QString &signedFolder, const TestCertificate &signer, bool pem,
              QString *error)
{
    QStringList arguments;
    // The --pem option goes before the positional arguments.
    if (pem)
        arguments << QStringLiteral("--pem");
    arguments << flowPath << signedFolder << signer.certificateFile << signer.keyFile;
    return run(QStringLiteral(VELARDO_SIGN_FLOW_SCRIPT), arguments, error);
}
