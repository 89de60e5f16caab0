/*
 * Tests the main window class TFPRINCIPALE against a temporary program folder: the setup on first
 * start, the version check run on activation, the update offer, and the menu built from the
 * command table. The MainWindowTest fixture builds its AppContext lazily from the folders, a fixed
 * clock and an operator. A test can therefore swap the operator or register screens before
 * createWindow. Each test tells that the asynchronous check has finished by counting the
 * after-version-check callbacks, and it chooses the update site by rewriting the settings file
 * before the window exists.
 */
#include "recordstore/clock.h"
#include "recordstore/company_profile.h"
#include "recordstore/dates.h"
#include "recordstore/default_tables.h"
#include "shell/UPRINCIPALE.h"
#include "ui/app_context.h"
#include "shell/screen_registry.h"
#include "shell/version_file.h"
#include "support/scripted_operator.h"
#include "update_site.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixed day shared by the clock and by the dates the test sites publish. "Later" and "same"
// versions are measured against it; for example, Today.addDays(1) is 11 March 2015, one day after
// the installed date written on the first activation.
const QDate Today(2015, 3, 10);

// A main window that records the start of the updater instead of ending the test program.
class TestMainWindow : public TFPRINCIPALE {
public:
    using TFPRINCIPALE::TFPRINCIPALE;
    // Counts calls to the overridden startUpdaterAndQuit. Tests can then expect 1 after an
    // accepted offer, or 0, while the test program keeps running.
    int updaterStarts = 0;

protected:
    // Only counts and quits nothing, so the test can still inspect the window and the callback
    // count after an accepted offer.
    void startUpdaterAndQuit() override { ++updaterStarts; }
};

// An operator who sees real message boxes and answers No as soon as each one has the focus.
// When a box closes, the focus goes back to the main window, as the desktop would do.
class DialogOperator final : public Operator {
public:
    // Every text passed to info, warning or question, in order. A size above 1 after one
    // activation shows that the offer was made again.
    QStringList texts;
    // QPointer, so a window destroyed before a box closes reads as null and is skipped.
    QPointer<QWidget> returnFocusTo;

    // All three messages go through the same real box; info drops the Ok/No result.
    void info(const QString &text) override { show(text); }
    bool warning(const QString &text) override { return show(text); }
    bool question(const QString &text) override { return show(text); }

private:
    // Shows a real modal box so that the main window really loses the focus and gets it back. The
    // result is true only when exec ends with Ok; the timer answers No.
    bool show(const QString &text)
    {
        texts << text;
        QMessageBox box(QMessageBox::Warning, u"VELARDO"_s, text, QMessageBox::Ok | QMessageBox::No);
        // The timer lives for one box. It checks every 10 ms and answers only once the box is the
        // active window, so the window has really seen the focus loss before the box closes.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &box, [&box] {
            if (box.isActiveWindow())
                box.done(QMessageBox::No);
        });
        answer.start(10);
        // exec runs a nested event loop, which is what lets the timer fire while the box is open.
        const bool ok = box.exec() == QMessageBox::Ok;
        if (returnFocusTo)
            returnFocusTo->activateWindow();
        return ok;
    }
};

// A program folder that starts empty except for the settings file, which points the version
// check at a site on this machine.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs before every test. The temp folder is placed inside the temporary directory, so the
    // directory's removal also removes it. The site defaults to a closed port, so a check started
    // by a test that does not care about updates finds nothing to offer.
    MainWindowTest()
    {
        m_folders = Folders::forProgramFolder(m_dir.path());
        m_folders.temp = QDir(m_dir.path()).absoluteFilePath(u"TEMP_VELARDO"_s);
        pointUpdateSiteTo(UpdateSite::closedPortUrl());
    }

    // Can be called again after construction; it overwrites the same "Aggiornamenti/Sito" key. It
    // has effect only before the window reads the settings.
    void pointUpdateSiteTo(const QString &url)
    {
        // Makes sure the general data folder exists before the ini file is written into it.
        QDir().mkpath(m_folders.generalData);
        QSettings ini(m_folders.generalDataFile(Settings::fileName()), QSettings::IniFormat);
        ini.setValue(u"Aggiornamenti/Sito"_s, url);
        // Flushes to disk now, so a Settings object built afterwards from the same folders reads
        // the new URL.
        ini.sync();
    }

    // Built on the first call only, capturing *m_operator at that moment. Setting m_operator after
    // the window exists therefore changes nothing; the dialog test swaps it before createWindow.
    AppContext &context()
    {
        if (!m_context)
            m_context.reset(new AppContext{m_folders, Settings(m_folders), m_clock, *m_operator, {}, {}});
        return *m_context;
    }

    // The program's own screens are registered unless a test builds its registry by hand.
    std::unique_ptr<TestMainWindow> createWindow(bool programScreens = true)
    {
        if (programScreens)
            registerBuiltScreens(m_screens);
        auto window = std::make_unique<TestMainWindow>(context(), m_screens);
        // The callback is the tests' only sign that a version check ran to its end.
        window->setAfterVersionCheck([this] { ++m_afterChecks; });
        return window;
    }

    // An ASSERT failing here returns only from this helper, but gtest still marks the test as
    // failed. The 15-second limit covers a slow or unreachable site.
    void showAndWaitForActivation(TestMainWindow &window, int expectedChecks)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_afterChecks == expectedChecks; }, 15000));
    }

    // Members are destroyed in reverse order. The context goes first, before the clock and
    // operator it refers to, and the temporary directory is removed last.
    QTemporaryDir m_dir;
    Folders m_folders;
    // The clock holds Today at 9:30.
    FixedClock m_clock{QDateTime(Today, QTime(9, 30))};
    ScriptedOperator m_op;
    // Points at the scripted operator unless a test redirects it before context() is first called.
    Operator *m_operator = &m_op;
    ScreenRegistry m_screens;
    std::unique_ptr<AppContext> m_context;
    // Number of times the after-version-check callback has run.
    int m_afterChecks = 0;
};

TEST_F(MainWindowTest, FirstStartSetsUpAnEmptyProgramFolder)
{
    // Building the window alone, without showing it, is expected to create the folders, tables and
    // profile checked below.
    auto window = createWindow();

    for (const QString &folder : {m_folders.generalData, m_folders.registers, m_folders.temp})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // Each default table name must have its ".STR" file in the general data folder.
    for (const QString &table : defaultTableNames())
        EXPECT_TRUE(QFileInfo::exists(m_folders.generalDataFile(table + u".STR"))) << table.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_folders.generalDataFile(u"CODLAVAGGI.TXT"_s)));

    // One blank profile, completed by the first gate run with the default password page.
    EXPECT_EQ(QFileInfo(companyProfilePath(m_folders)).size(), CompanyRecord::Size);
    const CompanyRecord profile = loadCompanyProfile(m_folders);
    // The blank profile must hold the default password page from the settings, and no excise code.
    EXPECT_EQ(passwordPageAddress(profile), defaultPasswordPageAddress(context().settings));
    EXPECT_EQ(profile.ExciseCode, QString());
    // The gate's three messages, in this order, are what a blank profile and unset paths produce.
    EXPECT_EQ(m_op.texts(), (QStringList{u"NON SONO STATI COMPILATI I DATI AZIENDALI"_s,
                                         u"NON SONO STATI INDICATI I PERCORSI DELLE APPLICAZIONI"_s,
                                         u"NON SONO STATI INDICATI I PERCORSI WEB"_s}));
    // Status text format: the native program folder, "   *** ", the excise code padded to 18
    // characters (all spaces when blank), then the meter label. A blank meter type yields "Mis.
    // Energetico".
    EXPECT_EQ(window->statusText(),
              QDir::toNativeSeparators(m_folders.program) + u"   *** " + QString(18, u' ') + u" - Mis. Energetico");

    EXPECT_EQ(window->windowTitle(), u"Telematizzazione delle accise per i Microbirrifici (ALCOMB)"_s);
    // Fixed starting size. The run state's work area is the primary screen minus 50 in width and
    // 100 in height; for example, 1920x1080 gives 1870x980.
    EXPECT_EQ(window->size(), QSize(830, 600));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(context().run.ScreenWorkWidth, screen.width() - 50);
    EXPECT_EQ(context().run.ScreenWorkHeight, screen.height() - 100);

    // The activation creates the installed version file with today; the site is unreachable,
    // so nothing is offered and nothing is said.
    EXPECT_FALSE(QFileInfo::exists(versionfile::installedPath(m_folders)));
    // Drops the construction messages, so only what the activation says is checked.
    m_op.clear();
    showAndWaitForActivation(*window, 1);
    EXPECT_EQ(versionfile::read(versionfile::installedPath(m_folders)), dates::fromDate(Today));
    // Joins with "|" so a failure shows every unexpected message.
    EXPECT_TRUE(m_op.texts().isEmpty()) << m_op.texts().join(u'|').toStdString();
    EXPECT_EQ(window->updaterStarts, 0);
}

TEST_F(MainWindowTest, EveryReturnToTheWindowRunsTheChecksAgainOnce)
{
    // The first activation gives one check, the baseline for the counts below.
    auto window = createWindow();
    showAndWaitForActivation(*window, 1);

    // A screen opened from the menu takes the focus and gives it back when it closes.
    QWidget screen;
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    screen.close();
    // Activated explicitly, because closing a plain widget does not by itself promise to give the
    // focus back to the window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Losing the focus and getting it back must run the checks exactly once more, for a total of
    // 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_afterChecks == 2; }, 15000));

    // Being activated again without having lost the focus is not a new return.
    QEvent activate(QEvent::WindowActivate);
    // A bare WindowActivate with no deactivation before it. The 50 ms wait lets any queued
    // reaction run before the count is checked.
    QApplication::sendEvent(window.get(), &activate);
    QTest::qWait(50);
    EXPECT_EQ(m_afterChecks, 2);
}

TEST_F(MainWindowTest, PublishedLaterVersionIsOfferedAndDeclined)
{
    UpdateSite site;
    // Published one day after Today, so the site holds a later version than the one installed on
    // this activation.
    site.publishDate(dates::fromDate(Today.addDays(1)));
    pointUpdateSiteTo(site.url());
    auto window = createWindow();
    m_op.clear();
    // Queued before the window shows, because the offer comes during the first activation.
    m_op.queueAnswer(false); // No

    showAndWaitForActivation(*window, 1);

    // Exactly one message, a Warning, which means the offer was asked once and nothing else was
    // said.
    ASSERT_EQ(m_op.messages().size(), 1u);
    EXPECT_EQ(m_op.messages()[0].kind, ScriptedOperator::Kind::Warning);
    EXPECT_EQ(m_op.messages()[0].text, u"E'disponibile un nuovo aggiornamento - premi \"OK\" per AGGIORNARE "_s);
    // Declining leaves the updater unstarted, yet the helper still saw the after-check callback
    // once.
    EXPECT_EQ(window->updaterStarts, 0);
}

TEST_F(MainWindowTest, TheOfferDialogItselfDoesNotStartAnotherActivation)
{
    UpdateSite site;
    site.publishDate(dates::fromDate(Today.addDays(1)));
    pointUpdateSiteTo(site.url());
    DialogOperator dialogs;
    // Must come before createWindow, because the context captures the operator when the window is
    // built.
    m_operator = &dialogs;
    auto window = createWindow();
    // Set once the window exists, so each closed box hands the focus back to it.
    dialogs.returnFocusTo = window.get();
    // Discards the construction messages, which also went through real boxes answered No.
    dialogs.texts.clear();

    showAndWaitForActivation(*window, 1);
    // Closing the message box gives the focus back to the window: not a return from a screen.
    QTest::qWait(300);
    EXPECT_EQ(m_afterChecks, 1);
    ASSERT_EQ(dialogs.texts.size(), 1) << "the offer was repeated";
    EXPECT_EQ(dialogs.texts.first().toStdString(), "E'disponibile un nuovo aggiornamento - premi \"OK\" per AGGIORNARE ");
    // The site must be asked only once, so the focus coming back after the box did not trigger
    // another check.
    EXPECT_EQ(site.requestCount(), 1);
}

TEST_F(MainWindowTest, AcceptedOfferStartsTheUpdaterInsteadOfTheReminder)
{
    UpdateSite site;
    site.publishDate(dates::fromDate(Today.addDays(1)));
    pointUpdateSiteTo(site.url());
    auto window = createWindow();
    m_op.clear();
    // Queued Ok. The test waits for the updater count rather than using the helper, because the
    // after-check callback is expected not to run.
    m_op.queueAnswer(true); // OK

    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->updaterStarts == 1; }, 15000));
    // Accepting starts the updater instead of the after-check callback, so the count stays 0.
    EXPECT_EQ(m_afterChecks, 0);
}

TEST_F(MainWindowTest, PublishedSameVersionOffersNothing)
{
    UpdateSite site;
    // Same date as Today, so the installed and published versions match.
    site.publishDate(dates::fromDate(Today));
    pointUpdateSiteTo(site.url());
    auto window = createWindow();
    m_op.clear();

    showAndWaitForActivation(*window, 1);
    // The site is still asked once; only the offer is absent.
    EXPECT_EQ(site.requestCount(), 1);
    EXPECT_TRUE(m_op.texts().isEmpty());
}

// Returns the captions of the non-separator actions, so comparisons do not depend on where
// separators sit.
QStringList captionsOf(const QList<QAction *> &actions)
{
    QStringList captions;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            captions << action->text();
    }
    return captions;
}

// Matches the caption exactly, including its "&". Returns null when no action has that text, or
// when the matching action has no submenu.
QMenu *menuNamed(const QList<QAction *> &actions, const QString &caption)
{
    for (QAction *action : actions) {
        if (action->text() == caption)
            return action->menu();
    }
    return nullptr;
}

TEST_F(MainWindowTest, MenuHoldsEveryCommandAndDisablesUnbuiltScreens)
{
    auto window = createWindow();
    const QList<QAction *> bar = window->menuBar()->actions();
    // The bar holds the table's top menus in order, followed by "&Info".
    EXPECT_EQ(captionsOf(bar), topMenuCaptions() << u"&Info"_s);

    QMenu *dati = menuNamed(bar, u"&Dati Aziendali"_s);
    ASSERT_NE(dati, nullptr);
    EXPECT_EQ(captionsOf(dati->actions()),
              (QStringList{u"&Protocolli Registri"_s, u"&Tipi di Birra prodotti"_s, u"&Dati Fiscali / Anagrafici"_s,
                           u"Re&gistra il Cambio Password"_s, u"&Registri Telematici"_s,
                           u"P&ercorsi di FirmaeVerifica (path)"_s, u"&Indirizzi Web delle Dogane"_s}));
    QMenu *produzioni = menuNamed(bar, u"&Produzioni / Lavaggi"_s);
    ASSERT_NE(produzioni, nullptr);
    EXPECT_EQ(captionsOf(produzioni->actions()).first(), u"Com&unicazioni preventive"_s);

    int shown = 0;
    for (const MenuCommand &command : menuCommands()) {
        SCOPED_TRACE(command.caption.toStdString());
        // Looks up each command's action by caption; every command in the table must have one.
        QAction *action = window->commandAction(command.caption);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), command.caption);
        // Enabled exactly when every screen the command can open is built (launchers need none).
        EXPECT_EQ(action->isEnabled(), m_screens.hasAll(screensOpenedBy(command)));
        // The entry sits in the menu its path names; a hidden one in none, reached by its keys.
        QList<QAction *> holder = bar;
        // Walks from the menu bar down through each submenu named in the command's path. An empty
        // path leaves the entry on the bar itself.
        for (const QString &menu : command.path) {
            QMenu *inner = menuNamed(holder, menu);
            ASSERT_NE(inner, nullptr);
            holder = inner->actions();
        }
        // Visible commands sit in the innermost menu of their path; hidden ones sit in none.
        EXPECT_EQ(holder.contains(action), !command.hidden);
        if (command.hidden) {
            EXPECT_FALSE(action->shortcut().isEmpty());
            // A hidden action is added to the window itself, so Qt can deliver its shortcut
            // without a menu entry.
            EXPECT_TRUE(window->actions().contains(action));
        }
        shown += command.hidden ? 0 : 1;
    }
    // Exactly two commands are hidden, the two marked as hidden in the menu table.
    EXPECT_EQ(shown, int(menuCommands().size()) - 2);
}

TEST_F(MainWindowTest, RegisteringAScreenEnablesItsCommands)
{
    // Only three screens are registered, with empty factories. Every other command stays disabled
    // unless it opens no screen.
    m_screens.add(ScreenId::FCANCMOVIM, [](AppContext &, QWidget *) {});
    m_screens.add(ScreenId::FSCEGLIMOVIMENTO, [](AppContext &, QWidget *) {});
    m_screens.add(ScreenId::FPRODUZIONE, [](AppContext &, QWidget *) {});
    auto window = createWindow(false);

    // Each of these three opens only one registered screen.
    EXPECT_TRUE(window->commandAction(u"Ca&ncella Richieste"_s)->isEnabled());
    EXPECT_TRUE(window->commandAction(u"C&ancella"_s)->isEnabled());
    EXPECT_TRUE(window->commandAction(u"&Nuova Produzione"_s)->isEnabled());
    // A selection that can end on the washing screen needs that one too.
    EXPECT_FALSE(window->commandAction(u"&Modifica dati non inviati"_s)->isEnabled());
    // Needs FLAVAGGIO, which is not registered.
    EXPECT_FALSE(window->commandAction(u"&Lavaggio"_s)->isEnabled());
}

TEST_F(MainWindowTest, CommandRunsTheGateAndOpensItsScreen)
{
    QStringList opened;
    // Records the run state's record number at the moment the screen opens, to show what the
    // command left there.
    m_screens.add(ScreenId::FPRODUZIONE, [&](AppContext &context, QWidget *) {
        opened << u"FPRODUZIONE "_s + QString::number(context.run.SelectedRecord.RecordNumber);
    });
    m_screens.add(ScreenId::FDATIAZIENDA, [&](AppContext &, QWidget *) { opened << u"FDATIAZIENDA"_s; });
    auto window = createWindow(false);
    // Set to a nonzero value so the reset below can be seen.
    context().run.SelectedRecord.RecordNumber = 9;

    // The company data are missing: the gate refuses and nothing opens.
    m_op.clear();
    // A gated command; the blank profile from first start makes the gate refuse.
    window->commandAction(u"&Nuova Produzione"_s)->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(m_op.texts().size(), 3);
    // The record number is expected to be reset to 0 even though no screen opened.
    EXPECT_EQ(context().run.SelectedRecord.RecordNumber, 0);

    // Without a gate the screen opens, and the company screen rebuilds the status bar after.
    CompanyRecord company = loadCompanyProfile(m_folders);
    company.ExciseCode = u"IT00ABA00001A"_s;
    company.MeterType = u"C"_s;
    saveCompanyProfile(m_folders, company);
    // An ungated command, and the only one that refreshes the status bar.
    window->commandAction(u"&Dati Fiscali / Anagrafici"_s)->trigger();
    EXPECT_EQ(opened, QStringList{u"FDATIAZIENDA"_s});
    // The 13-character code is padded to 18 characters. That gives 5 spaces, plus the space before
    // " - ", which makes six in all. Meter "C" gives "Contalitri".
    EXPECT_TRUE(window->statusText().endsWith(u"IT00ABA00001A      - Contalitri"_s));
}

} // namespace

TEST_F(MainWindowTest, HiddenCommandsWorkFromTheKeyboard)
{
    QStringList opened;
    m_screens.add(ScreenId::FSTRUTAB, [&](AppContext &, QWidget *) { opened << u"FSTRUTAB"_s; });
    m_screens.add(ScreenId::FCODICI, [&](AppContext &context, QWidget *) {
        opened << u"FCODICI "_s + context.run.CurrentTableCode;
    });
    auto window = createWindow(false);
    // Activated first, because window shortcuts are delivered only to the active window.
    showAndWaitForActivation(*window, 1);

    // Ctrl+Shift+S reaches the hidden "&Strutture" command, which opens FSTRUTAB.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+D reaches the hidden TA05-c command. Its changes set table code TA05C before
    // FCODICI opens.
    EXPECT_EQ(opened, (QStringList{u"FSTRUTAB"_s, u"FCODICI TA05C"_s}));
}
