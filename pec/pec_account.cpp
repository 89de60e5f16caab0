/*
 * Maps the PEC account to and from the single TableRecord of its file. Text columns hold the
 * server, the address, the protected password and the recipients; number columns hold the port
 * choice and three flags. load reads only the first record and reveals the password through
 * SecretBox, marking it unreadable instead of failing. save writes a file of one record. The two
 * free functions tell the account screen which field to fix and tell the sending whether the
 * account screen must open first.
 */
#include "pec/pec_account.h"

#include "recordstore/cp1252.h"
#include "recordstore/record_file.h"

namespace {

// A stored 1 means 465 and 2 means 587; any other value, 0 included, falls back to 25.
PecAccount::PortChoice portChoiceOf(qint32 stored)
{
    switch (stored) {
    case 1:
        return PecAccount::PortChoice::Port465;
    case 2:
        return PecAccount::PortChoice::Port587;
    default:
        return PecAccount::PortChoice::Port25;
    }
}

} // namespace

int PecAccount::port() const
{
    switch (portChoice) {
    case PortChoice::Port465:
        return 465;
    case PortChoice::Port587:
        return 587;
    case PortChoice::Port25:
        break;
    }
    return 25;
}

QString PecAccount::filePath(const Folders &folders)
{
    return folders.generalDataFile(fileName());
}

std::optional<PecAccount> PecAccount::load(const Folders &folders)
{
    // No file or an empty one yields no account.
    const auto records = TypedRecordFile<TableRecord>(filePath(folders)).readIfPresent();
    if (records.empty())
        return std::nullopt;
    return fromRecord(records.front(), SecretBox(folders));
}

void PecAccount::save(const Folders &folders) const
{
    TypedRecordFile<TableRecord>(filePath(folders)).writeAll({toRecord(SecretBox(folders), filePath(folders))});
}

PecAccount PecAccount::fromRecord(const TableRecord &stored, const SecretBox &box)
{
    // Trimmed because the stored columns are padded.
    const TableRecord record = layout::trimmed(stored);
    PecAccount account;
    account.server = record.Text[0];
    account.address = record.Text[1];
    try {
        account.password = box.reveal(record.Text[PecAccountRecord::PasswordColumn]);
    } catch (const SecretUnreadable &) {
        // Kept as stored, so that saving the account unchanged does not lose it.
        account.password = record.Text[PecAccountRecord::PasswordColumn];
        account.passwordUnreadable = true;
    }
    account.recipients = record.Text[3];
    account.portChoice = portChoiceOf(record.Number[0]);
    account.tls = record.Number[1] == 1;
    account.authentication = record.Number[2] == 1;
    account.copyToOwnAddress = record.Number[3] == 1;
    return account;
}

TableRecord PecAccount::toRecord(const SecretBox &box, const QString &replacedFile) const
{
    TableRecord record = TableRecord::blank();
    record.Text[0] = server.trimmed();
    record.Text[1] = address.trimmed();
    // A password too long for its protected form to fit the field is refused by the account
    // checks; should one come here anyway it is kept clear rather than cut and lost.
    const bool fits = SecretBox::protectedLength(int(cp1252::encode(password).size())) <= TableRecord::TextWidth;
    // A password that could not be revealed is written back exactly as read.
    if (passwordUnreadable)
        record.Text[PecAccountRecord::PasswordColumn] = password;
    else
        record.Text[PecAccountRecord::PasswordColumn] = fits ? box.protect(password, replacedFile) : password;
    record.Text[3] = recipients.trimmed();
    record.Number[0] = static_cast<qint32>(portChoice);
    record.Number[1] = tls ? 1 : 0;
    record.Number[2] = authentication ? 1 : 0;
    record.Number[3] = copyToOwnAddress ? 1 : 0;
    return layout::padded(record);
}

std::optional<PecAccountField> firstInvalidPecAccountField(const PecAccount &account)
{
    if (account.server.trimmed().isEmpty())
        return PecAccountField::Server;
    // Only the presence of '@' is tested, in both the address and the recipients.
    if (!account.address.contains(u'@'))
        return PecAccountField::Address;
    if (account.password.isEmpty() || account.password.size() > PecAccount::MaxPasswordLength)
        return PecAccountField::Password;
    if (!account.recipients.contains(u'@'))
        return PecAccountField::Recipients;
    return std::nullopt;
}

bool pecAccountNeedsSetup(const std::optional<PecAccount> &account)
{
    // Only a missing account or recipients without '@' force the setup here; the other fields are
    // left to firstInvalidPecAccountField.
    return !account || !account->recipients.contains(u'@');
}
