/*
 * Tests DownloadUpdate and ReportUpdateOutcome against a local site. A complete update, over HTTP
 * and HTTPS, fetches the program, its signature, the version file and the description in that
 * order. Other tests cover reading the source from settings, default settings without a key, an
 * untrusted certificate, an empty description and a missing old program. A table of failures
 * checks where the sequence stopped, which files changed, how many requests were made, and that no
 * temporary file remains. Some tests also run newerVersionPublished to see the installed date as
 * the main program would.
 */
#include "installed_program.h"
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "shell/program_files.h"
#include "shell/version_check.h"
#include "shell/version_file.h"
#include "support/scripted_operator.h"
#include "updater/update_sequence.h"

#include "recordstore/settings.h"

#include <QDir>
#include <QSettings>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString DescriptionName = QStringLiteral("AGGIORNAMENTI_VELARDO.doc");
const QString Failed = QStringLiteral("Vuzoradadiruv non riuscito");
const QString Completed = QStringLiteral(
    "Vuzoradadiruv completato, nel file AGGIORNAMENTI_VELARDO.doc sono descritte le modifiche apportate");

// The site publishes the program under the same file name the installation uses.
QString programName() { return mainProgramFileName(); }

class CompleteUpdate : public ::testing::TestWithParam<UpdateSite::Transport> {};

TEST_P(CompleteUpdate, InstallsThePublishedFilesInOrder)
{
    InstalledProgram installed(GetParam());
    installed.publishSignedRelease();

    // DownloadUpdate returns only when the sequence has ended, so every file can be inspected
    // straight away.
    const UpdateOutcome outcome = DownloadUpdate(installed.source(), installed.targets());

    EXPECT_TRUE(outcome.completed) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.descriptionHasContent);
    EXPECT_EQ(installed.site.requestedFiles(),
              (QStringList{programName(), programName() + u".sig", versionfile::fileName(), DescriptionName}));
    EXPECT_EQ(installed.program(), InstalledProgram::newProgram());
    EXPECT_TRUE(QFileInfo(installed.targets().program).isExecutable());
    EXPECT_EQ(installed.installedVersion(), InstalledProgram::PublishedDate);
    EXPECT_EQ(installed.description(), InstalledProgram::newDescription());
    // Empty means every temporary download was removed or renamed into place.
    EXPECT_EQ(installed.strayFiles(), QStringList()) << "no temporary file is left behind";

    ScriptedOperator op;
    ReportUpdateOutcome(outcome, op);
    EXPECT_EQ(op.texts(), QStringList{Completed});

    // The main program now finds the installed date equal to the published one: no offer.
    const FixedClock clock(dates::toDate(InstalledProgram::PublishedDate + 3));
    EXPECT_FALSE(newerVersionPublished(installed.folders(), installed.site.url(), clock,
                                       HttpGetOptions{.caFile = installed.site.caFile()}));
    // Four requests came from the update and a fifth from the check, so the "no" came from
    // comparing dates after reaching the site.
    EXPECT_EQ(installed.site.requestedFiles().size(), 5) << "the check did reach the site";
}

INSTANTIATE_TEST_SUITE_P(Transports, CompleteUpdate,
                         ::testing::Values(UpdateSite::Transport::Http, UpdateSite::Transport::Https),
                         [](const ::testing::TestParamInfo<UpdateSite::Transport> &info) {
                             // Gives the two instances readable names in the test output.
                             return info.param == UpdateSite::Transport::Https ? "Https" : "Http";
                         });

// Both programs read the same settings file: the updater installs from the site, with the key
// and the authority written there, and VELARDO's check then reaches the same site.
TEST(UpdateSequence, SourceComesFromTheSettingsVelardoReads)
{
    InstalledProgram installed(UpdateSite::Transport::Https);
    installed.publishSignedRelease();
    const Settings settings(installed.folders());
    {
        QSettings ini(settings.filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Aggiornamenti/Sito"), installed.site.url());
        ini.setValue(QStringLiteral("Aggiornamenti/ChiavePubblica"), installed.makerKey.publicKeyBase64());
        ini.setValue(QStringLiteral("Aggiornamenti/CaFile"), installed.site.caFile());
    }

    // One day after the installed date, with a newer release published, the check must first
    // answer yes.
    const FixedClock clock(dates::toDate(InstalledProgram::InstalledDate + 1));
    const HttpGetOptions velardoCheck{.caFile = settings.updateCaFile()};
    EXPECT_TRUE(newerVersionPublished(installed.folders(), settings.updateSiteUrl(), clock, velardoCheck));

    const UpdateOutcome outcome = DownloadUpdate(UpdateSource::fromSettings(settings), installed.targets());
    EXPECT_TRUE(outcome.completed) << outcome.error.toStdString();
    EXPECT_EQ(installed.program(), InstalledProgram::newProgram());

    // After the install the same check, with the same clock, answers no.
    EXPECT_FALSE(newerVersionPublished(installed.folders(), settings.updateSiteUrl(), clock, velardoCheck));
}

TEST(UpdateSequence, DefaultSettingsUseHttpsAndInstallNothingWithoutAKey)
{
    InstalledProgram installed;
    installed.publishSignedRelease();
    UpdateSource source = UpdateSource::fromSettings(Settings(installed.folders()));
    EXPECT_TRUE(source.site.startsWith(u"https://")) << source.site.toStdString();
    EXPECT_TRUE(source.http.caFile.isEmpty());

    // Only the address is replaced. The default source has no public key, so nothing is installed
    // and the old files stay.
    source.site = installed.site.url(); // only the site moved to this machine
    const UpdateOutcome outcome = DownloadUpdate(source, installed.targets());
    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(outcome.error.contains(u"manca la chiave pubblica")) << outcome.error.toStdString();
    EXPECT_EQ(installed.program(), InstalledProgram::oldProgram());
    EXPECT_EQ(installed.installedVersion(), InstalledProgram::InstalledDate);
}

TEST(UpdateSequence, SiteWithAnUntrustedCertificateIsRefused)
{
    InstalledProgram installed(UpdateSite::Transport::Https);
    installed.publishSignedRelease();
    UpdateSource source = installed.source();
    // Without its own authority file the transfer relies on the system's authorities, and the
    // error names the certificate.
    source.http.caFile.clear(); // the system's authorities do not know the test site

    const UpdateOutcome outcome = DownloadUpdate(source, installed.targets());

    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(outcome.error.contains(u"certificate")) << outcome.error.toStdString();
    EXPECT_EQ(installed.program(), InstalledProgram::oldProgram());
    EXPECT_EQ(installed.installedVersion(), InstalledProgram::InstalledDate);
}

TEST(UpdateSequence, EmptyDescriptionIsSavedButNotWorthOpening)
{
    InstalledProgram installed;
    installed.publishSignedRelease(QByteArray());

    const UpdateOutcome outcome = DownloadUpdate(installed.source(), installed.targets());

    EXPECT_TRUE(outcome.completed) << outcome.error.toStdString();
    // The zero-length description is saved but reported as having no content, so it is not worth
    // opening.
    EXPECT_FALSE(outcome.descriptionHasContent);
    EXPECT_TRUE(QFileInfo::exists(installed.targets().description));
    EXPECT_EQ(QFileInfo(installed.targets().description).size(), 0);
    EXPECT_EQ(installed.program(), InstalledProgram::newProgram());
}

TEST(UpdateSequence, NewProgramWithoutAnOldOneIsMadeExecutable)
{
    InstalledProgram installed;
    installed.publishSignedRelease();
    // With no old program to take permissions from, the new one must still end up executable.
    ASSERT_TRUE(QFile::remove(installed.targets().program));

    const UpdateOutcome outcome = DownloadUpdate(installed.source(), installed.targets());

    EXPECT_TRUE(outcome.completed) << outcome.error.toStdString();
    EXPECT_EQ(installed.program(), InstalledProgram::newProgram());
    EXPECT_TRUE(QFileInfo(installed.targets().program).isExecutable());
}

// What each file holds after a failed update.
enum class Program { Old, New, FolderInTheWay };
// The end state of the version and description files that each failure row expects.
enum class Version { Old, New };
enum class Description { Empty, New };

// One failure row: how the release is spoiled, a fragment the error must contain, the expected
// state of each file and the request count.
struct FailureCase {
    const char *name;
    // Spoils the published release or the installation after the release was published.
    std::function<void(InstalledProgram &)> spoil;
    QString errorContains;
    Program program;
    Version version;
    Description description;
    // The files requested before the sequence stopped.
    int requests;
};

class UpdateFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(UpdateFailure, StopsAtTheFirstFailureAndSaysWhy)
{
    const FailureCase &c = GetParam();
    InstalledProgram installed;
    installed.publishSignedRelease();
    // The spoiling runs after publishSignedRelease, so it overrides the good release that was just
    // published.
    c.spoil(installed);

    const UpdateOutcome outcome = DownloadUpdate(installed.source(), installed.targets());

    EXPECT_FALSE(outcome.completed);
    EXPECT_TRUE(outcome.error.contains(c.errorContains))
        << outcome.error.toStdString() << " lacks " << c.errorContains.toStdString();
    // No character with code 13 or below may remain in the error that is shown.
    for (const QChar ch : outcome.error)
        EXPECT_GT(ch.unicode(), 13) << "control character in " << outcome.error.toStdString();
    EXPECT_EQ(installed.site.requestCount(), c.requests);

    switch (c.program) {
    case Program::Old:
        EXPECT_EQ(installed.program(), InstalledProgram::oldProgram());
        EXPECT_TRUE(QFileInfo(installed.targets().program).isExecutable()) << "the old program still runs";
        break;
    case Program::New:
        EXPECT_EQ(installed.program(), InstalledProgram::newProgram());
        break;
    // The folder blocking the program path, and its content, remain in place.
    case Program::FolderInTheWay:
        EXPECT_TRUE(QFileInfo::exists(installed.targets().program + u"/in_uso"));
        break;
    }
    EXPECT_EQ(installed.installedVersion(),
              c.version == Version::Old ? InstalledProgram::InstalledDate : InstalledProgram::PublishedDate);
    EXPECT_TRUE(QFileInfo::exists(installed.targets().description));
    EXPECT_EQ(installed.description(),
              c.description == Description::Empty ? QByteArray() : InstalledProgram::newDescription());
    EXPECT_EQ(installed.strayFiles(), QStringList()) << "no temporary file is left behind";

    ScriptedOperator op;
    ReportUpdateOutcome(outcome, op);
    // A failure is reported as "ERRORE: " followed by the error, then the closing failure message.
    EXPECT_EQ(op.texts(), (QStringList{u"ERRORE: " + outcome.error, Failed}));
}

// Each row expects the description file to exist but be empty, even where no request was made, so
// the sequence empties it before its first download. The program is replaced after two requests,
// before the version file is fetched, which is why the last three rows expect the new program.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFailure,
    ::testing::Values(
        FailureCase{"FirstDownloadFails", [](InstalledProgram &i) { i.site.failFile(programName(), 404); },
                    QStringLiteral("/aggiornamenti/") + programName() + u": The requested URL returned error: 404",
                    Program::Old, Version::Old, Description::Empty, 1},
        FailureCase{"SiteUnreachable",
                    [](InstalledProgram &i) { i.siteUrl = UpdateSite::closedPortUrl(); },
                    QStringLiteral("Failed to connect to 127.0.0.1 port"), Program::Old, Version::Old, Description::Empty, 0},
        FailureCase{"SignatureNotPublished", [](InstalledProgram &i) { i.site.failFile(programName() + u".sig", 404); },
                    QStringLiteral(".sig: The requested URL returned error: 404"), Program::Old, Version::Old,
                    Description::Empty, 2},
        FailureCase{"ProgramTamperedWith",
                    [](InstalledProgram &i) { i.site.publishFile(programName(), QByteArrayLiteral("#!/bin/sh\nrm -rf ~\n")); },
                    QStringLiteral("programma non installato, la firma del programma non corrisponde"), Program::Old,
                    Version::Old, Description::Empty, 2},
        FailureCase{"SignedByAnotherKey",
                    [](InstalledProgram &i) {
                        // A signature from a freshly made key, which the maker's public key cannot
                        // verify.
                        i.site.publishFile(programName() + u".sig",
                                           SigningKey::ed25519().sign(InstalledProgram::newProgram()));
                    },
                    QStringLiteral("la firma del programma non corrisponde"), Program::Old, Version::Old,
                    Description::Empty, 2},
        FailureCase{"ProgramCannotBeReplaced",
                    [](InstalledProgram &i) {
                        // A folder where the program should be: no file can take its place.
                        QFile::remove(i.targets().program);
                        // A folder at the program path holding a file, which no downloaded file
                        // can replace.
                        QDir().mkpath(i.targets().program + u"/in_uso");
                    },
                    QStringLiteral("impossibile sostituire"), Program::FolderInTheWay, Version::Old, Description::Empty, 2},
        FailureCase{"VersionFileFails", [](InstalledProgram &i) { i.site.failWith(500); },
                    QStringLiteral("VERS_VELARDO.DAT: The requested URL returned error: 500"), Program::New,
                    Version::Old, Description::Empty, 3},
        FailureCase{"VersionFileWithoutADate", [](InstalledProgram &i) { i.site.publish(QByteArrayLiteral("<html")); },
                    QStringLiteral("VERS_VELARDO.DAT: il file non contiene una data"), Program::New, Version::Old,
                    Description::Empty, 3},
        FailureCase{"DescriptionFails", [](InstalledProgram &i) { i.site.failFile(DescriptionName, 404); },
                    QStringLiteral("AGGIORNAMENTI_VELARDO.doc: The requested URL returned error: 404"), Program::New,
                    Version::New, Description::Empty, 4}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// CR, LF, tab and code 1 are removed without leaving a space in their place, while code 14 is
// kept.
TEST(UpdateSequence, ErrorShownWithoutControlCharacters)
{
    EXPECT_EQ(withoutControlCharacters(QStringLiteral("riga uno\r\nriga\tdue\x01\x0d fine\x0e")),
              QStringLiteral("riga unorigadue fine\x0e"));
}

} // namespace
