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
        // The comparison sign, the advice rate and the side label, in that order, for example "<",
        // "1.0823", "(Ask)".
        return {control<QLabel>(w, "lblComparisionAction")->text(),
                control<QLabel>(w, "lblAdviceRate")->text(), control<QLabel>(w, "lblAskBid")->text()};
    }
    static QStringList ocoAdvice(const frmAddOrder& w) {
        return {control<QLabel>(w, "lblComparisionOCOAction")->text(),
                control<QLabel>(w, "lblAdviceOCORate")->text(), control<QLabel>(w, "lblOCOAskBid")->text()};
    }
    static QStringList entries(const QComboBox* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->itemText(i);
        return all;
    }
    // Calls the click handler directly rather than clicking the button, so one call makes one
    // attempt.
    void submit(frmAddOrder& w, const char* lots, const char* rate) {
        control<QLineEdit>(w, "txtLots")->setText(QLatin1String(lots));
        control<QLineEdit>(w, "txtRate")->setText(QLatin1String(rate));
        w.btnSubmit_Click();
    }
};

TEST_F(OrderWindow, TheMenuOpensALimitBuyOnTheFirstPricedContract) {
    frmAddOrder& w = openNew();
    EXPECT_TRUE(dealing.state().OrderWindowOpen);
    EXPECT_FALSE(w.frameWidget()->isHidden());
    // Only the contracts with a price appear, in the order the base fixture adds them. That order
    // gives the indexes 0 to 2 used below.
    EXPECT_EQ(entries(control<QComboBox>(w, "comboContract")), QStringList({"EURUSD", "USDJPY", "GBPUSD"}));
    EXPECT_EQ(entries(control<QComboBox>(w, "comboOrderType")), QStringList({"Limit", "Stop", "OCO"}));
    EXPECT_EQ(entries(control<QComboBox>(w, "comboBuySell")), QStringList({"Buy", "Sell"}));
    EXPECT_EQ(w.contract(), "EURUSD");
    EXPECT_EQ(w.orderType(), OrderType::Limit);
    EXPECT_EQ(w.side(), Side::Buy);
    EXPECT_EQ(w.openPositionMode(), OpenPositionMode::New);
    EXPECT_EQ(w.updateMode(), UpdateMode::Allowed);
    // On opening, the bid shows in its shortest form ("1.085"). A live update later shows the
    // price with its trailing zero.
    EXPECT_EQ(control<QLabel>(w, "lblBid")->text(), "1.085");
    EXPECT_EQ(control<QLabel>(w, "lblAsk")->text(), "1.0853");
    EXPECT_EQ(control<QLabel>(w, "lblContractDis")->text(), "EURUSD");
    // EURUSD quotes directly: a buy limit lies 30 pips below the ask.
    EXPECT_EQ(advice(w), QStringList({"<", "1.0823", "(Ask)"}));
    // Not an OCO order, so all three OCO labels are empty.
    EXPECT_EQ(ocoAdvice(w), QStringList({"", "", ""}));
    EXPECT_TRUE(control<QRadioButton>(w, "optDO")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(w, "optGTC")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(w, "txtocoRate")->isHidden());
    EXPECT_TRUE(control<QComboBox>(w, "comboContract")->isEnabled());
    EXPECT_EQ(w.windowTitle(), "Add New Order");
    EXPECT_EQ(control<QLabel>(w, "lblRate")->text(), "Rate:");
    EXPECT_EQ(control<QLabel>(w, "lblocoRate")->text(), "OCO Stop Rate:");
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::OrderWindow), &w);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderWindow, TheListsMoveTheAdvice) {
    frmAddOrder& w = openNew();
    control<QComboBox>(w, "comboBuySell")->setCurrentIndex(1);  // as the user picks it
    EXPECT_EQ(w.side(), Side::Sell);
    // A sell is coloured orange and a buy blue, as checked further down.
    EXPECT_TRUE(control<QComboBox>(w, "comboBuySell")->styleSheet().contains("rgb(255, 128, 0)"));
    // A type 1 sell limit lies at or above the bid: 1.085 + 0.0030 = 1.088. The sell stop below it
    // gives 1.082.
    EXPECT_EQ(advice(w), QStringList({">", "1.088", "(Bid)"}));
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(1);
    EXPECT_EQ(w.orderType(), OrderType::Stop);
    EXPECT_EQ(advice(w), QStringList({"<", "1.082", "(Bid)"}));

    // The junk text must be gone once OCO shows the box again.
    control<QLineEdit>(w, "txtocoRate")->setText("junk");
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(2);
    EXPECT_EQ(w.orderType(), OrderType::Oco);
    EXPECT_FALSE(control<QLineEdit>(w, "txtocoRate")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(w, "txtocoRate")->text().isEmpty());
    EXPECT_EQ(advice(w), QStringList({">", "1.088", "(Bid)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({"<", "1.082", "(Bid)"}));

    // USDJPY quotes the other way round, two decimals: a sell limit lies 30 pips below the ask.
    control<QComboBox>(w, "comboContract")->setCurrentIndex(1);
    EXPECT_EQ(w.contract(), "USDJPY");
    EXPECT_EQ(control<QLabel>(w, "lblContractDis")->text(), "USDJPY");
    // A type 2 sell limit lies at or below the ask: 151.23 − 0.30 = 150.93. The OCO stop lies
    // above it at 151.53.
    EXPECT_EQ(advice(w), QStringList({"<", "150.93", "(Ask)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({">", "151.53", "(Ask)"}));

    control<QComboBox>(w, "comboBuySell")->setCurrentIndex(0);
    EXPECT_TRUE(control<QComboBox>(w, "comboBuySell")->styleSheet().contains("rgb(0, 0, 255)"));
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(0);
    EXPECT_TRUE(control<QLineEdit>(w, "txtocoRate")->isHidden());
    // A type 2 buy limit lies at or above the bid: 151.20 + 0.30 = 151.5.
    EXPECT_EQ(advice(w), QStringList({">", "151.5", "(Bid)"}));
    EXPECT_EQ(ocoAdvice(w), QStringList({"", "", ""}));
}

TEST_F(OrderWindow, TheDistanceComesFromTheSystemParametersOrTheContract) {
    session.SystemParamDict.set("LimitOrderSettingByContract", "F");
    session.SystemParamDict.set("LeastLimitOrderRatePipsDiff", "50");
    frmAddOrder& w = openNew();
    // The setting "F" with 50 pips overrides the default: 1.0853 − 0.0050 = 1.0803.
    EXPECT_EQ(advice(w), QStringList({"<", "1.0803", "(Ask)"}));
    w.btnClose_Click();
    // Lets the closed window finish unloading, so the next `openNew` builds a new one rather than
    // bringing this one forward.
    settle();

    // Any other setting takes the contract's own least distance.
    session.SystemParamDict.set("LimitOrderSettingByContract", "T");
    CContractInfo aud;
    aud.setContractFx("AUDUSD");
    aud.setTradingCCY("1");
    aud.setRateDisplayNotationCode("1");
    aud.setDecimalPlace(4);
    aud.setMinOrderPips(20);
    // AUDUSD becomes the fourth contract in the list, at index 3.
    market.ContractDict.add(aud);
    CFxRecord r = price("AUDUSD", 0.6600, 0.6603);
    CAction::Act_AddRateDict(errors, market, r, market.RateTable);
    frmAddOrder& again = openNew();
    EXPECT_EQ(advice(again), QStringList({"<", "1.0823", "(Ask)"}));  // EURUSD has none: 30 pips
    control<QComboBox>(again, "comboContract")->setCurrentIndex(3);
    // The contract's own 20 pips give 0.6603 − 0.0020 = 0.6583.
    EXPECT_EQ(advice(again), QStringList({"<", "0.6583", "(Ask)"}));
}

TEST_F(OrderWindow, LivePricesOfItsContractMoveTheAdvice) {
    frmAddOrder& w = openNew();
    priceUpdate("EURUSD", 1.0860, 1.0863);
    EXPECT_EQ(control<QLabel>(w, "lblBid")->text(), "1.0860");
    EXPECT_EQ(control<QLabel>(w, "lblAsk")->text(), "1.0863");
    // The advice follows the new ask: 1.0863 − 0.0030 = 1.0833.
    EXPECT_EQ(advice(w), QStringList({"<", "1.0833", "(Ask)"}));

    priceUpdate("GBPUSD", 1.2800, 1.2804);  // another contract
    EXPECT_EQ(control<QLabel>(w, "lblAsk")->text(), "1.0863");
    priceUpdate("EURUSD", 1.0870, 1.0873, "QR-3", "S");  // suspended: the windows are not told
    EXPECT_EQ(control<QLabel>(w, "lblAsk")->text(), "1.0863");
    EXPECT_EQ(w.updateMode(), UpdateMode::Allowed);  // held only while the window changes itself
    priceUpdate("EURUSD", 1.0890, 1.0893);
    // A later normal update is still followed: 1.0893 − 0.0030 = 1.0863.
    EXPECT_EQ(advice(w), QStringList({"<", "1.0863", "(Ask)"}));
}

TEST_F(OrderWindow, OkSendsTheOrderWithItsExpiryAndCloses) {
    clock.setFixed(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));  // a Wednesday
    // With the server one hour ahead, the server's time is Wednesday 11:00. Good Till Friday then
    // ends on Saturday 9 March at 03:59:59.
    session.ServerTimeOffset = 3600;
    frmAddOrder& w = openNew();
    control<QRadioButton>(w, "optGTF")->setChecked(true);
    control<QCheckBox>(w, "chkLockOrder")->setChecked(true);
    submit(w, "2.5", "1.0823");  // equal to the advice
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u) << control<QLabel>(w, "lblMessage")->text().toStdString();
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
    // Sending closes the window straight away and stops its price updates. The window object
    // itself is deleted only once `settle()` runs.
    EXPECT_FALSE(dealing.state().OrderWindowOpen);
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::OrderWindow), nullptr);
    settle();
    EXPECT_EQ(orderWindow.get(), nullptr);
}

TEST_F(OrderWindow, AnOcoOrderCarriesItsStopRate) {
    frmAddOrder& w = openNew();
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(2);
    control<QLineEdit>(w, "txtocoRate")->setText("1.0900");
    // A buy limit at 1.08 is below the advice of 1.0823. The OCO stop of 1.09 is above its advice
    // of 1.0883.
    submit(w, "1", "1.08");
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u) << control<QLabel>(w, "lblMessage")->text().toStdString();
    EXPECT_EQ(sent[0].orderType, "O");
    EXPECT_EQ(sent[0].rate, 1.08);
    EXPECT_EQ(sent[0].ocoStopRate, 1.09);
    // Expiry and lock keep their defaults: a day order and no lock.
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
        // Every case sets the order type again, so an OCO case cannot leave the OCO box showing
        // for the next case.
        control<QComboBox>(w, "comboOrderType")->setCurrentIndex(c.oco ? 2 : 0);
        if (c.oco)
            control<QLineEdit>(w, "txtocoRate")->setText(QLatin1String(c.oco));
        submit(w, c.lots, c.rate);
        // A refused entry shows its message inside the window. It opens no message box and sends
        // nothing.
        EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(), "Invalid input") << c.lots << " " << c.rate;
    }
    EXPECT_TRUE(ordersSent().empty());
    EXPECT_TRUE(dealing.state().OrderWindowOpen);
    EXPECT_TRUE(boxes.shown().empty());
    // A good one clears the message as it goes.
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(0);
    submit(w, "1", "1.08");
    EXPECT_EQ(ordersSent().size(), 1u);
    EXPECT_TRUE(control<QLabel>(w, "lblMessage")->text().isEmpty());
}

// A rate typed so large that, scaled by the price's six decimals, it passes the 32-bit range is a
// wrong entry like any other: the window's message, not the fault box.
TEST_F(OrderWindow, ARateScaledPastThe32BitRangeIsAnInvalidEntry) {
    // Six decimals: 3000 scaled by 10^6 is 3,000,000,000, which is above 2,147,483,647. It is
    // refused although a buy stop at 3000 lies above the ask of 2.6.
    addContract("XAGUSD", "1", "1", "XAG", "USD", 6, 2.5, 2.6);
    frmAddOrder& w = openNew();
    control<QComboBox>(w, "comboContract")->setCurrentIndex(3);
    control<QComboBox>(w, "comboOrderType")->setCurrentIndex(1);  // buy stop: at or above the ask
    submit(w, "1", "3000");
    EXPECT_TRUE(ordersSent().empty());
    EXPECT_TRUE(boxes.shown().empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(), QStringLiteral("Invalid input"));
    EXPECT_TRUE(dealing.state().OrderWindowOpen);
}

TEST_F(OrderWindow, AnOrderOnAPositionClosesItAndCarriesNoMoreLots) {
    frmAddOrder& w = openOnPosition(3, "EURUSD", Side::Buy, "101");
    EXPECT_EQ(entries(control<QComboBox>(w, "comboContract")), QStringList({"EURUSD"}));
    EXPECT_FALSE(control<QComboBox>(w, "comboContract")->isEnabled());
    EXPECT_FALSE(control<QComboBox>(w, "comboBuySell")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(w, "chkLockOrder")->isEnabled());
    // A buy position is closed by a sell, so the side list shows index 1 and cannot be changed.
    EXPECT_EQ(control<QComboBox>(w, "comboBuySell")->currentIndex(), 1);
    EXPECT_EQ(w.side(), Side::Sell);
    EXPECT_EQ(w.orderType(), OrderType::Limit);
    EXPECT_EQ(w.openPositionMode(), OpenPositionMode::OnPosition);
    EXPECT_EQ(w.refNum(), "101");
    EXPECT_EQ(w.refNumLots(), 3);
    EXPECT_EQ(control<QLineEdit>(w, "txtLots")->text(), "3");
    EXPECT_EQ(advice(w), QStringList({">", "1.088", "(Bid)"}));

    // The lock box is disabled here, and ticking it in code still sends "N", as checked below.
    control<QCheckBox>(w, "chkLockOrder")->setChecked(true);
    submit(w, "4", "1.09");
    // The limit message names the position's lots and comes from the window, not from the word
    // table.
    EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(), "Please Enter Lots <= 3");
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
    EXPECT_EQ(openOnPosition(1.5, "USDJPY", Side::Sell, "102").side(), Side::Buy);
}

TEST_F(OrderWindow, OpeningAgainBringsTheOpenWindowForward) {
    frmAddOrder& first = openNew();
    control<QComboBox>(first, "comboContract")->setCurrentIndex(2);
    frmAddOrder& again = openNew();
    // The same object comes back with the chosen GBPUSD still selected and all three contracts
    // still listed.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(control<QComboBox>(first, "comboContract")->count(), 3);
    EXPECT_EQ(first.contract(), "GBPUSD");

    // An open position asks for its own order: a fresh window.
    frmAddOrder& onPosition = openOnPosition(2, "EURUSD", Side::Sell, "201");
    EXPECT_EQ(onPosition.refNum(), "201");
    EXPECT_EQ(control<QComboBox>(onPosition, "comboContract")->count(), 1);
    control<QLineEdit>(onPosition, "txtRate")->setText("1.07");
    // The same position again brings its window forward, and the typed rate of 1.07 survives.
    EXPECT_EQ(&openOnPosition(2, "EURUSD", Side::Sell, "201"), &onPosition);
    EXPECT_EQ(control<QLineEdit>(onPosition, "txtRate")->text(), "1.07");
    EXPECT_EQ(openNew().refNum(), "201");  // the menu brings forward whatever is open
    EXPECT_EQ(openOnPosition(1, "GBPUSD", Side::Buy, "202").refNum(), "202");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderWindow, ContractsWithoutPriceOrRecordShowNoAdviceAndSendNothing) {
    // With neither a price nor a record, the bid and the advice stay empty and OK is refused.
    frmAddOrder& w = openOnPosition(1, "NZDUSD", Side::Buy, "301");  // neither a price nor a record
    EXPECT_EQ(w.contract(), "NZDUSD");
    EXPECT_TRUE(control<QLabel>(w, "lblBid")->text().isEmpty());
    EXPECT_EQ(advice(w), QStringList({"", "", ""}));
    submit(w, "1", "0.6");
    EXPECT_EQ(control<QLabel>(w, "lblMessage")->text(), "Invalid input");

    // A price but no contract record: no least distance, and the contract code stands for its
    // back-office code.
    settle();
    CFxRecord r = price("AUDUSD", 0.6600, 0.6603);
    CAction::Act_AddRateDict(errors, market, r, market.RateTable);
    frmAddOrder& priced = openOnPosition(1, "AUDUSD", Side::Buy, "302");
    // Not known as a direct quote: a sell limit at or below the ask, no distance.
    EXPECT_EQ(advice(priced), QStringList({"<", "0.6603", "(Ask)"}));
    submit(priced, "1", "0.6603");
    const auto sent = ordersSent();
    ASSERT_EQ(sent.size(), 1u) << control<QLabel>(priced, "lblMessage")->text().toStdString();
    EXPECT_EQ(sent[0].boContract, "AUDUSD");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderWindow, CloseBoxAndCloseButtonUnload) {
    frmAddOrder& w = openNew();
    QMdiSubWindow* frame = area.subWindowList().back();
    ASSERT_EQ(frame->widget(), &w);
    frame->close();
    EXPECT_FALSE(dealing.state().OrderWindowOpen);
    // Closing the frame holds updates and clears the price slot, so the price sent next does not
    // reach the labels.
    EXPECT_EQ(w.updateMode(), UpdateMode::Held);
    EXPECT_EQ(market.priceListeners().listener(PriceSlot::OrderWindow), nullptr);
    priceUpdate("EURUSD", 1.0990, 1.0993);  // a closed window no longer follows the prices
    EXPECT_EQ(control<QLabel>(w, "lblAsk")->text(), "1.0853");
    settle();
    EXPECT_EQ(orderWindow.get(), nullptr);

    frmAddOrder& second = openNew();
    QTest::mouseClick(control<QPushButton>(second, "btnClose"), Qt::LeftButton);
    EXPECT_FALSE(dealing.state().OrderWindowOpen);
    EXPECT_TRUE(ordersSent().empty());
}

TEST_F(OrderWindow, TheReplySaysWhetherTheOrderWasTaken) {
    // A 51-byte body with status letter S means accepted. That reply shows the message and raises
    // the enable count once.
    std::vector<uint8_t> accepted = text("S", 51);
    serverSends(msg::AddOrderReply, accepted);
    EXPECT_EQ(messages.text(), "Server Message\r\nOrder accepted.");
    EXPECT_EQ(addNewOrderEnabled, 1);

    std::vector<uint8_t> refused = text("F Rate too close", 51);
    serverSends(msg::AddOrderReply, refused);
    // The text after the status letter starts with its own space, which gives the double space
    // after "Order rejected:". A rejected reply does not raise the enable count.
    EXPECT_EQ(messages.text(), "Server Message\r\nOrder rejected:  Rate too close");
    EXPECT_EQ(addNewOrderEnabled, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace qv::testing
