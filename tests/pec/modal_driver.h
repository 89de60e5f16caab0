#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on each modal dialog of type T as soon as it is up, as the operator at the screen would,
// and counts them. The dialog's own event loop runs the poll, so no time passes waiting; the
// driver stops polling when it goes out of scope.
template <class T>
class ModalDriver : public QObject {
public:
    explicit ModalDriver(std::function<void(T *)> act) : m_act(std::move(act)) { schedule(); }

    int seen() const { return m_seen; }

private:
    void schedule()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    void poll()
    {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_current) {
            schedule();
            return;
        }
        ++m_seen;
        m_current = dialog;
        schedule(); // nested dialogs opened by the action are handled too
        m_act(dialog);
        m_current = nullptr;
    }

    std::function<void(T *)> m_act;
    T *m_current = nullptr;
    int m_seen = 0;
};
