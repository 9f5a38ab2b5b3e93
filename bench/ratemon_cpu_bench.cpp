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
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "app/terminal.h"

namespace {

constexpr int kContracts = 100;

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        runEvents(10);
    }
    return true;
}

bool copyFolder(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The demo contracts, then more of the same kind up to 100, and every one of them on page 1 of the
// user's rate monitor.
bool writeContracts(const QString& demoFile, const QString& contractsFile, const QString& pageFile) {
    QFile demo(demoFile);
    if (!demo.open(QIODevice::ReadOnly))
        return false;
    QByteArray contracts;
    QByteArray pages;
    int count = 0;
    bool inContracts = false;
    for (const QByteArray& line : demo.readAll().split('\n')) {
        contracts += line + '\n';
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "[contracts]") {
            inContracts = true;
            continue;
        }
        if (inContracts && !trimmed.isEmpty() && !trimmed.startsWith('#')) {
            pages += "[" + trimmed.split('|').first() + "]\r\nVirtualPage=.P1\r\n";
            ++count;
        }
    }
    for (int i = count; i < kContracts; ++i) {
        const QByteArray code = "Q" + QByteArray::number(i).rightJustified(2, '0');
        const QByteArray mid = QByteArray::number(0.8 + i * 0.01, 'f', 4);
        contracts += code + "USD|1|100000|" + code + "|" + code + "|USD|1|4|" + QByteArray::number(i + 1) +
                     "||1|20|2000|" + mid + "|3|1.5|1000\n";
        pages += "[" + code + "USD]\r\nVirtualPage=.P1\r\n";
    }
    return writeFile(contractsFile, contracts) && writeFile(pageFile, pages);
}

struct Stretch {
    double cpuPercent = 0;
    double updatesPerSecond = 0;
};

Stretch measure(qv::Terminal& terminal, int seconds) {
    const quint64 updates = terminal.rateMonitor().updatesHeard();
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEvents(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    return {100.0 * (cpuSeconds() - cpu) / elapsed,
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
    QTemporaryDir dir;
    if (!dir.isValid() || !copyFolder(bin + QStringLiteral("/lang"), dir.filePath(QStringLiteral("lang"))) ||
        !copyFolder(bin + QStringLiteral("/IMG"), dir.filePath(QStringLiteral("IMG"))))
        return fail("lang/ and IMG/ must stand beside the program");
    const QString contracts = dir.filePath(QStringLiteral("contracts.txt"));
    if (!writeContracts(bin + QStringLiteral("/demo/contracts.txt"), contracts,
                        dir.filePath(QStringLiteral("QV-RateMonitor-DEMO01.ini"))))
        return fail("cannot write the contracts");

    QProcess server;
    server.setProgram(bin + QStringLiteral("/quorvane-demo-server"));
    server.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"),
                         QStringLiteral("5"), QStringLiteral("--no-suspend"), QStringLiteral("--tick-ms"),
                         QString::number(tickMs), QStringLiteral("--contracts"), contracts});
    server.start();
    if (!server.waitForStarted(5000))
        return fail("the demo server did not start");
    QByteArray out;
    for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
    }
    const auto match = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(out);
    if (!match.hasMatch())
        return fail("the demo server did not report its port");
    // The server's own log is not this program's business.
    server.setStandardOutputFile(QProcess::nullDevice());
    if (!writeFile(dir.filePath(QStringLiteral("login.txt")),
                   QStringLiteral(
                       "[ConnectSite]\r\nLast=D\r\n[DemoConnectionSettings]\r\nHost=127.0.0.1\r\nPort=%1\r\n"
                       "ConnectThruProxy=0\r\n[ClientLogon]\r\nLogon=DEMO01\r\n")
                       .arg(match.captured(1))
                       .toLatin1()))
        return fail("cannot write login.txt");

    int status = 0;
    {
        qv::Terminal terminal(qv::ProgramFolder(dir.path()), QStringLiteral("0.1.0"));
        terminal.start();
        QWidget* login = terminal.mainWindow().findChild<QWidget*>(QStringLiteral("frmLogin"));
        auto* password = login ? login->findChild<QLineEdit*>(QStringLiteral("txtPassword")) : nullptr;
        auto* ok = login ? login->findChild<QPushButton*>(QStringLiteral("cmdOK")) : nullptr;
        if (!password || !ok)
            return fail("no log-on dialog");
        password->setText(QStringLiteral("demo1"));
        ok->click();
        const qv::SessionState& state = terminal.state();
        if (!waitFor([&] { return state.InitialLoadDone && !state.ReconnectingFlag; }, 30000))
            return fail("the log-on did not complete");

        terminal.mainWindow().menuItem(QStringLiteral("mnuRateMonitorMaster"))->trigger();
        frmRateMonList* list = terminal.rateMonList();
        int shown = 0;
        for (int code = frmRateMonList::kKeyF1; list && code < frmRateMonList::kKeyF1 + 2 * kContracts;
             ++code)
            if (frmRateMonNewVersion* tile = list->keyTile(code); tile && tile->frameWidget()->isVisible())
                ++shown;
        if (shown != kContracts)
            return fail("the page does not show 100 tiles");

        runEvents(2000);
        const Stretch tiles = measure(terminal, seconds);
        // The disconnect unloads the list and its tiles: then the rest of the terminal alone.
        terminal.mainWindow().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
        // Log on again without the list, for the baseline at the same rate.
        password->setText(QStringLiteral("demo1"));
        ok->click();
        if (!waitFor([&] { return state.InitialLoadDone && !state.ReconnectingFlag; }, 30000))
            return fail("the second log-on did not complete");
        runEvents(2000);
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
    server.terminate();
    server.waitForFinished(3000);
    return status;
}
