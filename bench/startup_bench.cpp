// Start-up to the main window: the window built on a program folder holding a year of 10,000
// movements, shown, and its first activation over (the version check, here against a closed
// port of this machine, and the excise period reminder). The same on an empty program folder is
// timed beside it: the ratio is what the data cost the start-up.

#include "demo_year.h"
#include "ratio_reporter.h"

#include "recordstore/clock.h"
#include "recordstore/default_tables.h"
#include "recordstore/unattended_operator.h"
#include "shell/UPRINCIPALE.h"
#include "shell/screen_registry.h"
#include "movements/period_reminder.h"
#include "ui/app_context.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

void quietUpdateSite(const Folders &folders)
{
    QFile ini(folders.generalDataFile(QStringLiteral("VELARDO.INI")));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write("[Aggiornamenti]\r\nSito=https://127.0.0.1:9\r\n");
}

void startUp(const Folders &folders)
{
    FixedClock clock(QDate(DemoYear::Year, 12, 20));
    UnattendedOperator op;
    AppContext context{folders, Settings(folders), clock, op, {}, {}};
    ScreenRegistry screens;
    registerBuiltScreens(screens);
    TFPRINCIPALE window(context, screens);
    window.setAfterVersionCheck([&] { CheckPeriodReminder(context.folders, context.clock, context.op); });
    QEventLoop loop;
    QObject::connect(&window, &TFPRINCIPALE::activationFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    window.show();
    window.activateWindow();
    loop.exec();
}

struct EmptyFolder {
    QTemporaryDir dir;
    Folders folders;
    EmptyFolder()
    {
        folders = Folders::forProgramFolder(dir.path());
        folders.temp = QDir(dir.path()).absoluteFilePath(QStringLiteral("TEMP_VELARDO"));
        folders.create();
        quietUpdateSite(folders);
    }
};

void StartUpOnAYearOf10000(benchmark::State &state)
{
    const DemoYear &year = DemoYear::instance();
    quietUpdateSite(year.folders);
    for (auto _ : state)
        startUp(year.folders);
}

void StartUpOnAnEmptyFolder(benchmark::State &state)
{
    static EmptyFolder empty;
    for (auto _ : state)
        startUp(empty.folders);
}

BENCHMARK(StartUpOnAYearOf10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StartUpOnAnEmptyFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    DemoYear::instance();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double full = reporter.time("StartUpOnAYearOf10000");
    const double empty = reporter.time("StartUpOnAnEmptyFolder");
    if (full > 0 && empty > 0)
        std::printf("start-up to the main window: %.1f ms with a year of 10,000 movements, %.1f ms empty, ratio %.2f\n",
                    full, empty, full / empty);
    benchmark::Shutdown();
    return 0;
}
