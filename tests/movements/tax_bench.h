#pragma once

// What the tests of the tax and raw-material screens share: a program folder with the shipped
// table structures, a scripted operator, a clock standing on 10 March 2015, the run state, and
// the operator's hands (type, Tab, retype, confirm) on the screen that has the focus.

#include "movements/movement_file.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/default_tables.h"
#include "recordstore/record_file.h"
#include "ui/app_context.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace taxbench {

inline double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

class Hands {
public:
    static QWidget *focused() { return QApplication::focusWidget(); }
    static QString focusedName() { return focused() ? focused()->objectName() : QString(); }

    static void type(const QString &keys) { QTest::keyClicks(focused(), keys); }
    static void tab() { QTest::keyClick(focused(), Qt::Key_Tab); }
    // Replaces what the focused field holds, as the operator does: select all, delete, type.
    static void retype(const QString &keys)
    {
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focused(), Qt::Key_Backspace);
        type(keys);
    }
    // Tabs from the note to the confirm button (its checks run) and presses it with the space
    // bar when it kept the focus.
    static bool confirm(QPushButton *button)
    {
        tab();
        if (focused() != button)
            return false;
        QTest::keyClick(button, Qt::Key_Space);
        return true;
    }

    static void show(QDialog &screen)
    {
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    // Runs `act` on the next modal dialog of type T once it is up and active (a screen opened
    // with exec() by the code under test). The dialog's own event loop runs the poll.
    template <class T>
    static void whenModal(std::function<void(T *)> act)
    {
        QTimer::singleShot(0, [act = std::move(act)]() mutable {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                whenModal<T>(std::move(act));
                return;
            }
            dialog->activateWindow();
            if (!QTest::qWaitForWindowActive(dialog))
                ADD_FAILURE() << "the dialog did not become active";
            act(dialog);
        });
    }
};

class Bench {
public:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    ScriptedOperator op;
    FixedClock clock{QDate(2015, 3, 10)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};

    Bench()
    {
        installDefaultTableFiles(folders);
        context.run.ScreenWorkWidth = 1400;
        context.run.ScreenWorkHeight = 900;
    }

    QString der(int year = 2015) const { return folders.yearFile(year, QStringLiteral("DER")); }
    QString rgm(int year = 2015) const { return folders.yearFile(year, QStringLiteral("RGM")); }
    QString mpr(int year = 2015) const { return folders.yearFile(year, QStringLiteral("MPR")); }

    void addRate(const QDate &from, double rate, const QString &chapter)
    {
        TableRecord row = TableRecord::blank();
        row.Text[0] = chapter;
        row.Value1[0] = dates::fromDate(from);
        row.Value1[1] = rate;
        CodeTable(folders, QStringLiteral("ACCISE")).insertInOrder(row, op);
    }

    void addMaterial(const QString &name)
    {
        TableRecord row = TableRecord::blank();
        row.Text[0] = name;
        CodeTable(folders, QStringLiteral("MATPRIME")).insertInOrder(row, op);
    }

    // What a flow does to the records it carries.
    void markSent(const QString &path, std::initializer_list<qint32> recordNumbers, qint32 flow = 1)
    {
        const TypedRecordFile<MovementRecord> file(path);
        auto records = file.readAll();
        for (MovementRecord &r : records)
            if (std::find(recordNumbers.begin(), recordNumbers.end(), r.RecordNumber) != recordNumbers.end()) {
                r.FlowNumber = flow;
                r.FlowDate = day(1);
            }
        file.writeAll(records);
    }

    QByteArray bytes(const QString &path) const { return TempProgramFolder::readBytes(path); }
    // Record n of a file, as stored.
    QByteArray recordBytes(const QString &path, int n) const
    {
        return bytes(path).mid(n * MovementRecord::Size, MovementRecord::Size);
    }
};

} // namespace taxbench
