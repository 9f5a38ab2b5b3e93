// The wire trace and its replay, end to end: a terminal traces a session against the demo server
// (log-on, the initial load, live prices), then a second terminal with no server at all replays the
// trace and must show the same trade, order, position and price lists, cell for cell. The trace
// itself must not hold the password.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/terminal.h"
#include "shell/grid_view.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;

bool ready(const Terminal& terminal) {
    const SessionState& state = terminal.state();
    return state.LoggedOn && state.InitialLoadDone && !state.ReconnectingFlag;
}

// Every cell of a grid, row by row.
QStringList cells(const GridView& grid) {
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
    const quint16 port = server.start(0, demoServerArguments(11, 50));
    ASSERT_NE(port, 0);

    // Recording: log on with the password typed, load, let prices move for a while.
    ScratchProgramFolder recordFolder;
    ASSERT_TRUE(recordFolder.prepare(QStringLiteral(QV_RUNTIME_DIR)));
    ASSERT_TRUE(recordFolder.writeLogin(port, QStringLiteral("DEMO01")));
    Lists recorded;
    QString tracePath;
    {
        WireOptions options;
        options.trace = true;
        Terminal terminal(ProgramFolder(recordFolder.path()), QStringLiteral("0.1.0"), std::move(options));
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
    ScratchProgramFolder replayFolder;
    ASSERT_TRUE(replayFolder.prepare(QStringLiteral(QV_RUNTIME_DIR)));
    ASSERT_TRUE(replayFolder.writeLogin(9, QStringLiteral("DEMO01")));
    WireOptions options;
    options.replay = true;
    options.replayRecords = parsed.records;
    options.replaySpeed = 0;
    Terminal replayed(ProgramFolder(replayFolder.path()), QStringLiteral("0.1.0"), std::move(options));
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
    EXPECT_FALSE(QFile::exists(replayFolder.file(QStringLiteral("error.log"))));
}

}  // namespace
}  // namespace qv
