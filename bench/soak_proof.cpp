// The soak: the terminal, as the program builds it (offscreen), logged on to the demo server (a
// process of its own, so this process holds only the terminal) serving 100 contracts at 5,000
// price updates a second, with every window open: the price window, the five lists, the client
// enquiry, the rate monitor list with 100 tiles, the journal, the deal window, the order window and
// the change password window. After a warm-up the resident memory is sampled once a minute and at
// the end; the last line, rss_growth_mb, is its growth from the end of the warm-up. Goal: under 5 MB
// over ten minutes.
//
//   bench_soak [--seconds N (600)] [--warmup N (60, at most a fifth of N)] [--updates-per-second N (5000)]
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "bench/whole_terminal.h"
#include "shell/grid_view.h"
#include "tests/e2e/demo_server_process.h"
#include "tests/e2e/terminal_fixture.h"

namespace {

constexpr int kContracts = 100;

int fail(const char* why) {
    std::fprintf(stderr, "bench_soak: %s\n", why);
    return 1;
}

void trigger(qv::Terminal& terminal, const char* entry) {
    if (QAction* action = terminal.mainWindow().menuItem(QLatin1String(entry)); action && action->isEnabled())
        action->trigger();
    else
        std::printf("soak_note: menu entry %s not available\n", entry);
}

// A double click on the first contract's row of the price window opens the deal window.
void openDealWindow(qv::Terminal& terminal) {
    qv::Grid& grid = *terminal.priceFeed()->gridPriceFeed();
    const QPoint p = grid.visualRect(grid.model()->index(0, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 600;
    int warmup = 60;
    int pace = 5000;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(2, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--warmup"))
            warmup = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--updates-per-second"))
            pace = std::max(1, args[i + 1].toInt());
    }
    warmup = std::clamp(warmup, 1, std::max(1, seconds / 5));

    const QString bin = QCoreApplication::applicationDirPath();
    qv::e2e::ScratchProgramFolder folder;
    if (!folder.prepare(bin))
        return fail("lang/ and IMG/ must stand beside the program");
    const QString contracts = folder.file(QStringLiteral("contracts.txt"));
    if (!qv::bench::writeContracts(bin + QStringLiteral("/demo/contracts.txt"), contracts,
                                   folder.file(QStringLiteral("QV-RateMonitor-DEMO01.ini")), kContracts,
                                   kContracts))
        return fail("cannot write the contracts");

    qv::DemoServerProcess server;
    const quint16 port =
        server.start(0, {QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--no-suspend"),
                         QStringLiteral("--updates-per-second"), QString::number(pace),
                         QStringLiteral("--contracts"), contracts});
    if (port == 0)
        return fail("the demo server did not start or did not report its port");
    server.discardOutput();
    if (!folder.writeLogin(port, QStringLiteral("DEMO01")))
        return fail("cannot write login.txt");

    int status = 0;
    {
        qv::e2e::TerminalRun run;
        run.create(folder.path());
        if (!run.logOn(QStringLiteral("demo1")) || !run.waitReady(30000))
            return fail("the log-on did not complete");
        qv::Terminal& terminal = run.terminal();
        for (const char* entry : {"mnuInactiveTrade", "mnuViewInactiveOrders", "mnuClientEnquiry",
                                  "mnuRateMonitorMaster", "mnuJournal", "mnuChangePassword"})
            trigger(terminal, entry);
        openDealWindow(terminal);
        trigger(terminal, "mnuAddNewOrder");
        qv::e2e::runEvents(500);
        int open = 0;
        for (const QMdiSubWindow* w : terminal.mainWindow().findChildren<QMdiSubWindow*>())
            open += w->isVisible() ? 1 : 0;
        std::printf("soak_child_windows_shown: %d\n", open);

        const quint64 heardBefore = terminal.rateMonitor().updatesHeard();
        QElapsedTimer clock;
        clock.start();
        qv::e2e::runEvents(warmup * 1000);
        const double base = qv::bench::residentMb();
        const quint64 heardAtBase = terminal.rateMonitor().updatesHeard();
        std::printf("soak_rss_after_warmup_mb: %.1f (warm-up %d s, %llu updates)\n", base, warmup,
                    static_cast<unsigned long long>(heardAtBase - heardBefore));
        double peak = base;
        for (int elapsed = warmup; elapsed < seconds;) {
            const int step = std::min(60, seconds - elapsed);
            qv::e2e::runEvents(step * 1000);
            elapsed += step;
            const double now = qv::bench::residentMb();
            peak = std::max(peak, now);
            std::printf("soak_rss_mb: %.1f at %d s\n", now, elapsed);
            std::fflush(stdout);
        }
        const double rate = double(terminal.rateMonitor().updatesHeard() - heardBefore) * 1000.0 /
                            double(std::max<qint64>(1, clock.elapsed()));
        std::printf("soak_updates_per_s: %.0f\n", rate);
        std::printf("soak_rss_peak_mb: %.1f\n", peak);
        if (!run.isReady())
            status = fail("the terminal is no longer Ready");
        if (rate < 1000)
            status = fail("the prices did not flow");
        std::printf("rss_growth_mb: %.1f\n", qv::bench::residentMb() - base);
    }
    return status;
}
