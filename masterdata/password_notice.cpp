/*
 * Turns the days since the password change into one of three notice kinds and its text.
 */
#include "masterdata/password_notice.h"

#include "recordstore/company_profile.h"

std::optional<PasswordNotice> passwordNotice(const CompanyRecord &profile, const QDate &today)
{
    const std::optional<int> elapsed = daysSincePasswordChange(profile, today);
    if (!elapsed)
        return std::nullopt;
    if (*elapsed > PasswordLifetimeDays)
        return PasswordNotice{PasswordNoticeKind::Expired, QStringLiteral("La Password è SCADUTA")};
    // Example, with a 90-day life: 85 days elapsed give "tra 5 giorni"; exactly 90 still counts as
    // in life, with 0 days left.
    return PasswordNotice{*elapsed <= PasswordWarningDays ? PasswordNoticeKind::InTime : PasswordNoticeKind::Nearing,
                          u"La password scadrà tra " + QString::number(PasswordLifetimeDays - *elapsed)
                              + u" giorni"};
}
