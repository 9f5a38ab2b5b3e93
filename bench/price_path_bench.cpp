// The price update from bytes to the price window's grid: a stream of price messages 50 for 30
// contracts cut by the framer, dispatched by AnalyzeData, applied by Act_UpdatePriceRate and written
// into the loaded price window (offscreen), returning to the event loop after each 4 KB read as the
// terminal does. The baseline is the framer alone on the same stream with a handler that does
// nothing, measured in the same run. The last line, price_path_vs_framer, is the full path's
// throughput over the framer's (CPU time; below 1, higher is better).
// The deal window case runs the same path with a deal window open and auto-quoted on the contract
// that every update of its stream moves, twelve rate tiles open (the deal contract's among them),
// and the floating P&L over 1,000 open positions, as the terminal wires them (the pass runs when
// control is back in the event loop after a read, over the positions whose contracts moved):
// price_path_deal_window_updates_per_s. Its allocation count is taken without returning to the
// event loop, so it leaves the pass out. It runs again without the P&L pass, and without the P&L
// pass and the tiles, which shows what the tiles add.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPixmap>
#include <QPushButton>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "dealing/dealing.h"
#include "market/market_data.h"
#include "market/market_messages.h"
#include "market/price_feed_window.h"
#include "protocol/dispatch.h"
#include "protocol/framer.h"
#include "ratemon/rate_monitor.h"
#include "session/client_socket.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/image_list.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/floating_pl_driver.h"
#include "trading/trading_tables.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kContracts = 30;
constexpr int kRounds = 200;
constexpr int kChunk = 4096;  // what one data-arrival event brings
constexpr int kUpdates = kContracts * kRounds;

std::string contractCode(int i) {
    return "C" + std::to_string(100 + i) + "USD";
}

void putBytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

void putMessage(std::vector<uint8_t>& out, int16_t id, const std::vector<uint8_t>& body) {
    const int16_t len = static_cast<int16_t>(body.size());
    putBytes(out, &id, 2);
    putBytes(out, &len, 2);
    out.insert(out.end(), body.begin(), body.end());
}

// A 209-byte price record laid out by its offsets.
std::vector<uint8_t> priceRecord(const std::string& code, double bid, double ask, int decimals, double when) {
    std::vector<uint8_t> b(209, 0);
    std::memcpy(b.data(), code.data(), code.size());
    const double highBid = bid + 0.01, lowAsk = ask - 0.01, highAsk = ask + 0.01, lowBid = bid - 0.01;
    std::memcpy(b.data() + 10, &highBid, 8);
    std::memcpy(b.data() + 18, &lowAsk, 8);
    std::memcpy(b.data() + 26, &bid, 8);
    std::memcpy(b.data() + 34, &ask, 8);
    std::memcpy(b.data() + 42, &decimals, 4);
    std::memcpy(b.data() + 46, &when, 8);
    b[54] = 'A';
    std::memcpy(b.data() + 55, &highAsk, 8);
    std::memcpy(b.data() + 63, &lowBid, 8);
    const double closing = bid - 0.002;
    std::memcpy(b.data() + 71, &closing, 8);
    std::memcpy(b.data() + 79, "QREF-12345", 10);
    return b;
}

// Trading currency and notation code "1" (the floating P&L reads them as numbers), 100,000 a lot.
std::vector<uint8_t> contractRecord(const std::string& code) {
    std::vector<uint8_t> b(77, 0);
    std::memcpy(b.data(), code.data(), code.size());
    b[10] = '1';
    const double size = 100000;
    std::memcpy(b.data() + 11, &size, 8);
    b[49] = '1';
    const int32_t decimals = 4;
    std::memcpy(b.data() + 50, &decimals, 4);
    return b;
}

// Prices walk up and down so every update changes its texts and often its direction.
const std::vector<uint8_t>& updateStream() {
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> out;
        for (int round = 0; round < kRounds; ++round)
            for (int c = 0; c < kContracts; ++c) {
                const double base = 1.0 + c * 0.1;
                const double bid = base + 0.0001 * ((round * 7 + c * 3) % 23);
                putMessage(out, 50,
                           priceRecord(contractCode(c), bid, bid + 0.0003, 4, 45000.5 + round / 86400.0));
            }
        return out;
    }();
    return stream;
}

// One data-arrival event per chunk. With events on, control goes back to the event loop after
// each one, as the terminal's socket hands over everything waiting and returns: the grid's
// collected changes are announced and repainted there, once per read rather than per update.
void feedStream(qv::ReceiveFramer& framer, const std::vector<uint8_t>& stream, bool events = false) {
    for (size_t at = 0; at < stream.size(); at += kChunk) {
        const size_t n = std::min<size_t>(kChunk, stream.size() - at);
        framer.feed(qv::ByteSpan(stream.data() + at, n));
        if (events)
            QCoreApplication::processEvents();
    }
}

// Time per update of each benchmark: CPU time (the offscreen painting runs on this thread too), and
// wall time, which on a shared machine carries other programs' load. Each benchmark runs several
// times, interleaved with the others, and the summary takes the median of its runs, so that a burst
// of load on the machine moves neither side of a ratio alone.
struct Times {
    double cpuNs = 0;
    double wallNs = 0;
};
struct Summary {
    Times framer;
    Times framerWithEvents;  // the framer alone, returning to the event loop after each read
    Times full;
    Times unpainted;
    Times dealWindow;      // with the floating P&L pass over 1,000 positions and twelve tiles
    Times dealWindowOnly;  // the same without the P&L pass
    Times dealWindowBare;  // without the P&L pass and without the tiles
};
Summary g_lastRun;  // the latest single run of each benchmark
Summary g_median;   // the median over the repetitions, when there were several
double g_allocationsPerUpdate = -1;
double g_dealWindowAllocationsPerUpdate = -1;      // with the P&L pass
double g_dealWindowOnlyAllocationsPerUpdate = -1;  // without it
double g_dealWindowBareAllocationsPerUpdate = -1;  // without it and without the tiles

void BM_FramerOnly(benchmark::State& state) {
    const auto& stream = updateStream();
    long messages = 0;
    qv::ReceiveFramer framer(qv::ReceiveFramer::Hooks{[&messages](uint32_t, int16_t id, qv::ByteSpan body) {
        benchmark::DoNotOptimize(body.data());
        messages += id;
                                                      },
                                                      {},
                                                      {},
                                                      {}});
    framer.setRandomSource([] { return 0.25; });
    framer.reset(qv::ReceiveFramer::kExpectHeader);
    // The second variant returns to the event loop after each read as the full path does, with
    // nothing to paint: what the loop's turn itself costs, the floor under the full path.
    const bool events = state.range(0) != 0;
    for (auto _ : state)
        feedStream(framer, stream, events);
    benchmark::DoNotOptimize(messages);
    state.SetItemsProcessed(state.iterations() * kUpdates);
}

// The terminal's owners, wired as the composition root wires them, with the price window loaded
// and shown offscreen.
struct Terminal {
    qv::RecordingMessageBoxService boxes;
    qv::Clock clock;
    qv::ErrorLog log{QString(), clock};
    qv::ErrorReporter errors{boxes, clock, log};
    qv::SessionState session;
    qv::MarketData market{session};
    qv::MessageDispatcher dispatcher;
    qv::WordDict words{errors};
    qv::ImageList buttons = pictures();
    frmPriceFeed window{market, words, buttons, errors, QCoreApplication::applicationDirPath() + "/IMG"};

    // Plain stand-ins for the button pictures, so the run needs no files.
    static qv::ImageList pictures() {
        qv::ImageList list;
        for (int i = 1; i <= 6; ++i) {
            QPixmap p(12, 12);
            p.fill(QColor::fromHsv(i * 50, 200, 200));
            list.add(p);
        }
        return list;
    }

    Terminal() {
        qv::registerMarketHandlers(dispatcher, market, errors);
        for (int c = 0; c < kContracts; ++c) {
            const auto body = contractRecord(contractCode(c));
            dispatcher.AnalyzeData(77, 1572, body);
        }
        for (int c = 0; c < kContracts; ++c) {
            const auto body = priceRecord(contractCode(c), 1.0 + c * 0.1, 1.0003 + c * 0.1, 4, 45000.5);
            dispatcher.AnalyzeData(209, 42, body);
        }
        session.InitialLoadDone = true;
        window.Form_Load();
        window.show();
        QCoreApplication::processEvents();
    }
};

void BM_FullPath(benchmark::State& state) {
    Terminal terminal;
    const auto& stream = updateStream();
    qv::ReceiveFramer framer(qv::ReceiveFramer::Hooks{
        [&terminal](uint32_t length, int16_t id, qv::ByteSpan body) {
        terminal.dispatcher.AnalyzeData(length, id, body);
        },
        {},
        {},
        {}});
    framer.setRandomSource([] { return 0.25; });
    framer.reset(qv::ReceiveFramer::kExpectHeader);

    // Warm up once so every grid cell already holds a text as long as the ones to come.
    feedStream(framer, stream);
    QCoreApplication::processEvents();
    const long before = g_allocations.load();
    feedStream(framer, stream);
    g_allocationsPerUpdate = double(g_allocations.load() - before) / kUpdates;
    QCoreApplication::processEvents();

    // The second variant never returns to the event loop, leaving the painting out, to show what
    // the path itself costs.
    const bool events = state.range(0) != 0;
    for (auto _ : state)
        feedStream(framer, stream, events);
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations() * kUpdates);
    if (!terminal.boxes.shown().empty())
        state.SkipWithError("an error box was raised on the price path");
}

constexpr int kDealContract = 0;
constexpr int kPositions = 1000;
constexpr int kTiles = 12;

// The deal window's stream: every update moves the contract the window is quoted on.
const std::vector<uint8_t>& dealContractStream() {
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> out;
        for (int i = 0; i < kUpdates; ++i) {
            const double bid = 1.0 + 0.0001 * ((i * 7) % 23);
            putMessage(out, 50,
                       priceRecord(contractCode(kDealContract), bid, bid + 0.0003, 4, 45000.5 + i / 86400.0));
        }
        return out;
    }();
    return stream;
}

// A connection that takes every request and sends nothing anywhere.
class NullSocket : public qv::ClientSocket {
public:
    State state() const override { return State::Connected; }
    void connectToServer(const QString&, int) override {}
    void close() override {}
    void sendBytes(qv::ByteSpan) override {}
};

// The terminal's owners with the trading tables, the floating P&L and the dealing subsystem wired as
// the composition root wires them, 1,000 open positions over the 30 contracts, the deal window
// open on the first contract with an auto quote running, and the rate monitor with the tiles of the
// first twelve contracts shown.
struct DealTerminal : Terminal {
    qv::TradingTables tables;
    qv::FloatingPLDriver floatingPL{errors, tables, market};
    NullSocket socket;
    qv::MessageWindow messages{words, errors, QString()};
    qv::Dealing dealing{session, market, tables, words, errors, socket, messages, QString()};
    std::unique_ptr<frmAddTrade> dealWindow;
    QMdiArea tileArea;
    qv::RateMonitor rateMonitor{market, errors, qv::ProgramFolder(QString())};

    DealTerminal(bool withPnl, bool withTiles) {
        if (withTiles) {
            rateMonitor.setTileHost(&tileArea);
            tileArea.resize(1200, 800);
            tileArea.show();
            for (int c = 0; c < kTiles; ++c) {
                frmRateMonNewVersion* tile = rateMonitor.CreateRateMonInstance(market.RateDict.at(c));
                if (tile)
                    rateMonitor.tileFrame(tile)->show();
            }
            market.priceListeners().setListener(qv::PriceSlot::RateTiles, &rateMonitor);
        }
        for (int p = 0; p < kPositions; ++p) {
            COpenPosition position;
            position.setReferenceID(std::to_string(1000000 + p));
            position.setClientCode("BENCH");
            position.setContractFx(contractCode(p % kContracts));
            position.setBuySellCode(p % 2 == 0 ? "B" : "S");
            position.setLots(1 + p % 5);
            position.setRate(1.0 + (p % kContracts) * 0.1 + (p % 40) * 0.0001);
            tables.addPosition(errors, position, qv::RecordOrigin::List);
        }
        if (withPnl)
            market.priceListeners().setListener(qv::PriceSlot::FloatingPL, &floatingPL);
        session.CurrentClientCode = QStringLiteral("BENCH");
        dealing.registerMessages(dispatcher);
        dealing.setWindows({[this] { return dealWindow.get(); },
                            [this]() -> frmAddTrade& {
                                if (!dealWindow) {
                                    dealWindow = std::make_unique<frmAddTrade>(dealing.context());
                                    dealWindow->Form_Load();
                                }
                                dealWindow->show();
                                return *dealWindow;
                            },
                            [this] { dealWindow.reset(); },
                            []() -> frmWarning& { throw std::logic_error("no notices here"); }});
        dealing.initSetting();
        dealing.initialLoadFinished();
        const QString code = QString::fromStdString(contractCode(kDealContract));
        dealing.Act_Click_PriceFeed(code, qv::PriceFeedClick{});
        dealWindow->findChild<QLineEdit*>(QStringLiteral("txtLots"))->setText(QStringLiteral("1"));
        dealWindow->btnRequest_Click();
        std::vector<uint8_t> quote(33, 0);
        std::memcpy(quote.data(), contractCode(kDealContract).data(), contractCode(kDealContract).size());
        const double lots = 1;
        std::memcpy(quote.data() + 10, &lots, 8);
        std::memcpy(quote.data() + 18, "BENCH", 5);
        dispatcher.AnalyzeData(33, qv::msg::AutoQuote, quote);
        QCoreApplication::processEvents();
    }

    bool quoted() const {
        return dealing.state().QuoteState == qv::QuoteMode::Auto && dealWindow &&
               dealWindow->findChild<QPushButton*>(QStringLiteral("btnBid"))->isEnabled() &&
               market.priceListeners().listener(qv::PriceSlot::DealWindow) == dealWindow.get();
    }
};

void BM_DealWindowPath(benchmark::State& state) {
    const bool withPnl = state.range(0) != 0;
    const bool withTiles = state.range(1) != 0;
    DealTerminal terminal(withPnl, withTiles);
    if (withTiles && terminal.rateMonitor.tileCount() != kTiles) {
        state.SkipWithError("the tiles are not open");
        return;
    }
    if (!terminal.quoted()) {
        state.SkipWithError("the deal window is not auto-quoted");
        return;
    }
    const auto& stream = dealContractStream();
    qv::ReceiveFramer framer(qv::ReceiveFramer::Hooks{
        [&terminal](uint32_t length, int16_t id, qv::ByteSpan body) {
        terminal.dispatcher.AnalyzeData(length, id, body);
        },
        {},
        {},
        {}});
    framer.setRandomSource([] { return 0.25; });
    framer.reset(qv::ReceiveFramer::kExpectHeader);

    // Warm up until the history lists are full and every text has been as long as the ones to come.
    feedStream(framer, stream, true);
    const long before = g_allocations.load();
    feedStream(framer, stream);
    (withPnl     ? g_dealWindowAllocationsPerUpdate
     : withTiles ? g_dealWindowOnlyAllocationsPerUpdate
                 : g_dealWindowBareAllocationsPerUpdate) = double(g_allocations.load() - before) / kUpdates;
    QCoreApplication::processEvents();
    for (auto _ : state)
        feedStream(framer, stream, true);
    QCoreApplication::processEvents();
    state.SetItemsProcessed(state.iterations() * kUpdates);
    if (!terminal.quoted() ||
        terminal.dealWindow->findChild<qv::QuoteHistory*>(QStringLiteral("listBid"))->count() !=
            frmAddTrade::kHistoryLines)
        state.SkipWithError("the deal window stopped following the prices");
    if (withTiles) {
        // The last price of the stream is on the deal contract's tile once the refresh tick has run.
        terminal.rateMonitor.tmrRefreshTiles_Timer();
        const CFxRecord* last = terminal.market.RateDict.find(contractCode(kDealContract));
        qv::RateText bid;
        bid.format(last->Bid(), last->PriceDecimalPlace());
        const auto* label =
            terminal.rateMonitor.tile(contractCode(kDealContract))->findChild<QLabel*>("lblBid");
        if (!label || label->text() != QString::fromLatin1(bid.view().data(), qsizetype(bid.view().size())))
            state.SkipWithError("the deal contract's tile stopped following the prices");
    }
    if (!terminal.boxes.shown().empty())
        state.SkipWithError("an error box was raised on the price path");
    if (!terminal.log.lastLine().isEmpty())
        state.SkipWithError("a fault was logged on the price path");
}

// Keeps the time per update of each benchmark for the summary lines.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0)
                continue;
            Summary* summary = &g_lastRun;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median")
                    continue;
                summary = &g_median;
            }
            const double perUnit = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit) / kUpdates;
            const Times times{run.GetAdjustedCPUTime() * perUnit, run.GetAdjustedRealTime() * perUnit};
            const std::string name = run.benchmark_name();
            if (name.rfind("BM_FramerOnly/1", 0) == 0)
                summary->framerWithEvents = times;
            else if (name.rfind("BM_FramerOnly", 0) == 0)
                summary->framer = times;
            else if (name.rfind("BM_FullPath/0", 0) == 0)
                summary->unpainted = times;
            else if (name.rfind("BM_DealWindowPath/1/1", 0) == 0)
                summary->dealWindow = times;
            else if (name.rfind("BM_DealWindowPath/0/1", 0) == 0)
                summary->dealWindowOnly = times;
            else if (name.rfind("BM_DealWindowPath/0/0", 0) == 0)
                summary->dealWindowBare = times;
            else if (name.rfind("BM_FullPath", 0) == 0)
                summary->full = times;
        }
    }
};

}  // namespace

BENCHMARK(BM_FramerOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_FullPath)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_DealWindowPath)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Repetitions in random order unless the command line says otherwise (a later flag wins).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const Summary& s = g_median.framer.cpuNs > 0 && g_median.full.cpuNs > 0 ? g_median : g_lastRun;
    if (s.framer.cpuNs <= 0 || s.full.cpuNs <= 0)
        return 1;
    std::printf("price_path_allocations_per_update: %.3f\n", g_allocationsPerUpdate);
    std::printf("price_path_ns_per_update: %.1f cpu, %.1f wall (framer alone: %.1f cpu, %.1f wall)\n",
                s.full.cpuNs, s.full.wallNs, s.framer.cpuNs, s.framer.wallNs);
    std::printf("price_path_time_vs_framer_wall: %.1f\n", s.full.wallNs / s.framer.wallNs);
    if (s.framerWithEvents.cpuNs > 0) {
        // The best ratio any work per update could reach with one turn of the event loop per read.
        std::printf("price_path_event_loop_ns_per_update: %.1f cpu (framer with the event loop: %.1f)\n",
                    s.framerWithEvents.cpuNs - s.framer.cpuNs, s.framerWithEvents.cpuNs);
        std::printf("price_path_event_loop_floor_vs_framer: %.4f\n", s.framer.cpuNs / s.framerWithEvents.cpuNs);
        std::printf("price_path_own_time_vs_framer: %.1f (the full path less the event loop's turns)\n",
                    (s.full.cpuNs - (s.framerWithEvents.cpuNs - s.framer.cpuNs)) / s.framer.cpuNs);
    }
    if (s.unpainted.cpuNs > 0)
        std::printf("price_path_unpainted_time_vs_framer: %.1f\n", s.unpainted.cpuNs / s.framer.cpuNs);
    if (s.dealWindow.cpuNs > 0 && s.dealWindowOnly.cpuNs > 0) {
        std::printf("price_path_deal_window_allocations_per_update: %.3f; without the P&L pass: %.3f\n",
                    g_dealWindowAllocationsPerUpdate, g_dealWindowOnlyAllocationsPerUpdate);
        std::printf(
            "price_path_deal_window_ns_per_update: %.1f cpu, %.1f wall; without the P&L pass: %.1f cpu, "
            "%.1f wall\n",
            s.dealWindow.cpuNs, s.dealWindow.wallNs, s.dealWindowOnly.cpuNs, s.dealWindowOnly.wallNs);
        if (s.dealWindowBare.cpuNs > 0)
            std::printf(
                "price_path_deal_window_without_pnl_or_tiles_updates_per_s: %.0f (allocations per "
                "update: %.3f)\n",
                1e9 / s.dealWindowBare.cpuNs, g_dealWindowBareAllocationsPerUpdate);
        std::printf("price_path_deal_window_without_pnl_updates_per_s: %.0f\n", 1e9 / s.dealWindowOnly.cpuNs);
        std::printf("price_path_deal_window_updates_per_s: %.0f\n", 1e9 / s.dealWindow.cpuNs);
    }
    std::printf("price_path_updates_per_s: %.0f\n", 1e9 / s.full.cpuNs);
    std::printf("price_path_time_vs_framer: %.1f\n", s.full.cpuNs / s.framer.cpuNs);
    // The full path's throughput over the framer's alone (CPU time): below 1, higher is better.
    std::printf("price_path_vs_framer: %.4f\n", s.framer.cpuNs / s.full.cpuNs);
    return 0;
}
