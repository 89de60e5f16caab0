/*
 * Starts the application: builds the shared AppContext, registers the screens, creates the main
 * window and runs the Qt event loop until the last window closes.
 */
#include "movements/period_reminder.h"
#include "recordstore/clock.h"
#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "shell/UPRINCIPALE.h"
#include "ui/app_context.h"
#include "shell/screen_registry.h"
#include "ui/message_box_operator.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VELARDO"));

    SystemClock clock;
    MessageBoxOperator op;
    const Folders folders = Folders::forProgramFolder(QDir::currentPath());
    // Folders and Settings follow the working directory at start-up, not the folder of the
    // executable.
    AppContext context{folders, Settings(folders), clock, op, {}, {}};

    ScreenRegistry screens;
    registerBuiltScreens(screens);

    std::unique_ptr<TFPRINCIPALE> window;
    // Creating the window makes the data folders and installation files; an IoError there is shown
    // in a message box with no parent and ends the program with exit code 1.
    try {
        window = std::make_unique<TFPRINCIPALE>(context, screens);
    } catch (const IoError &error) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), error.message());
        return 1;
    }
    op.setParent(window.get());
    // At every activation, once the version check is over: the excise period left without its
    // summary (record E).
    window->setAfterVersionCheck([&context] { CheckPeriodReminder(context.folders, context.clock, context.op); });
    window->show();
    return app.exec();
}
