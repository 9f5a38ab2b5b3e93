// The terminal under a storm of prices, and how fast a large account loads. The terminal, as the
// program builds it (offscreen), logs on to the demo server (100 contracts, prices paced at 10,000
// updates a second) with an account the server generates: 10,000 of today's trades, 10,000 of today's
// orders (working and finished mixed) and 1,000 open positions.
//
// First the log-on: from the log-on answer (15) to the price window and the three lists shown after
// the end of the initial load (84): logon_to_ready_ms_large_account. Then the storm: the price window,
// the five lists, a deal window kept auto-quoted, an order window and a rate monitor page of 30 tiles
// open; after a warm-up the terminal's CPU time over wall time (storm_cpu_percent, share of one core),
// how late a timer due every 10 ms runs (storm_event_latency_p99_ms) and how much the resident memory
// grew (storm_rss_growth_mb) over the measured stretch.
//
//   bench_storm [--seconds N] [--warmup N] [--updates-per-second N] [--logon-only]
//               [--book TRADES:ORDERS:POSITIONS]   (a smaller book for profiling; the figures are for
//                                                   the default 10000:10000:1000)
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/terminal.h"
#include "bench/whole_terminal.h"
#include "market/price_feed_grid.h"
#include "shell/grid_view.h"
#include "tests/e2e/demo_server_process.h"
#include "tests/e2e/terminal_fixture.h"

namespace {

constexpr int kContracts = 100;
constexpr int kTiles = 30;
const QString kAccount = QStringLiteral("STORM01");

int fail(const char* why) {
    std::fprintf(stderr, "bench_storm: %s\n", why);
    return 1;
}

// A timer due every 10 ms: each run records how long after its due time it ran, and arms the next
// due time 10 ms after the last one, so a long stall shows in every tick it delays.
class LatencyProbe {
public:
    static constexpr qint64 kPeriodNs = 10'000'000;

    void start() {
        m_clock.start();
        m_due = kPeriodNs;
        arm();
    }
    void stop() { m_timer.stop(); }
    double percentileMs(double p) {
        if (m_lateNs.empty())
            return 0;
        std::sort(m_lateNs.begin(), m_lateNs.end());
        const size_t at = std::min(m_lateNs.size() - 1, size_t(p * double(m_lateNs.size())));
        return double(m_lateNs[at]) / 1e6;
    }
    size_t samples() const { return m_lateNs.size(); }

    LatencyProbe() {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_lateNs.push_back(std::max<qint64>(0, m_clock.nsecsElapsed() - m_due));
            m_due += kPeriodNs;
            arm();
        });
    }

private:
    void arm() {
        const qint64 wait = m_due - m_clock.nsecsElapsed();
        m_timer.start(int(std::max<qint64>(0, wait / 1'000'000)));
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_due = 0;
    std::vector<qint64> m_lateNs;
};

// A double click on the contract's row of the price window, as the user gives it.
frmAddTrade* openDealWindow(qv::Terminal& terminal, int row) {
    qv::Grid& grid = *terminal.priceFeed()->gridPriceFeed();
    grid.scrollTo(grid.model()->index(row - 1, 1));
    const QPoint p = grid.visualRect(grid.model()->index(row - 1, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
    return terminal.dealWindow();
}

bool shown(const QWidget* w) {
    return w && w->isVisible();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 30;
    // Long enough for the tick charts' history (3,600 prices a contract, about 100 a second each here)
    // to fill, so the memory figure shows growth beyond what the terminal keeps by design.
    int warmup = 40;
    int pace = 10000;
    bool logonOnly = false;
    QString book = QStringLiteral("10000:10000:1000");
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--seconds") && hasValue)
            seconds = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--warmup") && hasValue)
            warmup = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--updates-per-second") && hasValue)
            pace = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--book") && hasValue)
            book = args[++i];
        else if (args[i] == QLatin1String("--logon-only"))
            logonOnly = true;
    }

    const QString bin = QCoreApplication::applicationDirPath();
    qv::e2e::ScratchProgramFolder folder;
    if (!folder.prepare(bin))
        return fail("lang/ and IMG/ must stand beside the program");
    const QString contracts = folder.file(QStringLiteral("contracts.txt"));
    if (!qv::bench::writeContracts(bin + QStringLiteral("/demo/contracts.txt"), contracts,
                                   folder.file(QStringLiteral("QV-RateMonitor-%1.ini").arg(kAccount)),
                                   kContracts, kTiles))
        return fail("cannot write the contracts");

    qv::DemoServerProcess server;
    const quint16 port = server.start(
        0, {QStringLiteral("--seed"), QStringLiteral("5"), QStringLiteral("--no-suspend"),
            QStringLiteral("--updates-per-second"), QString::number(pace), QStringLiteral("--contracts"),
            contracts, QStringLiteral("--generate-account"), kAccount + QLatin1Char(':') + book});
    if (port == 0)
        return fail("the demo server did not start or did not report its port");
    server.discardOutput();
    if (!folder.writeLogin(port, kAccount))
        return fail("cannot write login.txt");

    int status = 0;
    {
        qv::e2e::TerminalRun run;
        run.create(folder.path());
        qv::Terminal& terminal = run.terminal();

        // 15 is handled from Act_Init_Setting on; the windows are shown once 84 has been handled and
        // the events it posted (the lists' layout and first paint) have run.
        QElapsedTimer sinceAccepted;
        qint64 readyNs = -1;
        QObject::connect(&terminal.session(), &qv::SessionController::initSetting, [&] {
            if (!sinceAccepted.isValid())
                sinceAccepted.start();
        });
        QObject::connect(&terminal.session(), &qv::SessionController::initialLoadFinished, [&] {
            QTimer::singleShot(0, [&] {
                if (readyNs < 0 && sinceAccepted.isValid())
                    readyNs = sinceAccepted.nsecsElapsed();
            });
        });
        if (!run.logOn(kAccount.toLower()))
            return fail("no log-on dialog");
        const qv::SessionState& state = terminal.state();
        if (!qv::e2e::waitUntil(
                [&] { return readyNs >= 0 && state.InitialLoadDone && !state.ReconnectingFlag; }, 60000))
            return fail("the log-on did not complete");
        if (!shown(terminal.priceFeed()) || !shown(terminal.activeTrades()) ||
            !shown(terminal.activeOrders()) || !shown(terminal.openPositions()))
            return fail("the four windows are not shown after the load");
        const size_t trades = terminal.trading().ActiveTradeTable().size();
        const size_t orders = terminal.trading().ActiveOrderTable().size();
        const size_t positions = terminal.trading().OpenPositionTable().recordCount();
        std::printf("logon_large_account_rows: %zu trades, %zu working orders, %zu open positions\n", trades,
                    orders, positions);
        if (int(trades) != book.section(QLatin1Char(':'), 0, 0).toInt() ||
            int(positions) != book.section(QLatin1Char(':'), 2, 2).toInt())
            return fail("the generated book did not arrive whole");
        std::printf("logon_to_ready_ms_large_account: %.1f\n", double(readyNs) / 1e6);
        std::fflush(stdout);
        if (logonOnly) {
            return 0;
        }

        // Every window of the storm.
        frmMain& window = terminal.mainWindow();
        window.menuItem(QString(qv::menu::InactiveTrade))->trigger();
        window.menuItem(QString(qv::menu::InactiveOrders))->trigger();
        window.menuItem(QString(qv::menu::RateMonitorMaster))->trigger();
        frmRateMonList* list = terminal.rateMonList();
        int tiles = 0;
        for (int code = frmRateMonList::kKeyF1; list && code < frmRateMonList::kKeyF1 + 2 * kContracts;
             ++code)
            if (frmRateMonNewVersion* tile = list->keyTile(code); tile && tile->frameWidget()->isVisible())
                ++tiles;
        if (tiles != kTiles)
            return fail("the rate monitor page does not show 30 tiles");
        QPointer<frmAddTrade> deal = openDealWindow(terminal, 1);
        if (!deal)
            return fail("no deal window");
        auto* lots = deal->findChild<QLineEdit*>(QStringLiteral("txtLots"));
        auto* request = deal->findChild<QPushButton*>(QStringLiteral("btnRequest"));
        auto* bid = deal->findChild<QPushButton*>(QStringLiteral("btnBid"));
        if (!lots || !request || !bid)
            return fail("the deal window has no lots box, Request or Bid button");
        lots->setText(QStringLiteral("1"));
        // The controls go with the window: each use asks first whether it is still there.
        const auto requestQuote = [&] {
            if (deal && request->isEnabled() && !bid->isEnabled())
                request->click();
        };
        requestQuote();
        if (!qv::e2e::waitUntil([&] { return deal && bid->isEnabled(); }, 10000))
            return fail("the deal window got no auto quote");
        // An auto quote lives some seconds; the deal window asks again when it has run out.
        QTimer requote;
        QObject::connect(&requote, &QTimer::timeout, requestQuote);
        requote.start(250);
        window.menuItem(QString(qv::menu::AddNewOrder))->trigger();
        if (!shown(terminal.orderWindow()))
            return fail("no order window");
        if (!shown(terminal.inactiveTrades()) || !shown(terminal.inactiveOrders()))
            return fail("the inactive lists are not shown");

        const double rssAtStart = qv::bench::residentMb();
        qv::e2e::runEvents(warmup * 1000);
        const quint64 heardBefore = terminal.rateMonitor().updatesHeard();
        const double rssBefore = qv::bench::residentMb();
        LatencyProbe probe;
        const double cpu = qv::bench::cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        probe.start();
        int quotedChecks = 0, quotedCount = 0;
        QTimer quotedWatch;
        QObject::connect(&quotedWatch, &QTimer::timeout, [&] {
            ++quotedChecks;
            quotedCount += deal && bid->isEnabled() ? 1 : 0;
        });
        quotedWatch.start(1000);
        qv::e2e::runEvents(seconds * 1000);
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        const double cpuPercent = 100.0 * (qv::bench::cpuSeconds() - cpu) / elapsed;
        probe.stop();
        quotedWatch.stop();
        const double rssGrowth = qv::bench::residentMb() - rssBefore;
        const double rate = double(terminal.rateMonitor().updatesHeard() - heardBefore) / elapsed;

        std::printf("storm_updates_per_s: %.0f over %.1f s (deal window quoted at %d of %d checks)\n", rate,
                    elapsed, quotedCount, quotedChecks);
        std::printf("storm_event_latency_ms: p50 %.2f, p99 %.2f, max %.2f over %zu ticks\n",
                    probe.percentileMs(0.5), probe.percentileMs(0.99), probe.percentileMs(1.0),
                    probe.samples());
        std::printf(
            "storm_rss_mb: %.1f with the windows open, %.1f after the %d s warm-up, %.1f at the end\n",
            rssAtStart, rssBefore, warmup, rssBefore + rssGrowth);
        std::printf("storm_cpu_percent: %.1f\n", cpuPercent);
        std::printf("storm_event_latency_p99_ms: %.2f\n", probe.percentileMs(0.99));
        std::printf("storm_rss_growth_mb: %.2f\n", rssGrowth);
        if (rate < pace / 10.0)
            status = fail("the prices did not flow");
    }
    return status;
}
