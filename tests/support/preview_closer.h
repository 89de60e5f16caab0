/*
 * Polls from zero-delay timers until the active modal widget is a print preview dialog, then
 * records its title, page count and orientation and rejects it. It must exist before the preview
 * is opened, so that a pending timer fires inside the dialog's own event loop.
 */
#pragma once

#include <QApplication>
#include <QObject>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

// Closes the report preview as soon as it is up, remembering its title, how many pages it
// showed and its orientation.
class PreviewCloser : public QObject {
public:
    PreviewCloser() { schedule(); }

    bool seen() const { return m_seen; }
    int pages() const { return m_pages; }
    bool landscape() const { return m_landscape; }
    QString title() const { return m_title; }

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
        m_title = dialog->windowTitle();
        if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
            m_pages = preview->pageCount();
        m_landscape = dialog->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        dialog->reject();
    }

    bool m_seen = false;
    // Stays -1 if the dialog has no preview widget.
    int m_pages = -1;
    bool m_landscape = false;
    QString m_title;
};
