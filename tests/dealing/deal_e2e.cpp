// The deal window of the whole terminal against the demo server, in its three quote modes: a double
// click on the price window, the lots typed, Request, the quote (following the live prices, or the
// dealer's), the deal, and the trade and position arriving in their windows; the netting of a sell
// against the buy it partly or wholly closes; "No Quote Manager available" and its withdrawal; and a
// position change notice in the warning window. Each test runs its own server and program folder.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "terminal_against_server.h"

namespace qv {
namespace {

using namespace e2e;
using DealAgainstDemoServer = TerminalAgainstDemoServer;

TEST_F(DealAgainstDemoServer, AutoQuoteDealsBecomeTradesAndPositionsNettedOldestFirst) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto"}));
    ASSERT_TRUE(positions().empty()) << "DEMO02 starts without positions";

    frmAddTrade* w = requestQuote(QStringLiteral("EURUSD"), QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitForQuote(w)) << control<QLabel>(*w, "lblError")->text().toStdString();
    EXPECT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Auto);
    EXPECT_TRUE(control<QTimer>(*w, "trmAddTrade")->isActive());
    EXPECT_EQ(control<QTimer>(*w, "trmAddTrade")->interval(), 8000);
    EXPECT_FALSE(w->quoteRef().empty());
    // The quote follows the live prices.
    EXPECT_TRUE(QTest::qWaitFor([w] { return control<QuoteHistory>(*w, "listBid")->count() > 1; }, 6000));
    const double ask = control<QuoteLabel>(*w, "lblAsk")->text().toDouble();
    QTest::mouseClick(control<QPushButton>(*w, "btnAsk"),
                      Qt::LeftButton);  // EURUSD quotes directly: the Ask button buys
    EXPECT_FALSE(terminal->dealing().state().DealWindowOpen);

    ASSERT_TRUE(QTest::qWaitFor([&] { return tradeCount() == 1 && positions().size() == 1; }, kWaitMs));
    const PositionRow bought = positions()[0];
    EXPECT_EQ(bought.contract, QStringLiteral("EURUSD"));
    EXPECT_EQ(bought.side, QStringLiteral("B"));
    EXPECT_EQ(bought.lots, 1);
    const TradeList& trades = terminal->trading().ActiveTradeTable();
    EXPECT_EQ(trades[0].Rate(), ask);
    EXPECT_EQ(clean(trades[0].isLockTrade()), QStringLiteral("Y"));
    // The windows show them.
    EXPECT_EQ(terminal->openPositions()->gridViewAllOpenPos()->text(1, PositionCol::RefNum).trimmed(),
              bought.ref);
    EXPECT_EQ(terminal->activeTrades()->gridViewTraders()->rows(), 3);
    EXPECT_TRUE(serverSays(QStringLiteral("deal buy EURUSD 1 lots at")));

    // A second buy has no sell to close: it opens a position of its own.
    w = requestQuote(QStringLiteral("EURUSD"), QStringLiteral("0.5"));
    ASSERT_TRUE(waitForQuote(w));
    QTest::mouseClick(control<QPushButton>(*w, "btnAsk"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradeCount() == 2 && positions().size() == 2; }, kWaitMs));
    const QString second = positions()[0].ref == bought.ref ? positions()[1].ref : positions()[0].ref;

    // Selling 1.2 closes the older buy whole and 0.2 of the newer one: the server takes a partly
    // closed position away and brings it back with what is left.
    w = requestQuote(QStringLiteral("EURUSD"), QStringLiteral("1.2"));
    ASSERT_TRUE(waitForQuote(w));
    QTest::mouseClick(control<QPushButton>(*w, "btnBid"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tradeCount() == 4 && positions().size() == 1 && positions()[0].lots < 0.5; }, kWaitMs))
        << server.output().toStdString();
    EXPECT_EQ(positions()[0].ref, second);
    EXPECT_DOUBLE_EQ(positions()[0].lots, 0.3);

    // Selling 1 more closes the remaining 0.3 and opens a locked sell of 0.7.
    w = requestQuote(QStringLiteral("EURUSD"), QStringLiteral("1"));
    ASSERT_TRUE(waitForQuote(w));
    QTest::mouseClick(control<QPushButton>(*w, "btnBid"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tradeCount() == 6 && positions().size() == 1 && positions()[0].side == "S"; }, kWaitMs))
        << server.output().toStdString();
    EXPECT_DOUBLE_EQ(positions()[0].lots, 0.7);
    EXPECT_NE(positions()[0].ref, second);
    EXPECT_EQ(terminal->openPositions()->gridViewAllOpenPos()->rows(), 3);
    const QString log = server.output();
    for (const char* deal : {"deal sell EURUSD 1 lots at", "deal sell EURUSD 0.2 lots at",
                             "deal sell EURUSD 0.3 lots at", "deal sell EURUSD 0.7 lots at"})
        EXPECT_TRUE(log.contains(QLatin1String(deal))) << deal << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("rejected"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("withdrawn"))) << "auto quotes need no withdrawal";
}

TEST_F(DealAgainstDemoServer, DealersQuoteInManagerMode) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "manager", "--quote-delay-ms", "300"}));
    frmAddTrade* w = requestQuote(QStringLiteral("USDJPY"), QStringLiteral("2"));
    ASSERT_NE(w, nullptr);
    // The demo dealer refuses now and then; a refusal returns the window to idle and the user asks
    // again.
    int refusals = 0;
    const bool quoted = QTest::qWaitFor(
        [&] {
        if (control<QPushButton>(*w, "btnBid")->isEnabled() &&
            !control<QuoteLabel>(*w, "lblBid")->text().isEmpty())
            return true;
        if (w->requestState() == RequestState::Idle && control<QPushButton>(*w, "btnRequest")->isEnabled()) {
            EXPECT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Nothing);
            ++refusals;
            QTest::mouseClick(control<QPushButton>(*w, "btnRequest"), Qt::LeftButton);
        }
        return false;
        },
        kWaitMs);
    ASSERT_TRUE(quoted) << server.output().toStdString();
    EXPECT_EQ(refusals, server.output().count(QStringLiteral("dealer rejected the quote request on USDJPY")));
    EXPECT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Manager);
    EXPECT_TRUE(w->quoteRef().empty());
    EXPECT_FALSE(control<QTimer>(*w, "trmAddTrade")->isActive());
    const double bid = control<QuoteLabel>(*w, "lblBid")->text().toDouble();
    QTest::mouseClick(control<QPushButton>(*w, "btnBid"),
                      Qt::LeftButton);  // USDJPY quotes inversely: the Bid button buys
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradeCount() == 1 && positions().size() == 1; }, kWaitMs))
        << server.output().toStdString();
    EXPECT_EQ(positions()[0].side, QStringLiteral("B"));
    EXPECT_EQ(positions()[0].contract, QStringLiteral("USDJPY"));
    EXPECT_EQ(terminal->trading().ActiveTradeTable()[0].Rate(), bid);
    // Closing the window after a deal on a dealer's price withdraws the quote.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server.output().contains(QStringLiteral("quote request on USDJPY withdrawn")); },
        kWaitMs));
}

TEST_F(DealAgainstDemoServer, NoQuoteManagerAndCancel) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "none"}));
    frmAddTrade* w = requestQuote(QStringLiteral("GBPUSD"), QStringLiteral("1.5"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [w] {
        return control<QLabel>(*w, "lblError")->text() == QStringLiteral("No Quote Manager available");
        },
        kWaitMs));
    EXPECT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Manager);
    EXPECT_FALSE(control<QPushButton>(*w, "btnBid")->isEnabled());
    QTest::mouseClick(control<QPushButton>(*w, "btnCancel"), Qt::LeftButton);
    EXPECT_EQ(w->requestState(), RequestState::Idle);
    EXPECT_TRUE(control<QPushButton>(*w, "btnRequest")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server.output().contains(QStringLiteral("quote request on GBPUSD withdrawn")); },
        kWaitMs));
    QTest::mouseClick(control<QPushButton>(*w, "btnClose"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminal->dealWindow() == nullptr; }, kWaitMs));
    EXPECT_EQ(tradeCount(), 0u);
}

// A lost connection unloads the deal window (the quote cannot be withdrawn without a connection);
// after the reload a new one opens and deals; the user's disconnect unloads it too.
TEST_F(DealAgainstDemoServer, TheDealWindowGoesWithTheConnection) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto"}));
    frmAddTrade* w = requestQuote(QStringLiteral("EURUSD"), QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitForQuote(w));
    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->state().ReconnectingFlag; }, kWaitMs));
    EXPECT_EQ(terminal->dealWindow(), nullptr);
    EXPECT_FALSE(terminal->dealing().state().DealWindowOpen);
    EXPECT_EQ(terminal->dealing().state().QuoteState, QuoteMode::Nothing);
    EXPECT_EQ(terminal->market().priceListeners().listener(PriceSlot::DealWindow), nullptr);

    ASSERT_EQ(server.start(port, demoServerArguments(7, 100)), port);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !terminal->state().ReconnectingFlag; }, kWaitMs));
    w = requestQuote(QStringLiteral("EURUSD"), QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitForQuote(w));
    QTest::mouseClick(control<QPushButton>(*w, "btnAsk"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return positions().size() == 1; }, kWaitMs))
        << server.output().toStdString();

    w = requestQuote(QStringLiteral("GBPUSD"), QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    QAction* disconnect = terminal->mainWindow().menuItem(QStringLiteral("mnuDisconnect"));
    ASSERT_NE(disconnect, nullptr);
    disconnect->trigger();
    EXPECT_EQ(terminal->dealWindow(), nullptr);
    EXPECT_FALSE(terminal->dealing().state().DealWindowOpen);
}

// A second session of the same client places orders a pip from the market; the one the price
// reaches first executes and the server tells every session of the client with a notice 69.
TEST_F(DealAgainstDemoServer, APositionChangeNoticeShowsTheWarningWindow) {
    // EURUSD takes orders a pip from the market.
    const QString path =
        contractsWith("EURUSD|1|100000|EUR|EUR|USD|1|4|1||1|20|", "EURUSD|1|100000|EUR|EUR|USD|1|4|1||1|1|");
    ASSERT_FALSE(path.isEmpty());
    ASSERT_NO_FATAL_FAILURE(start({"--contracts", path}));

    const CFxRecord* price = terminal->market().RateDict.find("EURUSD");
    ASSERT_NE(price, nullptr);
    QTcpSocket other;
    other.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(other.waitForConnected(5000));
    RecordingSink logon;
    CMsgSender::LogonToServer(logon, QStringLiteral("DEMO02"), QStringLiteral("demo2"), QStringLiteral("T"));
    other.write(reinterpret_cast<const char*>(logon.bytes().data()), qint64(logon.bytes().size()));
    const auto order = [&](char side, double rate) {
        MessageWriter w(msg::AddOrder, 88);
        w.chr("DEMO02", 15).chr("L", 1).chr("EURUSD", 10).chr(std::string(1, side), 1).f64(1).f64(rate);
        w.chr("C", 1).f64(0).chr("EUR", 10).chr("N", 1).chr("", 10).f64(0).i32(0).chr("", 3);
        const auto& bytes = w.finish();
        other.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
        return server.output().contains(QStringLiteral("DEMO02 logged on")) &&
               server.output().count(QStringLiteral("logged on")) >= 2;
        },
        kWaitMs));
    // Orders a pip either side of the market until the price reaches one of them (some are refused
    // when the price moved before they arrived).
    const bool noticed = QTest::qWaitFor(
        [&] {
        if (terminal->warningWindow() && terminal->warningWindow()->isVisible())
            return true;
        order('B', price->Ask() - 0.0001);
        order('S', price->Bid() + 0.0001);
        QTest::qWait(500);
        return false;
        },
        kWaitMs);
    ASSERT_TRUE(noticed) << server.output().toStdString();
    const QString text = terminal->warningWindow()->lblWaring()->text();
    const int32_t number = terminal->dealing().posChange().OrderNumber();
    EXPECT_GT(number, 0);
    EXPECT_EQ(text, QStringLiteral("Order #%1 has changed your position.").arg(number));
    QTest::mouseClick(terminal->warningWindow()->btnOK(), Qt::LeftButton);
    EXPECT_FALSE(terminal->warningWindow()->isVisible());
}

}  // namespace
}  // namespace qv
