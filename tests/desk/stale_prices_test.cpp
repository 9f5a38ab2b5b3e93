// Prices gone quiet: with a set clock, a row without a price for 15 seconds turns its rate cells
// grey, its next price puts its own colour back, and rows that keep moving are never greyed.
#include <gtest/gtest.h>

#include "desk/stale_prices.h"
#include "desk/tick_history.h"
#include "market/fx_record.h"
#include "market/price_feed_grid.h"
#include "shell/grid_view.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

class StalePricesTest : public ::testing::Test {
protected:
    StalePricesTest() {
        grid.setCols(PriceFeedCol::Count);
        grid.setRows(3);
        for (const char* code : {"EURUSD", "USDJPY"}) {
            CFxRecord record;
            record.setContractID(code);
            record.setPosNum(static_cast<int16_t>(rates.count() + 1));
            rates.add(code, record);
            paint(record.PosNum(), 0xFF008000);
        }
    }
    // What a price does to its row: its colour on the four rate cells, and the history hears it.
    void price(const char* code) {
        CFxRecord* record = rates.find(code);
        paint(record->PosNum(), 0xFFFF0000);
        ticks.record(code, {45356.0, 1.1, 1.2});
    }
    void paint(int row, QRgb colour) {
        for (int col : {PriceFeedCol::Bid, PriceFeedCol::Ask, PriceFeedCol::HighAsk, PriceFeedCol::LowBid})
            grid.setForeRgb(row, col, colour);
    }
    QRgb colourOf(int row, int col) { return grid.foreColor(row, col).rgb(); }
    void after(int seconds) {
        env.clock.advance(seconds);
        stale.tmrStale_Timer();
    }

    testing::PinnedErrorEnv env;
    RateDictionary rates;
    TickHistory ticks;
    Grid grid;
    StalePrices stale{rates, ticks, env.clock, [this] { return &grid; }};
};

TEST_F(StalePricesTest, AQuietRowTurnsGreyAndItsNextPriceTakesTheGreyOff) {
    stale.tmrStale_Timer();  // both rows heard from now
    for (int s = 0; s < 14; ++s) {
        price("USDJPY");
        after(1);
    }
    EXPECT_FALSE(stale.isStale(QStringLiteral("EURUSD")));
    EXPECT_EQ(colourOf(1, PriceFeedCol::Bid), 0xFF008000u);
    price("USDJPY");
    after(1);  // 15 seconds without a EURUSD price
    EXPECT_TRUE(stale.isStale(QStringLiteral("EURUSD")));
    for (int col : {PriceFeedCol::Bid, PriceFeedCol::Ask, PriceFeedCol::HighAsk, PriceFeedCol::LowBid})
        EXPECT_EQ(colourOf(1, col), StalePrices::kGrey) << col;
    EXPECT_FALSE(grid.foreColor(1, PriceFeedCol::Closing).isValid());  // no price recolours it
    EXPECT_FALSE(stale.isStale(QStringLiteral("USDJPY")));
    EXPECT_EQ(colourOf(2, PriceFeedCol::Bid), 0xFFFF0000u);

    price("EURUSD");
    EXPECT_EQ(colourOf(1, PriceFeedCol::Bid), 0xFFFF0000u);
    after(1);
    EXPECT_FALSE(stale.isStale(QStringLiteral("EURUSD")));
    EXPECT_EQ(colourOf(1, PriceFeedCol::Bid), 0xFFFF0000u);  // the grey does not come back at once
    after(14);
    EXPECT_EQ(colourOf(1, PriceFeedCol::Bid), 0xFFFF0000u);
    after(1);
    EXPECT_EQ(colourOf(1, PriceFeedCol::Bid), StalePrices::kGrey);
}

TEST_F(StalePricesTest, ResetStartsTheQuietTimeAgainAndNoGridIsNoFault) {
    stale.tmrStale_Timer();
    after(10);
    stale.reset();
    after(10);
    EXPECT_FALSE(stale.isStale(QStringLiteral("EURUSD")));
    StalePrices withoutGrid(rates, ticks, env.clock, [] { return nullptr; });
    withoutGrid.tmrStale_Timer();
    env.clock.advance(20);
    withoutGrid.tmrStale_Timer();
    EXPECT_TRUE(withoutGrid.isStale(QStringLiteral("EURUSD")));
}

}  // namespace
}  // namespace qv
