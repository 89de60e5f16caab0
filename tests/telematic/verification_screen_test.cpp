/*
 * Tests the flow verification screen TFVERIFICA_FLUSSO, which lists the records of one flow number
 * and fetches its outcome without touching the books. SetUp writes an RGM with four stamped
 * records and a DER excise summary. Typing a flow number into INUCO and tabbing out fills the
 * MOVIMENTI memo. Confirm then fetches the outcome into the ESITO memo, or shows a message when
 * none arrives.
 */
#include "flow_fixtures.h"
#include "service_fixture.h"
#include "sign_flow.h"

#include "recordstore/clock.h"
#include "recordstore/record_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"
#include "telematic/UVERIFICA_FLUSSO.h"
#include "ui/app_context.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

// Returns a padded copy carrying the given flow date and number; the original record is left
// alone.
MovementRecord stamped(MovementRecord record, double flowDate, qint32 number)
{
    record.FlowDate = flowDate;
    record.FlowNumber = number;
    return layout::padded(record);
}

class VerificationScreenTest : public AgencyServiceSuite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startService());
        // The verification always asks the real environment.
        writeServiceSettings(folder.folders(), service->host(), u"0.0.0.0:1"_s);
        context.gate.CurrentCompany = flowfixtures::company();
        context.run.CurrentYear = u"2015"_s;

        const double day = flowfixtures::day(5, 9, 2015);
        MovementRecord second = flowfixtures::production();
        second.RecordNumber = 9;
        second.DocumentNumber = u"46"_s;
        // Three RGM records carry number 3. The washing stamped a day later is not listed, but the
        // production stamped a fraction of a day later is, so the listing also depends on the
        // stamped date.
        MovementFile(folder.folders().yearFile(2015, u"RGM"_s))
            .writeAll({stamped(flowfixtures::production(), day + 0.05, 3), stamped(flowfixtures::washing(), day, 2),
                       stamped(second, day, 3), stamped(flowfixtures::washing(), day + 1, 3)});
        MovementFile(folder.folders().yearFile(2015, u"DER"_s)).writeAll({stamped(flowfixtures::summary(), day, 3)});
    }

    QPlainTextEdit *memo(const char *name) const
    {
        return screen.findChild<QPlainTextEdit *>(QString::fromLatin1(name));
    }
    QLineEdit *field(const char *name) const { return screen.findChild<QLineEdit *>(QString::fromLatin1(name)); }

    // Key clicks go to the focused widget, so the window must be active before typing.
    void open()
    {
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    }

    TempProgramFolder folder;
    ScriptedOperator op;
    FixedClock clock{QDate(2015, 9, 5)};
    AppContext context{folder.folders(), Settings(folder.folders()), clock, op, {}, {}};
    TFVERIFICA_FLUSSO screen{context};
};

// Tabbing out of MDARI with INUCO empty lists nothing. Number 3 lists the two productions, then
// the DER summary, numbered 2, 3 and 4.
TEST_F(VerificationScreenTest, ListsTheFlowsRecordsNumberedFromTwo)
{
    open();
    QTest::keyClick(&screen, Qt::Key_Tab); // MDARI to INUCO, nothing typed yet
    EXPECT_TRUE(memo("MOVIMENTI")->toPlainText().isEmpty());
    QTest::keyClicks(field("INUCO"), u"3"_s);
    QTest::keyClick(field("INUCO"), Qt::Key_Tab);

    const QStringList rows = memo("MOVIMENTI")->toPlainText().split(u'\n');
    ASSERT_EQ(rows.size(), 3) << memo("MOVIMENTI")->toPlainText().toStdString();
    EXPECT_TRUE(rows[0].startsWith(u"2 | Produzione del 03/09/2015 <INS>  Num.45 Litri "_s)) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(u"3 | Produzione del 03/09/2015 <INS>  Num.46 Litri "_s)) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(u"4 | "_s) && rows[2].contains(u" Riepilogo accisa "_s)) << rows[2].toStdString();
}

// The outcome is asked for without the .p7m suffix, and only once. The screen sets
// UseRealEnvironment and CurrentFlowName, leaves the RGM bytes unchanged and shows no message.
TEST_F(VerificationScreenTest, FetchesTheOutcomeOnceWithoutP7mAndChangesNothing)
{
    const QByteArray before = TempProgramFolder::readBytes(folder.folders().yearFile(2015, u"RGM"_s));
    service->publish(u"ABCD0905.J03"_s, QByteArray("ALCOMB ABCD0905.C03").leftJustified(27, ' ') + "000000000004711"
                                            + "0\r\n S nota\r\n");
    open();
    QTest::keyClicks(field("INUCO"), u"3"_s);
    QTest::keyClick(field("INUCO"), Qt::Key_Tab);
    screen.confirmButton()->click();

    ASSERT_EQ(service->calls().size(), 1u);
    EXPECT_EQ(service->calls()[0].fileName, u"ABCD0905.J03"_s);
    EXPECT_EQ(memo("ESITO")->toPlainText(), u"N° REGISTRAZIONE DEL FILE: 000000000004711\nESITO POSITIVO\n"
                                            "ACCETTATO CON SEGNALAZIONI:  nota"_s);
    EXPECT_TRUE(context.run.UseRealEnvironment);
    EXPECT_EQ(context.run.CurrentFlowName, u"ABCD0905.C03"_s);
    EXPECT_EQ(TempProgramFolder::readBytes(folder.folders().yearFile(2015, u"RGM"_s)), before);
    EXPECT_TRUE(op.texts().isEmpty());
}

// For a flow with no published outcome there is a single failed call and no retry. The message
// appears and ESITO starts with the default lines.
TEST_F(VerificationScreenTest, NoAnswerShowsItsMessageAndTheDefaultLines)
{
    open();
    QTest::keyClicks(field("INUCO"), u"4"_s);
    QTest::keyClick(field("INUCO"), Qt::Key_Tab);
    screen.confirmButton()->click();
    EXPECT_EQ(op.texts(), QStringList{u"Tentativo di prelievo esito senza risposta, attendi qualche secondo prima di "
                                      "fare il prossimo tentativo"_s});
    EXPECT_TRUE(memo("ESITO")->toPlainText().startsWith(u" -- DETTAGLI NON PERVENUTI DAL WEBSERVICE -- \n"_s));
    EXPECT_EQ(service->calls().size(), 1u);
}

} // namespace
