/*
 * Shows an IoError's message in a critical box titled with the application's name.
 */
#include "ui/error_handler.h"

#include <QApplication>
#include <QMessageBox>

void showIoError(QWidget *parent, const IoError &error)
{
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), error.message());
}
