/*
 * Drives three settings screens through the shared fixture the way an operator would. TFPERCORSI
 * and TFINDWEB edit entries of their config records, and TFCAMBIAPSW edits the telematic password
 * in the company profile. Each test seeds files with saveConfig or storedProfile, opens the
 * screen, then types and tabs through it. It then reads the files back to check the edited entries
 * and that everything else survived, often byte for byte. File dialogs are answered from inside
 * their own event loop by WhenModal, and BrowserProbe catches what the web button hands to the
 * desktop.
 */
#include "masterdata/UCAMBIAPSW.h"
#include "masterdata/UINDWEB.h"
#include "masterdata/UPERCORSI.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"

#include "screen_fixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Receives the addresses the screens hand to the default browser.
class BrowserProbe : public QObject {
    Q_OBJECT

public:
    // Registers itself as the handler QDesktopServices::openUrl calls for each listed scheme, by
    // default only https. The handler slot is looked up by the name "open", which is why the class
    // needs Q_OBJECT and the moc include at the end of the file.
    explicit BrowserProbe(QStringList schemes = {u"https"_s}) : m_schemes(std::move(schemes))
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Unregisters every scheme it claimed, so later URLs are not delivered to a destroyed object
    // and a later probe can claim other schemes.
    ~BrowserProbe() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Every URL handed over, in order; the tests expect it to be empty or to hold exactly one
    // entry.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    QStringList m_schemes;
};

class SettingsScreenTest : public ScreenFixture {
protected:
    // The operator writes the file's full path into the dialog's name box and presses Enter.
    static void typeFileName(QFileDialog *dialog, const QString &path)
    {
        // The dialog's name box is found by its object name; without it nothing can be typed, so
        // the helper stops the test.
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setFocus(Qt::OtherFocusReason);
        // Selecting first makes the typed path replace whatever name the dialog proposed instead
        // of appending to it.
        name->selectAll();
        QTest::keyClicks(name, path);
        // Return accepts the dialog, which ends its event loop and lets the button's click()
        // return to the test.
        QTest::keyClick(name, Qt::Key_Return);
    }

    QPushButton *button(QDialog &screen, const QString &name) { return child<QPushButton>(&screen, name); }

    // Fills every text column with the prefix plus its index, so column 3 holds "appl-3" for
    // prefix "appl-". Number[4] is set to 44, so a test can tell any entry the screen touched from
    // those it must leave alone.
    TableRecord configWithEveryEntry(const QString &prefix)
    {
        TableRecord record = TableRecord::blank();
        for (int i = 0; i < TableRecord::Columns; ++i)
            record.Text[i] = prefix + QString::number(i);
        record.Number[4] = 44;
        return record;
    }
};

} // namespace

TEST_F(SettingsScreenTest, ThePathsScreenSavesItsThreeEntriesAndKeepsEverythingElse)
{
    saveConfig(applConfigPath(folders()), configWithEveryEntry(u"appl-"_s));
    saveConfig(webConfigPath(folders()), configWithEveryEntry(u"web-"_s));
    // The web config is kept as raw bytes so the paths screen can be shown not to write that file
    // at all.
    const QByteArray webBefore = TempProgramFolder::readBytes(webConfigPath(folders()));

    TFPERCORSI screen(context);
    open(screen);
    EXPECT_EQ(screen.windowTitle(), u"Percorsi del software di Firma Digitale"_s);
    // The first field has the focus on opening, so the retype below replaces the stored "appl-0".
    EXPECT_EQ(focused()->objectName(), u"LE0"_s);
    EXPECT_EQ(text(&screen, u"LE1"_s), u"appl-1"_s);
    retype(u"C:\\FirmaVerifica\\FirmaVerifica.exe"_s);
    press(Qt::Key_Tab);
    retype(u"C:\\DAFIRMARE\\"_s);
    press(Qt::Key_Tab);
    // The trailing space is typed deliberately; the stored value is expected without it.
    retype(u"C:\\FIRMATI\\ "_s);
    press(Qt::Key_Tab);
    // The Tab leaves the third field, so its check runs before Return confirms and closes the
    // screen.
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());

    const TableRecord stored = loadConfig(applConfigPath(folders()));
    EXPECT_EQ(stored.Text[0], u"C:\\FirmaVerifica\\FirmaVerifica.exe"_s);
    EXPECT_EQ(stored.Text[1], u"C:\\DAFIRMARE\\"_s);
    EXPECT_EQ(stored.Text[2], u"C:\\FIRMATI\\"_s);
    // Columns 3 onward and Number[4] still hold what was written before opening, so the save
    // rewrote only the three shown entries.
    for (int i = 3; i < TableRecord::Columns; ++i)
        EXPECT_EQ(stored.Text[i], u"appl-"_s + QString::number(i));
    EXPECT_EQ(stored.Number[4], 44);
    EXPECT_EQ(TempProgramFolder::readBytes(webConfigPath(folders())), webBefore);
}

TEST_F(SettingsScreenTest, TheWebScreenCreatesAMissingFileAndKeepsTheOtherEntries)
{
    saveConfig(applConfigPath(folders()), configWithEveryEntry(u"appl-"_s));
    const QByteArray applBefore = TempProgramFolder::readBytes(applConfigPath(folders()));

    TFINDWEB screen(context);
    open(screen);
    EXPECT_EQ(screen.windowTitle(), u"Indirizzi Web"_s);
    // Opening with no web config creates the file with one blank record, so its size is exactly
    // one record's.
    EXPECT_EQ(QFile(webConfigPath(folders())).size(), TableRecord::Size) << "created with a blank record";
    // The shown entries are columns 3, 5 and 7; the focus starts on the first of them.
    EXPECT_EQ(focused()->objectName(), u"LE3"_s);
    type(u"https://reale.example.test"_s);
    press(Qt::Key_Tab);
    type(u"https://prova.example.test"_s);
    press(Qt::Key_Tab);
    type(u"https://www.example.test"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());

    const TableRecord stored = loadConfig(webConfigPath(folders()));
    EXPECT_EQ(stored.Text[3], u"https://reale.example.test"_s);
    EXPECT_EQ(stored.Text[5], u"https://prova.example.test"_s);
    EXPECT_EQ(stored.Text[7], u"https://www.example.test"_s);
    // Column 4 sits between two shown entries and stays as empty as the created blank record had
    // it.
    EXPECT_EQ(stored.Text[4], u""_s);
    EXPECT_EQ(TempProgramFolder::readBytes(applConfigPath(folders())), applBefore);

    // Entries the screen does not show survive its next save.
    TableRecord edited = stored;
    // Column 9 is written to the file directly, and reopening reloads it, so the next save must
    // carry it over unchanged.
    edited.Text[9] = u"nascosta"_s;
    saveConfig(webConfigPath(folders()), edited);
    open(screen);
    clickInto(child(&screen, u"LE7"_s));
    retype(u"https://altro.example.test"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(loadConfig(webConfigPath(folders())).Text[9], u"nascosta"_s);
    EXPECT_EQ(loadConfig(webConfigPath(folders())).Text[7], u"https://altro.example.test"_s);
}

TEST_F(SettingsScreenTest, BrowsingForTheProgramAndTheFoldersLeavesTheWorkingFolderAlone)
{
    // Captured before any dialog opens; a file dialog must not change the process working folder,
    // as the end of the test checks.
    const QString workingFolder = QDir::currentPath();
    QDir(folder.path(u"FIRMA"_s)).mkpath(u"."_s);
    QDir(folder.path(u"FIRMA/DAFIRMARE"_s)).mkpath(u"."_s);
    TempProgramFolder::writeBytes(folder.path(u"FIRMA/FirmaVerifica.exe"_s), "program");
    TempProgramFolder::writeBytes(folder.path(u"FIRMA/DAFIRMARE/segnaposto.txt"_s), "x");

    TFPERCORSI screen(context);
    open(screen);
    // setText fills the fields without the operator checks; the browse buttons start from these
    // values.
    child<QLineEdit>(&screen, u"LE0"_s)->setText(folder.path(u"FIRMA/FirmaVerifica.exe"_s));
    child<QLineEdit>(&screen, u"LE1"_s)->setText(folder.path(u"FIRMA/DAFIRMARE/"_s));

    QString startedIn;
    // Set up before the click so its zero-delay poll runs inside the dialog's own exec loop and
    // answers it; click() returns only afterwards.
    WhenModal<QFileDialog> chooseProgram([&](QFileDialog *dialog) {
        EXPECT_TRUE(dialog->filter().testFlag(QDir::Writable)) << "read-only files are not offered";
        startedIn = QDir(dialog->directory()).absolutePath();
        typeFileName(dialog, folder.path(u"FIRMA/FirmaVerifica.exe"_s));
    });
    button(screen, u"BLE0"_s)->click();
    // seen() confirms the dialog came up and was answered; otherwise the test stops here.
    ASSERT_TRUE(chooseProgram.seen());
    backTo(screen);
    EXPECT_EQ(startedIn, QDir(folder.path(u"FIRMA"_s)).absolutePath()) << "starts from the current value";
    // The chosen path comes back with native separators, so on Windows the slashes of folder.path
    // become backslashes.
    EXPECT_EQ(text(&screen, u"LE0"_s), QDir::toNativeSeparators(folder.path(u"FIRMA/FirmaVerifica.exe"_s)));

    WhenModal<QFileDialog> chooseFolder([&](QFileDialog *dialog) {
        startedIn = QDir(dialog->directory()).absolutePath();
        // For the folder button a file inside the folder is chosen, and the field ends up holding
        // that file's folder with a trailing separator.
        typeFileName(dialog, folder.path(u"FIRMA/DAFIRMARE/segnaposto.txt"_s));
    });
    button(screen, u"BLE1"_s)->click();
    ASSERT_TRUE(chooseFolder.seen());
    backTo(screen);
    // LE1 ended in a separator, so the dialog starts in DAFIRMARE itself; LE0 held a file, so that
    // dialog started in the file's folder FIRMA.
    EXPECT_EQ(startedIn, QDir(folder.path(u"FIRMA/DAFIRMARE"_s)).absolutePath());
    EXPECT_EQ(text(&screen, u"LE1"_s),
              QDir::toNativeSeparators(folder.path(u"FIRMA/DAFIRMARE"_s)) + QDir::separator());
    EXPECT_EQ(QDir::currentPath(), workingFolder);

    // A choice counts as the operator's input: the screen confirms it.
    clickInto(child(&screen, u"LE2"_s));
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
    // Text[0] holds exactly what the browse put in LE0, native separators included.
    EXPECT_EQ(loadConfig(applConfigPath(folders())).Text[0],
              QDir::toNativeSeparators(folder.path(u"FIRMA/FirmaVerifica.exe"_s)));
}

namespace {

// Adds a seeded company profile and a label lookup for TFCAMBIAPSW.
class PasswordScreenTest : public SettingsScreenTest {
protected:
    // 105 characters: the part past the hundredth goes to the second field.
    const QString address = u"https://telematico.example.test/TelematicoFunzioniDiAccessoWEB/"
                            u"FunzioniDiAccessoAutServlet?UC=1&SC=1&ST=1"_s;

    // Writes a profile with fixed values, the given change date and the long address split by
    // setPasswordPageAddress. It returns what loadCompanyProfile reads back, so comparisons use
    // the stored form of every field.
    CompanyRecord storedProfile(const QString &changeDate)
    {
        CompanyRecord record = CompanyRecord::blank();
        record.ExciseCode = u"IT00BGA00123Z"_s;
        record.CompanyName = u"Birrificio"_s;
        record.TelematicUserName = u"01234567897-001"_s;
        record.TelematicPassword = u"Vecchia2015"_s;
        record.PasswordChangeDate = changeDate;
        record.MeterType = u"E"_s;
        record.LitreRounding = u"A"_s;
        setPasswordPageAddress(record, address);
        saveCompanyProfile(folders(), record);
        return loadCompanyProfile(folders());
    }

    QLabel *label(QDialog &screen, const QString &name) { return child<QLabel>(&screen, name); }
};

} // namespace

TEST_F(PasswordScreenTest, TheNoticeDependsOnTheDaysSinceTheLastChange)
{
    // One screen object is opened once per case and rejected after it, so each open must reload
    // the profile written just before.
    TFCAMBIAPSW screen(context);
    struct Case {
        int days;
        QString shown;
        QString text;
    };
    // The expected texts imply a 90-day term: 0 days leaves 90, 81 days leaves 90 − 81 = 9 and
    // shows the near-expiry label, and 91 days is past the term.
    const Case cases[] = {
        {0, u"LTEMPO"_s, u"La password scadrà tra 90 giorni"_s},
        {81, u"LQUASI"_s, u"La password scadrà tra 9 giorni"_s},
        {91, u"LSCADUTA"_s, u"La Password è SCADUTA"_s},
    };
    for (const Case &c : cases) {
        // The change date is counted back from the fixed day 30/06/2015 and written as dd/MM/yyyy,
        // so 81 days back gives 10/04/2015.
        storedProfile(clock.today().addDays(-c.days).toString(u"dd/MM/yyyy"_s));
        open(screen);
        for (const QString &name : {u"LTEMPO"_s, u"LQUASI"_s, u"LSCADUTA"_s})
            EXPECT_EQ(label(screen, name)->isVisible(), name == c.shown) << c.days << name.toStdString();
        EXPECT_EQ(label(screen, c.shown)->text(), c.text) << c.days;
        screen.reject();
    }

    // No change recorded yet: no notice at all.
    storedProfile(QString());
    open(screen);
    for (const QString &name : {u"LTEMPO"_s, u"LQUASI"_s, u"LSCADUTA"_s})
        EXPECT_FALSE(label(screen, name)->isVisible()) << name.toStdString();
}

TEST_F(PasswordScreenTest, TheNewPasswordIsStoredProtectedWithTheDateAndTheAddressJoinedAndSplit)
{
    // These asserts keep the address long enough to need the second field. With 105 characters,
    // the first 100 go to PasswordPageAddress and the last 5 to PasswordPageAddress2.
    ASSERT_GT(address.size(), 100);
    ASSERT_LE(address.size(), 117);
    const CompanyRecord before = storedProfile(u"01/03/2015"_s);
    TFCAMBIAPSW screen(context);
    open(screen);
    EXPECT_EQ(text(&screen, u"DENOM2"_s), address) << "the two parts joined";
    EXPECT_EQ(text(&screen, u"INDIR2"_s), u"01234567897-001"_s);
    EXPECT_EQ(text(&screen, u"OLDCITTA2"_s), u"Vecchia2015"_s);
    EXPECT_EQ(text(&screen, u"OLDC_A_P2"_s), u"01/03/2015"_s);
    // The new change date starts as today's date from the fixed clock.
    EXPECT_EQ(text(&screen, u"C_A_P2"_s), u"30/06/2015"_s);
    EXPECT_EQ(focused()->objectName(), u"CITTA2"_s);

    // The focus starts on the new password field, so the typing lands there.
    type(u"Nuova-2015"_s);
    press(Qt::Key_Tab);
    // The date is typed as eight digits and stored with slashes, so 29062015 becomes 29/06/2015.
    retype(u"29062015"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
    // No warning at all, because "Nuova-2015" has 10 characters, past the 8-character threshold
    // warned about in the next test.
    EXPECT_TRUE(op.messages().empty());

    const QString path = companyProfilePath(folders());
    const CompanyRecord stored = loadCompanyProfile(folders());
    EXPECT_EQ(stored.TelematicPassword, u"Nuova-2015"_s);
    EXPECT_EQ(stored.PasswordChangeDate, u"29/06/2015"_s);
    EXPECT_EQ(stored.PasswordPageAddress, address.left(100));
    EXPECT_EQ(stored.PasswordPageAddress2, address.mid(100));
    // The raw file must not contain the new password in clear. The record read straight from the
    // file, without loadCompanyProfile, holds a value SecretBox::isProtected recognises, while the
    // loaded record shows the clear text.
    EXPECT_FALSE(TempProgramFolder::readBytes(path).contains("Nuova-2015"));
    EXPECT_TRUE(SecretBox::isProtected(TypedRecordFile<CompanyRecord>(path).readAll().front().TelematicPassword.trimmed()));
    // Every other field as it was.
    CompanyRecord expected = before;
    expected.TelematicPassword = stored.TelematicPassword;
    expected.PasswordChangeDate = stored.PasswordChangeDate;
    // Comparing the padded byte images catches any other field the save changed.
    EXPECT_EQ(layout::toBytes(layout::padded(stored)), layout::toBytes(layout::padded(expected)));
    EXPECT_EQ(context.gate.CurrentCompany.TelematicPassword, u""_s) << "the gate does not run";
}

TEST_F(PasswordScreenTest, AShortOrEmptyPasswordIsOnlyAWarningAndAWrongDateIsRefused)
{
    storedProfile(u"01/03/2015"_s);
    TFCAMBIAPSW screen(context);
    open(screen);
    // Tab leaves the password field empty.
    press(Qt::Key_Tab);
    // 31 February does not exist, so leaving the date keeps the focus there; it adds nothing to
    // the operator texts checked below.
    retype(u"31022015"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"C_A_P2"_s) << "no such day";
    retype(u"30062015"_s);
    press(Qt::Key_Tab);
    // The only text recorded is the short-password warning, with an empty password counting as
    // fewer than 8 characters; the save still goes ahead.
    EXPECT_EQ(op.texts(), QStringList{u"Attenzione: la nuova password ha meno di 8 caratteri"_s});
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(loadCompanyProfile(folders()).TelematicPassword, u""_s);
    EXPECT_EQ(loadCompanyProfile(folders()).PasswordChangeDate, u"30/06/2015"_s);
}

TEST_F(PasswordScreenTest, TheWebButtonOpensTheAddressAndAMissingProfileClosesTheScreen)
{
    storedProfile(u"01/03/2015"_s);
    // The probe is created before the screen and catches https, the scheme of the stored address.
    BrowserProbe browser;
    TFCAMBIAPSW screen(context);
    open(screen);
    button(screen, u"BWEB"_s)->click();
    ASSERT_EQ(browser.opened.size(), 1);
    // The URL handed over is the two stored parts joined back into the full 105-character address.
    EXPECT_EQ(browser.opened.front().toString(), address);
    screen.reject();

    // With the profile file deleted, showing the screen again makes it close itself once events
    // are processed.
    QFile::remove(companyProfilePath(folders()));
    screen.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.isVisible());
}

TEST_F(PasswordScreenTest, TheWebButtonOpensNothingButAWebAddress)
{
    // Addresses another program (or person) wrote into UTENTE.001: the desktop would run them.
    for (const QString &stored : {u"/usr/bin/xterm"_s, u"file:///usr/bin/xterm"_s, u"smb://server/share/run.desktop"_s,
                                  u"javascript:alert(1)"_s}) {
        SCOPED_TRACE(stored.toStdString());
        CompanyRecord record = storedProfile(u"01/03/2015"_s);
        setPasswordPageAddress(record, stored);
        saveCompanyProfile(folders(), record);
        // The probe claims every scheme involved, http and https included, so any address the
        // button did pass on would be recorded.
        BrowserProbe anything({u"file"_s, u"smb"_s, u"javascript"_s, u"http"_s, u"https"_s});
        TFCAMBIAPSW screen(context);
        open(screen);
        // Messages from opening are cleared so the checks below see only what the button produced.
        op.clear();
        button(screen, u"BWEB"_s)->click();
        EXPECT_TRUE(anything.opened.isEmpty());
        ASSERT_EQ(op.texts().size(), 1);
        EXPECT_TRUE(op.texts().front().startsWith(u"INDIRIZZO NON APERTO: SI APRONO SOLO INDIRIZZI WEB"_s));
        // The single message starts with the refusal text and ends with the refused address
        // itself.
        EXPECT_TRUE(op.texts().front().endsWith(stored));
        screen.reject();
    }
}

#include "settings_screens_test.moc"
