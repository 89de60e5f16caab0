#pragma once

// What the screen tests of the preventive communication share: a program folder with the
// company profile and the beer types, a clock standing on 04/03/2024 10:15:42, a scripted
// operator and the run context the screens take.

#include "movements/movement_record.h"
#include "recordstore/clock.h"
#include "recordstore/code_table.h"
#include "recordstore/company_profile.h"
#include "recordstore/dates.h"
#include "recordstore/default_tables.h"
#include "ui/app_context.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

class PecScreenTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    FixedClock clock{QDateTime(QDate(2024, 3, 4), QTime(10, 15, 42))};
    ScriptedOperator op;
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};

    static double day(int y, int m, int d) { return dates::fromDate(QDate(y, m, d)); }

    void writeCompany()
    {
        CompanyRecord company = CompanyRecord::blank();
        company.CompanyName = QStringLiteral("BIRRIFICIO DEL LAGO SRL");
        company.Address = QStringLiteral("VIA ROMA");
        company.StreetNumber = QStringLiteral("12");
        company.City = QStringLiteral("COMO");
        company.VatNumber = QStringLiteral("01234567890");
        company.ExciseCode = QStringLiteral("IT00COB00123Y");
        saveCompanyProfile(folder.folders(), company);
    }

    // BIONDA without a fixed degree, ROSSA DOPPIO MALTO at 14,5.
    void writeBeerTypes()
    {
        installDefaultTableFiles(folder.folders());
        const CodeTable table(folder.folders(), QStringLiteral("PRAZ"));
        for (const auto &[name, plato] : {std::pair{QStringLiteral("BIONDA"), 0.0},
                                          std::pair{QStringLiteral("ROSSA DOPPIO MALTO"), 14.5}}) {
            TableRecord row = TableRecord::blank();
            row.Text[0] = name;
            row.Text[1] = QStringLiteral("2203-0001-00-0000");
            row.Value1[0] = 1;
            row.Value1[1] = plato;
            table.insertInOrder(row, op);
        }
    }

    static MovementRecord communication(qint32 id, qint32 number, double brewDate)
    {
        MovementRecord record;
        ClearMovement(record);
        record.RecordNumber = id;
        record.MeterEnd = number;
        record.MovementDate = brewDate;
        record.DocumentDate = brewDate;
        record.Description = QStringLiteral("BIONDA");
        record.DocumentNumber = QStringLiteral("T1");
        record.Litres = 800;
        record.MeterStart = 4000;
        PadMovement(record);
        return record;
    }

    static QByteArray bytesOf(const std::vector<MovementRecord> &records)
    {
        QByteArray bytes;
        for (const MovementRecord &record : records)
            bytes += layout::toBytes(layout::padded(record));
        return bytes;
    }

    std::vector<MovementRecord> storedCommunications(int year) const
    {
        const QByteArray bytes = TempProgramFolder::readBytes(folder.folders().yearFile(year, QStringLiteral("PRV")));
        std::vector<MovementRecord> records;
        for (qsizetype at = 0; at + MovementRecord::Size <= bytes.size(); at += MovementRecord::Size)
            records.push_back(layout::trimmed(layout::fromBytes<MovementRecord>(bytes.mid(at, MovementRecord::Size))));
        return records;
    }

    // The operator at the keyboard: keys go to the control that has the focus.
    static QWidget *focused() { return QApplication::focusWidget(); }
    static void type(const QString &keys) { QTest::keyClicks(focused(), keys); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
    }
    // Replaces the content of the focused field with what is typed.
    static void retype(const QString &keys)
    {
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        type(keys);
    }

    // The window system activates a modal dialog when it opens and its parent again when it
    // closes; the offscreen platform has to be asked.
    static bool backTo(QWidget &screen)
    {
        screen.activateWindow();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &screen; });
    }

    template <class T = QWidget>
    static T *child(QWidget *screen, const char *name)
    {
        T *widget = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};
