// Orders and liquidation of the whole terminal against the demo server: an order placed from the
// menu, listed in the active orders, cancelled from there and its status changing; an OCO order that
// the price reaches, becoming a trade and a position while its other leg is cancelled; a position
// closed by a deal and another by an order from the open position window; three positions closed
// at once. Each test runs its own server and program folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "terminal_against_server.h"

namespace qv {
namespace {

using namespace e2e;

// EURUSD takes orders a pip from the market, so the random walk reaches them within seconds.
const QByteArray kEurUsd = "EURUSD|1|100000|EUR|EUR|USD|1|4|1||1|20|";
const QByteArray kEurUsdOnePip = "EURUSD|1|100000|EUR|EUR|USD|1|4|1||1|1|";

class OrderAgainstDemoServer : public TerminalAgainstDemoServer {
protected:
    void startWithOnePipOrders() {
        const QString contracts = contractsWith(kEurUsd, kEurUsdOnePip);
        ASSERT_FALSE(contracts.isEmpty());
        ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto", "--contracts", contracts}));
    }

    QString messageText() {
        const QLabel* text = terminal->mainWindow().findChild<QLabel*>(QStringLiteral("txtMsg"));
        return text ? text->text() : QString();
    }

    frmAddOrder* openOrderFromMenu() {
        QAction* add = terminal->mainWindow().menuItem(QStringLiteral("mnuAddNewOrder"));
        if (!add || !add->isEnabled()) {
            ADD_FAILURE() << "the Add New Order command is not there or not enabled";
            return nullptr;
        }
        add->trigger();
        return terminal->orderWindow();
    }

    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        QTest::keyClicks(box, text);
    }
    static QString rateText(double rate) { return QString::number(rate, 'f', 4); }

    // OK on the order window at the advice rates (for OCO both), then the server's answer as its log
    // says it (the message window may show the new order's notice by then): true when it took the
    // order. A window that refused the rates (the price moved as they were typed) or an order the
    // server found too close is tried again by the caller.
    bool submitAtAdvice(frmAddOrder* w, const QString& lots) {
        type(control<QLineEdit>(*w, "txtLots"), lots);
        type(control<QLineEdit>(*w, "txtRate"), control<QLabel>(*w, "lblAdviceRate")->text());
        if (w->orderType() == OrderType::Oco)
            type(control<QLineEdit>(*w, "txtocoRate"), control<QLabel>(*w, "lblAdviceOCORate")->text());
        // The answer's line names the side ("DEMO02 order sell ..."); an order that the price reaches
        // at once adds its own line ("DEMO02 order #12 executed ..."), which must not be taken for it.
        static const QRegularExpression answer(QStringLiteral("DEMO02 order (buy|sell) [^\n]*: (\\S+)"));
        const qsizetype start = server.output().size();
        QTest::mouseClick(control<QPushButton>(*w, "btnSubmit"), Qt::LeftButton);
        if (terminal->orderWindow() && !terminal->orderWindow()->isUnloaded()) {
            QTest::mouseClick(control<QPushButton>(*w, "btnClose"), Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([this] { return terminal->orderWindow() == nullptr; }, kWaitMs));
            return false;
        }
        QRegularExpressionMatch match;
        if (!QTest::qWaitFor([&] { return (match = answer.match(server.output(), start)).hasMatch(); }, kWaitMs))
            return false;
        return match.captured(2) == QLatin1String("placed");
    }

    size_t orderCount() { return terminal->trading().ActiveOrderTable().size(); }
    QString orderStatus(size_t i) { return clean(terminal->trading().ActiveOrderTable()[i].OrderStatus()); }
    int64_t orderNum(size_t i) { return terminal->trading().ActiveOrderTable()[i].OrderNum(); }

    // A click and a double click on a cell, as the user gives them.
    static void doubleClick(GridView& grid, int row, int col) {
        const QPoint p = grid.visualRect(grid.model()->index(row - 1, col)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
    }
    static void click(GridView& grid, int row, int col) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(row - 1, col)).center());
    }

    int orderRow(int64_t number) {
        GridView& grid = *terminal->activeOrders()->gridViewOrders();
        for (int row = 1; row < grid.rows(); ++row)
            if (grid.text(row, OrderCol::OrderNum) == QString::number(number))
                return row;
        ADD_FAILURE() << "no grid row for order " << number;
        return 0;
    }
    Grid& positionGrid() { return *terminal->openPositions()->gridViewAllOpenPos(); }
    // The grid row of a position, 0 while the window does not show it (yet).
    int shownRow(const QString& ref) {
        for (int row = 1; row < positionGrid().rows(); ++row)
            if (terminal->openPositions()->referenceOfRow(row) == ref)
                return row;
        return 0;
    }
    int positionRow(const QString& ref) {
        const int row = shownRow(ref);
        if (row == 0)
            ADD_FAILURE() << "no grid row for position " << ref.toStdString();
        return row;
    }
    void tick(const QString& ref) { click(positionGrid(), positionRow(ref), PositionCol::RefNum); }

    // A buy of EURUSD through the deal window (the Ask button buys a direct quote); its new position.
    QString buy(const QString& lots) {
        const size_t before = positions().size();
        frmAddTrade* w = requestQuote(QStringLiteral("EURUSD"), lots);
        if (!w || !waitForQuote(w))
            return {};
        QTest::mouseClick(control<QPushButton>(*w, "btnAsk"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return positions().size() == before + 1; }, kWaitMs))
            return {};
        return positions().back().ref;
    }
    // Texts of the window's labels and buttons that are bare language keys ("A047"): words the
    // language file lacks.
    static QStringList keysShown(const QWidget* window) {
        static const QRegularExpression key(QStringLiteral("^[A-Z][0-9]{3}$"));
        QStringList keys;
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (key.match(label->text()).hasMatch())
                keys << label->objectName() + QLatin1Char('=') + label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (key.match(button->text()).hasMatch())
                keys << button->objectName() + QLatin1Char('=') + button->text();
        return keys;
    }
    // The main window as the user sees it, when pictures are asked for (QV_SCREENSHOT_DIR).
    void picture(const QString& name) {
        const QString shots = qEnvironmentVariable("QV_SCREENSHOT_DIR");
        if (shots.isEmpty())
            return;
        QTest::qWait(300);
        terminal->mainWindow().grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    struct Words {
        const char* languageOption;
        const char* tag;
        const char* orderTitle;    // G110
        const char* confirmText;   // M137
        const char* severalTitle;  // G186 (G188)
    };

    // The order window (limit, then OCO), the cancel confirmation and the deal window closing a
    // buy and a sell together, in one language: every caption a word of its language file.
    void showOrderWindowsIn(const Words& words) {
        ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto"}, "DEMO02", "demo2", words.languageOption));
        const QString bought = buy(QStringLiteral("1"));
        ASSERT_FALSE(bought.isEmpty());
        // A locked sell stands beside the buy instead of closing it.
        frmAddTrade* deal = openDealWindow(QStringLiteral("EURUSD"));
        ASSERT_NE(deal, nullptr);
        QTest::keyClicks(control<QLineEdit>(*deal, "txtLots"), QStringLiteral("0.5"));
        control<QCheckBox>(*deal, "chkLock")->setChecked(true);
        QTest::mouseClick(control<QPushButton>(*deal, "btnRequest"), Qt::LeftButton);
        ASSERT_TRUE(waitForQuote(deal));
        QTest::mouseClick(control<QPushButton>(*deal, "btnBid"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return positions().size() == 2; }, kWaitMs))
            << server.output().toStdString();
        const QString sold = positions()[0].ref == bought ? positions()[1].ref : positions()[0].ref;

        frmAddOrder* w = openOrderFromMenu();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(control<QLabel>(*w, "lblTrade")->text(), QString::fromUtf8(words.orderTitle));
        EXPECT_TRUE(keysShown(w).isEmpty()) << keysShown(w).join(' ').toStdString();
        type(control<QLineEdit>(*w, "txtLots"), QStringLiteral("1"));
        type(control<QLineEdit>(*w, "txtRate"),
             rateText(control<QLabel>(*w, "lblAdviceRate")->text().toDouble() - 0.0050));
        picture(QStringLiteral("order_limit_%1").arg(QLatin1String(words.tag)));
        control<QComboBox>(*w, "comboOrderType")->setCurrentIndex(2);
        type(control<QLineEdit>(*w, "txtocoRate"),
             rateText(control<QLabel>(*w, "lblAdviceOCORate")->text().toDouble() + 0.0050));
        EXPECT_TRUE(keysShown(w).isEmpty()) << keysShown(w).join(' ').toStdString();
        picture(QStringLiteral("order_oco_%1").arg(QLatin1String(words.tag)));
        QTest::mouseClick(control<QPushButton>(*w, "btnSubmit"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return orderCount() == 2; }, kWaitMs))
            << server.output().toStdString();

        doubleClick(*terminal->activeOrders()->gridViewOrders(), orderRow(orderNum(0)), OrderCol::OrderNum);
        frmConfirmAddOrder* confirm = terminal->confirmWindow();
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(
            control<QLabel>(*confirm, "lblDisplay")->text().startsWith(QString::fromUtf8(words.confirmText)))
            << control<QLabel>(*confirm, "lblDisplay")->text().toStdString();
        picture(QStringLiteral("cancel_confirm_%1").arg(QLatin1String(words.tag)));
        QTest::mouseClick(control<QPushButton>(*confirm, "btnCancal"), Qt::LeftButton);

        tick(bought);
        tick(sold);
        doubleClick(positionGrid(), positionRow(sold), PositionCol::CloseByDeal);
        deal = terminal->dealWindow();
        ASSERT_NE(deal, nullptr);
        EXPECT_EQ(control<QLabel>(*deal, "lblTitle")->text(), QString::fromUtf8(words.severalTitle));
        EXPECT_TRUE(keysShown(deal).isEmpty()) << keysShown(deal).join(' ').toStdString();
        QTest::mouseClick(control<QPushButton>(*deal, "btnRequest"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [deal] { return control<QPushButton>(*deal, "btnBuySellLiquidation")->isEnabled(); }, kWaitMs));
        picture(QStringLiteral("liquidation_deal_%1").arg(QLatin1String(words.tag)));
        QTest::mouseClick(control<QPushButton>(*deal, "btnBuySellLiquidation"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return positions().empty(); }, kWaitMs))
            << server.output().toStdString();
    }

    bool holds(const QString& ref) {
        for (const PositionRow& p : positions())
            if (p.ref == ref)
                return true;
        return false;
    }
};

TEST_F(OrderAgainstDemoServer, AnOrderIsPlacedListedAndCancelled) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto"}));
    ASSERT_EQ(orderCount(), 0u) << "DEMO02 starts without orders";
    frmAddOrder* w = openOrderFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->contract(), QStringLiteral("EURUSD"));
    EXPECT_EQ(control<QLabel>(*w, "lblComparisionAction")->text(), QStringLiteral("<"));
    // A buy limit well below the advice stays working.
    const double rate = control<QLabel>(*w, "lblAdviceRate")->text().toDouble() - 0.0050;
    type(control<QLineEdit>(*w, "txtLots"), QStringLiteral("1.5"));
    type(control<QLineEdit>(*w, "txtRate"), rateText(rate));
    QTest::mouseClick(control<QPushButton>(*w, "btnSubmit"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->orderWindow() == nullptr; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([this] { return orderCount() == 1; }, kWaitMs))
        << server.output().toStdString();
    // The reply 1526 and the new order's notice reach the message window one after the other; the
    // server's log says what it answered.
    EXPECT_TRUE(serverSays(QStringLiteral("DEMO02 order buy EURUSD 1.5 lots limit at")))
        << server.output().toStdString();
    EXPECT_EQ(orderStatus(0), QStringLiteral("Placed"));
    const int64_t number = orderNum(0);
    const CSTOrderRecord& placedOrder = terminal->trading().ActiveOrderTable()[0];
    EXPECT_EQ(placedOrder.Rate(), QString::number(rate, 'f', 4).toDouble());
    EXPECT_EQ(clean(placedOrder.ExpiryMode()), QStringLiteral("D"));
    GridView& grid = *terminal->activeOrders()->gridViewOrders();
    const int row = orderRow(number);
    const QString placed = grid.text(row, OrderCol::Status);

    doubleClick(grid, row, OrderCol::OrderNum);
    frmConfirmAddOrder* confirm = terminal->confirmWindow();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(control<QLabel>(*confirm, "lblDisplay")->text().contains(QString::number(number)));
    QTest::mouseClick(control<QPushButton>(*confirm, "btnOk"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return orderStatus(0) == QStringLiteral("Cancelled"); }, kWaitMs))
        << server.output().toStdString();
    EXPECT_NE(grid.text(orderRow(number), OrderCol::Status), placed);
    EXPECT_TRUE(serverSays(QStringLiteral("cancel order #%1: done").arg(number)));

    // Once cancelled it can be cancelled no more.
    doubleClick(grid, orderRow(number), OrderCol::OrderNum);
    EXPECT_EQ(terminal->confirmWindow(), nullptr);
    EXPECT_TRUE(messageText().startsWith(QStringLiteral("This order cannot be cancelled.")))
        << messageText().toStdString();
}

TEST_F(OrderAgainstDemoServer, AnOcoOrderThatThePriceReachesBecomesATradeAndAPosition) {
    ASSERT_NO_FATAL_FAILURE(startWithOnePipOrders());
    bool placed = false;
    for (int attempt = 0; attempt < 10 && !placed; ++attempt) {
        frmAddOrder* w = openOrderFromMenu();
        ASSERT_NE(w, nullptr);
        control<QComboBox>(*w, "comboOrderType")->setCurrentIndex(2);
        placed = submitAtAdvice(w, QStringLiteral("1"));
    }
    ASSERT_TRUE(placed) << server.output().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return orderCount() == 2; }, kWaitMs));  // the limit and the stop
    ASSERT_TRUE(QTest::qWaitFor([&] { return tradeCount() == 1 && positions().size() == 1; }, kWaitMs))
        << server.output().toStdString();
    EXPECT_EQ(positions()[0].side, QStringLiteral("B"));
    EXPECT_EQ(positions()[0].lots, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
        return orderStatus(0) != QStringLiteral("Placed") && orderStatus(1) != QStringLiteral("Placed");
        },
        kWaitMs));
    QStringList statuses{orderStatus(0), orderStatus(1)};
    statuses.sort();
    EXPECT_EQ(statuses, QStringList({QStringLiteral("Accepted"), QStringLiteral("Cancelled")}));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return terminal->warningWindow() && terminal->warningWindow()->isVisible(); }, kWaitMs));
}

TEST_F(OrderAgainstDemoServer, OnePositionClosedByADealAnotherByAnOrder) {
    ASSERT_NO_FATAL_FAILURE(startWithOnePipOrders());
    const QString byDeal = buy(QStringLiteral("1"));
    const QString byOrder = buy(QStringLiteral("2"));
    ASSERT_FALSE(byDeal.isEmpty());
    ASSERT_FALSE(byOrder.isEmpty());

    tick(byDeal);
    doubleClick(positionGrid(), positionRow(byDeal), PositionCol::CloseByDeal);
    frmAddTrade* deal = terminal->dealWindow();
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->refNum(), byDeal);
    EXPECT_EQ(control<QLineEdit>(*deal, "txtLots")->text(), QStringLiteral("1"));
    EXPECT_TRUE(control<QPushButton>(*deal, "btnAsk")->isHidden());
    QTest::mouseClick(control<QPushButton>(*deal, "btnRequest"), Qt::LeftButton);
    ASSERT_TRUE(waitForQuote(deal));
    QTest::mouseClick(control<QPushButton>(*deal, "btnBid"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holds(byDeal); }, kWaitMs)) << server.output().toStdString();
    EXPECT_TRUE(holds(byOrder));

    bool placed = false;
    for (int attempt = 0; attempt < 10 && !placed; ++attempt) {
        // The closing deal's answers may still be redrawing the position list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownRow(byOrder) > 0; }, kWaitMs));
        if (!terminal->openPositions()->isTicked(positionRow(byOrder)))
            tick(byOrder);
        doubleClick(positionGrid(), positionRow(byOrder), PositionCol::CloseByOrder);
        frmAddOrder* w = terminal->orderWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->refNum(), byOrder);
        EXPECT_EQ(w->side(), Side::Sell);
        EXPECT_EQ(control<QLineEdit>(*w, "txtLots")->text(), QStringLiteral("2"));
        control<QComboBox>(*w, "comboOrderType")->setCurrentIndex(2);
        placed = submitAtAdvice(w, QStringLiteral("2"));
    }
    ASSERT_TRUE(placed) << server.output().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return positions().empty(); }, kWaitMs))
        << server.output().toStdString();
    EXPECT_EQ(positionGrid().rows(), 2);  // the header and the blank row
}

// The deal window opened to close a position waits while an order on the same position executes:
// the house closes the position, and the deal then pressed sends nothing; the window says the
// position is no longer held, with no fault box, and stays for the user to close.
TEST_F(OrderAgainstDemoServer, ADealOnAPositionAnOrderClosedMeanwhileSaysSoInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(startWithOnePipOrders());
    const QString ref = buy(QStringLiteral("1"));
    ASSERT_FALSE(ref.isEmpty());
    tick(ref);
    doubleClick(positionGrid(), positionRow(ref), PositionCol::CloseByDeal);
    frmAddTrade* deal = terminal->dealWindow();
    ASSERT_NE(deal, nullptr);
    ASSERT_EQ(deal->refNum(), ref);

    bool placed = false;
    for (int attempt = 0; attempt < 10 && !placed; ++attempt) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownRow(ref) > 0; }, kWaitMs));
        if (!terminal->openPositions()->isTicked(positionRow(ref)))
            tick(ref);
        doubleClick(positionGrid(), positionRow(ref), PositionCol::CloseByOrder);
        frmAddOrder* w = terminal->orderWindow();
        ASSERT_NE(w, nullptr);
        control<QComboBox>(*w, "comboOrderType")->setCurrentIndex(2);
        placed = submitAtAdvice(w, QStringLiteral("1"));
    }
    ASSERT_TRUE(placed) << server.output().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !holds(ref); }, kWaitMs)) << server.output().toStdString();
    ASSERT_EQ(terminal->dealWindow(), deal);

    QTest::mouseClick(control<QPushButton>(*deal, "btnRequest"), Qt::LeftButton);
    ASSERT_TRUE(waitForQuote(deal)) << control<QLabel>(*deal, "lblError")->text().toStdString();
    const qsizetype logged = server.output().size();
    QTest::mouseClick(control<QPushButton>(*deal, "btnBid"),
                      Qt::LeftButton);  // a buy position is closed by selling
    EXPECT_EQ(control<QLabel>(*deal, "lblError")->text(),
              QStringLiteral("This position is no longer held: ") + ref);
    EXPECT_TRUE(terminal->dealing().state().DealWindowOpen);
    for (const QString& box : boxTexts())
        EXPECT_FALSE(box.startsWith(QStringLiteral("Error Detected"))) << box.toStdString();
    QTest::qWait(300);
    EXPECT_FALSE(server.output().mid(logged).contains(QStringLiteral("deal sell")))
        << server.output().mid(logged).toStdString();
}

TEST_F(OrderAgainstDemoServer, ThreePositionsClosedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto"}));
    QStringList refs;
    for (const char* lots : {"1", "0.5", "2"})
        refs << buy(QLatin1String(lots));
    ASSERT_FALSE(refs.contains(QString())) << server.output().toStdString();
    const size_t trades = tradeCount();
    for (const QString& ref : refs)
        tick(ref);
    ASSERT_EQ(terminal->openPositions()->tickCount(), 3);
    doubleClick(positionGrid(), positionRow(refs[1]), PositionCol::CloseByDeal);
    frmAddTrade* w = terminal->dealWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->liquidationMode(), LiquidationMode::Multi);
    EXPECT_EQ(control<QListWidget>(*w, "lstOpenPositionBuy")->count(), 3);
    EXPECT_TRUE(control<QLineEdit>(*w, "txtLots")->isHidden());
    QTest::mouseClick(control<QPushButton>(*w, "btnRequest"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(*w, "txtLots")->text(), QStringLiteral("3.5"));
    ASSERT_TRUE(waitForQuote(w));
    QTest::mouseClick(control<QPushButton>(*w, "btnBid"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return positions().empty() && tradeCount() == trades + 3; }, kWaitMs))
        << server.output().toStdString();
    const QString log = server.output();
    for (const char* lots :
         {"deal sell EURUSD 1 lots at", "deal sell EURUSD 0.5 lots at", "deal sell EURUSD 2 lots at"})
        EXPECT_TRUE(log.contains(QLatin1String(lots))) << lots;
}

// A lost connection unloads the order window and a pending confirmation (the order list they stand
// on is emptied); after the reload the menu opens a new one; the user's disconnect unloads it too.
TEST_F(OrderAgainstDemoServer, TheOrderWindowsGoWithTheConnection) {
    ASSERT_NO_FATAL_FAILURE(start({"--quote-mode", "auto"}));
    frmAddOrder* w = openOrderFromMenu();
    ASSERT_NE(w, nullptr);
    const double rate = control<QLabel>(*w, "lblAdviceRate")->text().toDouble() - 0.0050;
    type(control<QLineEdit>(*w, "txtLots"), QStringLiteral("1"));
    type(control<QLineEdit>(*w, "txtRate"), rateText(rate));
    QTest::mouseClick(control<QPushButton>(*w, "btnSubmit"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return orderCount() == 1; }, kWaitMs))
        << server.output().toStdString();
    GridView& grid = *terminal->activeOrders()->gridViewOrders();
    doubleClick(grid, orderRow(orderNum(0)), OrderCol::OrderNum);
    ASSERT_NE(terminal->confirmWindow(), nullptr);
    ASSERT_NE(openOrderFromMenu(), nullptr);

    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->state().ReconnectingFlag; }, kWaitMs));
    EXPECT_EQ(terminal->orderWindow(), nullptr);
    EXPECT_EQ(terminal->confirmWindow(), nullptr);
    EXPECT_FALSE(terminal->dealing().state().OrderWindowOpen);
    EXPECT_EQ(terminal->market().priceListeners().listener(PriceSlot::OrderWindow), nullptr);
    EXPECT_FALSE(terminal->mainWindow().menuItem(QStringLiteral("mnuAddNewOrder"))->isEnabled());

    ASSERT_EQ(server.start(port, demoServerArguments(7, 100)), port);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !terminal->state().ReconnectingFlag; }, kWaitMs));
    w = openOrderFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([w] { return !control<QLabel>(*w, "lblAdviceRate")->text().isEmpty(); }, kWaitMs));

    terminal->mainWindow().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
    EXPECT_EQ(terminal->orderWindow(), nullptr);
    EXPECT_FALSE(terminal->dealing().state().OrderWindowOpen);
}

TEST_F(OrderAgainstDemoServer, TheOrderWindowsInEnglish) {
    showOrderWindowsIn(
        {"optEng", "en", "Add New Order", "Cancel order no.", "Liquidation (Multiple Positions)"});
}

TEST_F(OrderAgainstDemoServer, TheOrderWindowsInChinese) {
    showOrderWindowsIn({"optChi", "zh", "新增订单", "取消订单", "平仓 (多笔持仓)"});
}

}  // namespace
}  // namespace qv
