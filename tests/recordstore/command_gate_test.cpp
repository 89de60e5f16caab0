/*
 * Tests RunCommandGate, the flow-file naming helpers and CleanSignatureFolders against a temporary
 * program folder. CommandGateTest writes the company profile and the two configuration files
 * through saveCompanyProfile and saveConfig, then calls the gate with a FixedClock so password
 * ages are exact. The gate reports through ScriptedOperator and fills GateState, which carries the
 * loaded data and the count of expiry warnings from one call to the next. CleanFoldersTest fills
 * both signature folders with files of several user codes and checks which ones the cleanup
 * deletes and what it reports.
 */
#include "byte_probe.h"
#include "recordstore/clock.h"
#include "recordstore/command_gate.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"
#include "recordstore/settings.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared verbatim with what the gate shows, so any change of wording fails these tests.
const QString CompanyMissing = u"NON SONO STATI COMPILATI I DATI AZIENDALI"_s;
const QString PathsMissing = u"NON SONO STATI INDICATI I PERCORSI DELLE APPLICAZIONI"_s;
const QString WebMissing = u"NON SONO STATI INDICATI I PERCORSI WEB"_s;
const QString Expired = u"Attenzione la password per il Sistema Telematico è scaduta!"_s;

// Days left are 90 minus the days since the change: 85 days ago gives expiresIn(5).
QString expiresIn(int days)
{
    return u"Attenzione la password per il Sistema Telematico scadrà tra "_s + QString::number(days) + u" giorni";
}

class CommandGateTest : public ::testing::Test {
public: // the case tables of the tests prepare the folder through these

    TempProgramFolder folder;
    // A reference into folder, so folder must be declared first; members initialise in declaration
    // order and settings uses folders in turn.
    const Folders &folders = folder.folders();
    Settings settings{folders};
    const QDate today{2024, 6, 15};
    // Tests move this clock with set to age the stored password.
    FixedClock clock{today};
    ScriptedOperator op;
    // Survives between gate calls like one program run; tests reset it to start a new run.
    GateState state;

    // Meter type C, a lower-case address and both telematic credentials make this profile pass the
    // gate.
    CompanyRecord company() const
    {
        CompanyRecord r = layout::trimmed(CompanyRecord::blank());
        r.ExciseCode = u"IT00MIA00001X"_s;
        r.CompanyName = u"Birrificio"_s;
        setPasswordPageAddress(r, u"https://example.test/cambio"_s);
        r.TelematicUserCode = u"ABCD"_s;
        r.TelematicPassword = u"Segreta1"_s;
        r.MeterType = u"C"_s;
        return r;
    }

    void writeCompany(CompanyRecord r) { saveCompanyProfile(folders, std::move(r)); }

    // A blank value in either folder entry makes the gate report missing paths.
    void writeAppl(const QString &toSign = u"/tmp/dafirmare/"_s, const QString &signedFolder = u"/tmp/firmati/"_s)
    {
        TableRecord r = TableRecord::blank();
        r.Text[1] = toSign;
        r.Text[2] = signedFolder;
        saveConfig(applConfigPath(folders), r);
    }

    // A blank real or training address makes the gate report missing web paths.
    void writeWeb(const QString &real = u"https://reale"_s, const QString &training = u"https://prova"_s)
    {
        TableRecord r = TableRecord::blank();
        r.Text[3] = real;
        r.Text[5] = training;
        saveConfig(webConfigPath(folders), r);
    }

    void writeComplete()
    {
        writeCompany(company());
        writeAppl();
        writeWeb();
    }

    bool gate() { return RunCommandGate(folders, settings, clock, op, state); }

    // Writes the change date in the text form dates::format produces.
    void changedDaysAgo(int days)
    {
        CompanyRecord r = company();
        r.PasswordChangeDate = dates::format(today.addDays(-days));
        writeCompany(r);
    }
};

} // namespace

TEST_F(CommandGateTest, CompleteDataPassesSilentlyAndLoadsEverything)
{
    writeComplete();
    EXPECT_TRUE(gate());
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(state.CurrentCompany.CompanyName, u"Birrificio");
    EXPECT_EQ(state.CurrentCompany.TelematicPassword, u"Segreta1"); // clear in memory
    EXPECT_EQ(state.ApplConfig.Text[2], u"/tmp/firmati/");
    EXPECT_EQ(state.WebConfig.Text[5], u"https://prova");
}

TEST_F(CommandGateTest, EveryMissingPieceIsReportedAndRefusesTheCommand)
{
    struct Case {
        const char *name;
        std::function<void(CommandGateTest &)> prepare;
        QStringList messages;
    };
    // Messages come in the order company, paths, web, and the empty folder yields all three, so
    // the gate goes on checking after the first failure.
    const std::vector<Case> cases = {
        {"empty folder", [](CommandGateTest &) {}, {CompanyMissing, PathsMissing, WebMissing}},
        {"APPL.CFG missing",
         [](CommandGateTest &t) { t.writeCompany(t.company()); t.writeWeb(); }, {PathsMissing}},
        {"DAFIRMARE empty",
         [](CommandGateTest &t) { t.writeCompany(t.company()); t.writeAppl(u"  "_s); t.writeWeb(); }, {PathsMissing}},
        {"both folders empty",
         [](CommandGateTest &t) { t.writeCompany(t.company()); t.writeAppl(u""_s, u""_s); t.writeWeb(); },
         {PathsMissing}},
        {"FIRMATI empty, WEB.CFG missing",
         [](CommandGateTest &t) { t.writeCompany(t.company()); t.writeAppl(u"/x/"_s, u""_s); }, {PathsMissing, WebMissing}},
        {"real environment empty",
         [](CommandGateTest &t) { t.writeCompany(t.company()); t.writeAppl(); t.writeWeb(u""_s); }, {WebMissing}},
        {"training environment empty",
         [](CommandGateTest &t) { t.writeCompany(t.company()); t.writeAppl(); t.writeWeb(u"x"_s, u" "_s); }, {WebMissing}},
        {"meter type not C or E",
         [](CommandGateTest &t) {
             CompanyRecord r = t.company();
             r.MeterType = u"X"_s;
             t.writeCompany(r);
             t.writeAppl();
             t.writeWeb();
         },
         {CompanyMissing}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case wrote so cases do not leak into each other.
        for (const char *file : {"UTENTE.001", "APPL.CFG", "WEB.CFG"})
            QFile::remove(folders.generalDataFile(QString::fromLatin1(file)));
        op.clear();
        c.prepare(*this);
        // Any missing piece refuses the command, and every message is Info rather than a question.
        EXPECT_FALSE(gate());
        EXPECT_EQ(op.texts(), c.messages);
        for (const auto &message : op.messages())
            EXPECT_EQ(message.kind, ScriptedOperator::Kind::Info);
    }
}

TEST_F(CommandGateTest, EnergyMeterAndUnusedEntriesAreEnough)
{
    CompanyRecord r = company();
    r.MeterType = u"E"_s;
    writeCompany(r);
    writeAppl(); // entry 0 (the signing program) empty
    writeWeb();  // entry 7 (home page) empty
    // Meter type E is accepted as well as C.
    EXPECT_TRUE(gate());
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(CommandGateTest, ExpiryWarningsDependOnTheDaysSinceTheChange)
{
    struct Case {
        const char *changed; // PasswordChangeDate as stored
        int daysAgo;         // used when changed is null
        QStringList perRun[5];
    };
    const QStringList none;
    // Each case runs five calls in one run: warnings start at 81 days and stop after three; past
    // 90 days the expired message appears on every call; an empty or impossible date and
    // 01/01/1900 give nothing.
    const Case cases[] = {
        {nullptr, 85, {{expiresIn(5)}, {expiresIn(5)}, {expiresIn(5)}, none, none}},
        {nullptr, 90, {{expiresIn(0)}, {expiresIn(0)}, {expiresIn(0)}, none, none}},
        {nullptr, 81, {{expiresIn(9)}, {expiresIn(9)}, {expiresIn(9)}, none, none}},
        {nullptr, 91, {{Expired}, {Expired}, {Expired}, {Expired}, {Expired}}},
        {nullptr, 400, {{Expired}, {Expired}, {Expired}, {Expired}, {Expired}}},
        {nullptr, 80, {none, none, none, none, none}},
        {nullptr, 0, {none, none, none, none, none}},
        {"", 0, {none, none, none, none, none}},
        {"31/13/2024", 0, {none, none, none, none, none}},
        {"01/01/1900", 0, {none, none, none, none, none}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.changed ? std::string(c.changed) : std::to_string(c.daysAgo) + " days");
        if (c.changed) {
            CompanyRecord r = company();
            r.PasswordChangeDate = QString::fromLatin1(c.changed);
            writeCompany(r);
        } else {
            changedDaysAgo(c.daysAgo);
        }
        writeAppl();
        writeWeb();
        state = GateState{}; // a new program run
        for (int run = 0; run < 5; ++run) {
            op.clear();
            EXPECT_TRUE(gate()) << "run " << run; // an expired password does not refuse
            EXPECT_EQ(op.texts(), c.perRun[run]) << "run " << run;
        }
        // The warning count must stay within MaxPasswordWarnings whatever the case.
        EXPECT_LE(state.PasswordWarningCount, MaxPasswordWarnings);
    }
}

TEST_F(CommandGateTest, WarningsAreCountedPerRunAcrossDays)
{
    changedDaysAgo(85);
    writeAppl();
    writeWeb();
    gate();
    gate();
    EXPECT_EQ(state.PasswordWarningCount, 2);
    clock.set(today.addDays(3)); // 88 days: one warning left
    op.clear();
    // Two warnings at 85 days and one at 88 use up the three, so the second call at 88 adds
    // nothing.
    gate();
    gate();
    EXPECT_EQ(op.texts(), QStringList{expiresIn(2)});
    // Expiry is shown regardless of the warnings already given.
    clock.set(today.addDays(10));
    op.clear();
    gate();
    EXPECT_EQ(op.texts(), QStringList{Expired});
}

// An address with upper-case HTTPS is replaced by defaultPasswordPageAddress, both in memory and
// in the file.
TEST_F(CommandGateTest, AddressWithoutLowerCaseHttpIsReplacedByTheDefaultInPlace)
{
    CompanyRecord r = company();
    setPasswordPageAddress(r, u"HTTPS://EXAMPLE.TEST/CAMBIO"_s);
    writeCompany(r);
    writeAppl();
    writeWeb();
    const QByteArray before = TempProgramFolder::readBytes(companyProfilePath(folders));

    EXPECT_TRUE(gate());
    const QString address = defaultPasswordPageAddress(settings);
    EXPECT_EQ(passwordPageAddress(state.CurrentCompany), address);

    const QByteArray after = TempProgramFolder::readBytes(companyProfilePath(folders));
    // The address spans a 100-character field at 143 and a 17-character one at 583, so only bytes
    // 143 to 243 and 583 to 599 may change.
    ASSERT_EQ(after.size(), 608);
    EXPECT_EQ(textBytesAt(after, 143, 100), address.left(100).toLatin1());
    EXPECT_EQ(textBytesAt(after, 583, 17), paddedBytes(address.mid(100).toLatin1(), 17));
    // Everything else, the protected password included, is untouched.
    EXPECT_EQ(after.left(143), before.left(143));
    EXPECT_EQ(after.mid(244, 583 - 244), before.mid(244, 583 - 244));
    EXPECT_EQ(after.mid(600), before.mid(600));

    // A lower-case address is kept and the file is not rewritten.
    const QByteArray kept = TempProgramFolder::readBytes(companyProfilePath(folders));
    gate();
    // Identical bytes show the gate writes only when it replaces the address.
    EXPECT_EQ(TempProgramFolder::readBytes(companyProfilePath(folders)), kept);
}

TEST_F(CommandGateTest, FirstStartLeavesTheDefaultAddressAndBlanksElsewhere)
{
    // The blank profile holds only the default address; the gate still refuses, its company data
    // being empty.
    createBlankProfileIfMissing(folders);
    EXPECT_FALSE(gate());
    EXPECT_EQ(op.texts(), (QStringList{CompanyMissing, PathsMissing, WebMissing}));

    CompanyRecord expected = CompanyRecord::blank();
    setPasswordPageAddress(expected, defaultPasswordPageAddress(settings));
    EXPECT_EQ(TempProgramFolder::readBytes(companyProfilePath(folders)), layout::toBytes(layout::padded(expected)));
    EXPECT_FALSE(QFile::exists(folders.generalDataFile(SecretBox::keyFileName())));
}

TEST_F(CommandGateTest, MissingProfileIsNotCreatedByTheGate)
{
    // Without a profile the gate reports and refuses but writes no file.
    EXPECT_FALSE(gate());
    EXPECT_FALSE(QFile::exists(companyProfilePath(folders)));
    EXPECT_TRUE(state.CurrentCompany.CompanyName.isEmpty());
}

TEST(FlowNames, SuffixIsMonthDayAndTwoDigitNumber)
{
    const double march15 = dates::fromDate(QDate(2024, 3, 15));
    // The time of day is ignored: 0.75 into 15 March still gives 0315.
    EXPECT_EQ(FlowFileSuffix(march15, 2), u"0315.C02");
    EXPECT_EQ(FlowFileSuffix(march15 + 0.75, 12), u"0315.C12");
    EXPECT_EQ(FlowFileSuffix(dates::fromDate(QDate(2023, 12, 1)), 100), u"1201.C100");
}

// The result is one more than the largest number among that user code's flows of that day, with or
// without a further extension and in any case; a missing or empty folder gives 1.
TEST(FlowNames, NextNumberFollowsTheLargestSignedFlowOfThatDay)
{
    TempProgramFolder folder;
    const QString signedFolder = folder.path(u"FIRMATI"_s);
    ASSERT_TRUE(QDir().mkpath(signedFolder));
    const QDate march15(2024, 3, 15);
    EXPECT_EQ(NextFlowNumber(signedFolder + u'/', u"ABCD"_s, march15), 1);
    EXPECT_EQ(NextFlowNumber(folder.path(u"NESSUNA"_s), u"ABCD"_s, march15), 1);

    // For 15 March only C01, C07.p7m and c03 count, so the largest is 7 and the next 8; CXY, D15,
    // other days, other codes and the C40 folder are skipped.
    for (const char *name : {"ABCD0315.C01", "ABCD0315.C07.p7m", "abcd0315.c03", // case ignored
                             "ABCD0316.C09", "WXYZ0315.C12", "ABCD0315.CXY", "ABCD0315.D15"})
        TempProgramFolder::writeBytes(signedFolder + u'/' + QString::fromLatin1(name), "x");
    ASSERT_TRUE(QDir().mkpath(signedFolder + u"/ABCD0315.C40")); // a folder, not a file
    EXPECT_EQ(NextFlowNumber(signedFolder + u'/', u"ABCD"_s, march15), 8);
    // The folder works with or without a trailing slash.
    EXPECT_EQ(NextFlowNumber(signedFolder, u"ABCD"_s, march15.addDays(1)), 10);
    EXPECT_EQ(NextFlowNumber(signedFolder, u"ABCD"_s, march15.addDays(2)), 1);

    // From 100 on the number has three digits and counting goes on.
    TempProgramFolder::writeBytes(signedFolder + u"/ABCD0315.C100.p7m", "x");
    EXPECT_EQ(NextFlowNumber(signedFolder, u"ABCD"_s, march15), 101);
}

namespace {

class CleanFoldersTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString toSign = folder.path(u"DAFIRMARE"_s);
    QString signedFolder = folder.path(u"FIRMATI"_s);
    GateState state;
    ScriptedOperator op;

    void SetUp() override
    {
        QDir().mkpath(toSign);
        QDir().mkpath(signedFolder);
        // Files of ABCD and of another code, plus one with no flow name, show exactly what the
        // cleanup chooses.
        for (const char *name : {"ABCD0315.C01", "ABCD0315.C02", "abcd0316.c01", "WXYZ0315.C01", "LEGGIMI.TXT"})
            TempProgramFolder::writeBytes(toSign + u'/' + QString::fromLatin1(name), "x");
        for (const char *name : {"ABCD0315.C01.p7m", "WXYZ0315.C01.p7m"})
            TempProgramFolder::writeBytes(signedFolder + u'/' + QString::fromLatin1(name), "x");
        QDir().mkpath(signedFolder + u"/ABCD_CARTELLA");
        // The state is filled directly, without the gate, with the user code and both folder
        // paths.
        state.CurrentCompany = layout::trimmed(CompanyRecord::blank());
        state.CurrentCompany.TelematicUserCode = u"ABCD"_s;
        state.ApplConfig = layout::trimmed(TableRecord::blank());
        state.ApplConfig.Text[1] = toSign + u'/';
        state.ApplConfig.Text[2] = signedFolder + u'/';
    }

    QStringList left(const QString &dir) const
    {
        // Folders are listed too, so the ABCD_CARTELLA subfolder is checked as well.
        return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

QString summary(int toSign, int signedFiles)
{
    return u"Cancellati: "_s + QString::number(toSign) + u" file della cartella DAFIRMARE e "
        + QString::number(signedFiles) + u" file della cartella FIRMATI";
}

} // namespace

TEST_F(CleanFoldersTest, DeletesTheUserCodesFilesOfBothFoldersAndSaysHowMany)
{
    // The three ABCD files of DAFIRMARE go whatever their date and case; in FIRMATI only the ABCD
    // .p7m file goes and the ABCD_CARTELLA folder stays.
    const CleanResult result = CleanSignatureFolders(state, op);
    EXPECT_EQ(result.toSign, 3);
    EXPECT_EQ(result.signedFiles, 1);
    EXPECT_EQ(op.texts(), QStringList{summary(3, 1)});
    EXPECT_EQ(left(toSign), (QStringList{u"LEGGIMI.TXT"_s, u"WXYZ0315.C01"_s}));
    EXPECT_EQ(left(signedFolder), (QStringList{u"ABCD_CARTELLA"_s, u"WXYZ0315.C01.p7m"_s}));
}

TEST_F(CleanFoldersTest, GuardDeletesNothingForADoubtfulUserCodeOrFolder)
{
    struct Case {
        const char *name;
        QString userCode;
        QString toSign; // null = the prepared folder
        QString signedFolder;
    };
    // A user code of 0000 or one sorting before it, an empty user code, and an empty, blank or
    // root folder make the cleanup delete nothing while still showing a zero summary.
    const Case cases[] = {
        {"user code 0000", u"0000"_s, {}, {}},
        {"empty user code", u""_s, {}, {}},
        {"user code sorting before 0000", u"000"_s, {}, {}},
        {"empty DAFIRMARE", u"ABCD"_s, u""_s, {}},
        {"blank FIRMATI", u"ABCD"_s, {}, u"   "_s},
        {"root DAFIRMARE", u"ABCD"_s, QDir::rootPath(), {}},
        {"root FIRMATI", u"ABCD"_s, {}, u"/"_s},
    };
    const QStringList toSignBefore = left(toSign);
    const QStringList signedBefore = left(signedFolder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a copy of the prepared state so cases stay independent.
        GateState s = state;
        s.CurrentCompany.TelematicUserCode = c.userCode;
        if (!c.toSign.isNull())
            s.ApplConfig.Text[1] = c.toSign;
        if (!c.signedFolder.isNull())
            s.ApplConfig.Text[2] = c.signedFolder;
        op.clear();
        const CleanResult result = CleanSignatureFolders(s, op);
        EXPECT_EQ(result.toSign, 0);
        EXPECT_EQ(result.signedFiles, 0);
        EXPECT_EQ(op.texts(), QStringList{summary(0, 0)});
        EXPECT_EQ(left(toSign), toSignBefore);
        EXPECT_EQ(left(signedFolder), signedBefore);
    }
}

// Folder rights that forbid deleting are a POSIX notion.
#ifdef Q_OS_UNIX
TEST_F(CleanFoldersTest, AFileThatCannotBeDeletedStopsWithoutSummary)
{
    // Root can delete from a folder without write permission, so the delete would not fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes from read-only folders";
    QFile::setPermissions(toSign, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(CleanSignatureFolders(state, op), IoError);
    // Write permission comes back before the checks so the temporary folder can still be removed.
    QFile::setPermissions(toSign, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The IoError comes before any summary is shown.
    EXPECT_TRUE(op.messages().empty());
    EXPECT_EQ(left(signedFolder), (QStringList{u"ABCD_CARTELLA"_s, u"WXYZ0315.C01.p7m"_s})); // FIRMATI went first
}
#endif
