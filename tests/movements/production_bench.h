#pragma once

// A program folder set up for the production and washing screens: the shipped table
// structures, a register protocol valid from 1 January 2015, an excise rate of 2.99 from the
// same day, beer types with their customs code, and a company profile as the command gate
// loads it. The operator stands on 10 March 2015 and answers from a script; the screens are
// driven through their real widgets.

#include "movements/movement_file.h"
#include "recordstore/clock.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "recordstore/default_tables.h"
#include "recordstore/record_file.h"
#include "ui/app_context.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace bench {

inline double day(int d, int month = 3, int year = 2015)
{
    return dates::fromDate(QDate(year, month, d));
}

inline TableRecord tableRow(const QString &text0, double value0 = 0, double value1 = 0, const QString &text1 = {})
{
    TableRecord r = TableRecord::blank();
    r.Text[0] = text0;
    r.Text[1] = text1;
    r.Value1[0] = value0;
    r.Value1[1] = value1;
    return layout::padded(r);
}

inline const QString ProductCode = QStringLiteral("2203-00010000-00-0000");

struct Bench {
    TempProgramFolder folder;
    FixedClock clock{QDate(2015, 3, 10)};
    ScriptedOperator op;
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};

    Bench()
    {
        installDefaultTableFiles(folders());
        writeTable(QStringLiteral("PROTOCOLLI"), {tableRow(QStringLiteral("4567"), day(20, 12, 2014), day(1, 1))});
        writeTable(QStringLiteral("ACCISE"), {tableRow(QStringLiteral("1402"), day(1, 1), 2.99)});
        writeTable(QStringLiteral("TA20"), {tableRow(ProductCode, 0, 0, QStringLiteral("Birra"))});
        writeTable(QStringLiteral("PRAZ"), {
            tableRow(QStringLiteral("BIONDA"), 0, 0, ProductCode),
            tableRow(QStringLiteral("DOPPIO MALTO"), 2.469, 11.25, ProductCode),
        });
        CompanyRecord &company = context.gate.CurrentCompany;
        company = CompanyRecord::blank();
        company = layout::trimmed(company);
        company.ExciseCode = QStringLiteral("IT00MIA00001X");
        company.CustomsOfficeCode = QStringLiteral("ITMIA001");
        company.MeterType = QStringLiteral("C");
    }

    const Folders &folders() const { return folder.folders(); }
    QString rgm(int year = 2015) const { return folders().yearFile(year, QStringLiteral("RGM")); }

    // The rows numbered 1, 2, ... in the order given.
    void writeTable(const QString &name, std::vector<TableRecord> rows) const
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].Code = qint32(i + 1);
        TypedRecordFile<TableRecord>(CodeTable(folders(), name).tablePath()).writeAll(rows);
    }

    void writeRecords(const QString &path, std::vector<MovementRecord> records) const
    {
        for (MovementRecord &r : records)
            PadMovement(r);
        TypedRecordFile<MovementRecord>(path).writeAll(records);
    }

    // What the menu leaves in the run state before opening the screen on a chosen record.
    void chooseRecord(const MovementRecord &record, bool modify, bool rectifyCancel, bool rectifyModify)
    {
        RunState &run = context.run;
        run.ModifyFlag = modify;
        run.RectifyCancelFlag = rectifyCancel;
        run.RectifyModifyFlag = rectifyModify;
        run.SelectedRecord = layout::trimmed(record);
        run.SelectedRecordNumber = record.RecordNumber;
        run.SelectedYear = QString::number(dates::toDate(record.MovementDate).year());
    }
};

// A stored record as an entry screen writes it: an active insertion of the register.
inline MovementRecord registerRecord(qint32 recordNumber, qint32 registrationNumber, double date,
                                     const char16_t *cause, qint32 meterStart, qint32 meterEnd)
{
    MovementRecord r;
    ClearMovement(r);
    r.RecordNumber = recordNumber;
    r.RegistrationNumber = registrationNumber;
    r.StatusMark = QStringLiteral(" ");
    r.RecordKind = QStringLiteral("C");
    r.RequestType = QStringLiteral("I");
    r.RegisterType = QStringLiteral("F");
    r.FlagS = QStringLiteral("S");
    r.MovementSign = QStringLiteral("C");
    r.OfficeCode = QStringLiteral("ITMIA001");
    r.ProtocolNumber = QStringLiteral("4567");
    r.ProtocolYear = QStringLiteral("2014");
    r.MovementDate = date;
    r.CauseCode = QString::fromUtf16(cause);
    r.MeterStart = meterStart;
    r.MeterEnd = meterEnd;
    r.YieldCoefficient = 1;
    if (r.CauseCode == u"114") {
        r.SubCode = QStringLiteral("001");
        r.DocumentKind = QStringLiteral("VIA");
        r.DocumentNumber = QString::number(recordNumber);
        r.DocumentDate = date;
        r.Description = QStringLiteral("BIONDA");
        r.ProductCode = ProductCode;
        r.PecDate = date - 1;
        r.PecTime = QStringLiteral("18:30");
        r.Litres = meterEnd - meterStart;
        r.DegreesPlato = 12;
        r.HectolitreDegrees = r.Litres * 12 / 100;
        r.Excise = r.HectolitreDegrees * 2.99;
    } else {
        r.ProductCode = QStringLiteral("22021000");
    }
    return r;
}

// Runs `answer` on the next modal dialog of type T as soon as it is up; the dialog's own event
// loop runs the poll. A helper that sees no such dialog stops polling when it goes out of scope.
template <class T>
class WhenModal : public QObject {
public:
    explicit WhenModal(std::function<void(T *)> answer) : m_answer(std::move(answer)) { schedule(); }

    bool seen() const { return m_seen; }

private:
    void schedule()
    {
        QTimer::singleShot(0, this, [this] { poll(); });
    }

    void poll()
    {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            schedule();
            return;
        }
        m_seen = true;
        m_answer(dialog);
    }

    std::function<void(T *)> m_answer;
    bool m_seen = false;
};

// In a list dialog: selects the row whose first column reads `first` and presses Enter on the
// list (nothing selected when there is no such row).
inline void chooseRow(QDialog *dialog, const QString &listName, const QString &first)
{
    auto *list = dialog->findChild<QTableWidget *>(listName);
    if (!list) {
        dialog->reject();
        return;
    }
    list->setFocus(Qt::TabFocusReason);
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->item(row, 0) && list->item(row, 0)->text() == first) {
            list->selectRow(row);
            list->setCurrentCell(row, 0);
            QTest::keyClick(list, Qt::Key_Return);
            return;
        }
    }
    dialog->reject();
}

} // namespace bench
