#pragma once

#include "recordstore/io_error.h"

#include <utility>

class QWidget;

// Shows an input/output failure in the standard error dialog, with the operating system's text.
void showIoError(QWidget *parent, const IoError &error);

// Runs one operator action. An IoError aborts the action: it is shown in the standard error
// dialog and the result is false. Any other exception is a fault and goes on.
template <class F>
bool guarded(QWidget *parent, F &&action)
{
    try {
        std::forward<F>(action)();
        return true;
    } catch (const IoError &error) {
        showIoError(parent, error);
        return false;
    }
}
