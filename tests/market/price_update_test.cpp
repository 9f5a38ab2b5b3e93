/*
 * Checks how market messages change the stored price records, the RateTable, the price grid and
 * the registered price listeners. The fixture loads two contracts and their prices, points the
 * market's row listener at a PriceFeedRows that draws into a bare grid, and enables updates. It
 * also registers one SlotListener per slot, so every listener call is logged with its slot.
 * Messages are delivered through the dispatcher with the 209-byte price body: 42 for snapshot
 * records, 50 for updates and 49 for status changes. Further tests cover the direction rule,
 * snapshot filing and clearing prices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "market/market_data.h"
#include "market/price_feed_grid.h"
#include "market_fixture.h"
#include "shell/grid_view.h"

using namespace qv;
using namespace qv::test;

namespace {

// Records every call in arrival order, tagged with the slot it was registered in.
struct CallLog {
    // One listener call. The tick's text fields become strings here, and applied and storedBid
    // record whether the tick pointed at a stored record and what that record's bid was at call
    // time.
    struct Call {
        PriceSlot slot;
        int16_t id;
        std::string contract;
        char direction;
        std::string bid, ask, quoteRef;
        bool applied;
        double storedBid;
    };
    std::vector<Call> calls;
};

class SlotListener : public PriceListener {
public:
    SlotListener(CallLog& log, PriceSlot slot) : m_log(log), m_slot(slot) {}
    // Turns each text field into a std::string, so the log holds its own text after the delivery
    // returns.
    void onPriceUpdate(const PriceTick& t) override {
        m_log.calls.push_back({m_slot, t.messageId, std::string(t.contract), t.direction,
                               std::string(t.bidText), std::string(t.askText), std::string(t.quoteRef),
                               t.stored != nullptr, t.stored ? t.stored->Bid() : 0.0});
    }

private:
    CallLog& m_log;
    PriceSlot m_slot;
};

// Logs the snapshot start and, for each filed record, "code:type".
class SnapshotLog : public SnapshotListener {
public:
    void onSnapshotStart() override { events.push_back("start"); }
    void AddRateMon(const CFxRecord& r) override {
        events.push_back(std::string(r.key().view()) + ":" + std::to_string(r.ContractType()));
    }
    std::vector<std::string> events;
};

// A loaded market drawing its rows into a price grid, as after the price window's load.
class PriceUpdate : public ::testing::Test {
protected:
    // EURUSD has notation 'U' and USDJPY has 'J'. The snapshot gives USDJPY status 'S' and two
    // decimals. The grid has a header plus two rows, matching the PosNum values 1 and 2.
    void SetUp() override {
        w.load({{.code = "EURUSD", .tradingCCY = 'U', .notation = 'U'},
                {.code = "USDJPY", .tradingCCY = 'U', .notation = 'J'}},
               {{.code = "EURUSD",
                 .bid = 1.2000,
                 .ask = 1.2005,
                 .lowBid = 1.19,
                 .highAsk = 1.21,
                 .closing = 1.15},
                {.code = "USDJPY", .bid = 130.10, .ask = 130.15, .decimals = 2, .status = 'S'}});
        grid.setCols(PriceFeedCol::Count);
        grid.setRows(3);
        w.market.setPriceRowListener(&rows);
        CAction::Act_EnablePriceRateUpdate(w.market);
        // One listener per slot, kept alive by the fixture for as long as the market may call it.
        for (auto slot :
             {PriceSlot::DealWindow, PriceSlot::OrderWindow, PriceSlot::RateTiles, PriceSlot::FloatingPL}) {
            listeners.emplace_back(std::make_unique<SlotListener>(log, slot));
        }
        // Registered in reverse: the calling order is the slots' order, not the registration's.
        for (int i = 3; i >= 0; --i)
            w.market.priceListeners().setListener(static_cast<PriceSlot>(i),
                                                  listeners[static_cast<size_t>(i)].get());
    }

    // Dereferences the lookup, so the tests pass only codes that are in RateDict.
    CFxRecord& stored(const char* code) { return *w.market.RateDict.find(code); }

    WiredMarket w;
    ImageList buttons = testButtons();
    Grid grid;
    PriceFeedRows rows{grid, buttons};
    CallLog log;
    std::vector<std::unique_ptr<SlotListener>> listeners;
};

}  // namespace

// A tick is 'U' when its bid or its ask is above the stored one, 'S' when both equal the stored
// ones, and 'D' otherwise, as when one side falls and the other stays. Negative prices follow the
// same comparisons: an ask of -0.4 above -0.5 gives 'U'.
TEST(PriceDirection, AskOrBidAboveIsUpBothEqualIsSameElseDown) {
    struct Case {
        double storedBid, storedAsk, bid, ask;
        char expected;
    } cases[] = {
        {1.2000, 1.2005, 1.1990, 1.2010, 'U'},  // ask rose though bid fell
        {1.2000, 1.2005, 1.2010, 1.2000, 'U'},  // bid rose though ask fell
        {1.2000, 1.2005, 1.2000, 1.2005, 'S'}, {1.2000, 1.2005, 1.1990, 1.2005, 'D'},
        {1.2000, 1.2005, 1.2000, 1.2004, 'D'}, {-1.0, -0.5, -1.0, -0.4, 'U'},
    };
    // Each case builds a stored record and an incoming record that hold only bid and ask.
    for (const auto& c : cases) {
        CFxRecord s, r;
        s.setBid(c.storedBid);
        s.setAsk(c.storedAsk);
        r.setBid(c.bid);
        r.setAsk(c.ask);
        EXPECT_EQ(priceDirection(s, r), c.expected) << c.bid << " " << c.ask;
    }
}

// Message 41 with no body starts the snapshot, and each 42 then files a record: EURUSD with
// notation 'U' gets type 1, USDJPY with 'J' gets type 2, and XAUUSD with no contract gets type 0.
// Records take PosNum in arrival order, and PriceRowCounter ends one past the last, at 4. Each
// record also adds a RateTable row whose ContractID is the code padded to ten characters; its
// SequenceNumber is null, and so is its QuoteRef, which was left empty.
TEST(Snapshot, FilesRecordsWithRowsTypesAndTableRows) {
    WiredMarket w;
    SnapshotLog monitor;
    w.market.setSnapshotListener(&monitor);
    w.deliverEmpty(41);
    w.load(
        {{.code = "EURUSD", .tradingCCY = 'U', .notation = 'U'},
         {.code = "USDJPY", .tradingCCY = 'U', .notation = 'J'}},
        {{.code = "EURUSD", .bid = 1.2}, {.code = "USDJPY", .bid = 130.1}, {.code = "XAUUSD", .bid = 1900}});

    ASSERT_EQ(w.market.RateDict.count(), 3);
    EXPECT_EQ(w.market.RateDict.find("EURUSD")->ContractType(), 1);
    EXPECT_EQ(w.market.RateDict.find("USDJPY")->ContractType(), 2);
    EXPECT_EQ(w.market.RateDict.find("XAUUSD")->ContractType(), 0);  // no contract record to class it by
    EXPECT_EQ(w.market.RateDict.find("USDJPY")->PosNum(), 2);
    EXPECT_EQ(w.market.PriceRowCounter, 4);
    EXPECT_EQ((std::vector<std::string>{"start", "EURUSD:1", "USDJPY:2", "XAUUSD:0"}), monitor.events);

    auto& table = w.market.RateTable;
    ASSERT_EQ(table.totalRowCount(), 3u);
    // moveNext puts the cursor on the second row, which holds the USDJPY record.
    table.moveFirst();
    table.moveNext();
    EXPECT_EQ(table.text("ContractID"), "USDJPY    ");
    EXPECT_DOUBLE_EQ(table.number("Bid"), 130.1);
    EXPECT_EQ(table.integer("PosNum"), 2);
    EXPECT_EQ(table.text("ActiveOrSuspend"), "A");
    EXPECT_TRUE(table.isNull("SequenceNumber"));
    EXPECT_TRUE(table.isNull("QuoteRef"));
}

// A repeated 42 for a known code keeps the first record's bid, but it still adds a table row and
// advances PriceRowCounter.
TEST(Snapshot, SecondRecordForAKnownContractAddsATableRowButLeavesTheStoredRecord) {
    WiredMarket w;
    w.load({{.code = "EURUSD"}}, {{.code = "EURUSD", .bid = 1.2}, {.code = "EURUSD", .bid = 1.3}});
    EXPECT_EQ(w.market.RateDict.count(), 1);
    EXPECT_DOUBLE_EQ(w.market.RateDict.find("EURUSD")->Bid(), 1.2);
    EXPECT_EQ(w.market.RateTable.totalRowCount(), 2u);
    EXPECT_EQ(w.market.PriceRowCounter, 3);
}

// Once the initial load is done and a reconnect is flagged, a 42 updates the existing record in
// place, with no new table row and no new PosNum. The quote reference keeps its embedded NUL byte:
// R, NUL, X are stored, followed by a NUL.
TEST(Snapshot, DuringAReconnectReloadTheRecordUpdatesInPlace) {
    WiredMarket w;
    w.load({{.code = "EURUSD"}}, {{.code = "EURUSD", .bid = 1.2, .ask = 1.2005}});
    CAction::Act_EnablePriceRateUpdate(w.market);
    w.session.InitialLoadDone = true;
    w.session.ReconnectingFlag = true;
    w.deliver(42,
              priceBody({.code = "EURUSD", .bid = 1.3, .ask = 1.3005, .quoteRef = std::string("R\0X", 3)}));
    EXPECT_DOUBLE_EQ(w.market.RateDict.find("EURUSD")->Bid(), 1.3);
    EXPECT_EQ(w.market.RateTable.totalRowCount(), 1u);
    EXPECT_EQ(w.market.PriceRowCounter, 2);
    EXPECT_EQ(w.market.RateDict.find("EURUSD")->QuoteRef().substr(0, 4), std::string_view("R\0X\0", 4));
}

// A 50 copies every rate, the time and the quote reference into the stored record. The record
// keeps its own four decimals rather than the message's 7, and it keeps its PosNum and its
// contract type.
TEST_F(PriceUpdate, CopiesThePricesAndKeepsRowDecimalsAndType) {
    w.deliver(50, priceBody({.code = "EURUSD",
                             .bid = 1.1990,
                             .ask = 1.2010,
                             .highBid = 1.3,
                             .lowBid = 1.1,
                             .highAsk = 1.31,
                             .lowAsk = 1.11,
                             .closing = 1.17,
                             .decimals = 7,
                             .lastUpdated = 45001.0,
                             .status = 'A',
                             .quoteRef = "QR-9"}));
    const CFxRecord& s = stored("EURUSD");
    EXPECT_DOUBLE_EQ(s.Bid(), 1.1990);
    EXPECT_DOUBLE_EQ(s.Ask(), 1.2010);
    EXPECT_DOUBLE_EQ(s.HighBid(), 1.3);
    EXPECT_DOUBLE_EQ(s.LowBid(), 1.1);
    EXPECT_DOUBLE_EQ(s.HighAsk(), 1.31);
    EXPECT_DOUBLE_EQ(s.LowAsk(), 1.11);
    EXPECT_DOUBLE_EQ(s.Closing(), 1.17);
    EXPECT_DOUBLE_EQ(s.LastUpdated(), 45001.0);
    EXPECT_EQ(s.quoteRefText().view(), "QR-9");
    EXPECT_EQ(s.PriceDecimalPlace(), 4);
    EXPECT_EQ(s.PosNum(), 1);
    EXPECT_EQ(s.ContractType(), 1);
}

// A closing price of 0 in an update is not stored. The grid still writes the kept 1.15 with the
// row's four decimals.
TEST_F(PriceUpdate, ClosingZeroLeavesTheStoredClosingShown) {
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.2001, .ask = 1.2006, .closing = 0}));
    EXPECT_DOUBLE_EQ(stored("EURUSD").Closing(), 1.15);
    EXPECT_EQ(grid.text(1, PriceFeedCol::Closing), "1.1500");
}

// An active update formats every rate column with the stored four decimals, so 1.2123456 becomes
// "1.2123", and writes the time. A rise colours the four rate columns green and sets picture 5. A
// fall colours them red and sets picture 6. An unchanged price turns them black and leaves the
// arrow picture as it was.
TEST_F(PriceUpdate, ActiveUpdateWritesTheRowFormattedAndColouredByDirection) {
    w.deliver(50, priceBody({.code = "EURUSD",
                             .bid = 1.1990,
                             .ask = 1.2010,
                             .lowBid = 1.18,
                             .highAsk = 1.2123456,
                             .closing = 1.16,
                             .lastUpdated = 45000.5 + 1.0 / 86400 * 3725}));
    EXPECT_EQ(grid.text(1, PriceFeedCol::Bid), "1.1990");
    EXPECT_EQ(grid.text(1, PriceFeedCol::Ask), "1.2010");
    EXPECT_EQ(grid.text(1, PriceFeedCol::HighAsk), "1.2123");
    EXPECT_EQ(grid.text(1, PriceFeedCol::LowBid), "1.1800");
    EXPECT_EQ(grid.text(1, PriceFeedCol::Closing), "1.1600");
    EXPECT_EQ(grid.text(1, PriceFeedCol::UpdateTime), "15/Mar/2023 13:02:05");
    for (int col : {1, 2, 3, 4})
        EXPECT_EQ(grid.foreColor(1, col), QColor(0, 128, 0)) << col;
    EXPECT_EQ(grid.picture(1, PriceFeedCol::Arrow).cacheKey(), buttons.image(5).cacheKey());
    EXPECT_TRUE(grid.text(2, PriceFeedCol::Bid).isEmpty()) << "one update touches one row";

    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.1980, .ask = 1.2000}));
    for (int col : {1, 2, 3, 4})
        EXPECT_EQ(grid.foreColor(1, col), QColor(255, 0, 0)) << col;
    EXPECT_EQ(grid.picture(1, PriceFeedCol::Arrow).cacheKey(), buttons.image(6).cacheKey());

    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.1980, .ask = 1.2000}));
    for (int col : {1, 2, 3, 4})
        EXPECT_EQ(grid.foreColor(1, col), QColor(0, 0, 0)) << col;
    EXPECT_EQ(grid.picture(1, PriceFeedCol::Arrow).cacheKey(), buttons.image(6).cacheKey())
        << "'S' keeps the arrow";
}

// A suspended update writes bid and time, but not the high, which keeps the test's "1.21". The
// contract cell gets picture 3 and the button-shadow text colour while its back colour stays as it
// was set, and the record's status becomes 'S'.
TEST_F(PriceUpdate, SuspendedUpdateWritesOnlyRatesAndTimeAndMarksTheContract) {
    grid.setText(1, PriceFeedCol::HighAsk, "1.21");
    grid.setBackColor(1, PriceFeedCol::Contract, QColor(212, 208, 200));
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.1990, .ask = 1.2010, .highAsk = 1.5, .status = 'S'}));
    EXPECT_EQ(grid.text(1, PriceFeedCol::Bid), "1.1990");
    EXPECT_EQ(grid.text(1, PriceFeedCol::HighAsk), "1.21");
    EXPECT_FALSE(grid.text(1, PriceFeedCol::UpdateTime).isEmpty());
    EXPECT_EQ(grid.picture(1, PriceFeedCol::Contract).cacheKey(), buttons.image(3).cacheKey());
    EXPECT_EQ(grid.foreColor(1, PriceFeedCol::Contract), buttonShadowColor(grid));
    EXPECT_EQ(grid.backColor(1, PriceFeedCol::Contract), QColor(212, 208, 200));
    EXPECT_EQ(stored("EURUSD").ActiveOrSuspend(), "S");
}

// Listeners run in slot order, DealWindow, OrderWindow, RateTiles, FloatingPL, even though they
// were registered in reverse. A tick carries the formatted bid and ask, the direction and the
// quote reference text, where the bytes NUL, Q, 7 arrive as "Q7". A listener already sees the new
// stored bid. For 'S' or any other status besides 'A', only RateTiles and FloatingPL are called.
TEST_F(PriceUpdate, ListenersAreCalledInSlotOrderDealAndOrderOnlyForActivePrices) {
    w.session.InitialLoadDone = true;
    w.deliver(
        50, priceBody({.code = "EURUSD", .bid = 1.1990, .ask = 1.2010, .quoteRef = std::string("\0Q7", 3)}));
    ASSERT_EQ(log.calls.size(), 4u);
    EXPECT_EQ(log.calls[0].slot, PriceSlot::DealWindow);
    EXPECT_EQ(log.calls[1].slot, PriceSlot::OrderWindow);
    EXPECT_EQ(log.calls[2].slot, PriceSlot::RateTiles);
    EXPECT_EQ(log.calls[3].slot, PriceSlot::FloatingPL);
    EXPECT_EQ(log.calls[0].bid, "1.1990");
    EXPECT_EQ(log.calls[0].ask, "1.2010");
    EXPECT_EQ(log.calls[0].quoteRef, "Q7");
    EXPECT_EQ(log.calls[0].direction, 'U');
    EXPECT_DOUBLE_EQ(log.calls[2].storedBid, 1.1990) << "listeners read the record after the copy";

    log.calls.clear();
    w.deliver(50, priceBody({.code = "USDJPY", .bid = 130.0, .ask = 130.2, .status = 'S'}));
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].slot, PriceSlot::RateTiles);
    EXPECT_EQ(log.calls[1].slot, PriceSlot::FloatingPL);

    log.calls.clear();
    w.deliver(50, priceBody({.code = "USDJPY", .bid = 130.0, .ask = 130.2, .status = 'X'}));
    ASSERT_EQ(log.calls.size(), 2u) << "another status still reaches the tiles";
    EXPECT_EQ(log.calls[0].slot, PriceSlot::RateTiles);
}

// FloatingPL is skipped until InitialLoadDone is set. After that it is called for every 50, even
// one for an unknown code, where the tick has no stored record. A 42 applied during a reconnect
// reaches the first three slots, tagged with id 42, but not FloatingPL.
TEST_F(PriceUpdate, FloatingPLFollowsEvery50OnceTheLoadIsDoneEvenWhenNotApplied) {
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.1}));
    EXPECT_EQ(log.calls.size(), 3u) << "no P&L before the initial load is done";

    log.calls.clear();
    w.session.InitialLoadDone = true;
    w.deliver(50, priceBody({.code = "NOSUCH", .bid = 1.1}));
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].slot, PriceSlot::FloatingPL);
    EXPECT_FALSE(log.calls[0].applied);

    log.calls.clear();
    w.session.ReconnectingFlag = true;
    w.deliver(42, priceBody({.code = "EURUSD", .bid = 1.3}));
    ASSERT_EQ(log.calls.size(), 3u) << "a reload snapshot record is no 50: no P&L pass";
    EXPECT_EQ(log.calls[2].slot, PriceSlot::RateTiles);
    EXPECT_EQ(log.calls[2].id, 42);
}

// While the session's PriceUpdateState is 'S', a 50 changes neither the record, nor the grid, nor
// the listeners.
TEST_F(PriceUpdate, NothingChangesWhileUpdatesAreHeld) {
    w.session.PriceUpdateState = u'S';
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.5, .ask = 1.6}));
    EXPECT_DOUBLE_EQ(stored("EURUSD").Bid(), 1.2);
    EXPECT_TRUE(grid.text(1, PriceFeedCol::Bid).isEmpty());
    EXPECT_TRUE(log.calls.empty());
}

// An unknown code in a 50 adds no record, calls no listener and raises no fault or message box.
// The initial load is not done here, so FloatingPL is not called either.
TEST_F(PriceUpdate, UnknownContractIsIgnored) {
    w.deliver(50, priceBody({.code = "NOSUCH", .bid = 1.5, .ask = 1.6}));
    EXPECT_EQ(w.market.RateDict.count(), 2);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(w.faults.empty());
    EXPECT_TRUE(w.boxes.shown().empty());
}

// A NaN rate rejects the whole update with a log line that names the contract. An infinite high
// rejects it as well, so the ask stays 1.2005. A negative bid is applied and shown as "-1.2500",
// in red, since it is below the stored 1.2.
TEST_F(PriceUpdate, NotANumberIsRefusedAndLoggedNegativeIsShownAsIs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    w.deliver(50, priceBody({.code = "EURUSD", .bid = nan, .ask = 1.3}));
    EXPECT_DOUBLE_EQ(stored("EURUSD").Bid(), 1.2);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(w.log.lastLine().contains(QStringLiteral("EURUSD"))) << w.log.lastLine().toStdString();
    w.deliver(
        50,
        priceBody(
            {.code = "EURUSD", .bid = 1.2, .ask = 1.2, .highAsk = std::numeric_limits<double>::infinity()}));
    EXPECT_DOUBLE_EQ(stored("EURUSD").Ask(), 1.2005);

    w.deliver(50, priceBody({.code = "EURUSD", .bid = -1.25, .ask = -1.2}));
    EXPECT_EQ(grid.text(1, PriceFeedCol::Bid), "-1.2500");
    EXPECT_EQ(grid.foreColor(1, PriceFeedCol::Bid), QColor(255, 0, 0));
    EXPECT_TRUE(w.faults.empty());
}

// The stored record's decimal count shapes the text: 0 gives a trailing point with no digits, 2
// rounds 130.126 to "130.13", 30 is held to 15 digits, and -3 acts like 0, rounding 7.6 to "8.".
TEST_F(PriceUpdate, DecimalCountsOfTheStoredRecordShapeTheText) {
    struct Case {
        int32_t decimals;
        double bid;
        const char* text;
    } cases[] = {
        {0, 1234.0, "1234."},
        {2, 130.126, "130.13"},
        {30, 1.25, "1.250000000000000"},
        {-3, 7.6, "8."},
    };
    for (const auto& c : cases) {
        // Set directly on the stored record, since the count carried by a 50 is not taken.
        stored("EURUSD").setPriceDecimalPlace(c.decimals);
        w.deliver(50, priceBody({.code = "EURUSD", .bid = c.bid, .ask = c.bid}));
        EXPECT_EQ(grid.text(1, PriceFeedCol::Bid).toStdString(), c.text) << c.decimals;
    }
}

// A 49 only sets the status: its bid of 999 is not stored. The contract cell is redrawn only when
// the status changes. After the test clears the picture, a repeated 'A' leaves it cleared, while
// 'S' sets picture 3, centred. An unknown code raises no fault.
TEST_F(PriceUpdate, StatusMessageRedrawsTheContractCellOnlyOnAChange) {
    const auto suspended = buttons.image(3).cacheKey();
    const auto active = buttons.image(4).cacheKey();
    w.deliver(49, priceBody({.code = "USDJPY", .bid = 999, .status = 'A'}));
    EXPECT_EQ(grid.picture(2, PriceFeedCol::Contract).cacheKey(), active);
    EXPECT_EQ(grid.foreColor(2, PriceFeedCol::Contract), QColor(0, 0, 0));
    EXPECT_EQ(stored("USDJPY").ActiveOrSuspend(), "A");
    EXPECT_DOUBLE_EQ(stored("USDJPY").Bid(), 130.10) << "49 carries no price for the terminal";

    grid.setPicture(2, PriceFeedCol::Contract, QPixmap());
    w.deliver(49, priceBody({.code = "USDJPY", .status = 'A'}));
    EXPECT_TRUE(grid.picture(2, PriceFeedCol::Contract).isNull()) << "same status: no redraw";

    w.deliver(49, priceBody({.code = "USDJPY", .status = 'S'}));
    EXPECT_EQ(grid.picture(2, PriceFeedCol::Contract).cacheKey(), suspended);
    EXPECT_EQ(grid.alignment(2, PriceFeedCol::Contract), Qt::AlignCenter);
    w.deliver(49, priceBody({.code = "NOSUCH", .status = 'S'}));
    EXPECT_TRUE(w.faults.empty());
}

// With PosNum 40, beyond the grid's three rows, the record is still updated and no fault is
// raised.
TEST_F(PriceUpdate, RowOutsideTheGridUpdatesTheRecordOnly) {
    stored("EURUSD").setPosNum(40);
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.3, .ask = 1.31}));
    EXPECT_DOUBLE_EQ(stored("EURUSD").Bid(), 1.3);
    EXPECT_TRUE(w.faults.empty());
}

// clearPrices followed by resetForLogon empties RateDict and RateTable but keeps ContractDict. It
// resets PriceRowCounter to 1 and sets the update state back to 'S'.
TEST(MarketLifecycle, ClearingPricesKeepsContracts) {
    WiredMarket w;
    w.load({{.code = "EURUSD"}}, {{.code = "EURUSD", .bid = 1.2}});
    CAction::Act_EnablePriceRateUpdate(w.market);
    w.market.clearPrices();
    w.market.resetForLogon();
    EXPECT_EQ(w.market.RateDict.count(), 0);
    EXPECT_EQ(w.market.RateTable.totalRowCount(), 0u);
    EXPECT_EQ(w.market.ContractDict.count(), 1);
    EXPECT_EQ(w.market.PriceRowCounter, 1);
    EXPECT_EQ(w.session.PriceUpdateState, u'S');
}
