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

void BM_FramerAnalyzeData(benchmark::State& state) {
    const auto& bytes = stream();
    qv::MessageDispatcher dispatcher;
    CFxRecord record;
    double checksum = 0;
    dispatcher.on(50, [&](const qv::FieldReader& body) {
        qv::decodeFxRecord(body, qv::QuoteRefForm::Clean, record);
        checksum += record.Bid();
    });
    qv::ReceiveFramer framer({.onMessage = [&](uint32_t len, int16_t id, qv::ByteSpan body) {
        dispatcher.AnalyzeData(len, id, body);
    }});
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

// Keeps the time per iteration of each benchmark for the closing ratio: the median over the
// repetitions (run interleaved, so that a burst of load on the machine moves neither side of the
// ratio alone), or the latest run when there is no median.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const double seconds = run.GetAdjustedRealTime() / 1e9;  // reported in nanoseconds
            if (run.benchmark_name().rfind("BM_FramerAnalyzeData", 0) == 0)
                (median ? m_framerMedian : m_framerLast) = seconds;
            else if (run.benchmark_name().rfind("BM_Memcpy", 0) == 0)
                (median ? m_copyMedian : m_copyLast) = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool hasMedians() const { return m_framerMedian > 0 && m_copyMedian > 0; }
    double framerSeconds() const { return hasMedians() ? m_framerMedian : m_framerLast; }
    double copySeconds() const { return hasMedians() ? m_copyMedian : m_copyLast; }

private:
    double m_framerLast = 0;
    double m_copyLast = 0;
    double m_framerMedian = 0;
    double m_copyMedian = 0;
};

}  // namespace

BENCHMARK(BM_FramerAnalyzeData)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_Memcpy)->MinTime(0.5)->Repetitions(5);

int main(int argc, char** argv) {
    // Repetitions in random order unless the command line says otherwise (a later flag wins).
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.framerSeconds() > 0 && reporter.copySeconds() > 0) {
        // Both runs process the same bytes, so the throughput ratio is the inverse time ratio.
        std::printf("framer_vs_memcpy: %.3f\n", reporter.copySeconds() / reporter.framerSeconds());
    }
    return 0;
}
