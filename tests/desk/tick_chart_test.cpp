// The tick history and chart: the history hands every price on to the listener whose place it took
// before keeping it, keeps only applied prices, holds at most its bound per contract (the oldest
// going first), and the chart draws at most that bound, in time order, only when ticks came.
#include <gtest/gtest.h>

#include <vector>

#include "desk/tick_history.h"
#include "market/fx_record.h"
#include "tests/common/error_env.h"

#ifdef QV_HAVE_CHARTS
#include <QLineSeries>

#include "desk/tick_chart_window.h"
#include "shell/word_dict.h"
#endif

namespace qv {
namespace {

// What the rate tiles heard, in order.
struct HeardTiles : PriceListener {
    void onPriceUpdate(const PriceTick& tick) override { heard.emplace_back(tick.contract); }
    std::vector<std::string> heard;
};

// 2024-03-05 09:00:00 as an OLE date, plus seconds.
double at(int seconds) {
    return 45356.0 + (9 * 3600.0 + seconds) / 86400.0;
}

void tick(TickHistory& history, const char* contract, double time, double bid, double ask,
          bool applied = true) {
    CFxRecord record;
    record.setContractID(contract);
    record.setLastUpdated(time);
    record.setBid(bid);
    record.setAsk(ask);
    PriceTick t;
    t.messageId = 50;
    t.contract = contract;
    t.received = &record;
    t.stored = applied ? &record : nullptr;
    history.onPriceUpdate(t);
}

TEST(TickHistory, HandsEveryPriceOnAndKeepsTheAppliedOnesWithinItsBound) {
    HeardTiles tiles;
    TickHistory history(4);
    history.setNext(&tiles);
    for (int i = 0; i < 6; ++i)
        tick(history, "EURUSD", at(i), 1.1 + i / 1000.0, 1.1002 + i / 1000.0);
    tick(history, "GBPUSD", at(9), 1.27, 1.2703, false);
    tick(history, "USDJPY", at(9), 150.1, 150.13);

    EXPECT_EQ(tiles.heard.size(), 8u);  // the tiles hear all, the unapplied one too
    EXPECT_EQ(history.ticks("GBPUSD"), nullptr);
    const TickRing* euro = history.ticks("EURUSD");
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->size(), 4u);
    EXPECT_EQ(euro->received(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(euro->at(i).bid, 1.1 + (i + 2) / 1000.0) << i;
    EXPECT_EQ(history.ticks("USDJPY")->size(), 1u);

    history.clear();
    EXPECT_EQ(history.ticks("EURUSD"), nullptr);
}

#ifdef QV_HAVE_CHARTS
TEST(TickChart, DrawsAtMostTheBoundInTimeOrderAndOnlyWhenTicksCame) {
    testing::PinnedErrorEnv env;
    WordDict words(env.errors);
    TickHistory history(50);
    frmTickChart chart(history, words, env.errors, QString(), QStringLiteral("EURUSD"));
    chart.Form_Load();
    EXPECT_TRUE(chart.tmrChart().isActive());
    EXPECT_EQ(chart.bidSeries()->count(), 0);

    for (int i = 0; i < 120; ++i) {
        // Every tenth price carries no usable time, and one goes back: the line still runs forward.
        const double time = i % 10 == 9 ? 0.0 : i == 50 ? at(3) : at(i);
        tick(history, "EURUSD", time, 1.1 + i / 10000.0, 1.1003 + i / 10000.0);
    }
    tick(history, "GBPUSD", at(200), 1.3, 1.3003);
    chart.tmrChart_Timer();
    ASSERT_EQ(chart.bidSeries()->count(), 50);
    ASSERT_EQ(chart.askSeries()->count(), 50);
    EXPECT_DOUBLE_EQ(chart.bidSeries()->at(49).y(), 1.1 + 119 / 10000.0);
    EXPECT_DOUBLE_EQ(chart.askSeries()->at(0).y(), 1.1003 + 70 / 10000.0);
    for (int i = 1; i < 50; ++i)
        EXPECT_GE(chart.bidSeries()->at(i).x(), chart.bidSeries()->at(i - 1).x()) << i;

    // Nothing new: the series stay as drawn. A new tick: drawn at the next tick of the timer.
    chart.bidSeries()->clear();
    chart.tmrChart_Timer();
    EXPECT_EQ(chart.bidSeries()->count(), 0);
    tick(history, "EURUSD", at(130), 1.2, 1.2003);
    chart.tmrChart_Timer();
    EXPECT_EQ(chart.bidSeries()->count(), 50);
    EXPECT_DOUBLE_EQ(chart.bidSeries()->at(49).y(), 1.2);
}
#endif

}  // namespace
}  // namespace qv
