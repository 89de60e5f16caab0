#include "recordstore/folders.h"
#include "recordstore/io_error.h"
#include "ui/message_box_operator.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VELARDO"));

    try {
        Folders::forProgramFolder(QDir::currentPath()).create();
    } catch (const IoError &error) {
        QMessageBox::critical(nullptr, QStringLiteral("VELARDO"), error.message());
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Telematizzazione delle accise per i Microbirrifici (ALCOMB)"));
    window.resize(830, 600);
    window.show();
    return app.exec();
}
