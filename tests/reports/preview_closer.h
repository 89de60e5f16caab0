#pragma once

// Closes a report preview as soon as it is up, remembering how many pages it showed and in
// which orientation: lets a screen test run a report without an operator at the preview.

#include <QApplication>
#include <QObject>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

// Closes the report preview as soon as it is up, remembering how many pages it showed.
class PreviewCloser : public QObject {
public:
    PreviewCloser() { schedule(); }

    bool seen() const { return m_seen; }
    int pages() const { return m_pages; }
    bool landscape() const { return m_landscape; }

private:
    void schedule()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    void poll()
    {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            schedule();
            return;
        }
        m_seen = true;
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
            m_pages = preview->pageCount();
        m_landscape = dialog->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        dialog->reject();
    }

    bool m_seen = false;
    int m_pages = -1;
    bool m_landscape = false;
};

