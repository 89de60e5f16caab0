#pragma once

// The main window: created first, it sets up the folders and the installation files, holds
// the menu and the status bar, and each time it becomes the active window again (after
// start-up and after every screen closes) checks for a newer program version.

#include "shell/menu_table.h"

#include <QMainWindow>

#include <functional>

struct AppContext;
class QAction;
class QLabel;
class ScreenRegistry;

class TFPRINCIPALE : public QMainWindow {
    Q_OBJECT

public:
    // Runs the creation steps; IoError when a data folder or installation file cannot be made.
    TFPRINCIPALE(AppContext &context, const ScreenRegistry &screens, QWidget *parent = nullptr);

    // What runs after the version check at every activation (the period reminder).
    void setAfterVersionCheck(std::function<void()> hook) { m_afterVersionCheck = std::move(hook); }

    // Runs one menu command as its menu entry would.
    void runCommand(const MenuCommand &command);
    // The menu entry of a command (hidden ones included); nullptr for an unknown caption.
    QAction *commandAction(const QString &caption) const;
    QString statusText() const;
    // Rebuilds the status bar from UTENTE.001 (runs the command gate).
    void rebuildStatusBar();

Q_SIGNALS:
    // Emitted when the steps run at an activation are over (tests wait for it).
    void activationFinished();

protected:
    bool event(QEvent *event) override;
    // Starts VUZORADADIRUV (next to this program) in the program folder and ends the program.
    virtual void startUpdaterAndQuit();

private:
    void buildMenu();
    void runActivation();
    void runAfterVersionCheck();

    AppContext &m_context;
    const ScreenRegistry &m_screens;
    QLabel *m_statusLabel = nullptr;
    std::function<void()> m_afterVersionCheck;
    std::vector<std::pair<const MenuCommand *, QAction *>> m_actions;
    // An activation is due at the next WindowActivate: set at start and whenever the window
    // loses the focus to something other than the messages of the activation itself.
    bool m_activationDue = true;
    bool m_activationRunning = false;
};
