/*
 * Implements the Operator's three prompts as modal message boxes over the stored parent, each
 * titled with the application's display name.
 */
#include "ui/message_box_operator.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString title()
{
    return QApplication::applicationDisplayName();
}

} // namespace

void MessageBoxOperator::info(const QString &text)
{
    QMessageBox::information(m_parent, title(), text, QMessageBox::Ok);
}

bool MessageBoxOperator::warning(const QString &text)
{
    // Only the Ok button gives true; Ok is the default button.
    return QMessageBox::warning(m_parent, title(), text, QMessageBox::No | QMessageBox::Ok, QMessageBox::Ok)
        == QMessageBox::Ok;
}

bool MessageBoxOperator::question(const QString &text)
{
    return QMessageBox::question(m_parent, title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}
