// The list windows on their two heavy paths: a price update through the floating P&L pass and the
// open position grid's refresh, with 1,000 open positions over 20 contracts (one contract's price
// moving), and loading 10,000 trades into the active trades grid, each inserted at row 1. The pass
// without a window runs first as the baseline. The last two lines are the mean time of each path.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "market/contract_info.h"
#include "market/fx_record.h"
#include "protocol/message_sink.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/image_list.h"
#include "shell/message_box.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/floating_pl.h"
#include "trading/trading_tables.h"
#include "trading/view_all_open_pos_window.h"
#include "trading/view_traders_window.h"

namespace {

constexpr int kPositions = 1000;
constexpr int kTrades = 10000;
constexpr int kContracts = 20;

std::string contractCode(int i) {
    char code[11];
    // The 11-byte buffer holds the six characters of "PAIR00" to "PAIR19" and the terminator;
    // snprintf would cut a longer code short rather than write past the buffer.
    std::snprintf(code, sizeof code, "PAIR%02d", i);
    return code;
}

// The owners a list window needs, with 20 priced contracts.
struct Terminal {
    // Contract i quotes bid 1.2 + i*0.01 with the ask 0.0003 above, so PAIR03 quotes 1.23/1.2303;
    // trading currency "2" on every third contract (i = 2, 5, 8, ...), alternating notation codes
    // and 4 or 5 decimals vary the settings across the twenty.
    Terminal() {
        for (int i = 0; i < kContracts; ++i) {
            CContractInfo c;
            c.setContractFx(contractCode(i));
            c.setTradingCCY(i % 3 == 2 ? "2" : "1");
            c.setRateDisplayNotationCode(i % 2 == 0 ? "1" : "2");
            c.setContractSize(100000);
            c.setDecimalPlace(4 + i % 2);
            contracts.add(c);
            CFxRecord r;
            r.setContractID(contractCode(i));
            r.setBid(1.2 + i * 0.01);
            r.setAsk(1.2003 + i * 0.01);
            rates.add(contractCode(i), r);
        }
    }

    // Every window in these benchmarks is built from this, so they share this Terminal's tables,
    // dictionaries, sink and error reporter.
    qv::ListWindowContext context() {
        return {tables, words, errors, buttons, messages, clock, contracts, sink, QString(), nullptr};
    }

    // Members are built in declaration order and later ones take earlier ones in their
    // initializers (log needs clock; errors needs boxes, clock and log; words and messages need
    // errors), so this order has to be kept.
    qv::Clock clock;
    qv::RecordingMessageBoxService boxes;
    qv::ErrorLog log{QString(), clock};
    qv::ErrorReporter errors{boxes, clock, log};
    qv::WordDict words{errors};
    qv::ImageList buttons;
    qv::MessageWindow messages{words, errors, QString()};
    qv::RecordingSink sink;
    qv::TradingTables tables;
    qv::ContractDictionary contracts;
    qv::RateDictionary rates;
};

// Position p goes on contract p % 20, giving each contract 50 positions; for example p = 41 is a
// sell of 2 lots on PAIR01 at rate 1.191.
void addPositions(Terminal& t) {
    for (int p = 0; p < kPositions; ++p) {
        COpenPosition pos;
        pos.setReferenceID(std::to_string(100000 + p));
        pos.setClientCode("CLIENT");
        pos.setContractFx(contractCode(p % kContracts));
        pos.setBuySellCode(p % 2 == 0 ? "B" : "S");
        pos.setLots(1 + p % 5);
        pos.setRate(1.19 + (p % 40) * 0.001);
        t.tables.addPosition(t.errors, pos, qv::RecordOrigin::List);
    }
}

// One price update of the first contract, alternating between two prices.
void movePrice(Terminal& t, int64_t n) {
    // Even n adds 0.0001 and odd n takes it back, so the price swings between two values without
    // drifting, and only PAIR00's 50 positions see a change.
    CFxRecord* moving = t.rates.find(contractCode(0));
    const double step = (n % 2 == 0) ? 0.0001 : -0.0001;
    moving->setBid(moving->Bid() + step);
    moving->setAsk(moving->Ask() + step);
}

// The pass alone, no window listening: the baseline the refresh adds to.
void BM_PnlPassWithoutWindow(benchmark::State& state) {
    Terminal t;
    addPositions(t);
    // A first pass before timing, so the loop measures repeat updates rather than the first
    // computation of every position.
    qv::recalculateFloatingPL(t.errors, t.tables, t.contracts, t.rates);
    int64_t n = 0;
    for (auto _ : state) {
        movePrice(t, n++);
        const bool ok = qv::recalculateFloatingPL(t.errors, t.tables, t.contracts, t.rates);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}

void BM_PriceUpdatePnlAndPositionGrid(benchmark::State& state) {
    Terminal t;
    addPositions(t);
    frmViewAllOpenPos window(t.context());
    window.Form_Load();
    window.show();
    qv::recalculateFloatingPL(t.errors, t.tables, t.contracts, t.rates);
    // Drains the load and first paint before timing, so the timed loop holds only per-update work.
    QApplication::processEvents();

    int64_t n = 0;
    for (auto _ : state) {
        movePrice(t, n++);
        const bool ok = qv::recalculateFloatingPL(t.errors, t.tables, t.contracts, t.rates);
        benchmark::DoNotOptimize(ok);
        // Lets whatever the pass left for the event loop, including the grid's refresh, run inside
        // the timed iteration.
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}

void BM_LoadActiveTradesGrid(benchmark::State& state) {
    Terminal t;
    // Trades go into the table before the window exists, so Form_Load is what first fills the grid
    // and each timed iteration reruns the reconnect reload over all 10,000.
    for (int i = 0; i < kTrades; ++i) {
        CSTTradeRecord trade;
        trade.setTradeNum(500000 + i);
        trade.setClientCode("CLIENT");
        trade.setContractFx(contractCode(i % kContracts));
        trade.setBSCode(i % 2 == 0 ? "B" : "S");
        trade.setLots(1 + i % 5);
        trade.setExecutedLots(1 + i % 5);
        trade.setRate(1.2 + (i % 100) * 0.0001);
        trade.setEntryDate(45357.5 + i * 0.001);
        trade.setTradeStatus("Executed");
        trade.setTradeType("Direct Dealing");
        trade.setTradeDate(45357);
        trade.setValueDate(45359);
        t.tables.addTrade(t.errors, trade, qv::TradingList::ActiveTrades, qv::RecordOrigin::List);
    }
    frmViewTraders window(t.context());
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.Act_InitTypeOneEnd_ReConnect();
        QApplication::processEvents();
    }
    // After the reloads the grid must hold two rows beyond the trades; any other count fails the
    // run instead of reporting a time.
    if (window.gridViewTraders()->rows() != kTrades + 2)
        state.SkipWithError("the grid does not hold every trade");
    state.SetItemsProcessed(state.iterations() * kTrades);
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            // Aggregate rows are skipped; a prefix match on the name also catches suffixed names,
            // and the time is turned back into seconds, e.g. 850 at microseconds is 0.00085 s,
            // then printed as 850.
            if (run.run_type != Run::RT_Iteration)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name().rfind("BM_PriceUpdatePnlAndPositionGrid", 0) == 0)
                m_pnlMicroseconds = seconds * 1e6;
            if (run.benchmark_name().rfind("BM_LoadActiveTradesGrid", 0) == 0)
                m_loadMilliseconds = seconds * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double pnlMicroseconds() const { return m_pnlMicroseconds; }
    double loadMilliseconds() const { return m_loadMilliseconds; }

private:
    // -1 marks a path that was filtered out, so main prints no line for it.
    double m_pnlMicroseconds = -1;
    double m_loadMilliseconds = -1;
};

}  // namespace

BENCHMARK(BM_PnlPassWithoutWindow)->MinTime(1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceUpdatePnlAndPositionGrid)->MinTime(1.0)->Unit(benchmark::kMicrosecond);
// A fixed five iterations rather than a minimum time; the units set here are what the reporter
// divides out.
BENCHMARK(BM_LoadActiveTradesGrid)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Falls back to the offscreen platform unless the caller chose one, so windows can be shown
    // with no display; QApplication must exist before any benchmark builds a widget.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.pnlMicroseconds() >= 0)
        std::printf("pnl_pass_us_1000_positions: %.1f\n", reporter.pnlMicroseconds());
    if (reporter.loadMilliseconds() >= 0)
        std::printf("grid_load_10000_rows_ms: %.1f\n", reporter.loadMilliseconds());
    return 0;
}
