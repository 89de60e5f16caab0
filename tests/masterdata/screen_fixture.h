#pragma once

// What the master-data screen tests share: a fresh program folder with the shipped table
// structures, a scripted operator, a clock standing on a fixed day, the AppContext the screens
// take, and the operator's hands: typing into the focused control, pressing keys, answering the
// next modal window.

#include "recordstore/clock.h"
#include "recordstore/code_table.h"
#include "recordstore/default_tables.h"
#include "ui/app_context.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs an action on the next modal window of type W as soon as it is up and active (in that
// window's own event loop, so no time passes waiting). The poll stops when the action has run or the object
// goes out of scope.
template <class W>
class WhenModal : public QObject {
public:
    explicit WhenModal(std::function<void(W *)> action) : m_action(std::move(action)) { schedule(); }

    bool seen() const { return m_seen; }

private:
    void schedule()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    void poll()
    {
        auto *window = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!window || !window->isActiveWindow()) {
            schedule();
            return;
        }
        m_seen = true;
        m_action(window);
    }

    std::function<void(W *)> m_action;
    bool m_seen = false;
};

class ScreenFixture : public ::testing::Test {
protected:
    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2015, 6, 30)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};

    ScreenFixture()
    {
        installDefaultTableFiles(folder.folders());
        context.run.ScreenWorkWidth = 1200;
        context.run.ScreenWorkHeight = 800;
    }

    const Folders &folders() const { return folder.folders(); }

    static void open(QDialog &screen)
    {
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // After a modal window of its own has closed, the screen is the active window again.
    // (The offscreen platform has no window manager to hand the activation back.)
    static void backTo(QDialog &screen)
    {
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    static QWidget *focused() { return QApplication::focusWidget(); }
    static void type(const QString &keys) { QTest::keyClicks(focused(), keys); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
    }
    // Selects what the focused field holds and types over it.
    static void retype(const QString &keys)
    {
        press(Qt::Key_A, Qt::ControlModifier);
        if (keys.isEmpty())
            press(Qt::Key_Backspace);
        else
            type(keys);
    }
    // The operator clicks into a field (the field being left is checked).
    static void clickInto(QWidget *field) { field->setFocus(Qt::MouseFocusReason); }

    template <class W = QWidget>
    static W *child(const QObject *screen, const QString &name)
    {
        W *found = screen->findChild<W *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static QString text(const QObject *screen, const QString &name)
    {
        const QLineEdit *edit = child<QLineEdit>(screen, name);
        return edit ? edit->text() : QString();
    }

    CodeTable table(const QString &name) const { return CodeTable(folder.folders(), name); }
    qint32 addRow(const QString &tableName, TableRecord row)
    {
        return table(tableName).insertInOrder(std::move(row), op);
    }
    qint32 addRow(const QString &tableName, const QString &key, const QString &second = QString())
    {
        TableRecord row = TableRecord::blank();
        row.Text[0] = key;
        row.Text[1] = second;
        return addRow(tableName, row);
    }
    QStringList keys(const QString &tableName) const
    {
        QStringList result;
        for (const TableRecord &row : table(tableName).rows())
            result << row.Text[0];
        return result;
    }
};
