// Closing positions from the open position window: the ticked rows handed to the deal window (one
// position, several of one side, both sides) with its set-up for liquidation, and to the order window
// (the double-clicked row's own position, whatever else is ticked); columns and references that do
// nothing.
#include <gtest/gtest.h>

#include "order_fixture.h"

namespace qv::testing {
namespace {

// Drives the open position grid and the closing windows that OrderFixture provides alongside the
// deal window.
class Liquidation : public OrderFixture {
protected:
    Grid& grid() { return *openPositions->gridViewAllOpenPos(); }
    // The grid row that shows a reference.
    int rowOf(const char* ref) {
        for (int row = 1; row < grid().rows(); ++row)
            if (openPositions->referenceOfRow(row) == QLatin1String(ref))
                return row;
        ADD_FAILURE() << "no row for " << ref;
        return 0;
    }
    // A click on the reference cell ticks the row. The ticks decide which positions a later double
    // click hands on.
    void tick(const char* ref) { clickCell(grid(), rowOf(ref), PositionCol::RefNum); }
    void doubleClick(const char* ref, int col) { doubleClickCell(grid(), rowOf(ref), col); }

    // Shown as the window shows it, whether or not the test's window is on screen.
    static bool shown(const QWidget* control) { return !control->isHidden(); }
    // The texts of the list, top to bottom.
    static QStringList listed(const QListWidget* list) {
        QStringList refs;
        for (int i = 0; i < list->count(); ++i)
            refs << list->item(i)->text();
        return refs;
    }
};

// One ticked position, double-clicked in the deal column, gives single liquidation. The window is
// filled with the position's 3 lots and the lock box is disabled.
TEST_F(Liquidation, OnePositionByDealShowsOnlyTheClosingSide) {
    addPosition("101", "EURUSD", "B", 3);
    showOpenPositions();
    tick("101");
    doubleClick("101", PositionCol::CloseByDeal);
    frmAddTrade* w = dealWindow.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->openPositionMode(), OpenPositionMode::OnPosition);
    EXPECT_EQ(w->refNum(), "101");
    EXPECT_EQ(w->refLots(), 3);
    EXPECT_EQ(w->liquidationMode(), LiquidationMode::Single);
    EXPECT_EQ(control<QLineEdit>(*w, "txtLots")->text(), "3");
    EXPECT_FALSE(control<QCheckBox>(*w, "chkLock")->isEnabled());
    EXPECT_EQ(control<QLabel>(*w, "lblTitle")->text(), "Liquidation (Open Position: 101)");
    // A buy of a direct quote is closed by selling at the bid: the ask side goes.
    EXPECT_TRUE(shown(control<QPushButton>(*w, "btnBid")));
    EXPECT_FALSE(shown(control<QPushButton>(*w, "btnAsk")));
    EXPECT_FALSE(shown(control<QuoteLabel>(*w, "lblAsk")));
    EXPECT_FALSE(shown(control<QuoteHistory>(*w, "listAsk")));
    EXPECT_TRUE(shown(control<QLineEdit>(*w, "txtLots")));
    EXPECT_FALSE(shown(control<QPushButton>(*w, "btnBuySellLiquidation")));

    // A quote for the full 3 lots, then a press on Bid, sends one sell of 3 lots against position
    // 101, without lock.
    w->btnRequest_Click();
    autoQuote("EURUSD", 3);
    w->btnBid_Click();
    const auto deals = dealsSent();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(deals[0].side, "S");
    EXPECT_EQ(deals[0].refNum, "101");
    EXPECT_EQ(deals[0].lots, 3);
    EXPECT_EQ(deals[0].lock, "N");
}

TEST_F(Liquidation, TheClosingSideFollowsThePositionAndTheContractType) {
    const struct Case {
        const char* contract;
        const char* side;
        bool bidShown;
    } cases[] = {
        {"EURUSD", "B", true}, {"EURUSD", "S", false}, {"USDJPY", "B", false}, {"USDJPY", "S", true}};
    int n = 0;
    for (const Case& c : cases) {
        // Refs 201 to 204 give each case its own position, since the positions of earlier cases
        // stay in the table.
        const std::string ref = std::to_string(200 + ++n);
        addPosition(ref.c_str(), c.contract, c.side, 1);
        PriceFeedClick click;
        click.IsOpenPos = OpenPositionMode::OnPosition;
        click.passOpenPosContract = QLatin1String(c.contract);
        click.passLots = 1;
        click.passBuySellCode = sideFromCode(QLatin1String(c.side));
        click.passRefNum = QString::fromStdString(ref);
        // The contract comes from the click, as in the deal column, not from the first argument.
        dealing.Act_Click_PriceFeed(QString(), click);
        frmAddTrade& w = *dealWindow.get();
        EXPECT_EQ(shown(control<QPushButton>(w, "btnBid")), c.bidShown) << c.contract << " " << c.side;
        EXPECT_EQ(shown(control<QuoteHistory>(w, "listBid")), c.bidShown) << c.contract << " " << c.side;
        EXPECT_EQ(shown(control<QPushButton>(w, "btnAsk")), !c.bidShown) << c.contract << " " << c.side;
        EXPECT_EQ(shown(control<QuoteLabel>(w, "lblAsk")), !c.bidShown) << c.contract << " " << c.side;
    }
}

// Nothing ticked: a double click on the deal or order column of a position closes that position.
TEST_F(Liquidation, AnUntickedPositionClosesInOneGesture) {
    addPosition("101", "EURUSD", "B", 3);
    addPosition("102", "EURUSD", "S", 1);
    showOpenPositions();
    doubleClick("101", PositionCol::CloseByDeal);
    frmAddTrade* deal = dealWindow.get();
    ASSERT_NE(deal, nullptr);
    EXPECT_EQ(deal->openPositionMode(), OpenPositionMode::OnPosition);
    EXPECT_EQ(deal->refNum(), QStringLiteral("101"));
    EXPECT_EQ(deal->refLots(), 3);
    EXPECT_EQ(deal->liquidationMode(), LiquidationMode::Single);

    // The order window opens on the second position without closing the deal window or showing any
    // box.
    doubleClick("102", PositionCol::CloseByOrder);
    frmAddOrder* order = orderWindow.get();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->refNum(), QStringLiteral("102"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Liquidation, OnePositionByOrder) {
    // A sell held as -1.5 lots: the order window takes 1.5 and the buy side that closes it.
    addPosition("102", "USDJPY", "S", -1.5);
    showOpenPositions();
    tick("102");
    doubleClick("102", PositionCol::CloseByOrder);
    frmAddOrder* w = orderWindow.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->refNum(), "102");
    EXPECT_EQ(w->refNumLots(), 1.5);
    EXPECT_EQ(w->contract(), "USDJPY");
    EXPECT_EQ(w->side(), Side::Buy);
    EXPECT_EQ(dealWindow.get(), nullptr);
}

TEST_F(Liquidation, ThreeBuysOfOneContractAreSoldEachWithItsOwnLots) {
    addPosition("301", "EURUSD", "B", 1);
    // 302 stays unticked because the ticked rows are all EURUSD.
    addPosition("302", "GBPUSD", "B", 4);  // another contract: cannot be ticked with these
    addPosition("303", "EURUSD", "B", 2);
    addPosition("304", "EURUSD", "B", 0.5);
    showOpenPositions();
    for (const char* ref : {"301", "302", "303", "304"})
        tick(ref);
    EXPECT_FALSE(openPositions->isTicked(rowOf("302")));
    doubleClick("303", PositionCol::CloseByDeal);
    frmAddTrade* w = dealWindow.get();
    ASSERT_NE(w, nullptr);
    // Several positions on one side give multi mode. The lots field and lock box are hidden, since
    // each position is closed with its own lots.
    EXPECT_EQ(w->liquidationMode(), LiquidationMode::Multi);
    EXPECT_EQ(listed(control<QListWidget>(*w, "lstOpenPositionBuy")),
              QStringList({"304", "303", "301"}));  // top to bottom
    EXPECT_EQ(control<QListWidget>(*w, "lstOpenPositionSell")->count(), 0);
    EXPECT_EQ(control<QLabel>(*w, "lblTitle")->text(), "Liquidation (Multiple)");
    EXPECT_FALSE(shown(control<QPushButton>(*w, "btnAsk")));
    EXPECT_FALSE(shown(control<QLineEdit>(*w, "txtLots")));
    EXPECT_FALSE(shown(control<QCheckBox>(*w, "chkLock")));
    EXPECT_TRUE(shown(control<QPushButton>(*w, "btnBid")));
    EXPECT_FALSE(shown(control<QPushButton>(*w, "btnBuySellLiquidation")));

    w->btnRequest_Click();
    // The quote asks for the sum of the lots: 1 + 2 + 0.5 = 3.5.
    EXPECT_EQ(sentWithId(msg::QuoteRequest).at(0).lots, 3.5);
    autoQuote("EURUSD", 3.5);
    w->btnBid_Click();
    const auto deals = dealsSent();
    ASSERT_EQ(deals.size(), 3u);
    // One deal for each listed position, top to bottom, all sold at the EURUSD bid of 1.0850 set
    // up in the fixture.
    const std::pair<const char*, double> expected[] = {{"304", 0.5}, {"303", 2}, {"301", 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(deals[i].refNum, expected[i].first);
        EXPECT_EQ(deals[i].lots, expected[i].second);
        EXPECT_EQ(deals[i].side, "S");
        EXPECT_EQ(deals[i].rate, 1.0850);
    }
}

// One buy and one sell of EURUSD. Each goes to its own list, and the single liquidation button
// replaces the Bid and Ask buttons.
TEST_F(Liquidation, BothSidesShowBothPricesAndTheLiquidationButton) {
    addPosition("401", "EURUSD", "B", 1);
    addPosition("402", "EURUSD", "S", 0.5);
    showOpenPositions();
    tick("401");
    tick("402");
    doubleClick("401", PositionCol::CloseByDeal);
    frmAddTrade* w = dealWindow.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(listed(control<QListWidget>(*w, "lstOpenPositionBuy")), QStringList({"401"}));
    EXPECT_EQ(listed(control<QListWidget>(*w, "lstOpenPositionSell")), QStringList({"402"}));
    for (const QWidget* on : {static_cast<const QWidget*>(control<QuoteLabel>(*w, "lblBid")),
                              static_cast<const QWidget*>(control<QuoteLabel>(*w, "lblAsk")),
                              static_cast<const QWidget*>(control<QuoteHistory>(*w, "listBid")),
                              static_cast<const QWidget*>(control<QuoteHistory>(*w, "listAsk")),
                              static_cast<const QWidget*>(control<QPushButton>(*w, "btnBuySellLiquidation"))})
        EXPECT_TRUE(shown(on)) << on->objectName().toStdString();
    for (const QWidget* off : {static_cast<const QWidget*>(control<QPushButton>(*w, "btnBid")),
                               static_cast<const QWidget*>(control<QPushButton>(*w, "btnAsk")),
                               static_cast<const QWidget*>(control<QLineEdit>(*w, "txtLots")),
                               static_cast<const QWidget*>(control<QLabel>(*w, "lblLots"))})
        EXPECT_FALSE(shown(off)) << off->objectName().toStdString();
    EXPECT_TRUE(control<QuoteLabel>(*w, "lblAsk")->isEnabled());
    // The liquidation button stays disabled until a quote has arrived.
    EXPECT_FALSE(control<QPushButton>(*w, "btnBuySellLiquidation")->isEnabled());

    w->btnRequest_Click();
    // 1.5 = 1 + 0.5, the lots of both positions.
    autoQuote("EURUSD", 1.5);
    ASSERT_TRUE(control<QPushButton>(*w, "btnBuySellLiquidation")->isEnabled());
    w->btnBuySellLiquidation_Click();
    const auto deals = dealsSent();
    ASSERT_EQ(deals.size(), 2u);
    // The sell list is dealt first: 402 is bought back at the ask of 1.0853, then 401 is sold at
    // the bid of 1.0850.
    EXPECT_EQ(deals[0].refNum, "402");
    EXPECT_EQ(deals[0].side, "B");
    EXPECT_EQ(deals[0].rate, 1.0853);
    EXPECT_EQ(deals[1].refNum, "401");
    EXPECT_EQ(deals[1].side, "S");
    EXPECT_EQ(deals[1].rate, 1.0850);
}

TEST_F(Liquidation, SeveralTickedTheOrderIsOnTheDoubleClickedPosition) {
    addPosition("501", "EURUSD", "B", 1);
    addPosition("502", "EURUSD", "S", 2);
    addPosition("503", "EURUSD", "B", 3);
    showOpenPositions();
    for (const char* ref : {"501", "502", "503"})
        tick(ref);
    // From the top: 503, 502, 501. The last found is 501; the user pointed at 502.
    doubleClick("502", PositionCol::CloseByOrder);
    frmAddOrder* w = orderWindow.get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->refNum(), "502");
    EXPECT_EQ(w->refNumLots(), 2);
    // Position 502 is a sell of 2, so the order buys 2, and the lots field shows "2".
    EXPECT_EQ(w->side(), Side::Buy);
    EXPECT_EQ(control<QLineEdit>(*w, "txtLots")->text(), "2");
}

TEST_F(Liquidation, OtherColumnsAndPositionsNoLongerHeldDoNothing) {
    addPosition("601", "EURUSD", "B", 1);
    addPosition("602", "EURUSD", "B", 2);
    showOpenPositions();
    tick("601");
    doubleClick("601", PositionCol::Contract);
    doubleClick("601", PositionCol::Lots);
    EXPECT_EQ(dealWindow.get(), nullptr);
    EXPECT_EQ(orderWindow.get(), nullptr);

    // A reference the table no longer holds: nothing for one position...
    CAction::Act_CheckGrid_ViewAllOpenPos(dealing, orders, {1, "699", {"699"}});
    CAction::Act_CheckGrid_ViewAllOpenPos(dealing, orders, {0, "699", {"699"}});
    CAction::Act_CheckGrid_ViewAllOpenPosEX(dealing, orders, {0, "699", {"699", "601"}});
    EXPECT_EQ(dealWindow.get(), nullptr);
    EXPECT_EQ(orderWindow.get(), nullptr);
    // ...and left out of the lists of several.
    CAction::Act_CheckGrid_ViewAllOpenPosEX(dealing, orders, {1, "699", {"602", "699", "601"}});
    ASSERT_NE(dealWindow.get(), nullptr);
    EXPECT_EQ(listed(control<QListWidget>(*dealWindow.get(), "lstOpenPositionBuy")),
              QStringList({"602", "601"}));
    EXPECT_EQ(dealWindow.get()->refLots(), 1);  // the last position found
    EXPECT_TRUE(boxes.shown().empty());
    // The lookups leave no filter set on the table.
    EXPECT_TRUE(tables.OpenPositionTable().filter().empty());
}

// A listed position that leaves the table while the window is open (an order executed, the house
// closed it), or one that holds no lots: whatever the user presses next sends nothing and the window
// says why in its error line, never with the fault box; it stays for the user to cancel or close.
TEST_F(Liquidation, AListedPositionThatCannotBeClosedIsToldInTheWindow) {
    enum class Press { Request, Bid, LiquidationButton };
    const struct Case {
        const char* name;
        Press press;
        double lots;  // of the position that cannot be closed
        bool gone;    // it left the table before the press
        const char* error;
    } cases[] = {
        {"Request", Press::Request, 2, true, "Position gone: "},
        {"Bid button", Press::Bid, 2, true, "Position gone: "},
        {"liquidation button", Press::LiquidationButton, 2, true, "Position gone: "},
        {"a position of no lots", Press::Bid, 0, false, "Bad lots"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own refs: 7101, 7102 and 7103 in the first case, 7201 to 7203 in the
        // next, and so on.
        const std::string base = std::to_string(710 + 10 * n++);
        const std::string held = base + "1", wrong = base + "2", sold = base + "3";
        addPosition(held.c_str(), "EURUSD", "B", 1);
        addPosition(wrong.c_str(), "EURUSD", "B", c.lots);
        QStringList ticked{QString::fromStdString(held), QString::fromStdString(wrong)};
        // A sell is added so both lists are filled and the liquidation button is the one that
        // deals.
        if (c.press == Press::LiquidationButton) {  // both sides listed: the liquidation button deals
            addPosition(sold.c_str(), "EURUSD", "S", 1);
            ticked << QString::fromStdString(sold);
        }
        // The ticked refs are handed on directly, as the grid would hand them on a double click on
        // the first of them.
        CAction::Act_CheckGrid_ViewAllOpenPosEX(dealing, orders, {1, ticked.first(), ticked});
        frmAddTrade* w = dealWindow.get();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->liquidationMode(), LiquidationMode::Multi);
        const size_t quotes = sentWithId(msg::QuoteRequest).size();
        const size_t deals = dealsSent().size();
        // Bid and the liquidation button need a quote that has already arrived. The Request case
        // is pressed with no quote at all.
        if (c.press != Press::Request) {
            w->btnRequest_Click();
            autoQuote("EURUSD", 3);
            ASSERT_EQ(sentWithId(msg::QuoteRequest).size(), quotes + 1);
        }
        // Removed after the quote, so the window still lists a position the table no longer holds.
        if (c.gone)
            tables.removePosition(errors, wrong);
        switch (c.press) {
            case Press::Request:
                w->btnRequest_Click();
                break;
            case Press::Bid:
                w->btnBid_Click();
                break;
            case Press::LiquidationButton:
                w->btnBuySellLiquidation_Click();
                break;
        }
        EXPECT_EQ(dealsSent().size(), deals);
        if (c.press == Press::Request) {
            EXPECT_EQ(sentWithId(msg::QuoteRequest).size(), quotes);
        }
        // "Position gone: " followed by the missing ref, or "Bad lots" alone for the position with
        // no lots.
        const QString expected =
            QString::fromLatin1(c.error) + (c.gone ? QString::fromStdString(wrong) : QString());
        EXPECT_EQ(control<QLabel>(*w, "lblError")->text(), expected);
        EXPECT_TRUE(dealing.state().DealWindowOpen);
        EXPECT_TRUE(boxes.shown().empty()) << boxTexts().join('|').toStdString();
        // Closed and deleted, so the next case starts with a new window and its own lists.
        w->btnClose_Click();
        settle();
    }
}

}  // namespace
}  // namespace qv::testing
