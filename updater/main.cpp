#include "recordstore/folders.h"
#include "recordstore/settings.h"
#include "ui/message_box_operator.h"
#include "updater/AGGIORNA.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

// VUZORADADIRUV: installs the published VELARDO next to itself, and the published version
// file and change description in the folder it is started from (VELARDO's program folder).
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Procedura di aggiornamento"));

    const QString workingFolder = QDir::currentPath();
    const Settings settings(Folders::forProgramFolder(workingFolder));
    MessageBoxOperator op;
    TFAGGIORNA window(UpdateSource::fromSettings(settings), UpdateTargets::at(QCoreApplication::applicationDirPath(), workingFolder), op,
                      [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    op.setParent(&window);
    window.show();
    return app.exec();
}
