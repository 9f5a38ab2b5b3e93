// What the desk adds to the busy paths: keeping a price in the tick history, which every applied
// price passes through on its way to the rate tiles (40 contracts in turn, the history full, so each
// price overwrites the oldest), and the account bar's total over 1,000 open positions, which runs at
// most four times a second. The last lines are the time per price and per total.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desk/account_bar.h"
#include "desk/tick_history.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/message_box.h"
#include "trading/floating_pl.h"
#include "trading/trading_tables.h"

namespace {

constexpr int kContracts = 40;

// The last listener in the chain only touches the stored record, so the call cannot be optimised
// away.
struct Silent : qv::PriceListener {
    void onPriceUpdate(const qv::PriceTick& tick) override { benchmark::DoNotOptimize(tick.stored); }
};

struct Prices {
    Prices() {
        for (int i = 0; i < kContracts; ++i) {
            char code[11];
            // For i below 40 the code is at most 6 characters, for example "PAIR07", well inside
            // the buffer.
            std::snprintf(code, sizeof code, "PAIR%02d", i);
            codes.emplace_back(code);
            CFxRecord r;
            r.setContractID(code);
            r.setBid(1.2 + i * 0.01);
            r.setAsk(1.2003 + i * 0.01);
            records.push_back(r);
        }
    }
    // The contract cycles with n, so n = 41 gives contract 1. The received and stored pointers
    // both refer to that contract's one record.
    qv::PriceTick tick(int64_t n) {
        const size_t i = static_cast<size_t>(n % kContracts);
        qv::PriceTick t;
        t.messageId = 50;
        t.contract = codes[i];
        t.received = &records[i];
        t.stored = &records[i];
        return t;
    }
    std::vector<std::string> codes;
    std::vector<CFxRecord> records;
};

// The baseline is the same virtual call straight to the final listener. Taking its time away from
// the history benchmark's time leaves the history's own share.
void BM_PriceToTiles(benchmark::State& state) {
    Prices prices;
    Silent tiles;
    qv::PriceListener* slot = &tiles;
    int64_t n = 0;
    for (auto _ : state)
        slot->onPriceUpdate(prices.tick(n++));
}
BENCHMARK(BM_PriceToTiles);

void BM_PriceThroughTickHistory(benchmark::State& state) {
    Prices prices;
    Silent tiles;
    qv::TickHistory history;
    history.setNext(&tiles);
    // The history is filled before timing starts, kDefaultLimit prices for each of the 40
    // contracts, so every measured price replaces an old one.
    for (int64_t n = 0; n < static_cast<int64_t>(qv::TickHistory::kDefaultLimit) * kContracts; ++n)
        history.onPriceUpdate(prices.tick(n));
    qv::PriceListener* slot = &history;
    int64_t n = 0;
    for (auto _ : state)
        slot->onPriceUpdate(prices.tick(n++));
}
BENCHMARK(BM_PriceThroughTickHistory);

void BM_AccountBarTotal(benchmark::State& state) {
    qv::Clock clock;
    qv::RecordingMessageBoxService boxes;
    qv::ErrorLog log(QString(), clock);
    qv::ErrorReporter errors(boxes, clock, log);
    qv::TradingTables tables;
    // 1,000 positions alternate buy and sell with distinct references 100000 to 100999. Floating
    // P&L runs from -5000.000 at p = 0 to 5114.875 at p = 999.
    for (int p = 0; p < 1000; ++p) {
        COpenPosition pos;
        pos.setReferenceID(std::to_string(100000 + p));
        pos.setContractFx("PAIR00");
        pos.setBuySellCode(p % 2 == 0 ? "B" : "S");
        pos.setLots(1);
        pos.setFloatingPL(-5000.0 + p * 10.125);
        CAction::Act_Add_ViewAllOpenPosToRS(errors, pos, tables.OpenPositionTable());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::shownFloatingPLCents(tables.OpenPositionTable()));
}
BENCHMARK(BM_AccountBarTotal)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Prints as usual and also keeps each run's adjusted real time under its benchmark name.
    struct Collect : benchmark::ConsoleReporter {
        void ReportRuns(const std::vector<Run>& runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run& run : runs)
                times.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
        }
        std::vector<std::pair<std::string, double>> times;
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter keeps 0 here.
    double plain = 0, history = 0, total = 0;
    for (const auto& [name, time] : reporter.times) {
        if (name == "BM_PriceToTiles")
            plain = time;
        else if (name == "BM_PriceThroughTickHistory")
            history = time;
        else if (name == "BM_AccountBarTotal")
            total = time;
    }
    // Both times are in nanoseconds, the default unit, so this difference is the history's cost
    // per price.
    std::printf("tick_history_ns_per_price: %.1f\n", history - plain);
    // Printed in microseconds because the total benchmark's unit is set to microseconds.
    std::printf("account_bar_total_us_1000_positions: %.1f\n", total);
    return 0;
}
