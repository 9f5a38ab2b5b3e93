// What the rate tiles cost the whole terminal: the terminal, as the program builds it (offscreen),
// logged on to the demo server serving 100 contracts at about 10,000 price updates a second, with
// the rate monitor list open and all 100 contracts on the page shown, so every tile is visible and
// follows its price. The terminal's own CPU time (this process; the server is another) is measured
// over a stretch of wall time with the tiles shown, then again with the list unloaded. The last
// line, ratemon_cpu_percent_10k_ticks, is the share of one core with the tiles shown, scaled to
// exactly 10,000 updates a second from the rate the server reached.
//
//   bench_ratemon_cpu [--seconds N] [--tick-ms MS]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "app/terminal.h"
#include "bench/whole_terminal.h"
#include "tests/e2e/demo_server_process.h"
#include "tests/e2e/terminal_fixture.h"

namespace {

constexpr int kContracts = 100;

struct Stretch {
    double cpuPercent = 0;
    double updatesPerSecond = 0;
};

Stretch measure(qv::Terminal& terminal, int seconds) {
    const quint64 updates = terminal.rateMonitor().updatesHeard();
    const double cpu = qv::bench::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    qv::e2e::runEvents(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    return {100.0 * (qv::bench::cpuSeconds() - cpu) / elapsed,
            double(terminal.rateMonitor().updatesHeard() - updates) / elapsed};
}

int fail(const char* why) {
    std::fprintf(stderr, "bench_ratemon_cpu: %s\n", why);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 10;
    int tickMs = 5;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--tick-ms"))
            tickMs = args[i + 1].toInt();
    }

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
    const quint16 port = server.start(
        0, {QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--no-suspend"),
            QStringLiteral("--tick-ms"), QString::number(tickMs), QStringLiteral("--contracts"), contracts});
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

        terminal.mainWindow().menuItem(QStringLiteral("mnuRateMonitorMaster"))->trigger();
        frmRateMonList* list = terminal.rateMonList();
        int shown = 0;
        for (int code = frmRateMonList::kKeyF1; list && code < frmRateMonList::kKeyF1 + 2 * kContracts;
             ++code)
            if (frmRateMonNewVersion* tile = list->keyTile(code); tile && tile->frameWidget()->isVisible())
                ++shown;
        if (shown != kContracts)
            return fail("the page does not show 100 tiles");

        qv::e2e::runEvents(2000);
        const Stretch tiles = measure(terminal, seconds);
        // The disconnect unloads the list and its tiles: then the rest of the terminal alone.
        terminal.mainWindow().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
        // Log on again without the list, for the baseline at the same rate.
        if (!run.logOn(QStringLiteral("demo1")) || !run.waitReady(30000))
            return fail("the second log-on did not complete");
        qv::e2e::runEvents(2000);
        const Stretch without = measure(terminal, seconds);

        std::printf("ratemon_updates_per_s: %.0f with the tiles, %.0f without\n", tiles.updatesPerSecond,
                    without.updatesPerSecond);
        std::printf("ratemon_cpu_percent_without_tiles: %.1f\n",
                    without.cpuPercent * 10000.0 / std::max(1.0, without.updatesPerSecond));
        std::printf("ratemon_cpu_percent_measured: %.1f at %.0f updates/s\n", tiles.cpuPercent,
                    tiles.updatesPerSecond);
        std::printf("ratemon_cpu_percent_10k_ticks: %.1f\n",
                    tiles.cpuPercent * 10000.0 / std::max(1.0, tiles.updatesPerSecond));
        if (tiles.updatesPerSecond < 1000)
            status = fail("the prices did not flow");
    }
    return status;
}
