/*
 * Carries out the update download. Sequence fetches each published file over HTTP into memory and
 * installs it through replaceFile, stopping at the first fault. The order is fixed: the
 * description is emptied, then the program is installed after its signature verifies, then the
 * version file after it decodes, and last the description is downloaded and written. download
 * stores its failure text in m_error and returns nullopt, so a caller reads m_error right after a
 * failed download. A failure becomes an UpdateOutcome with its control characters removed.
 */
#include "updater/update_sequence.h"

#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"
#include "recordstore/operator.h"
#include "recordstore/settings.h"
#include "shell/program_files.h"
#include "shell/version_check.h"
#include "shell/version_file.h"
#include "updater/program_signature.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <optional>

namespace {

const QString DescriptionName = QStringLiteral("AGGIORNAMENTI_VELARDO.doc");

// A version file is 8 bytes; a program and its description are far below this.
constexpr qint64 MaxVersionFileBytes = 4096;

// Replaces `path` with `content` through the record store's crash-safe replace (a temporary
// file in the same folder takes the old one's place only once complete). `executable` makes
// sure the new file can be run even when there was no old one to take the permissions from.
// The failure's text, or nullopt.
std::optional<QString> replaceFile(const QString &path, const QByteArray &content, bool executable = false)
{
    const QString shown = QDir::toNativeSeparators(path);
    try {
        file_replace::replaceContent(path, content);
    } catch (const IoError &error) {
        return u"impossibile sostituire " + shown + u": " + error.message();
    }
    if (executable) {
        // Execute is always added for the owner and user. Group and others get it only where they
        // may already read, e.g. rw-r----- becomes rwxr-x---.
        QFileDevice::Permissions permissions = QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (permissions & QFileDevice::ReadGroup)
            permissions |= QFileDevice::ExeGroup;
        if (permissions & QFileDevice::ReadOther)
            permissions |= QFileDevice::ExeOther;
        // setPermissions is skipped when nothing would change.
        if (QFile::permissions(path) != permissions && !QFile::setPermissions(path, permissions))
            return u"impossibile rendere eseguibile " + shown;
    }
    return std::nullopt;
}

class Sequence {
public:
    Sequence(const UpdateSource &source, const UpdateTargets &targets) : m_source(source), m_targets(targets) {}

    UpdateOutcome run()
    {
        // Emptying the description first means a run that fails later leaves no description from
        // an earlier update.
        if (const auto fault = replaceFile(m_targets.description, QByteArray()))
            return failed(*fault);
        if (const auto fault = installProgram())
            return failed(*fault);
        if (const auto fault = installVersionFile())
            return failed(*fault);
        const auto description = download(DescriptionName, m_source.http.maxBytes);
        if (!description)
            return failed(m_error);
        if (const auto fault = replaceFile(m_targets.description, *description))
            return failed(*fault);
        // descriptionHasContent tells the window whether the written description is worth opening.
        return UpdateOutcome{true, QString(), !description->isEmpty()};
    }

private:
    std::optional<QString> installProgram()
    {
        const QString name = QFileInfo(m_targets.program).fileName();
        const auto program = download(name, m_source.http.maxBytes);
        if (!program)
            return m_error;
        // A signature file is capped at the small limit, since a valid one is 64 bytes.
        const auto signature = download(name + u".sig", MaxVersionFileBytes);
        if (!signature)
            return m_error;
        if (const auto fault = programSignatureFault(*program, *signature, m_source.publicKey))
            return u"programma non installato, " + *fault;
        // Passing true makes the new program runnable even when no earlier file existed to copy
        // permissions from.
        return replaceFile(m_targets.program, *program, true);
    }

    std::optional<QString> installVersionFile()
    {
        const auto content = download(versionfile::fileName(), MaxVersionFileBytes);
        if (!content)
            return m_error;
        if (!versionfile::decode(*content))
            return publishedFileUrl(m_source.site, versionfile::fileName()) + u": il file non contiene una data";
        return replaceFile(m_targets.version, *content);
    }

    std::optional<QByteArray> download(const QString &name, qint64 maxBytes)
    {
        const QString url = publishedFileUrl(m_source.site, name);
        HttpGetOptions options = m_source.http;
        // Each download copies the source's options and changes only the size cap, so the
        // time-outs and the certificate file stay the same.
        options.maxBytes = maxBytes;
        HttpGetResult result = httpGet(url, options);
        if (!result.body)
            m_error = url + u": " + result.error;
        // On failure the body is empty and m_error holds the URL followed by the reason.
        return std::move(result.body);
    }

    static UpdateOutcome failed(const QString &error) { return UpdateOutcome{false, withoutControlCharacters(error), false}; }

    // These are references, so a Sequence must not outlive its arguments. DownloadUpdate uses it
    // only as a temporary.
    const UpdateSource &m_source;
    const UpdateTargets &m_targets;
    QString m_error;
};

} // namespace

UpdateSource UpdateSource::fromSettings(const Settings &settings)
{
    UpdateSource source;
    source.site = settings.updateSiteUrl();
    source.publicKey = settings.updatePublicKey();
    source.http.caFile = settings.updateCaFile();
    return source;
}

UpdateTargets UpdateTargets::at(const QString &programDirectory, const QString &workingFolder)
{
    const QDir working(workingFolder);
    // The version file goes into DATI_GEN below the working folder, while the program goes next to
    // the updater.
    return UpdateTargets{QDir(programDirectory).absoluteFilePath(mainProgramFileName()),
                         QDir(working.absoluteFilePath(QStringLiteral("DATI_GEN"))).absoluteFilePath(versionfile::fileName()),
                         working.absoluteFilePath(DescriptionName)};
}

QString withoutControlCharacters(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text) {
        // Codes 0 to 13 are dropped and 14 and above are kept, e.g. "a\r\nb" becomes "ab".
        if (ch.unicode() > 13)
            kept.append(ch);
    }
    return kept;
}

UpdateOutcome DownloadUpdate(const UpdateSource &source, const UpdateTargets &targets)
{
    return Sequence(source, targets).run();
}

void ReportUpdateOutcome(const UpdateOutcome &outcome, Operator &op)
{
    if (!outcome.completed) {
        op.info(u"ERRORE: " + outcome.error);
        op.info(QStringLiteral("Vuzoradadiruv non riuscito"));
        return;
    }
    op.info(QStringLiteral("Vuzoradadiruv completato, nel file AGGIORNAMENTI_VELARDO.doc sono descritte le "
                           "modifiche apportate"));
}
