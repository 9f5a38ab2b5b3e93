// The whole terminal, as the program builds it, against the demo server: log-on through the dialog,
// the price window following live prices, the trade, order and position lists holding the account's
// records, the floating P&L moving with the prices, a server that dies and comes back on the same
// port, and the user's disconnect followed by a second log-on. Each test runs its own server and a
// program folder of its own.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/terminal.h"
#include "market/price_feed_grid.h"
#include "shell/grid_view.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;

// A stored text as the terminal compares it: NULs as blanks, trimmed.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))
        .replace(QChar(0), u' ')
        .trimmed();
}

// The texts of one column over the data rows (row 0 is the header).
QStringList columnTexts(const Grid& grid, int col) {
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row)
        texts << grid.text(row, col);
    return texts;
}

// "#,###,###,##0.00" back into a number; NaN when the text is not in that form.
double amountOf(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
    return amount.match(text).hasMatch() ? QString(text).remove(QLatin1Char(',')).toDouble() : std::nan("");
}

// The floating P&L rule of the dealing house, written out here rather than taken from the terminal:
// the closing side follows the quoting, inverted quotes are compared as their inverses, and a
// position held in the second currency is turned back at the current rate.
double expectedFloatingPL(const CContractInfo& contract, bool buy, double lots, double openRate,
                          double current) {
    const int tradingCcy = latin1(contract.TradingCCY()).toInt();
    const int quoteMethod = latin1(contract.RateDisplayNotationCode()).toInt();
    double first = buy ? openRate : current;
    double second = buy ? current : openRate;
    if (tradingCcy != quoteMethod) {
        first = 1 / first;
        second = 1 / second;
    }
    double pl = std::abs(lots) * ((second - first) * contract.ContractSize());
    if (tradingCcy == 2)
        pl = quoteMethod == 1 ? pl * current : pl / current;
    return pl;
}

double closingPrice(const CContractInfo& contract, const CFxRecord& price, bool buy) {
    const bool sameQuoting = latin1(contract.TradingCCY()) == latin1(contract.RateDisplayNotationCode());
    return sameQuoting == buy ? price.Bid() : price.Ask();
}

// The keys of a table column over every row, in table order, as the lists show them.
std::vector<std::string> keysOf(const TradeList& table) {
    std::vector<std::string> keys;
    for (const CSTTradeRecord& trade : table)
        keys.push_back(std::to_string(trade.TradeNum()));
    return keys;
}

std::vector<std::string> keysOf(const OrderList& table) {
    std::vector<std::string> keys;
    for (const CSTOrderRecord& order : table)
        keys.push_back(std::to_string(order.OrderNum()));
    return keys;
}

std::vector<std::string> keysOf(const RecordTable& table, std::string_view column) {
    std::vector<std::string> keys;
    const int col = table.columnIndex(column);
    for (size_t i = 0; i < table.recordCount(); ++i) {
        const FieldValue& value = table.valueAt(i, col);
        keys.push_back(value.isText() ? latin1(value.text()).toStdString() : std::to_string(value.integer()));
    }
    return keys;
}

class TerminalAgainstDemoServer : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startServerAndTerminal(demoServerArguments(7, 100), QStringLiteral("DEMO01")));
    }

    const MarketData& market() const { return terminal->market(); }
    TradingTables& tables() { return terminal->trading(); }

    // Types the password into the log-on dialog, which login.txt filled with DEMO01, and presses OK.
    void logOn(const QString& typedPassword = QStringLiteral("demo1")) {
        ASSERT_NE(loginDialog(), nullptr);
        auto* user = loginDialog()->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->text().toStdString(), "DEMO01");
        ASSERT_NO_FATAL_FAILURE(TerminalTest::logOn(typedPassword));
    }

    void logOnAndWaitUntilReady() {
        ASSERT_NO_FATAL_FAILURE(logOn());
        ASSERT_NO_FATAL_FAILURE(waitUntilReady());
    }

    QString statusText() {
        auto* panel = main().findChild<QLabel*>(QStringLiteral("sbrStatusPanel1"));
        return panel ? panel->text() : QString();
    }

    Grid& priceGrid() { return *terminal->priceFeed()->gridPriceFeed(); }
    Grid& positionGrid() { return *terminal->openPositions()->gridViewAllOpenPos(); }

    // Waits until every contract's row shows a price that arrived after the snapshot: its bid, ask
    // or update time is no longer what it was.
    bool waitForEveryPriceRowToMove() {
        const QStringList bids = columnTexts(priceGrid(), PriceFeedCol::Bid);
        const QStringList asks = columnTexts(priceGrid(), PriceFeedCol::Ask);
        const QStringList times = columnTexts(priceGrid(), PriceFeedCol::UpdateTime);
        return QTest::qWaitFor(
            [&] {
            const Grid& grid = priceGrid();
            for (int i = 0; i < market().ContractDict.count(); ++i) {
                const int row = i + 1;
                if (grid.text(row, PriceFeedCol::Bid) == bids[i] &&
                    grid.text(row, PriceFeedCol::Ask) == asks[i] &&
                    grid.text(row, PriceFeedCol::UpdateTime) == times[i])
                    return false;
            }
            return true;
            },
            kWaitMs);
    }

    // Each list grid holds its table's rows, the last row of the table on top, and a blank last row.
    void expectGridFollowsTable(const GridView& grid, int keyCol, const std::vector<std::string>& keys) {
        SCOPED_TRACE(grid.objectName().toStdString());
        const int count = static_cast<int>(keys.size());
        ASSERT_EQ(grid.rows(), count + 2);
        for (int row = 1; row <= count; ++row)
            EXPECT_EQ(grid.text(row, keyCol).trimmed().toStdString(), keys[count - row])
                << "grid row " << row;
        EXPECT_TRUE(grid.text(grid.rows() - 1, keyCol).isEmpty());
    }

    void expectListsFollowTables() {
        expectGridFollowsTable(*terminal->activeTrades()->gridViewTraders(), TradeCol::TradeNum,
                               keysOf(tables().ActiveTradeTable()));
        expectGridFollowsTable(*terminal->activeOrders()->gridViewOrders(), OrderCol::OrderNum,
                               keysOf(tables().ActiveOrderTable()));
        EXPECT_TRUE(tables().OpenPositionTable().filter().empty());
        expectGridFollowsTable(positionGrid(), PositionCol::RefNum, keysOf(tables().OpenPositionTable(), "RefNum"));
    }

    struct Book {
        std::vector<std::string> trades, orders, positions;
    };
    Book book() {
        return {keysOf(tables().ActiveTradeTable()), keysOf(tables().ActiveOrderTable()),
                keysOf(tables().OpenPositionTable(), "RefNum")};
    }

    // The P&L texts by reference, as the position grid shows them.
    std::map<QString, QString> shownFloatingPL() {
        std::map<QString, QString> shown;
        const Grid& grid = positionGrid();
        for (int row = 1; row < grid.rows() - 1; ++row)
            shown[grid.text(row, PositionCol::RefNum).trimmed()] = grid.text(row, PositionCol::FloatingPL);
        return shown;
    }
};

TEST_F(TerminalAgainstDemoServer, ThePriceWindowListsEveryContractAndFollowsLivePrices) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    frmPriceFeed* feed = terminal->priceFeed();
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->isVisible());
    EXPECT_EQ(market().session().PriceUpdateState, u'A');

    const ContractDictionary& contracts = market().ContractDict;
    ASSERT_GT(contracts.count(), 0);
    ASSERT_EQ(priceGrid().rows(), contracts.count() + 1);
    for (int i = 0; i < contracts.count(); ++i)
        EXPECT_EQ(priceGrid().text(i + 1, PriceFeedCol::Contract).toStdString(), contracts.keyAt(i));

    ASSERT_TRUE(waitForEveryPriceRowToMove());
    // Each row shows its contract's latest price with the decimals the price carries.
    static const QRegularExpression time(
        QStringLiteral("^\\d{2}/[A-Z][a-z]{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}$"));
    for (int i = 0; i < contracts.count(); ++i) {
        SCOPED_TRACE(contracts.keyAt(i));
        const CFxRecord* price = market().RateDict.find(contracts.keyAt(i));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->PosNum(), i + 1);
        const int decimals = price->PriceDecimalPlace();
        EXPECT_EQ(priceGrid().text(i + 1, PriceFeedCol::Bid).toStdString(),
                  QString::number(price->Bid(), 'f', decimals).toStdString());
        EXPECT_EQ(priceGrid().text(i + 1, PriceFeedCol::Ask).toStdString(),
                  QString::number(price->Ask(), 'f', decimals).toStdString());
        EXPECT_TRUE(time.match(priceGrid().text(i + 1, PriceFeedCol::UpdateTime)).hasMatch())
            << priceGrid().text(i + 1, PriceFeedCol::UpdateTime).toStdString();
    }
}

TEST_F(TerminalAgainstDemoServer, TheListWindowsShowTheAccountsRecordsNewestOnTop) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    for (QWidget* window : std::initializer_list<QWidget*>{terminal->activeTrades(), terminal->activeOrders(),
                                                           terminal->openPositions()}) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
    }
    // The inactive lists load on first use, from the menu.
    EXPECT_EQ(terminal->inactiveTrades(), nullptr);
    EXPECT_EQ(terminal->inactiveOrders(), nullptr);
    // The open position window is shown last, so it is in front.
    ASSERT_NE(main().mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(main().mdiArea()->activeSubWindow()->widget(), terminal->openPositions());

    const Book records = book();
    EXPECT_FALSE(records.trades.empty());
    EXPECT_FALSE(records.orders.empty());
    EXPECT_FALSE(records.positions.empty());
    expectListsFollowTables();
}

TEST_F(TerminalAgainstDemoServer, TheFloatingPLFollowsThePricesIntoTheTableAndTheGrid) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    ASSERT_FALSE(tables().OpenPositionTable().empty());

    QSignalSpy passes(&tables(), &TradingTables::floatingPLRecalculated);
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes.count() > 0; }, kWaitMs))
        << "the position grid never showed a price-driven refresh";
    const std::map<QString, QString> first = shownFloatingPL();
    std::map<QString, QString> later;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
        later = shownFloatingPL();
        return !later.empty() && later != first;
        },
        kWaitMs))
        << "the floating P&L did not move with the prices";

    // Between two events the table holds the P&L at the latest prices and the grid shows it.
    RecordTable& positions = tables().OpenPositionTable();
    ASSERT_EQ(later.size(), positions.recordCount());
    for (size_t i = 0; i < positions.recordCount(); ++i) {
        const auto at = [&](std::string_view column) -> const FieldValue& {
            return positions.valueAt(i, positions.columnIndex(column));
        };
        const QString reference = latin1(at("RefNum").text());
        SCOPED_TRACE(reference.toStdString());
        const std::string contractCode = latin1(at("ContractFx").text()).toStdString();
        const CContractInfo* contract = market().ContractDict.find(contractCode);
        const CFxRecord* price = market().RateDict.find(contractCode);
        ASSERT_TRUE(contract && price);
        const bool buy = latin1(at("BuySellCode").text()) == QStringLiteral("B");
        const double current = at("CurrentRate").number();
        const double pl = at("FloatingPL").number();

        EXPECT_NEAR(current, closingPrice(*contract, *price, buy), 1e-6);
        EXPECT_NEAR(pl, expectedFloatingPL(*contract, buy, at("Lots").number(), at("Rate").number(), current),
                    1e-6 * std::max(1.0, std::abs(pl)));
        ASSERT_EQ(later.count(reference), 1u);
        const double shown = amountOf(later[reference]);
        EXPECT_FALSE(std::isnan(shown)) << later[reference].toStdString() << " is not in the amount format";
        EXPECT_NEAR(shown, pl, 0.0051);
    }
}

TEST_F(TerminalAgainstDemoServer, AServerThatDiesAndComesBackIsReloadedIntoTheSameWindows) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    const Book before = book();
    frmPriceFeed* feed = terminal->priceFeed();
    frmViewAllOpenPos* positionsWindow = terminal->openPositions();
    ASSERT_TRUE(feed && positionsWindow);
    // The same seed brings the same book back, so rows left standing would look refilled: a tick on
    // the first position tells a refill from a survivor. The trade and order lists show their
    // tables as they are: they empty with them.
    Grid& positions = positionGrid();
    QTest::mouseClick(positions.viewport(), Qt::LeftButton, {},
                      positions.visualRect(positions.model()->index(0, PositionCol::RefNum)).center());
    ASSERT_TRUE(positionsWindow->isTicked(1));

    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return state().ReconnectingFlag; }, kWaitMs));
    // Connection lost after a complete load: the active lists are emptied, the windows stay but
    // take no input.
    EXPECT_TRUE(tables().ActiveTradeTable().empty());
    EXPECT_TRUE(tables().ActiveOrderTable().empty());
    EXPECT_TRUE(tables().OpenPositionTable().empty());
    EXPECT_EQ(terminal->activeTrades()->gridViewTraders()->rows(), 2);
    EXPECT_EQ(terminal->activeOrders()->gridViewOrders()->rows(), 2);
    EXPECT_FALSE(priceGrid().isEnabled());
    EXPECT_FALSE(positionGrid().isEnabled());
    EXPECT_TRUE(terminal->session().tmrReConnect().isActive());

    ASSERT_EQ(server.start(port, serverArguments), port) << "the server could not come back on its port";
    ASSERT_TRUE(QTest::qWaitFor([this] { return ready(); }, kWaitMs)) << boxTexts().join(u'|').toStdString();

    EXPECT_EQ(terminal->priceFeed(), feed);
    EXPECT_EQ(terminal->openPositions(), positionsWindow);
    EXPECT_TRUE(priceGrid().isEnabled());
    EXPECT_TRUE(positionGrid().isEnabled());
    EXPECT_FALSE(terminal->session().tmrReConnect().isActive());
    // The same seed gives the same book, so the reload brings back exactly what was there.
    const Book after = book();
    EXPECT_EQ(after.trades, before.trades);
    EXPECT_EQ(after.orders, before.orders);
    EXPECT_EQ(after.positions, before.positions);
    expectListsFollowTables();
    EXPECT_EQ(positionsWindow->tickCount(), 0);
    EXPECT_FALSE(positionsWindow->isTicked(1));
    ASSERT_EQ(priceGrid().rows(), market().ContractDict.count() + 1);
    EXPECT_TRUE(waitForEveryPriceRowToMove()) << "prices did not flow again after the reconnect";
}

TEST_F(TerminalAgainstDemoServer, DisconnectEmptiesEverythingAndASecondLogOnLoadsItOnce) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    const Book first = book();
    const int contracts = market().ContractDict.count();
    QAction* disconnect = main().menuItem(QStringLiteral("mnuDisconnect"));
    ASSERT_NE(disconnect, nullptr);
    ASSERT_TRUE(disconnect->isEnabled());

    disconnect->trigger();
    EXPECT_FALSE(state().LoggedOn);
    EXPECT_FALSE(state().InitialLoadDone);
    for (auto list : {TradingList::ActiveTrades, TradingList::InactiveTrades})
        EXPECT_TRUE(tables().trades(list).empty());
    for (auto list : {TradingList::ActiveOrders, TradingList::InactiveOrders})
        EXPECT_TRUE(tables().orders(list).empty());
    EXPECT_TRUE(tables().OpenPositionTable().empty());
    EXPECT_EQ(market().RateDict.count(), 0);
    EXPECT_EQ(market().ContractDict.count(), contracts);
    EXPECT_EQ(terminal->priceFeed(), nullptr);
    EXPECT_EQ(terminal->activeTrades(), nullptr);
    EXPECT_EQ(terminal->activeOrders(), nullptr);
    EXPECT_EQ(terminal->inactiveTrades(), nullptr);
    EXPECT_EQ(terminal->inactiveOrders(), nullptr);
    EXPECT_EQ(terminal->openPositions(), nullptr);
    ASSERT_NE(loginDialog(), nullptr);
    EXPECT_TRUE(loginDialog()->isVisible());
    EXPECT_TRUE(loginDialog()->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->text().isEmpty());
    EXPECT_FALSE(disconnect->isEnabled());

    // Logging on again rebuilds every list once: the contracts kept from the first log-on give no
    // second set of price rows, and no record is doubled.
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    EXPECT_EQ(market().ContractDict.count(), contracts);
    ASSERT_NE(terminal->priceFeed(), nullptr);
    EXPECT_EQ(priceGrid().rows(), contracts + 1);
    const Book second = book();
    EXPECT_EQ(second.trades, first.trades);
    EXPECT_EQ(second.orders, first.orders);
    EXPECT_EQ(second.positions, first.positions);
    expectListsFollowTables();
}

TEST_F(TerminalAgainstDemoServer, ARefusedConnectionWaitsQuietlyForTheTimeOutAndSaysSoOnce) {
    // The demo site moved since the program started: login.txt now names a port where nothing
    // listens, and OK reads it.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = probe.serverPort();
    probe.close();
    ASSERT_TRUE(folder.writeLogin(refusedPort, QStringLiteral("DEMO01")));

    ASSERT_NO_FATAL_FAILURE(logOn());
    EXPECT_EQ(statusText().toStdString(),
              QStringLiteral("Connecting to 127.0.0.1:%1").arg(refusedPort).toStdString());
    QTest::qWait(1000);                   // the refusal of a loopback connect is immediate
    for (int beat = 0; beat < 3; ++beat)  // the heart-beats of the 30 seconds
        terminal->session().tmrHeartBeat_Timer();
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(u'|').toStdString();
    auto* messageWindow = main().findChild<QWidget*>(QStringLiteral("frmMsgbox"));
    EXPECT_TRUE(!messageWindow || !messageWindow->isVisible());

    terminal->session().TmrLogin_Timer();
    EXPECT_EQ(boxTexts().join(u'|').toStdString(),
              "Server cannot be connected right now, please try again later.");
    EXPECT_FALSE(statusText().startsWith(QStringLiteral("Connecting to"))) << statusText().toStdString();
    EXPECT_EQ(main().connectionPicture(), frmMain::kPictureDisconnected);
}

TEST_F(TerminalAgainstDemoServer, ARefusedLogOnLeavesTheDisconnectedPicture) {
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("wrong")));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return boxTexts().contains(QStringLiteral("Logon Failed")); }, kWaitMs));
    QTest::qWait(200);
    EXPECT_EQ(main().connectionPicture(), frmMain::kPictureDisconnected);
    EXPECT_FALSE(statusText().startsWith(QStringLiteral("Connecting to"))) << statusText().toStdString();
    EXPECT_EQ(boxTexts().join(u'|').toStdString(), "Logon Failed");
}

// Chosen at log-on, simplified Chinese speaks in the status bar and the connection picture's tip
// from the connect on, through the load and after the disconnect.
TEST_F(TerminalAgainstDemoServer, TheStatusBarSpeaksTheLanguageChosenAtLogOn) {
    const auto tip = [this] {
        return main().findChild<QLabel*>(QStringLiteral("sbrStatusPanel2"))->toolTip().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(TerminalTest::logOn(QStringLiteral("demo1"), "optChi"));
    EXPECT_EQ(statusText().toStdString(), QStringLiteral("正在连接 127.0.0.1:%1").arg(port).toStdString());
    EXPECT_EQ(tip(), "已断开连接");
    ASSERT_NO_FATAL_FAILURE(waitUntilReady());
    EXPECT_EQ(statusText().toStdString(), "已登录用户 DEMO01");
    EXPECT_EQ(tip(), "已连接");

    main().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
    EXPECT_EQ(statusText().toStdString(), "未连接");
    EXPECT_EQ(tip(), "已断开连接");
}

// The start after a log-on in simplified Chinese speaks Chinese before anybody logs on: the status
// bar, the account bar, the menus and the dialog's language option; no panel shows a bare key.
TEST_F(TerminalAgainstDemoServer, TheNextStartSpeaksTheLastLanguageBeforeTheLogOn) {
    ASSERT_NO_FATAL_FAILURE(TerminalTest::logOn(QStringLiteral("demo1"), "optChi"));
    ASSERT_NO_FATAL_FAILURE(waitUntilReady());
    terminal.reset();
    startTerminal();

    EXPECT_EQ(statusText().toStdString(), "未连接");
    EXPECT_EQ(main().menuItem(QStringLiteral("mnuConnect"))->text().toStdString(), "连接");
    static const QRegularExpression bareKey(QStringLiteral("\\b[A-Z][0-9]{3}\\b"));
    for (const QLabel* panel : main().sbrStatus()->findChildren<QLabel*>())
        EXPECT_FALSE(panel->text().contains(bareKey)) << panel->text().toStdString();
    ASSERT_NE(loginDialog(), nullptr);
    EXPECT_TRUE(loginDialog()->findChild<QRadioButton*>(QStringLiteral("optChi"))->isChecked());
    EXPECT_EQ(loginDialog()->findChild<QLabel*>(QStringLiteral("lblTitle"))->text().toStdString(), "登录");
    EXPECT_EQ(main().menuItem(QStringLiteral("mnuRate"))->text().toStdString(), "报价");
    EXPECT_EQ(main().menuItem(QStringLiteral("mnuRateMonitorMaster"))->text().toStdString(), "报价监视列表");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A View-menu tick always says whether its window is shown: after the load, after the window's own
// Close button, after the menu reopens it, after a disconnect and after the next log-on.
TEST_F(TerminalAgainstDemoServer, ViewMenuTicksFollowTheWindowsShown) {
    const auto ticked = [this](const char* name) {
        return main().menuItem(QLatin1String(name))->isChecked();
    };
    const auto expectTicks =
        [&](bool trades, bool inactiveTrades, bool orders, bool inactiveOrders, bool positions) {
        EXPECT_EQ(ticked("mnuActiveTrade"), trades);
        EXPECT_EQ(ticked("mnuInactiveTrade"), inactiveTrades);
        EXPECT_EQ(ticked("mnuActiveOrder"), orders);
        EXPECT_EQ(ticked("mnuViewInactiveOrders"), inactiveOrders);
        EXPECT_EQ(ticked("mnuOpenPos"), positions);
    };
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    {
        SCOPED_TRACE("after the initial load");
        expectTicks(true, false, true, false, true);
    }

    QTest::mouseClick(terminal->activeTrades()->btnClose(), Qt::LeftButton);
    {
        SCOPED_TRACE("active trades closed by its button");
        EXPECT_FALSE(terminal->activeTrades()->isVisible());
        expectTicks(false, false, true, false, true);
    }

    // Twice: a repeated command keeps the window shown and ticked.
    for (int i = 0; i < 2; ++i) {
        main().menuItem(QStringLiteral("mnuActiveTrade"))->trigger();
        main().menuItem(QStringLiteral("mnuInactiveTrade"))->trigger();
    }
    {
        SCOPED_TRACE("reopened from the menu");
        expectTicks(true, true, true, false, true);
    }
    QTest::mouseClick(terminal->inactiveTrades()->btnClose(), Qt::LeftButton);
    EXPECT_FALSE(ticked("mnuInactiveTrade"));

    main().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
    {
        SCOPED_TRACE("after the disconnect");
        expectTicks(false, false, false, false, false);
    }

    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    {
        SCOPED_TRACE("after the next log-on");
        expectTicks(true, false, true, false, true);
    }
}

}  // namespace
}  // namespace qv
