// The order window: what the menu and an open position open, the three lists and the advice they
// move, the live prices, OK with what it sends and what it refuses, the lots limit of a position,
// bringing an open window forward, contracts without a price or a record, the unload, and the
// server's reply 1526.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <cmath>

#include "order_fixture.h"

namespace qv::testing {
namespace {

class OrderWindow : public OrderFixture {
protected:
    // The advice as the window shows it: sign, rate, side.
    static QStringList advice(const frmAddOrder& w) {
        return {w.lblComparisionAction()->text(), w.lblAdviceRate()->text(), w.lblAskBid()->text()};
    }
    static QStringList ocoAdvice(const frmAddOrder& w) {
        return {w.lblComparisionOCOAction()->text(), w.lblAdviceOCORate()->text(), w.lblOCOAskBid()->text()};
    }
    static QStringList entries(const QComboBox* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->itemText(i);
        return all;
    }
    void submit(frmAddOrder& w, const char* lots, const char* rate) {
        w.txtLots()->setText(QLatin1String(lots));
        w.txtRate()->setText(QLatin1String(rate));
        w.btnSubmit_Click();
    }
};

TEST_F(OrderWindow, TheMenuOpensALimitBuyOnTheFirstPricedContract) {
    frmAddOrder& w = openNew();
    EXPECT_TRUE(dealing.state().OrderWindowOpen);
    EXPECT_FALSE(w.frameWidget()->isHidden());
    EXPECT_EQ(entries(w.comboContract()), QStringList({"EURUSD", "USDJPY", "GBPUSD"}));
    EXPECT_EQ(entries(w.comboOrderType()), QStringList({"Limit", "Stop", "OCO"}));
    EXPECT_EQ(entries(w.comboBuySell()), QStringList({"Buy", "Sell"}));
    EXPECT_EQ(w.l_Contract, "EURUSD");
    EXPECT_EQ(w.l_OrderType, "L");
    EXPECT_EQ(w.l_BuySell, "B");
    EXPECT_EQ(w.l_IsOpenPos, "N");
    EXPECT_EQ(w.l_AllowUpdate, "A");
    EXPECT_EQ(w.lblBid()->text(), "1.085");
    EXPECT_EQ(w.lblAsk()->text(), "1.0853");
    EXPECT_EQ(w.lblContractDis()->text(), "EURUSD");
    // EURUSD quotes directly: a buy limit lies 30 pips below the ask.
    EXPECT_EQ(advice(w), QStringList({"<", "1.0823", "(Ask)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({"", "", ""}));
    EXPECT_TRUE(w.optDO()->isChecked());
    EXPECT_TRUE(w.optGTC()->isHidden());
    EXPECT_TRUE(w.txtocoRate()->isHidden());
    EXPECT_TRUE(w.comboContract()->isEnabled());
    EXPECT_EQ(w.windowTitle(), "Add New Order");
    EXPECT_EQ(w.lblRate()->text(), "Rate:");
    EXPECT_EQ(w.lblocoRate()->text(), "OCO Stop Rate:");
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::OrderWindow), &w);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderWindow, TheListsMoveTheAdvice) {
    frmAddOrder& w = openNew();
    w.comboBuySell()->setCurrentIndex(1);  // as the user picks it
    EXPECT_EQ(w.l_BuySell, "S");
    EXPECT_TRUE(w.comboBuySell()->styleSheet().contains("rgb(255, 128, 0)"));
    EXPECT_EQ(advice(w), QStringList({">", "1.088", "(Bid)"}));
    w.comboOrderType()->setCurrentIndex(1);
    EXPECT_EQ(w.l_OrderType, "S");
    EXPECT_EQ(advice(w), QStringList({"<", "1.082", "(Bid)"}));

    w.txtocoRate()->setText("junk");
    w.comboOrderType()->setCurrentIndex(2);
    EXPECT_EQ(w.l_OrderType, "O");
    EXPECT_FALSE(w.txtocoRate()->isHidden());
    EXPECT_TRUE(w.txtocoRate()->text().isEmpty());
    EXPECT_EQ(advice(w), QStringList({">", "1.088", "(Bid)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({"<", "1.082", "(Bid)"}));

    // USDJPY quotes the other way round, two decimals: a sell limit lies 30 pips below the ask.
    w.comboContract()->setCurrentIndex(1);
    EXPECT_EQ(w.l_Contract, "USDJPY");
    EXPECT_EQ(w.lblContractDis()->text(), "USDJPY");
    EXPECT_EQ(advice(w), QStringList({"<", "150.93", "(Ask)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({">", "151.53", "(Ask)"}));

    w.comboBuySell()->setCurrentIndex(0);
    EXPECT_TRUE(w.comboBuySell()->styleSheet().contains("rgb(0, 0, 255)"));
    w.comboOrderType()->setCurrentIndex(0);
    EXPECT_TRUE(w.txtocoRate()->isHidden());
    EXPECT_EQ(advice(w), QStringList({">", "151.5", "(Bid)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({"", "", ""}));
}

TEST_F(OrderWindow, TheDistanceComesFromTheSystemParametersOrTheContract) {
    session.SystemParamDict.set("LimitOrderSettingByContract", "F");
    session.SystemParamDict.set("LeastLimitOrderRatePipsDiff", "50");
    frmAddOrder& w = openNew();
    EXPECT_EQ(advice(w), QStringList({"<", "1.0803", "(Ask)"}));
    w.btnClose_Click();
    settle();

    // Any other setting takes the contract's own least distance.
    session.SystemParamDict.set("LimitOrderSettingByContract", "T");
    CContractInfo aud;
    aud.setContractFx("AUDUSD");
    aud.setTradingCCY("1");
    aud.setRateDisplayNotationCode("1");
    aud.setDecimalPlace(4);
    aud.setMinOrderPips(20);
    market.ContractDict.add(aud);
    CFxRecord r = price("AUDUSD", 0.6600, 0.6603);
    CAction::Act_AddRateDict(errors, market, r, market.RateTable);
    frmAddOrder& again = openNew();
    EXPECT_EQ(advice(again), QStringList({"<", "1.0823", "(Ask)"}));  // EURUSD has none: 30 pips
    again.selectEntry(again.comboContract(), 3);
    EXPECT_EQ(advice(again), QStringList({"<", "0.6583", "(Ask)"}));
}

TEST_F(OrderWindow, LivePricesOfItsContractMoveTheAdvice) {
    frmAddOrder& w = openNew();
    priceUpdate("EURUSD", 1.0860, 1.0863);
    EXPECT_EQ(w.lblBid()->text(), "1.0860");
    EXPECT_EQ(w.lblAsk()->text(), "1.0863");
    EXPECT_EQ(advice(w), QStringList({"<", "1.0833", "(Ask)"}));

    priceUpdate("GBPUSD", 1.2800, 1.2804);  // another contract
    EXPECT_EQ(w.lblAsk()->text(), "1.0863");
    priceUpdate("EURUSD", 1.0870, 1.0873, "QR-3", "S");  // suspended: the windows are not told
    EXPECT_EQ(w.lblAsk()->text(), "1.0863");
    w.l_AllowUpdate = "S";
    priceUpdate("EURUSD", 1.0880, 1.0883);
    EXPECT_EQ(w.lblAsk()->text(), "1.0863");
    w.l_AllowUpdate = "A";
    priceUpdate("EURUSD", 1.0890, 1.0893);
    EXPECT_EQ(advice(w), QStringList({"<", "1.0863", "(Ask)"}));
}

TEST_F(OrderWindow, OkSendsTheOrderWithItsExpiryAndCloses) {
    clock.setFixed(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));  // a Wednesday
    session.ServerTimeOffset = 3600;
    frmAddOrder& w = openNew();
    w.optGTF()->setChecked(true);
    w.chkLockOrder()->setChecked(true);
    submit(w, "2.5", "1.0823");  // equal to the advice
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u) << w.lblMessage()->text().toStdString();
    EXPECT_EQ(sent[0].orderType, "L");
    EXPECT_EQ(sent[0].contract, "EURUSD");
    EXPECT_EQ(sent[0].side, "B");
    EXPECT_EQ(sent[0].lots, 2.5);
    EXPECT_EQ(sent[0].rate, 1.0823);
    EXPECT_EQ(sent[0].expiryMode, "G");
    // The Saturday 03:59:59 that closes Friday's trading day: 9 March 2024.
    EXPECT_NEAR(sent[0].expiryDate, 45360 + 14399.0 / 86400, 1e-9);
    EXPECT_EQ(sent[0].boContract, "EUR");
    EXPECT_EQ(sent[0].lock, "Y");
    EXPECT_EQ(sent[0].refNum, "");
    EXPECT_EQ(sent[0].ocoStopRate, 0.0);
    EXPECT_FALSE(dealing.state().OrderWindowOpen);
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::OrderWindow), nullptr);
    settle();
    EXPECT_EQ(orderWindow.get(), nullptr);
}

TEST_F(OrderWindow, AnOcoOrderCarriesItsStopRate) {
    frmAddOrder& w = openNew();
    w.comboOrderType()->setCurrentIndex(2);
    w.txtocoRate()->setText("1.0900");
    submit(w, "1", "1.08");
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u) << w.lblMessage()->text().toStdString();
    EXPECT_EQ(sent[0].orderType, "O");
    EXPECT_EQ(sent[0].rate, 1.08);
    EXPECT_EQ(sent[0].ocoStopRate, 1.09);
    EXPECT_EQ(sent[0].expiryMode, "D");
    EXPECT_EQ(sent[0].lock, "N");
}

TEST_F(OrderWindow, RefusedInputSaysSoAndSendsNothing) {
    const struct Case {
        const char* lots;
        const char* rate;
        const char* oco;  // null: not an OCO order
    } cases[] = {
        {"abc", "1.08", nullptr},  {"2.55", "1.08", nullptr}, {"1", "1.0824", nullptr},
        {"1", "1.08231", nullptr}, {"1", "1,08", nullptr},    {"1", "-1.08", nullptr},
        {"1", "", nullptr},        {"0", "1.08", nullptr},    {"1", "1.08", "1.0882"},
        {"1", "1.08", "1.09999"},  {"1", "1.08", "x"},
    };
    frmAddOrder& w = openNew();
    for (const Case& c : cases) {
        w.selectEntry(w.comboOrderType(), c.oco ? 2 : 0);
        if (c.oco)
            w.txtocoRate()->setText(QLatin1String(c.oco));
        submit(w, c.lots, c.rate);
        EXPECT_EQ(w.lblMessage()->text(), "Invalid input") << c.lots << " " << c.rate;
    }
    EXPECT_TRUE(ordersSent().empty());
    EXPECT_TRUE(dealing.state().OrderWindowOpen);
    EXPECT_TRUE(boxes.shown().empty());
    // A good one clears the message as it goes.
    w.selectEntry(w.comboOrderType(), 0);
    submit(w, "1", "1.08");
    EXPECT_EQ(ordersSent().size(), 1u);
    EXPECT_TRUE(w.lblMessage()->text().isEmpty());
}

// A rate typed so large that, scaled by the price's six decimals, it passes the 32-bit range is a
// wrong entry like any other: the window's message, not the fault box.
TEST_F(OrderWindow, ARateScaledPastThe32BitRangeIsAnInvalidEntry) {
    addContract("XAGUSD", "1", "1", "XAG", "USD", 6, 2.5, 2.6);
    frmAddOrder& w = openNew();
    w.selectEntry(w.comboContract(), 3);
    w.selectEntry(w.comboOrderType(), 1);  // buy stop: at or above the ask
    submit(w, "1", "3000");
    EXPECT_TRUE(ordersSent().empty());
    EXPECT_TRUE(boxes.shown().empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(w.lblMessage()->text(), QStringLiteral("Invalid input"));
    EXPECT_TRUE(dealing.state().OrderWindowOpen);
}

TEST_F(OrderWindow, AnOrderOnAPositionClosesItAndCarriesNoMoreLots) {
    frmAddOrder& w = openOnPosition(3, "EURUSD", "B", "101");
    EXPECT_EQ(entries(w.comboContract()), QStringList({"EURUSD"}));
    EXPECT_FALSE(w.comboContract()->isEnabled());
    EXPECT_FALSE(w.comboBuySell()->isEnabled());
    EXPECT_FALSE(w.chkLockOrder()->isEnabled());
    EXPECT_EQ(w.comboBuySell()->currentIndex(), 1);
    EXPECT_EQ(w.l_BuySell, "S");
    EXPECT_EQ(w.l_OrderType, "L");
    EXPECT_EQ(w.l_IsOpenPos, "Y");
    EXPECT_EQ(w.l_RefNum, "101");
    EXPECT_EQ(w.l_RefNumLots, 3);
    EXPECT_EQ(w.txtLots()->text(), "3");
    EXPECT_EQ(advice(w), QStringList({">", "1.088", "(Bid)"}));

    w.chkLockOrder()->setChecked(true);
    submit(w, "4", "1.09");
    EXPECT_EQ(w.lblMessage()->text(), "Please Enter Lots <= 3");
    EXPECT_TRUE(ordersSent().empty());
    submit(w, "2.5", "1.09");
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].side, "S");
    EXPECT_EQ(sent[0].refNum, "101");
    EXPECT_EQ(sent[0].lock, "N");
    EXPECT_EQ(sent[0].lots, 2.5);

    // A sell position is closed by a buy.
    settle();
    EXPECT_EQ(openOnPosition(1.5, "USDJPY", "S", "102").l_BuySell, "B");
}

TEST_F(OrderWindow, OpeningAgainBringsTheOpenWindowForward) {
    frmAddOrder& first = openNew();
    first.comboContract()->setCurrentIndex(2);
    frmAddOrder& again = openNew();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(first.comboContract()->count(), 3);
    EXPECT_EQ(first.l_Contract, "GBPUSD");

    // An open position asks for its own order: a fresh window.
    frmAddOrder& onPosition = openOnPosition(2, "EURUSD", "S", "201");
    EXPECT_EQ(onPosition.l_RefNum, "201");
    EXPECT_EQ(onPosition.comboContract()->count(), 1);
    onPosition.txtRate()->setText("1.07");
    EXPECT_EQ(&openOnPosition(2, "EURUSD", "S", "201"), &onPosition);
    EXPECT_EQ(onPosition.txtRate()->text(), "1.07");
    EXPECT_EQ(openNew().l_RefNum, "201");  // the menu brings forward whatever is open
    EXPECT_EQ(openOnPosition(1, "GBPUSD", "B", "202").l_RefNum, "202");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderWindow, ContractsWithoutPriceOrRecordShowNoAdviceAndSendNothing) {
    frmAddOrder& w = openOnPosition(1, "NZDUSD", "B", "301");  // neither a price nor a record
    EXPECT_EQ(w.l_Contract, "NZDUSD");
    EXPECT_TRUE(w.lblBid()->text().isEmpty());
    EXPECT_EQ(advice(w), QStringList({"", "", ""}));
    submit(w, "1", "0.6");
    EXPECT_EQ(w.lblMessage()->text(), "Invalid input");

    // A price but no contract record: no least distance, and the contract code stands for its
    // back-office code.
    settle();
    CFxRecord r = price("AUDUSD", 0.6600, 0.6603);
    CAction::Act_AddRateDict(errors, market, r, market.RateTable);
    frmAddOrder& priced = openOnPosition(1, "AUDUSD", "B", "302");
    // Not known as a direct quote: a sell limit at or below the ask, no distance.
    EXPECT_EQ(advice(priced), QStringList({"<", "0.6603", "(Ask)"}));
    submit(priced, "1", "0.6603");
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u) << priced.lblMessage()->text().toStdString();
    EXPECT_EQ(sent[0].boContract, "AUDUSD");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderWindow, CloseBoxAndCloseButtonUnload) {
    frmAddOrder& w = openNew();
    QMdiSubWindow* frame = area.subWindowList().back();
    ASSERT_EQ(frame->widget(), &w);
    frame->close();
    EXPECT_FALSE(dealing.state().OrderWindowOpen);
    EXPECT_EQ(w.l_AllowUpdate, "S");
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::OrderWindow), nullptr);
    settle();
    EXPECT_EQ(orderWindow.get(), nullptr);

    frmAddOrder& second = openNew();
    QTest::mouseClick(second.btnClose(), Qt::LeftButton);
    EXPECT_FALSE(dealing.state().OrderWindowOpen);
    EXPECT_TRUE(ordersSent().empty());
}

TEST_F(OrderWindow, TheReplySaysWhetherTheOrderWasTaken) {
    std::vector<uint8_t> accepted = text("S", 51);
    serverSends(msg::AddOrderReply, accepted);
    EXPECT_EQ(messages.text(), "Server Message\r\nOrder accepted.");
    EXPECT_EQ(addNewOrderEnabled, 1);

    std::vector<uint8_t> refused = text("F Rate too close", 51);
    serverSends(msg::AddOrderReply, refused);
    EXPECT_EQ(messages.text(), "Server Message\r\nOrder rejected:  Rate too close");
    EXPECT_EQ(addNewOrderEnabled, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace qv::testing
