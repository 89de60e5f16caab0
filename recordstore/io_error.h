#pragma once

#include <QString>
#include <stdexcept>

// An input/output failure: a file that cannot be opened, read, written, created or
// deleted. It aborts the operation in progress; the screen's action handler shows it
// in the standard error dialog. The message carries the operating system's text.
class IoError : public std::runtime_error {
public:
    explicit IoError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};
