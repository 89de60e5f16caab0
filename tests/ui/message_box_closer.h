#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

// Answers the next modal message box as soon as it is up, remembering what it said. The box's
// own event loop runs the poll, so no time passes waiting; a closer that sees no box cancels its
// poll when it goes out of scope.
class MessageBoxCloser : public QObject {
public:
    MessageBoxCloser() { schedule(); }

    bool seen() const { return m_seen; }
    QString text() const { return m_text; }
    QMessageBox::Icon icon() const { return m_icon; }

private:
    void schedule()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            schedule();
            return;
        }
        m_seen = true;
        m_text = box->text();
        m_icon = box->icon();
        box->done(QMessageBox::Ok);
    }

    bool m_seen = false;
    QString m_text;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
};
