/*
 * RunCommandGate fills the caller's GateState. It reads the profile through loadProfileForGate,
 * warns of password expiry, reveals the password and loads APPL.CFG and WEB.CFG.
 * CleanSignatureFolders then takes the user code and both signing folders from that state.
 * FlowFileSuffix and NextFlowNumber work only from their arguments and share the MM + DD + ".C"
 * name pattern.
 */
#include "recordstore/command_gate.h"

#include "recordstore/clock.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/operator.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"
#include "recordstore/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The stored profile (padded, password as stored), with the default password-change page
// written back when its address holds no "http" (tested in lower case only, so an address
// in capitals is replaced too). Blank when there is no profile.
CompanyRecord loadProfileForGate(const Folders &folders, const Settings &settings)
{
    const TypedRecordFile<CompanyRecord> file(companyProfilePath(folders));
    const auto records = file.readIfPresent();
    if (records.empty())
        return CompanyRecord::blank();

    CompanyRecord record = records.front();
    if (!record.PasswordPageAddress.contains(u"http")) {
        setPasswordPageAddress(record, defaultPasswordPageAddress(settings));
        record = layout::padded(record);
        // The repaired address is written back at once, padded first as stored records are, so
        // later runs find it set.
        file.rewriteAt(0, record);
    }
    return record;
}

// Nothing is shown when the change date cannot be read. Past 90 days the expiry notice appears on
// every call, with no limit. From 81 to 90 days the countdown shows at most MaxPasswordWarnings
// times per GateState; for example, 85 days gives "scadrà tra 5 giorni".
void warnOfPasswordExpiry(const CompanyRecord &record, const QDate &today, Operator &op, GateState &state)
{
    const auto days = daysSincePasswordChange(record, today);
    if (!days)
        return;
    if (*days > PasswordLifetimeDays) {
        op.info(QStringLiteral("Attenzione la password per il Sistema Telematico è scaduta!"));
    } else if (*days > PasswordWarningDays && state.PasswordWarningCount < MaxPasswordWarnings) {
        ++state.PasswordWarningCount;
        op.info(u"Attenzione la password per il Sistema Telematico scadrà tra "
                + QString::number(PasswordLifetimeDays - *days) + u" giorni");
    }
}

QDir folderOf(const QString &path)
{
    return QDir(QDir::fromNativeSeparators(path));
}

// Deleting every file of a folder because its path was left empty or points at a drive's
// root would be a disaster; such paths are refused.
bool safeFolder(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return false;
    return !folderOf(trimmed).isRoot();
}

// Prefixes match case-insensitively, and hidden and system files are included. The first file that
// cannot be removed throws, and the files already removed stay deleted.
int deleteFilesStartingWith(const QString &folder, const QString &prefix)
{
    const QDir dir = folderOf(folder.trimmed());
    int deleted = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        QFile file(dir.absoluteFilePath(name));
        if (!file.remove())
            throw IoError(u"Impossibile cancellare " + QDir::toNativeSeparators(file.fileName()) + u": "
                          + file.errorString());
        ++deleted;
    }
    return deleted;
}

} // namespace

bool RunCommandGate(const Folders &folders, const Settings &settings, const Clock &clock, Operator &op,
                    GateState &state)
{
    bool result = true;
    // The company is blanked first, so if reading the profile throws, the state holds no company
    // from an earlier run.
    state.CurrentCompany = layout::trimmed(CompanyRecord::blank());

    const CompanyRecord stored = loadProfileForGate(folders, settings);
    warnOfPasswordExpiry(stored, clock.today(), op, state);
    state.CurrentCompany = layout::trimmed(stored);
    try {
        state.CurrentCompany.TelematicPassword = SecretBox(folders).reveal(state.CurrentCompany.TelematicPassword);
    } catch (const SecretUnreadable &error) {
        // Never a wrong password for the customs service: none, and the operator knows why.
        state.CurrentCompany.TelematicPassword.clear();
        op.info(error.message());
    }

    // A blank profile has an empty MeterType, so a missing UTENTE.001 is reported here too.
    const QString meter = state.CurrentCompany.MeterType;
    if (meter != u"C" && meter != u"E") {
        op.info(QStringLiteral("NON SONO STATI COMPILATI I DATI AZIENDALI"));
        result = false;
    }

    // The configurations load even after a failed company check, so the state is refreshed
    // whenever the gate returns.
    state.ApplConfig = loadConfig(applConfigPath(folders));
    if (state.ApplConfig.Text[appl::ToSignFolder].trimmed().isEmpty()
        || state.ApplConfig.Text[appl::SignedFolder].trimmed().isEmpty()) {
        op.info(QStringLiteral("NON SONO STATI INDICATI I PERCORSI DELLE APPLICAZIONI"));
        result = false;
    }

    state.WebConfig = loadConfig(webConfigPath(folders));
    if (state.WebConfig.Text[web::RealEnvironment].trimmed().isEmpty()
        || state.WebConfig.Text[web::TrainingEnvironment].trimmed().isEmpty()) {
        op.info(QStringLiteral("NON SONO STATI INDICATI I PERCORSI WEB"));
        result = false;
    }
    return result;
}

QString FlowFileSuffix(double flowDate, int number)
{
    const QDate date = dates::toDate(flowDate);
    // An invalid date gives "0000". Numbers above 99 keep all their digits; for example, 100 gives
    // ".C100".
    const QString monthDay = date.isValid() ? date.toString(QStringLiteral("MMdd")) : QStringLiteral("0000");
    return monthDay + u".C" + QString::number(number).rightJustified(2, u'0');
}

int NextFlowNumber(const QString &signedFolder, const QString &userCode, const QDate &flowDate)
{
    const QString prefix = userCode.trimmed() + flowDate.toString(QStringLiteral("MMdd")) + u".C";
    const QDir dir = folderOf(signedFolder.trimmed());
    // An unset or missing folder starts the day's numbering at 1.
    if (signedFolder.trimmed().isEmpty() || !dir.exists())
        return 1;

    int largest = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // The digits right after ".C": "07" of ".C07" and of ".C07.p7m", "100" of ".C100".
        qsizetype end = prefix.size();
        // Only ASCII 0-9 count. A name with no digits after ".C" gives an empty text, whose toInt
        // of 0 cannot raise the largest.
        while (end < name.size() && name[end].isDigit() && name[end].unicode() < 0x80)
            ++end;
        const int number = name.mid(prefix.size(), end - prefix.size()).toInt();
        largest = std::max(largest, number);
    }
    return largest + 1;
}

CleanResult CleanSignatureFolders(const GateState &state, Operator &op)
{
    const QString userCode = state.CurrentCompany.TelematicUserCode.trimmed();
    const QString toSignFolder = state.ApplConfig.Text[appl::ToSignFolder];
    const QString signedFolder = state.ApplConfig.Text[appl::SignedFolder];

    CleanResult result;
    // This is a text comparison: an empty code or "0000" deletes nothing, while "0001" or "A123"
    // passes.
    if (QString::compare(userCode, u"0000") > 0 && safeFolder(toSignFolder) && safeFolder(signedFolder)) {
        // A file in FIRMATI that cannot be deleted throws before DAFIRMARE is touched.
        result.signedFiles = deleteFilesStartingWith(signedFolder, userCode);
        result.toSign = deleteFilesStartingWith(toSignFolder, userCode);
    }
    // The summary is shown even when nothing qualified, with both counts at 0.
    op.info(u"Cancellati: " + QString::number(result.toSign) + u" file della cartella DAFIRMARE e "
            + QString::number(result.signedFiles) + u" file della cartella FIRMATI");
    return result;
}
