// The client enquiry of the whole terminal against the demo server: the window opened from the menu
// fills from a real answer that agrees with the account's trades and positions as the terminal
// loaded them, a refresh after a new deal (made on a second connection of the same account) shows
// it, and a lost connection and a disconnect take the window and its tables away.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTcpSocket>
#include <QTest>
#include <cmath>
#include <map>
#include <set>

#include "app/terminal.h"
#include "protocol/message_ids.h"
#include "tests/e2e/terminal_test.h"

namespace qv {
namespace {

using namespace e2e;

QString cleaned(const FieldValue& value) {
    const std::string& t = value.text();
    return QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())).replace(QChar(0), u' ').trimmed();
}

// "#,##0.00" back into a number; NaN when the text is not in that form.
double amountOf(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("^-?\\d{1,3}(,\\d{3})*\\.\\d{2}$"));
    return amount.match(text).hasMatch() ? QString(text).remove(QLatin1Char(',')).toDouble() : std::nan("");
}

// The rows a list grid shows above its blank last row, one text per column, as its model gives them.
std::vector<QStringList> dataRows(const QTableView& grid) {
    const QAbstractItemModel& model = *grid.model();
    std::vector<QStringList> rows;
    for (int row = 0; row + 1 < model.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model.columnCount(); ++col)
            cells << model.index(row, col).data().toString();
        rows.push_back(cells);
    }
    return rows;
}

// A figure of the currency grid: row k (1 to 13) of the balance figures, in a currency's column.
double balanceFigure(const QTableView& grid, int k, int col) {
    return amountOf(grid.model()->index(k - 1, col).data().toString());
}

// Signed lots from a pair of buy and sell lot cells.
double signedLots(const QStringList& row, int buyCol) {
    return row[buyCol].isEmpty() ? row[buyCol + 1].toDouble() : row[buyCol].toDouble();
}

// A second terminal of the same account, written with the layouts by hand: it logs on and deals.
class SecondConnection {
public:
    bool logOn(quint16 port, const QByteArray& user, const QByteArray& password) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!m_socket.waitForConnected(5000))
            return false;
        QByteArray body(26, '\0');
        body.replace(0, user.size(), user);
        body.replace(15, password.size(), password);
        body[25] = 'T';
        send(msg::Logon, body);
        return waitFor(msg::LogonAccepted);
    }

    // 1535 for a new position: no reference closed, no quote.
    bool buy(const QByteArray& clientCode, const QByteArray& contract, double lots, double rate) {
        QByteArray body(232, '\0');
        body.replace(0, clientCode.size(), clientCode);
        body.replace(15, contract.size(), contract);
        body[25] = 'B';
        std::memcpy(body.data() + 26, &lots, 8);
        std::memcpy(body.data() + 34, &rate, 8);
        body[52] = 'N';
        body[226] = 'Y';
        body[231] = 'A';
        send(msg::AddTrade, body);
        return waitFor(msg::AddTradeReply);
    }

private:
    void send(int16_t id, const QByteArray& body) {
        QByteArray message(4, '\0');
        const auto length = static_cast<int16_t>(body.size());
        std::memcpy(message.data(), &id, 2);
        std::memcpy(message.data() + 2, &length, 2);
        m_socket.write(message + body);
        m_socket.flush();
    }

    // Reads whole messages until one with the identifier arrives.
    bool waitFor(int16_t wanted) {
        return QTest::qWaitFor(
            [&] {
            m_socket.waitForReadyRead(10);
            m_buffer += m_socket.readAll();
            while (m_buffer.size() >= 4) {
                int16_t id;
                uint16_t length;
                std::memcpy(&id, m_buffer.constData(), 2);
                std::memcpy(&length, m_buffer.constData() + 2, 2);
                if (m_buffer.size() < 4 + length)
                    return false;
                m_buffer.remove(0, 4 + length);
                if (id == wanted)
                    return true;
            }
            return false;
            },
            kWaitMs);
    }

    QTcpSocket m_socket;
    QByteArray m_buffer;
};

class EnquiryAgainstDemoServer : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            startServerAndTerminal(demoServerArguments(11, 100), QStringLiteral("DEMO01")));
    }

    void logOnAndWaitUntilReady() { TerminalTest::logOnAndWaitUntilReady(QStringLiteral("demo1")); }

    bool answered() const {
        const FrmClientEnquiry* w = terminal->clientEnquiry();
        return w && w->isEnabled() && !terminal->enquiry().EnquiryInProgress;
    }

    // The Client Enquiry command, then the wait for the whole answer.
    FrmClientEnquiry* openEnquiry() {
        QAction* item = terminal->mainWindow().menuItem(QStringLiteral("mnuClientEnquiry"));
        if (!item || !item->isEnabled())
            return nullptr;
        item->trigger();
        return QTest::qWaitFor([this] { return answered(); }, kWaitMs) ? terminal->clientEnquiry() : nullptr;
    }

    QString boxText(const char* name) {
        return terminal->clientEnquiry()->findChild<QLineEdit*>(QLatin1String(name))->text();
    }

    // The account's positions as the terminal loaded them: signed lots by reference.
    std::map<QString, double> loadedPositions() {
        std::map<QString, double> out;
        RecordTable& t = terminal->trading().OpenPositionTable();
        const int ref = t.columnIndex("RefNum"), side = t.columnIndex("BuySellCode"),
                  lots = t.columnIndex("Lots");
        for (size_t i = 0; i < t.recordCount(); ++i) {
            const double l = std::abs(t.valueAt(i, lots).number());
            out[cleaned(t.valueAt(i, ref))] = cleaned(t.valueAt(i, side)) == QStringLiteral("B") ? l : -l;
        }
        return out;
    }

    // The day's trades as the terminal loaded them: signed lots by trade number.
    std::map<QString, double> loadedTrades() {
        std::map<QString, double> out;
        for (const CSTTradeRecord& trade : terminal->trading().ActiveTradeTable()) {
            const bool buy = trade.BSCode().substr(0, 1) == "B";
            out[QString::number(trade.TradeNum())] = buy ? trade.Lots() : -trade.Lots();
        }
        return out;
    }

    // What the window's detail views list, by reference.
    std::map<QString, double> shownDayTrades() {
        FrmClientEnquiry* w = terminal->clientEnquiry();
        w->Act_DTDisplayAll_ClientEnquiry();
        std::map<QString, double> out;
        for (const QStringList& row : dataRows(*w->grdDayTradeList()))
            out[row[1]] = signedLots(row, 2);
        w->Act_DTDisplaySum_ClientEnquiry();
        return out;
    }

    std::map<QString, double> shownPositions() {
        FrmClientEnquiry* w = terminal->clientEnquiry();
        w->Act_OPDisplayAll_ClientEnquiry();
        std::map<QString, double> out;
        for (const QStringList& row : dataRows(*w->grdOutstandingPosition()))
            out[row[1]] = signedLots(row, 2);
        w->Act_OPDisplaySum_ClientEnquiry();
        return out;
    }
};

TEST_F(EnquiryAgainstDemoServer, TheWindowFillsFromTheAccountsRealAnswer) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    FrmClientEnquiry* window = openEnquiry();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblTitle()->text(), QStringLiteral("Client Portfolio"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblACNum"))->text(), QStringLiteral("DEMO01"));
    EXPECT_EQ(boxText("txtClientName").trimmed(), QStringLiteral("Demo Client One"));
    EXPECT_EQ(boxText("txtCCY").trimmed(), QStringLiteral("USD"));
    EXPECT_EQ(boxText("txtHKID").trimmed(), QStringLiteral("D1234567(8)"));

    // The figures of one answer agree with each other.
    const double balance = amountOf(boxText("txtBalance"));
    const double floating = amountOf(boxText("txtProfitLoss"));
    const double equity = amountOf(boxText("txtEquity"));
    const double initial = amountOf(boxText("txtInitialMargin"));
    ASSERT_FALSE(std::isnan(balance) || std::isnan(floating) || std::isnan(equity) || std::isnan(initial));
    EXPECT_NEAR(equity, balance + floating, 0.011);
    EXPECT_NEAR(amountOf(boxText("txtFreeMargin")), equity - initial, 0.011);
    EXPECT_GT(initial, 0);

    const QTableView& balances = *window->grdCCYBalance();
    ASSERT_EQ(balances.model()->columnCount(), 2);
    EXPECT_EQ(balances.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("USD"));
    const auto figure = [&](int k) { return balanceFigure(balances, k, 1); };
    EXPECT_NEAR(figure(7), figure(1) + figure(2) + figure(6),
                0.011);  // closing = opening + deposit + realised
    EXPECT_NEAR(figure(7), balance, 0.011);
    EXPECT_NEAR(figure(9), floating, 0.011);

    // The lists agree with what the terminal loaded at log-on.
    EXPECT_FALSE(loadedTrades().empty());
    EXPECT_EQ(shownDayTrades(), loadedTrades());
    EXPECT_EQ(shownPositions(), loadedPositions());
    // The summary of the positions: one row per contract, the lots of each side summed.
    std::map<QString, std::pair<double, double>> sides;
    {
        RecordTable& t = terminal->trading().OpenPositionTable();
        for (size_t i = 0; i < t.recordCount(); ++i) {
            const double l = std::abs(t.valueAt(i, t.columnIndex("Lots")).number());
            auto& s = sides[cleaned(t.valueAt(i, t.columnIndex("ContractFx")))];
            (cleaned(t.valueAt(i, t.columnIndex("BuySellCode"))) == QStringLiteral("B") ? s.first
                                                                                        : s.second) += l;
        }
    }
    const auto summary = dataRows(*window->grdOutstandingPosition());
    ASSERT_EQ(summary.size(), sides.size());
    for (const QStringList& row : summary) {
        SCOPED_TRACE(row.join(u'|').toStdString());
        ASSERT_EQ(sides.count(row[0]), 1u);
        EXPECT_DOUBLE_EQ(row[2].isEmpty() ? 0.0 : row[2].toDouble(), sides[row[0]].first);
        EXPECT_DOUBLE_EQ(row[3].isEmpty() ? 0.0 : -row[3].toDouble(), sides[row[0]].second);
    }

    // Today's liquidation: the AUDUSD round trip; and the account's cash movements, last first.
    const auto liquidations = dataRows(*window->grdDailyLiquidationList());
    ASSERT_EQ(liquidations.size(), 1u);
    EXPECT_EQ(liquidations[0][0], QStringLiteral("AUDUSD"));
    const auto cash = dataRows(*window->grdInOut());
    ASSERT_EQ(cash.size(), 3u);
    EXPECT_EQ(cash[0][1], QStringLiteral("WDL0003"));
    EXPECT_LT(amountOf(cash[0][4]), 0);
    EXPECT_EQ(cash[2][1], QStringLiteral("DEP0001"));
    EXPECT_EQ(cash[2][2], QStringLiteral("CHQ310455"));
    static const QRegularExpression date(QStringLiteral("^\\d{2}/[A-Z][a-z]{2}/\\d{4}$"));
    EXPECT_TRUE(date.match(cash[0][0]).hasMatch()) << cash[0][0].toStdString();

    // The menu only brings an open window to the front: no second request, the same window.
    QAction* item = terminal->mainWindow().menuItem(QStringLiteral("mnuClientEnquiry"));
    item->trigger();
    EXPECT_EQ(terminal->clientEnquiry(), window);
    EXPECT_TRUE(answered());

    // Close unloads the window and empties its tables; the menu then loads and asks afresh.
    QTest::mouseClick(window->btnClose(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return terminal->clientEnquiry() == nullptr; }, kWaitMs));
    EXPECT_TRUE(terminal->enquiry().DayTradeTable().empty());
    EXPECT_TRUE(terminal->enquiry().CCYBalanceTable().empty());
    ASSERT_NE(openEnquiry(), nullptr);
    EXPECT_EQ(shownDayTrades(), loadedTrades());
}

TEST_F(EnquiryAgainstDemoServer, ARefreshAfterNewDealsShowsThemAndTheBalanceTheyMoved) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    FrmClientEnquiry* window = openEnquiry();
    ASSERT_NE(window, nullptr);
    const auto tradesBefore = shownDayTrades();
    const auto positionsBefore = shownPositions();
    const double balanceBefore = amountOf(boxText("txtBalance"));
    const double realisedBefore = balanceFigure(*window->grdCCYBalance(), 6, 1);
    ASSERT_EQ(dataRows(*window->grdDailyLiquidationList()).size(), 1u);

    // A second terminal of the account opens a EURUSD position and buys back the GBPUSD short,
    // each at the present ask (both contracts are bought at the ask).
    SecondConnection other;
    ASSERT_TRUE(other.logOn(port, "DEMO01", "demo1"));
    for (const char* contract : {"EURUSD", "GBPUSD"}) {
        const CFxRecord* price = terminal->market().RateDict.find(contract);
        ASSERT_NE(price, nullptr);
        ASSERT_TRUE(other.buy("DEMO01", contract, 1, price->Ask())) << contract;
    }
    // The new trades and the changed positions reach this terminal too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedTrades().size() == tradesBefore.size() + 2; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadedPositions().size() == positionsBefore.size(); }, kWaitMs));
    ASSERT_NE(loadedPositions(), positionsBefore);
    // Until the refresh the window shows what it had.
    EXPECT_EQ(shownDayTrades(), tradesBefore);

    QTest::mouseClick(window->cmdEnquiry(), Qt::LeftButton);
    EXPECT_FALSE(window->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return answered(); }, kWaitMs));
    EXPECT_EQ(terminal->clientEnquiry(), window);
    EXPECT_EQ(shownDayTrades(), loadedTrades());
    EXPECT_EQ(shownPositions(), loadedPositions());

    // The short was closed: a liquidation whose profit moved the realised figure and the balance.
    const auto liquidations = dataRows(*window->grdDailyLiquidationList());
    ASSERT_EQ(liquidations.size(), 2u);
    EXPECT_EQ(liquidations[1][0], QStringLiteral("GBPUSD"));
    EXPECT_EQ(liquidations[1][1], QStringLiteral("-1.0"));
    const double profit = amountOf(liquidations[1][4]);
    ASSERT_FALSE(std::isnan(profit));
    EXPECT_NEAR(balanceFigure(*window->grdCCYBalance(), 6, 1), realisedBefore + profit, 0.011);
    EXPECT_NEAR(amountOf(boxText("txtBalance")), balanceBefore + profit, 0.011);
}

TEST_F(EnquiryAgainstDemoServer, ALostConnectionUnloadsTheWindowAndADisconnectEmptiesEverything) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWaitUntilReady());
    ASSERT_NE(openEnquiry(), nullptr);
    ASSERT_GT(terminal->enquiry().OPSumDict().count(), 0);

    server.kill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return state().ReconnectingFlag; }, kWaitMs));
    EXPECT_EQ(terminal->clientEnquiry(), nullptr);
    EXPECT_TRUE(terminal->enquiry().DayTradeTable().empty());
    EXPECT_TRUE(terminal->enquiry().CCYBalanceTable().empty());
    EXPECT_FALSE(terminal->mainWindow().menuItem(QStringLiteral("mnuClientEnquiry"))->isEnabled());

    ASSERT_EQ(server.start(port, serverArguments), port);
    ASSERT_TRUE(QTest::qWaitFor([this] { return ready(); }, kWaitMs));
    FrmClientEnquiry* again = openEnquiry();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(terminal->enquiry().OutstandingPositionTable().empty());

    terminal->mainWindow().menuItem(QStringLiteral("mnuDisconnect"))->trigger();
    EXPECT_EQ(terminal->clientEnquiry(), nullptr);
    ClientEnquiryTables& e = terminal->enquiry();
    EXPECT_TRUE(e.CCYBalanceTable().empty());
    EXPECT_TRUE(e.DayTradeTable().empty());
    EXPECT_TRUE(e.DailyLiquidationTable().empty());
    EXPECT_TRUE(e.OutstandingPositionTable().empty());
    EXPECT_TRUE(e.DepositInOutTable().empty());
    EXPECT_EQ(e.DTSumDict().count() + e.DLSumDict().count() + e.OPSumDict().count(), 0);
}

}  // namespace
}  // namespace qv
