/*
 * Tests passwordNotice, which reads a company profile's PasswordChangeDate as dd/MM/yyyy text and
 * returns an optional notice with a kind and a message for the given day. The password lasts 90
 * days: the notice is InTime up to 80 days, Nearing from 81 to 90, and Expired after that. A date
 * that cannot be read gives no notice.
 */
#include "masterdata/password_notice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed day keeps the cases independent of the real clock.
const QDate Today(2015, 6, 30);

// Builds a blank profile in which only the change date is set.
CompanyRecord changedOn(const QString &date)
{
    CompanyRecord profile = CompanyRecord::blank();
    profile.PasswordChangeDate = date;
    return profile;
}

struct AgeCase {
    int daysSinceChange;
    PasswordNoticeKind kind;
    QString text;
};

} // namespace

TEST(PasswordNoticeTest, TheNoticeFollowsTheDaysSinceTheChange)
{
    // The days left are 90 minus the days since the change, so 81 gives 9 and Nearing. A change 3
    // days in the future gives 93 and stays InTime.
    const AgeCase cases[] = {
        {0, PasswordNoticeKind::InTime, u"La password scadrà tra 90 giorni"_s},
        {80, PasswordNoticeKind::InTime, u"La password scadrà tra 10 giorni"_s},
        {81, PasswordNoticeKind::Nearing, u"La password scadrà tra 9 giorni"_s},
        {90, PasswordNoticeKind::Nearing, u"La password scadrà tra 0 giorni"_s},
        {91, PasswordNoticeKind::Expired, u"La Password è SCADUTA"_s},
        {400, PasswordNoticeKind::Expired, u"La Password è SCADUTA"_s},
        {-3, PasswordNoticeKind::InTime, u"La password scadrà tra 93 giorni"_s},
    };
    for (const AgeCase &c : cases) {
        // The change date is formatted as text, so 80 days before 30/06/2015 becomes "11/04/2015".
        const auto notice = passwordNotice(changedOn(Today.addDays(-c.daysSinceChange).toString(u"dd/MM/yyyy"_s)), Today);
        ASSERT_TRUE(notice) << c.daysSinceChange;
        EXPECT_EQ(notice->kind, c.kind) << c.daysSinceChange;
        EXPECT_EQ(notice->text, c.text) << c.daysSinceChange;
    }
}

TEST(PasswordNoticeTest, AChangeDateThatIsNoDateGivesNoNotice)
{
    // An impossible day, a word and an unpadded date like "1/3/2015" are all rejected, just like
    // an empty date.
    for (const QString &text : {u""_s, u"31/02/2015"_s, u"ieri"_s, u"1/3/2015"_s})
        EXPECT_FALSE(passwordNotice(changedOn(text), Today)) << text.toStdString();
}
