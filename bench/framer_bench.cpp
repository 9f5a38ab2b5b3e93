// The framer and AnalyzeData against a plain memcpy of the same bytes: a long stream of price
// updates (identifier 50, 209-byte bodies) is framed, dispatched and decoded into the price
// record. The last line printed is framer_vs_memcpy: the framer's throughput over the copy's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "market/fx_record.h"
#include "protocol/packet_codec.h"

namespace {

constexpr int kMessages = 20000;
constexpr size_t kReadSize = 4096;  // what one socket read typically brings

std::vector<uint8_t> priceStream() {
    std::vector<uint8_t> stream;
    for (int i = 0; i < kMessages; ++i) {
        qv::MessageWriter w(50, 209);
        char code[11];
        std::snprintf(code, sizeof code, "PAIR%02d", i % 30);
        w.chr(code, 10).f64(1.2 + i * 1e-5).f64(1.1).f64(1.15).f64(1.1502);
        w.i32(4).f64(46000.5).chr("A", 1).f64(1.21).f64(1.09).f64(1.14).chr("QREF-1234567", 130);
        const auto& bytes = w.finish();
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

const std::vector<uint8_t>& stream() {
    static const std::vector<uint8_t> bytes = priceStream();
    return bytes;
}

double g_framerSeconds = 0;
double g_copySeconds = 0;

void BM_FramerAnalyzeData(benchmark::State& state) {
    const auto& bytes = stream();
    qv::MessageDispatcher dispatcher;
    CFxRecord record;
    double checksum = 0;
    dispatcher.on(50, [&](const qv::FieldReader& body) {
        qv::decodeFxRecord(body, qv::QuoteRefForm::Clean, record);
        checksum += record.Bid();
    });
    qv::ReceiveFramer framer({.onMessage = [&](uint32_t len, int16_t id,
                                               qv::ByteSpan body) { dispatcher.AnalyzeData(len, id, body); }});
    framer.setRandomSource([] { return 0.25; });
    framer.reset(qv::ReceiveFramer::kExpectHeader);
    for (auto _ : state) {
        for (size_t pos = 0; pos < bytes.size(); pos += kReadSize)
            framer.feed(qv::ByteSpan(bytes.data() + pos, std::min(kReadSize, bytes.size() - pos)));
        benchmark::DoNotOptimize(checksum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}

void BM_Memcpy(benchmark::State& state) {
    const auto& bytes = stream();
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        for (size_t pos = 0; pos < bytes.size(); pos += kReadSize)
            std::memcpy(target.data() + pos, bytes.data() + pos, std::min(kReadSize, bytes.size() - pos));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Keeps the mean time per iteration of each benchmark for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const double seconds = run.GetAdjustedRealTime() / 1e9;  // reported in nanoseconds
            if (run.benchmark_name().rfind("BM_FramerAnalyzeData", 0) == 0)
                g_framerSeconds = seconds;
            else if (run.benchmark_name().rfind("BM_Memcpy", 0) == 0)
                g_copySeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

BENCHMARK(BM_FramerAnalyzeData)->MinTime(1.0);
BENCHMARK(BM_Memcpy)->MinTime(1.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_framerSeconds > 0 && g_copySeconds > 0) {
        // Both runs process the same bytes, so the throughput ratio is the inverse time ratio.
        std::printf("framer_vs_memcpy: %.3f\n", g_copySeconds / g_framerSeconds);
    }
    return 0;
}
