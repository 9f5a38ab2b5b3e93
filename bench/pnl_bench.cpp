// The floating P&L pass that follows each price update: 1,000 open positions spread over 20
// contracts, one contract's price moving per update. A second run puts every position on the moving
// contract, so each one is recomputed and rewritten. The last line is the first run's mean time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/message_box.h"
#include "trading/floating_pl.h"
#include "trading/trading_tables.h"

namespace {

constexpr int kPositions = 1000;
constexpr int kContracts = 20;

std::string contractCode(int i) {
    char code[11];
    std::snprintf(code, sizeof code, "PAIR%02d", i);
    return code;
}

struct Market {
    explicit Market(int contractsUsed) {
        for (int i = 0; i < kContracts; ++i) {
            CContractInfo c;
            c.setContractFx(contractCode(i));
            c.setTradingCCY(i % 3 == 2 ? "2" : "1");
            c.setRateDisplayNotationCode(i % 2 == 0 ? "1" : "2");
            c.setContractSize(100000);
            contracts.add(c);
            CFxRecord r;
            r.setContractID(contractCode(i));
            r.setBid(1.2 + i * 0.01);
            r.setAsk(1.2003 + i * 0.01);
            rates.add(contractCode(i), r);
        }
        for (int p = 0; p < kPositions; ++p) {
            COpenPosition pos;
            pos.setReferenceID(std::to_string(100000 + p));
            pos.setClientCode("CLIENT");
            pos.setContractFx(contractCode(p % contractsUsed));
            pos.setBuySellCode(p % 2 == 0 ? "B" : "S");
            pos.setLots(1 + p % 5);
            pos.setRate(1.19 + (p % 40) * 0.001);
            CAction::Act_Add_ViewAllOpenPosToRS(errors, pos, tables.OpenPositionTable());
        }
        qv::recalculateOpenPositions(tables.OpenPositionTable(), contracts, rates, {});
    }

    // One price update of the first contract, alternating between two prices.
    void tick(int64_t n) {
        CFxRecord* r = rates.find(contractCode(0));
        const double step = (n % 2 == 0) ? 0.0001 : -0.0001;
        r->setBid(r->Bid() + step);
        r->setAsk(r->Ask() + step);
    }

    qv::Clock clock;
    qv::RecordingMessageBoxService boxes;
    qv::ErrorLog log{QString(), clock};
    qv::ErrorReporter errors{boxes, clock, log};
    qv::TradingTables tables;
    qv::ContractDictionary contracts;
    qv::RateDictionary rates;
};

void runPass(benchmark::State& state, int contractsUsed) {
    Market market(contractsUsed);
    int64_t n = 0;
    for (auto _ : state) {
        market.tick(n++);
        const bool ok = CMsgHandler::CalculateFloatingPLforOpenPositions(
            market.errors, market.tables.OpenPositionTable(), market.contracts, market.rates, {});
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}

void BM_PnlPassOneContractMoves(benchmark::State& state) {
    runPass(state, kContracts);
}
void BM_PnlPassEveryPositionMoves(benchmark::State& state) {
    runPass(state, 1);
}

// Keeps the mean time per pass of the headline run for the closing line.
class PassReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.benchmark_name().rfind("BM_PnlPassOneContractMoves", 0) == 0 &&
                run.run_type == Run::RT_Iteration)
                m_microseconds = run.GetAdjustedRealTime() / 1e3;  // reported in nanoseconds
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double microseconds() const { return m_microseconds; }

private:
    double m_microseconds = -1;
};

}  // namespace

BENCHMARK(BM_PnlPassOneContractMoves)->MinTime(1.0);
BENCHMARK(BM_PnlPassEveryPositionMoves)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PassReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.microseconds() >= 0)
        std::printf("pnl_pass_us_1000_positions: %.1f\n", reporter.microseconds());
    return 0;
}
