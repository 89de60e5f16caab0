/*
 * Builds the main window: it creates the folders, sizes the work area for list screens, builds the
 * menus from the command table and fills the status bar. Each action runs its command through
 * runMenuCommand with hooks that open screens, addresses and the signing program and refresh the
 * status bar. event() tracks activation: after a deactivation, the next activation schedules
 * runActivation(). That call checks for a newer version and offers the update, otherwise running
 * m_afterVersionCheck and emitting activationFinished().
 */
#include "shell/UPRINCIPALE.h"

#include "recordstore/default_tables.h"
#include "recordstore/company_profile.h"
#include "recordstore/io_error.h"
#include "ui/app_context.h"
#include "shell/command_dispatch.h"
#include "shell/screen_registry.h"
#include "shell/status_bar.h"
#include "shell/version_check.h"
#include "telematic/signing_program.h"
#include "ui/error_handler.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include <map>

namespace {

const QString Caption = QStringLiteral("Telematizzazione delle accise per i Microbirrifici (ALCOMB)");
const QString UpdateOffer = QStringLiteral("E'disponibile un nuovo aggiornamento - premi \"OK\" per AGGIORNARE ");
// Tooltips stay visible for 7 seconds.
constexpr int HintMilliseconds = 7000;

} // namespace

TFPRINCIPALE::TFPRINCIPALE(AppContext &context, const ScreenRegistry &screens, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_screens(screens)
{
    setObjectName(QStringLiteral("FPRINCIPALE"));

    // The data folders and the temporary folder (the program folder is the working folder).
    m_context.folders.create();

    // List screens never grow beyond the screen less a margin.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // A 1920 by 1080 screen gives a work area of 1870 by 980.
        m_context.run.ScreenWorkWidth = screen->size().width() - 50;
        m_context.run.ScreenWorkHeight = screen->size().height() - 100;
    }

    setWindowTitle(Caption);
    setFont(QFont(QStringLiteral("Trebuchet MS")));
    setToolTipDuration(HintMilliseconds);
    resize(830, 600);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Almost opaque: 250 parts of 255.
    setWindowOpacity(250.0 / 255.0);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("IMMAGINE"));
    picture->setScaledContents(true);
    const QString picturePath = QDir(m_context.folders.program).absoluteFilePath(QStringLiteral("ALCOMB.jpg"));
    // A missing picture leaves the central label empty instead of failing.
    if (QFileInfo(picturePath).isFile())
        picture->setPixmap(QPixmap(picturePath));
    setCentralWidget(picture);

    buildMenu();

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("STATUSBAR"));
    statusBar()->addWidget(m_statusLabel, 1);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background-color: #800000; } "
                                              "QStatusBar QLabel { color: white; }"));

    // Installation files: the shipped table structures and the blank company profile.
    installDefaultTableFiles(m_context.folders);
    createBlankProfileIfMissing(m_context.folders);
    rebuildStatusBar();
}

void TFPRINCIPALE::buildMenu()
{
    // Menus are keyed by their path of captions: a top menu by its own caption, a submenu by its
    // parent's path plus its own caption.
    std::map<QStringList, QMenu *> menus;
    bool first = true;
    for (const QString &caption : topMenuCaptions()) {
        if (!first)
            menuBar()->addSeparator();
        first = false;
        menus[QStringList{caption}] = menuBar()->addMenu(caption);
    }

    for (const MenuCommand &command : menuCommands()) {
        QAction *action = nullptr;
        if (command.hidden) {
            // Not shown in any menu, yet it must work: a hidden menu entry would be disabled
            // by Qt, so the command is an action of the window reached by its key sequence.
            action = new QAction(command.caption, this);
            action->setShortcut(QKeySequence(command.hiddenShortcut));
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        } else if (command.path.isEmpty()) {
            menuBar()->addSeparator();
            action = menuBar()->addAction(command.caption);
        } else {
            // Submenus appear where their first command stands in the table.
            QMenu *&menu = menus[command.path];
            if (!menu) {
                // std::map::at throws when the parent path is absent, so a submenu's parent must
                // appear earlier in the table or be a top menu.
                QMenu *outer = menus.at(command.path.mid(0, command.path.size() - 1));
                menu = outer->addMenu(command.path.last());
            }
            action = menu->addAction(command.caption);
        }
        // Enabled only when m_screens.hasAll accepts the screens this command opens.
        action->setEnabled(m_screens.hasAll(screensOpenedBy(command)));
        // The command is captured and stored by address, so the entries of menuCommands() must
        // outlive the window.
        connect(action, &QAction::triggered, this, [this, &command] { runCommand(command); });
        m_actions.emplace_back(&command, action);
    }
}

QAction *TFPRINCIPALE::commandAction(const QString &caption) const
{
    for (const auto &[command, action] : m_actions) {
        // Returns the first action whose command has this caption, or null when none matches.
        if (command->caption == caption)
            return action;
    }
    return nullptr;
}

QString TFPRINCIPALE::statusText() const
{
    return m_statusLabel->text();
}

void TFPRINCIPALE::rebuildStatusBar()
{
    m_statusLabel->setText(refreshStatusBar(m_context));
}

void TFPRINCIPALE::runCommand(const MenuCommand &command)
{
    CommandHooks hooks;
    hooks.runGate = [this] {
        return RunCommandGate(m_context.folders, m_context.settings, m_context.clock, m_context.op, m_context.gate);
    };
    hooks.openScreen = [this](ScreenId id) { m_screens.open(id, m_context, this); };
    hooks.openAddress = [](const QString &address) { QDesktopServices::openUrl(QUrl::fromUserInput(address)); };
    hooks.startProgram = [](const QString &program) { StartSigningProgram(program); };
    hooks.refreshStatusBar = [this] { rebuildStatusBar(); };

    guarded(this, [&] {
        runMenuCommand(command, {m_context.folders, m_context.clock, m_context.run, m_context.gate}, hooks);
    });
}

bool TFPRINCIPALE::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // The messages shown by the activation itself take and give back the focus; that is
        // not a new activation, and neither is a second WindowActivate without a loss between.
        if (m_activationDue && !m_activationRunning) {
            m_activationDue = false;
            m_activationRunning = true;
            // Deferred to the event loop, so the activation event completes before any message box
            // opens.
            QTimer::singleShot(0, this, &TFPRINCIPALE::runActivation);
        }
        break;
    case QEvent::WindowDeactivate:
        if (!m_activationRunning)
            m_activationDue = true;
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TFPRINCIPALE::runActivation()
{
    bool offer = false;
    guarded(this, [&] {
        offer = newerVersionPublished(m_context.folders, m_context.settings.updateSiteUrl(), m_context.clock);
    });
    // The update starts only when a newer version is reported and the operator accepts the
    // warning; otherwise the normal follow-up runs.
    if (offer && m_context.op.warning(UpdateOffer)) {
        // Cleared before quitting, since activationFinished is not emitted on this path.
        m_activationRunning = false;
        startUpdaterAndQuit();
        return;
    }
    runAfterVersionCheck();
    // Cleared only after the follow-up work, so the focus changes caused by its messages cannot
    // start another activation.
    m_activationRunning = false;
    Q_EMIT activationFinished();
}

void TFPRINCIPALE::runAfterVersionCheck()
{
    if (m_afterVersionCheck)
        guarded(this, m_afterVersionCheck);
}

void TFPRINCIPALE::startUpdaterAndQuit()
{
    // The program ends even when the updater cannot be started.
    const QString program = m_context.folders.program;
    // The updater starts detached, with the program folder as its working folder, so it outlives
    // this process.
    QProcess::startDetached(updaterProgramPath(program), {}, program);
    QCoreApplication::quit();
}
