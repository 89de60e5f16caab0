#pragma once

// What the password change screen tells about the age of the customs telematic password.

#include "recordstore/company_record.h"

#include <QDate>
#include <QString>

#include <optional>

enum class PasswordNoticeKind {
    InTime,  // within 80 days of the change: shown in LTEMPO
    Nearing, // 81 to 90 days: shown in LQUASI
    Expired, // more than 90 days: LSCADUTA
};

struct PasswordNotice {
    PasswordNoticeKind kind;
    QString text;
};

// The notice for the profile's password. Within the 90 days of its life the text is
// "La password scadrà tra N giorni", N being the days left; afterwards "La Password è SCADUTA".
// A change date that is no date gives no notice, as it gives the command gate no warning
// (rather than counting as a day far in the future and promising some 950000 days).
std::optional<PasswordNotice> passwordNotice(const CompanyRecord &profile, const QDate &today);
