/*
 * Runs the Python SMTP script as a child process, passing mode, folder, certificate, credentials
 * and refused recipients as command-line options, then reads back the messages it saved as JSON
 * files. start must succeed before port and received mean anything: it blocks until the child
 * prints a line beginning with PORT, exits, or ten seconds pass. stop ends the child politely
 * first and forcibly second, and the destructor calls it.
 */
#include "smtp_test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int StartMilliseconds = 10'000;
// Each of the two shutdown stages in stop waits this long, so stopping can take about six seconds.
constexpr int StopMilliseconds = 3'000;

// The trailing empty return only covers a value outside the enum.
QString modeName(SmtpTestServer::Mode mode)
{
    switch (mode) {
    case SmtpTestServer::Mode::Plain:
        return QStringLiteral("plain");
    case SmtpTestServer::Mode::StartTls:
        return QStringLiteral("starttls");
    case SmtpTestServer::Mode::ImplicitTls:
        return QStringLiteral("tls");
    case SmtpTestServer::Mode::Silent:
        return QStringLiteral("silent");
    }
    return {};
}

// A file that cannot be opened gives empty bytes rather than an error.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SmtpTestServer::SmtpTestServer(QString folder, Options options)
    : m_folder(std::move(folder)), m_options(std::move(options))
{
}

SmtpTestServer::~SmtpTestServer()
{
    stop();
}

bool SmtpTestServer::start(QString *error)
{
    // The script writes into this folder, so it must exist before the child starts.
    QDir().mkpath(m_folder);
    QStringList arguments{QStringLiteral(VELARDO_SMTP_SERVER_SCRIPT), QStringLiteral("--mode"),
                          modeName(m_options.mode), QStringLiteral("--folder"), m_folder};
    if (m_options.certificate) {
        arguments << QStringLiteral("--cert") << m_options.certificate->certificateFile << QStringLiteral("--key")
                  << m_options.certificate->keyFile;
    }
    // An empty user means no AUTH options are passed at all; mechanisms go as one comma-joined
    // value, LOGIN,PLAIN by default.
    if (!m_options.user.isEmpty()) {
        arguments << QStringLiteral("--user") << m_options.user << QStringLiteral("--password") << m_options.password
                  << QStringLiteral("--mechanisms") << m_options.mechanisms.join(u',');
    }
    for (const QString &refused : m_options.refusedRecipients)
        arguments << QStringLiteral("--refuse") << refused;

    m_process = std::make_unique<QProcess>();
    // Standard error goes straight to the test's own stderr, so only standard output, where the
    // PORT line appears, is read below.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The interpreter CMake found, which has aiosmtpd (python3-aiosmtpd on Debian).
    m_process->start(QStringLiteral(VELARDO_PYTHON), arguments);

    const QDeadlineTimer deadline(StartMilliseconds);
    QByteArray output;
    while (!deadline.hasExpired()) {
        // A child that has exited with nothing left to read cannot announce a port, so the wait
        // ends early instead of running out the deadline.
        if (m_process->state() == QProcess::NotRunning && !m_process->bytesAvailable())
            break;
        if (m_process->canReadLine()) {
            const QByteArray line = m_process->readLine().trimmed();
            output += line + '\n';
            if (line.startsWith("PORT ")) {
                // For the line PORT 2525, mid(5) gives 2525; no number after it makes toInt return
                // 0, and start returns false.
                m_port = line.mid(5).toInt();
                return m_port > 0;
            }
            continue;
        }
        // Waits at least 1 ms, so an expired deadline still gives waitForReadyRead a positive
        // timeout.
        m_process->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    // The error carries every line the child printed, followed by QProcess's own error text.
    if (error)
        *error = u"SMTP test server did not start: " + QString::fromLocal8Bit(output) + m_process->errorString();
    stop();
    return false;
}

void SmtpTestServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(StopMilliseconds)) {
            m_process->kill();
            m_process->waitForFinished(StopMilliseconds);
        }
    }
    // Dropping the process makes a later stop, such as the destructor's after an explicit one,
    // return at once.
    m_process.reset();
}

std::vector<ReceivedMail> SmtpTestServer::received() const
{
    std::vector<ReceivedMail> mails;
    const QDir dir(m_folder);
    // Sorting by name makes the returned order the name order of the script's files.
    const QStringList names = dir.entryList({QStringLiteral("message-*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // A file that is not valid JSON gives an empty object, and its mail is still returned with
        // empty or false fields.
        const QJsonObject record = QJsonDocument::fromJson(readAll(dir.absoluteFilePath(name))).object();
        ReceivedMail mail;
        mail.mailFrom = record.value(u"mail_from").toString();
        for (const QJsonValue &recipient : record.value(u"rcpt_tos").toArray())
            mail.recipients.append(recipient.toString());
        mail.ehlo = record.value(u"ehlo").toString();
        mail.tls = record.value(u"tls").toBool();
        mail.tlsVersion = record.value(u"tls_version").toString();
        mail.authMechanism = record.value(u"auth_mechanism").toString();
        mail.authenticated = record.value(u"authenticated").toBool();
        mail.raw = readAll(dir.absoluteFilePath(record.value(u"raw_file").toString()));
        mail.message = record.value(u"message").toObject();
        mails.push_back(std::move(mail));
    }
    return mails;
}
