#pragma once

// The company profile: the one CompanyRecord of DATI_GEN/UTENTE.001. The telematic
// password is protected in the file (secret_box.h) and clear in memory.

#include "recordstore/company_record.h"
#include "recordstore/folders.h"
#include "recordstore/settings.h"

#include <QDate>
#include <QString>

#include <optional>

QString companyProfilePath(const Folders &folders);

// The first record, trimmed, with the password revealed; a blank record (empty texts) when
// the file is missing or empty. A protected password that cannot be read (key file missing)
// stays in its stored form: passwordUnreadable() tells, SecretBox::unreadableMessage() says why.
CompanyRecord loadCompanyProfile(const Folders &folders);
bool passwordUnreadable(const CompanyRecord &loaded);
// Pads the record, protects the password (whatever it looks like) and replaces the file with
// this one record (crash-safe, no lock). An unreadable password loaded and not changed is
// written back as it was. A password too long for its protected form to fit its field (more
// than SecretBox::MaxPlainBytes; only an old clear-text one can be) is kept clear.
void saveCompanyProfile(const Folders &folders, CompanyRecord record);
// At start-up: UTENTE.001 with one blank record when it does not exist.
void createBlankProfileIfMissing(const Folders &folders);

// The customs password-change page: https://<telematic host>/TelematicoFunzioniDiAccessoWEB/
// FunzioniDiAccessoAutServlet?UC=1&SC=1&ST=1.
QString defaultPasswordPageAddress(const Settings &settings);
// The address is one text of up to 117 characters kept in two fields: the first 100
// characters in PasswordPageAddress, the rest in PasswordPageAddress2.
inline constexpr int PasswordPageSplit = 100;
inline constexpr int PasswordPageMaxLength = 117;
QString passwordPageAddress(const CompanyRecord &record);
void setPasswordPageAddress(CompanyRecord &record, const QString &address);

// The telematic password expires this many days after its change; warnings start after
// PasswordWarningDays.
inline constexpr int PasswordLifetimeDays = 90;
inline constexpr int PasswordWarningDays = 80;
// Days from PasswordChangeDate to today; nullopt when the text is not a DD/MM/YYYY date
// (or is no real date), which means no expiry warning at all.
std::optional<int> daysSincePasswordChange(const CompanyRecord &record, QDate today);
