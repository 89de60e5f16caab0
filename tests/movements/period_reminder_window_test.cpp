/*
 * Runs the program's main window on 5 March 2015 with one February production stored and an update
 * site configured, and checks that the activation shows the update offer's warning before the
 * period reminder. The reminder is attached as the after-version-check hook. The listed menu
 * commands are checked to be enabled before the window is shown.
 */
#include "movements/period_reminder.h"
#include "shell/UPRINCIPALE.h"
#include "shell/screen_registry.h"

#include "../shell/update_site.h"
#include "tax_bench.h"

#include <QAction>
#include <QSettings>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using taxbench::day;

namespace {

// A main window that records the start of the updater instead of ending the test program.
class TestMainWindow final : public TFPRINCIPALE {
public:
    using TFPRINCIPALE::TFPRINCIPALE;
    // Counts calls to the overridden updater start; the test expects it to stay zero after the
    // offer is declined.
    int updaterStarts = 0;

protected:
    // Replaces starting the updater and quitting, so that accepting an offer would not end the
    // test program.
    void startUpdaterAndQuit() override { ++updaterStarts; }
};

// A production movement of cause "114" and sub-code "001" on the given stored date, with a final
// meter reading of 100.
MovementRecord productionOn(double date)
{
    MovementRecord r;
    ClearMovement(r);
    r.RecordKind = u"C"_s;
    r.RequestType = u"I"_s;
    r.CauseCode = u"114"_s;
    r.SubCode = u"001"_s;
    r.MovementDate = date;
    r.MeterEnd = 100;
    return r;
}

} // namespace

// The program's main window runs the reminder at each activation, after the version check.
TEST(PeriodReminderWindowTest, TheReminderFollowsTheVersionCheckAndTheCommandsAreEnabled)
{
    // 5 March 2015 is the first day February's reminder is due.
    taxbench::Bench b;
    b.clock.set(QDate(2015, 3, 5));
    UpdateSite site;
    // The update site publishes a date, so the version check has an offer to make, which the
    // queued answer declines.
    site.publishDate(day(1, 4));
    {
        // The braces end the QSettings object, which writes the site address to the ini file
        // before the window reads its settings.
        QSettings ini(b.folders.generalDataFile(Settings::fileName()), QSettings::IniFormat);
        ini.setValue(u"Aggiornamenti/Sito"_s, site.url());
    }
    // The February activity that makes the reminder speak; no summary exists in DER.
    InsertMovement(b.rgm(), productionOn(day(10, 2)), nullptr, b.op);
    AppContext context{b.folders, Settings(b.folders), b.clock, b.op, {}, {}};

    ScreenRegistry screens;
    registerBuiltScreens(screens);
    TestMainWindow window(context, screens);
    // The reminder runs only after the version check, which is why it must appear second among the
    // messages.
    window.setAfterVersionCheck([&context] { CheckPeriodReminder(context.folders, context.clock, context.op); });
    for (const QString &caption : {u"&Riepilogo dell'Accisa (Record E)"_s, u"R&avvedimento (Record R)"_s,
                                   u"R&ettifica: Annulla Record E/R"_s, u"Re&ttifica: Modifica Record E/R"_s,
                                   u"&Carichi / Scarichi"_s, u"&Modifica"_s}) {
        QAction *action = window.commandAction(caption);
        ASSERT_TRUE(action) << caption.toStdString();
        EXPECT_TRUE(action->isEnabled()) << caption.toStdString();
    }

    b.op.clear();
    b.op.queueAnswer(false); // the update offer declined
    QSignalSpy activations(&window, &TFPRINCIPALE::activationFinished);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The signal may already have fired while waiting for activation, in which case wait times
    // out; the count then still shows one activation.
    ASSERT_TRUE(activations.wait(15000) || activations.size() == 1);

    // Exactly two messages: the update offer as a Warning, then the reminder as Info. The joined
    // texts are printed if the count differs.
    ASSERT_EQ(b.op.messages().size(), 2u) << b.op.texts().join(u'|').toStdString();
    EXPECT_EQ(b.op.messages()[0].kind, ScriptedOperator::Kind::Warning);
    EXPECT_EQ(b.op.messages()[1].kind, ScriptedOperator::Kind::Info);
    EXPECT_EQ(b.op.messages()[1].text, u"Ricorda di inviare il riepilogo dei tributi: Febbraio 2015"_s);
    EXPECT_EQ(window.updaterStarts, 0);
}
