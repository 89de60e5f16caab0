/*
 * Reads and writes the single CompanyRecord in UTENTE.001 through TypedRecordFile. SecretBox
 * reveals the telematic password on load and protects it again on save. The password-change
 * address is split across its two fields and joined back from them. The day count since the
 * password change feeds the gate's expiry warnings.
 */
#include "recordstore/company_profile.h"

#include "recordstore/cp1252.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"

namespace {

using ProfileFile = TypedRecordFile<CompanyRecord>;

constexpr int PasswordFieldWidth = 50;

} // namespace

QString companyProfilePath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("UTENTE.001"));
}

CompanyRecord loadCompanyProfile(const Folders &folders)
{
    const auto records = ProfileFile(companyProfilePath(folders)).readIfPresent();
    // The record is trimmed before revealing, so the password reaches SecretBox without its field
    // padding.
    CompanyRecord record = layout::trimmed(records.empty() ? CompanyRecord::blank() : records.front());
    try {
        record.TelematicPassword = SecretBox(folders).reveal(record.TelematicPassword);
    } catch (const SecretUnreadable &) {
        // Kept in its stored form: a save that does not change it writes it back untouched.
    }
    return record;
}

bool passwordUnreadable(const CompanyRecord &loaded)
{
    return SecretBox::isProtected(loaded.TelematicPassword.trimmed());
}

void saveCompanyProfile(const Folders &folders, CompanyRecord record)
{
    const QString path = companyProfilePath(folders);
    const QString password = record.TelematicPassword.trimmed();
    const auto stored = ProfileFile(path).readIfPresent();
    const bool untouched = !stored.empty() && SecretBox::isProtected(password)
        && stored.front().TelematicPassword.trimmed() == password;
    // An empty password stays empty. Protection is skipped when the protected length of the
    // password's Windows-1252 bytes exceeds the 50-byte field.
    if (!password.isEmpty() && !untouched
        && SecretBox::protectedLength(int(cp1252::encode(password).size())) <= PasswordFieldWidth)
        record.TelematicPassword = SecretBox(folders).protect(password, path);
    ProfileFile(path).writeAll({layout::padded(record)});
}

void createBlankProfileIfMissing(const Folders &folders)
{
    const ProfileFile file(companyProfilePath(folders));
    if (!file.exists())
        file.writeAll({CompanyRecord::blank()});
}

QString defaultPasswordPageAddress(const Settings &settings)
{
    return u"https://" + settings.telematicHost()
        + u"/TelematicoFunzioniDiAccessoWEB/FunzioniDiAccessoAutServlet?UC=1&SC=1&ST=1";
}

QString passwordPageAddress(const CompanyRecord &record)
{
    return record.PasswordPageAddress.trimmed() + record.PasswordPageAddress2.trimmed();
}

void setPasswordPageAddress(CompanyRecord &record, const QString &address)
{
    record.PasswordPageAddress = address.left(PasswordPageSplit);
    // For example, a 130-character address keeps characters 1-100 in the first field and 101-117
    // in the second, and drops the rest.
    record.PasswordPageAddress2 = address.mid(PasswordPageSplit, PasswordPageMaxLength - PasswordPageSplit);
}

std::optional<int> daysSincePasswordChange(const CompanyRecord &record, QDate today)
{
    const auto changed = dates::parse(record.PasswordChangeDate);
    // Days up to 1000 after the epoch (before late 1902) are no real change date.
    if (!changed || dates::fromDate(*changed) <= 1000)
        return std::nullopt;
    // For example, a change on 01/01/2024 and today 01/04/2024 give 91, past the 90-day lifetime.
    // A change date after today gives a negative count, which triggers no warning.
    return int(changed->daysTo(today));
}
