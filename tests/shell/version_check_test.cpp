/*
 * Checks the version check end to end against an UpdateSite on 127.0.0.1. Each test builds a
 * throw-away program folder, pins the clock, may write an installed version, configures the site
 * and then calls newerVersionPublished, publishedVersion or httpGet. The parameterised suite runs
 * one site behaviour per case, and for each case it also checks that exactly one request is made
 * and that the installed file is left as it was. The remaining tests cover the first start,
 * unreachable and silent sites, the size limit, a redirect from HTTPS to HTTP and how the
 * published address is built.
 */
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "shell/http_get.h"
#include "shell/version_check.h"
#include "shell/version_file.h"
#include "support/temp_program_folder.h"
#include "secure_site.h"
#include "update_site.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Pinned through FixedClock, so the first-start test knows which value gets written.
const QDate Today(2015, 3, 10);
const double Installed = dates::fromDate(QDate(2015, 2, 1));

// name becomes the test's suffix through the generator lambda; prepare configures the site; offer
// is the expected result.
struct SiteCase {
    const char *name;
    std::function<void(UpdateSite &)> prepare;
    bool offer;
};

class VersionCheckTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(VersionCheckTest, OffersOnlyAStrictlyLaterPublishedDate)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    versionfile::write(versionfile::installedPath(program.folders()), Installed);
    UpdateSite site;
    GetParam().prepare(site);

    EXPECT_EQ(newerVersionPublished(program.folders(), site.url(), clock), GetParam().offer);
    // This is one request even in the redirect case, because UpdateSite does not log the second
    // hop to /nuovo/.
    EXPECT_EQ(site.requestCount(), 1);
    // The installed file is never touched by the check.
    EXPECT_EQ(versionfile::read(versionfile::installedPath(program.folders())), Installed);
}

// Each case shifts the published value from Installed. A value 0.25 above is offered, so the whole
// double is compared and not just the day. An equal value is not offered, so only a strictly later
// one counts. A five-byte file is shorter than the eight bytes a version file needs and, like an
// empty one, offers nothing.
INSTANTIATE_TEST_SUITE_P(
    Site, VersionCheckTest,
    ::testing::Values(
        SiteCase{"LaterDay", [](UpdateSite &s) { s.publishDate(Installed + 1); }, true},
        SiteCase{"LaterTimeOfDay", [](UpdateSite &s) { s.publishDate(Installed + 0.25); }, true},
        SiteCase{"SameDate", [](UpdateSite &s) { s.publishDate(Installed); }, false},
        SiteCase{"EarlierDate", [](UpdateSite &s) { s.publishDate(Installed - 30); }, false},
        SiteCase{"Redirected", [](UpdateSite &s) { s.redirectTo(versionfile::encode(Installed + 1)); }, true},
        SiteCase{"NotFound", [](UpdateSite &s) { s.failWith(404); }, false},
        SiteCase{"ServerError", [](UpdateSite &s) { s.failWith(500); }, false},
        SiteCase{"TruncatedFile", [](UpdateSite &s) { s.publish(versionfile::encode(Installed + 1).left(5)); }, false},
        SiteCase{"EmptyFile", [](UpdateSite &s) { s.publish(QByteArray()); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VersionCheck, SavesThePublishedFileInTheTemporaryFolder)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    UpdateSite site;
    site.publishDate(Installed + 7);

    // publishedVersion returns the decoded value and leaves the downloaded bytes in the program's
    // temp folder.
    EXPECT_EQ(publishedVersion(program.folders(), site.url()), Installed + 7);
    EXPECT_EQ(TempProgramFolder::readBytes(program.folders().tempFile(QStringLiteral("VERS_VELARDO.DAT"))),
              versionfile::encode(Installed + 7));
}

TEST(VersionCheck, FirstStartCreatesTheInstalledFileAndComparesWithToday)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    UpdateSite site;

    // No installed file exists yet, so the check writes today's value, and a published value equal
    // to it is not newer.
    site.publishDate(dates::fromDate(Today));
    EXPECT_FALSE(newerVersionPublished(program.folders(), site.url(), clock));
    EXPECT_EQ(versionfile::read(versionfile::installedPath(program.folders())), dates::fromDate(Today));

    // A value one day later than the installed value written above is offered.
    site.publishDate(dates::fromDate(Today.addDays(1)));
    EXPECT_TRUE(newerVersionPublished(program.folders(), site.url(), clock));
}

TEST(VersionCheck, UnreachableSiteOffersNothing)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    versionfile::write(versionfile::installedPath(program.folders()), Installed);

    // A port with nothing listening, an empty URL and a non-HTTP scheme all give no offer.
    for (const QString &url : {UpdateSite::closedPortUrl(), QString(), QStringLiteral("ftp://127.0.0.1/")}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(newerVersionPublished(program.folders(), url, clock));
    }
    // Nothing is saved to the temp folder when no download succeeds.
    EXPECT_FALSE(QFile::exists(program.folders().tempFile(QStringLiteral("VERS_VELARDO.DAT"))));
}

TEST(VersionCheck, SiteThatNeverAnswersGivesUpAtTheTimeOut)
{
    TempProgramFolder program;
    const FixedClock clock(Today);
    versionfile::write(versionfile::installedPath(program.folders()), Installed);
    UpdateSite site;
    site.hang();

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(newerVersionPublished(program.folders(), site.url(), clock, {1, 2}));
    // Bounded by the total time-out (2 s), with room for a slow machine; without a time-out
    // the call would wait as long as the server keeps the request.
    EXPECT_LT(elapsed.elapsed(), 10'000);
    // The request did reach the site; only the answer never came.
    EXPECT_EQ(site.requestCount(), 1);
}

TEST(HttpGet, RefusesAnswersLargerThanTheLimit)
{
    UpdateSite site;
    site.publish(QByteArray(100, 'x'));
    const QString url = site.url() + u"/aggiornamenti/VERS_VELARDO.DAT";
    // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with a limit of
    // 99.
    EXPECT_EQ(httpGet(url, 3, 5, 100), QByteArray(100, 'x'));
    EXPECT_EQ(httpGet(url, 3, 5, 99), std::nullopt);
}

TEST(HttpGet, AnEncryptedDownloadNeverFollowsARedirectToPlainHttp)
{
    QTemporaryDir folder;
    QString error;
    const auto certificate = TestCertificate::create(folder.path(), QStringLiteral("site"), &error);
    ASSERT_TRUE(certificate) << error.toStdString();
    const QByteArray content = versionfile::encode(Installed + 1);
    SecureSite secure(*certificate, content);
    UpdateSite plain;
    plain.publish(content);
    const QString start = secure.url() + u"/aggiornamenti/VERS_VELARDO.DAT";

    // https to https: followed.
    secure.redirectTo(secure.url() + u"/nuovo/VERS_VELARDO.DAT");
    EXPECT_EQ(httpGet(start, 3, 5, 1024, certificate->certificateFile), content);

    // https to http: refused, and the plain site never asked.
    secure.redirectTo(plain.url() + u"/aggiornamenti/VERS_VELARDO.DAT");
    EXPECT_EQ(httpGet(start, 3, 5, 1024, certificate->certificateFile), std::nullopt);
    // Zero requests show that the redirect was refused before any connection was made to the plain
    // site.
    EXPECT_EQ(plain.requestCount(), 0);
}

TEST(VersionCheck, PublishedFileAddressIgnoresTrailingSlashes)
{
    EXPECT_EQ(publishedVersionUrl(QStringLiteral("https://example.org")),
              QStringLiteral("https://example.org/aggiornamenti/VERS_VELARDO.DAT"));
    // A trailing slash followed by whitespace is dropped too before the path is appended.
    EXPECT_EQ(publishedVersionUrl(QStringLiteral("https://example.org/ ")),
              QStringLiteral("https://example.org/aggiornamenti/VERS_VELARDO.DAT"));
}

} // namespace
