// The wire trace and its replay, end to end: a terminal traces a session against the demo server
// (log-on, the initial load, live prices), then a second terminal with no server at all replays the
// trace and must show the same trade, order, position and price lists, cell for cell. The trace
// itself must not hold the password.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/terminal.h"
#include "shell/grid_view.h"
#include "tests/e2e/demo_server_process.h"

namespace qv {
namespace {

constexpr int kWaitMs = 20000;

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

// A program folder with the language files and pictures and a login.txt for the demo site.
void prepareFolder(const QTemporaryDir& dir, quint16 port) {
    ASSERT_TRUE(dir.isValid());
    for (const char* folder : {"lang", "IMG"})
        ASSERT_TRUE(copyFolder(QStringLiteral(QV_RUNTIME_DIR "/") + QLatin1String(folder),
                               dir.filePath(QLatin1String(folder))));
    QFile login(dir.filePath(QStringLiteral("login.txt")));
    ASSERT_TRUE(login.open(QIODevice::WriteOnly));
    login.write(
        QStringLiteral("[ConnectSite]\r\nLast=D\r\n"
                       "[DemoConnectionSettings]\r\nHost=127.0.0.1\r\nPort=%1\r\nConnectThruProxy=0\r\n"
                       "[ClientLogon]\r\nLogon=DEMO01\r\n")
            .arg(port)
            .toLatin1());
}

bool ready(const Terminal& terminal) {
    const SessionState& state = terminal.state();
    return state.LoggedOn && state.InitialLoadDone && !state.ReconnectingFlag;
}

// Every cell of a grid, row by row.
QStringList cells(const Grid& grid) {
    QStringList texts;
    for (int row = 0; row < grid.rows(); ++row) {
        QStringList line;
        for (int col = 0; col < grid.cols(); ++col)
            line << grid.text(row, col);
        texts << line.join(u'|');
    }
    return texts;
}

struct Lists {
    QStringList trades, orders, positions, prices;
};

Lists listsOf(Terminal& terminal) {
    return {cells(*terminal.activeTrades()->gridViewTraders()),
            cells(*terminal.activeOrders()->gridViewOrders()),
            cells(*terminal.openPositions()->gridViewAllOpenPos()),
            cells(*terminal.priceFeed()->gridPriceFeed())};
}

void expectSameRows(const QStringList& replayed, const QStringList& recorded, const char* list) {
    SCOPED_TRACE(list);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (qsizetype i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(replayed[i].toStdString(), recorded[i].toStdString()) << "row " << i;
}

TEST(WireReplay, ATracedSessionReplaysToTheSameLists) {
    if (!DemoServerProcess::isBuilt())
        GTEST_SKIP() << "quorvane-demo-server is not built in " << QV_RUNTIME_DIR;
    DemoServerProcess server;
    const quint16 port =
        server.start(0, {QStringLiteral("--seed"), QStringLiteral("11"), QStringLiteral("--no-suspend"),
                         QStringLiteral("--tick-ms"), QStringLiteral("50")});
    ASSERT_NE(port, 0);

    // Recording: log on with the password typed, load, let prices move for a while.
    QTemporaryDir recordDir;
    ASSERT_NO_FATAL_FAILURE(prepareFolder(recordDir, port));
    Lists recorded;
    QString tracePath;
    {
        WireOptions options;
        options.trace = true;
        Terminal terminal(ProgramFolder(recordDir.path()), QStringLiteral("0.1.0"), std::move(options));
        ASSERT_NE(terminal.wireTrace(), nullptr);
        tracePath = terminal.wireTrace()->path();
        terminal.start();
        auto* login = terminal.mainWindow().findChild<QWidget*>(QStringLiteral("frmLogin"));
        ASSERT_NE(login, nullptr);
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                         QStringLiteral("demo1"));
        login->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready(terminal); }, kWaitMs));
        ASSERT_GT(terminal.trading().OpenPositionTable().recordCount(), 0u);
        QTest::qWait(1500);
        // Taken in the same event-loop turn as the terminal goes, so nothing arrives in between.
        recorded = listsOf(terminal);
    }
    server.stop();

    QFile traceFile(tracePath);
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly)) << tracePath.toStdString();
    const QByteArray text = traceFile.readAll();
    EXPECT_FALSE(text.contains("64656d6f31")) << "the password went into the trace";  // "demo1"
    EXPECT_TRUE(text.contains(" S 102 26 44454d4f3031"));                             // "DEMO01"
    EXPECT_TRUE(text.contains("2a2a2a2a2a2a2a2a2a2a"));
    const trace::Parsed parsed = trace::parse(std::string_view(text.constData(), size_t(text.size())));
    EXPECT_FALSE(parsed.truncated);

    // Replay: another folder, a login.txt pointing at a port where nothing listens.
    QTemporaryDir replayDir;
    ASSERT_NO_FATAL_FAILURE(prepareFolder(replayDir, 9));
    WireOptions options;
    options.replay = true;
    options.replayRecords = parsed.records;
    options.replaySpeed = 0;
    Terminal replayed(ProgramFolder(replayDir.path()), QStringLiteral("0.1.0"), std::move(options));
    ASSERT_NE(replayed.replay(), nullptr);
    replayed.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return replayed.replay()->atEnd() && ready(replayed); }, kWaitMs))
        << replayed.replay()->messagesPlayed() << " messages played";
    QTest::qWait(100);  // the floating P&L pass after the last price
    EXPECT_EQ(replayed.state().CurrentClientCode.toStdString(), "DEMO01");
    const Lists lists = listsOf(replayed);
    expectSameRows(lists.trades, recorded.trades, "active trades");
    expectSameRows(lists.orders, recorded.orders, "active orders");
    expectSameRows(lists.positions, recorded.positions, "open positions");
    expectSameRows(lists.prices, recorded.prices, "prices");
    EXPECT_FALSE(QFile::exists(replayDir.filePath(QStringLiteral("error.log"))));
}

}  // namespace
}  // namespace qv
