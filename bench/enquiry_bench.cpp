// The client enquiry window on a large account: 10,000 day trades and 10,000 outstanding positions
// over 20 contracts, half of them quoted inversely. The measured path starts after the last row
// message has been handled and ends when both summaries are drawn and painted: the two end markers
// (the per-contract sets and the summaries) and the repaint. Beside it, the whole answer with its
// 20,000 row messages, and the detail view of the 10,000 positions. The last line is the median
// time of the measured path.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "enquiry/client_enquiry_window.h"
#include "enquiry/enquiry_messages.h"
#include "enquiry/enquiry_tables.h"
#include "market/contract_info.h"
#include "protocol/dispatch.h"
#include "protocol/message_ids.h"
#include "protocol/message_sink.h"
#include "session/session_state.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "shell/message_box.h"
#include "shell/word_dict.h"

namespace {

constexpr int kRows = 10000;
constexpr int kContracts = 20;

std::string contractCode(int i) {
    char code[8];
    std::snprintf(code, sizeof code, "PAIR%02d", i);
    return code;
}

// A body of n bytes with fields put at their offsets, as the server writes them.
struct Body {
    explicit Body(size_t n) : bytes(n, 0) {}
    Body& text(size_t at, const std::string& v) {
        std::memcpy(bytes.data() + at, v.data(), v.size());
        return *this;
    }
    Body& f64(size_t at, double v) {
        std::memcpy(bytes.data() + at, &v, 8);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

struct Account {
    Account() {
        for (int i = 0; i < kContracts; ++i) {
            CContractInfo c;
            c.setContractFx(contractCode(i));
            c.setDecimalPlace(4 + i % 2);
            c.setRateDisplayNotationCode(i % 2 == 0 ? "1" : "2");
            contracts.add(c);
        }
        for (int r = 0; r < kRows; ++r) {
            const std::string code = contractCode(r % kContracts);
            const double lots = (r % 3 == 0 ? -1.0 : 1.0) * (1 + r % 5);
            dayTrades.push_back(Body(30)
                                    .text(0, code)
                                    .text(7, std::to_string(300000 + r))
                                    .f64(14, lots)
                                    .f64(22, 1.2 + (r % 100) * 0.0001));
            positions.push_back(Body(56)
                                    .text(0, code)
                                    .text(7, std::to_string(1000000 + r))
                                    .f64(14, lots)
                                    .f64(22, 1.19 + (r % 40) * 0.001)
                                    .f64(30, 1.21)
                                    .f64(38, (r % 7 - 3) * 12.5)
                                    .text(46, "20240301"));
        }
        qv::registerEnquiryHandlers(dispatcher, enquiry, errors,
                                    [this]() -> const qv::CodePage& { return codePage; });
        session.CurrentClientCode = QStringLiteral("CLIENT");
        window = std::make_unique<FrmClientEnquiry>(
            qv::ClientEnquiryContext{enquiry, words, errors, contracts, sink, session, QString()});
        window->Form_Load();
        window->show();
        window->tabClientPortfolio()->setCurrentIndex(4);
        QApplication::processEvents();
    }

    void deliver(int16_t id, const Body& body) {
        dispatcher.AnalyzeData(static_cast<uint32_t>(body.bytes.size()), id, qv::ByteSpan(body.bytes));
    }
    void deliver(int16_t id) { dispatcher.AnalyzeData(0, id, {}); }

    // Everything of an answer before its end markers: the tables emptied as a refresh does, then
    // every row message.
    void rows() {
        enquiry.cleanAll(errors);
        for (const Body& b : dayTrades)
            deliver(qv::msg::DayTrade, b);
        for (const Body& b : positions)
            deliver(qv::msg::Outstanding, b);
    }

    // From after the last row to both summaries painted.
    void endMarkers() {
        deliver(qv::msg::DayTradeEnd);
        deliver(qv::msg::OutstandingEnd);
        deliver(qv::msg::EnquiryEnd);
        QApplication::processEvents();
    }

    qv::Clock clock;
    qv::RecordingMessageBoxService boxes;
    qv::ErrorLog log{QString(), clock};
    qv::ErrorReporter errors{boxes, clock, log};
    qv::WordDict words{errors};
    qv::ContractDictionary contracts;
    qv::RecordingSink sink;
    qv::SessionState session;
    qv::CodePage codePage;
    qv::ClientEnquiryTables enquiry;
    qv::MessageDispatcher dispatcher;
    std::vector<Body> dayTrades;
    std::vector<Body> positions;
    std::unique_ptr<FrmClientEnquiry> window;
};

// Built in main, after the application object and before it goes.
Account* g_account = nullptr;

Account& account() {
    return *g_account;
}

// Rows a list grid shows, its blank last row included.
int gridRows(const QTableView* grid) {
    return grid->model()->rowCount();
}

bool bothSummariesShown(Account& a) {
    return gridRows(a.window->grdDayTradeList()) == 2 * kContracts + 1 &&
           gridRows(a.window->grdOutstandingPosition()) == kContracts + 1 && a.boxes.shown().empty();
}

void BM_EndMarkersToBothSummaries(benchmark::State& state) {
    Account& a = account();
    for (auto _ : state) {
        state.PauseTiming();
        a.rows();
        state.ResumeTiming();
        a.endMarkers();
    }
    if (!bothSummariesShown(a))
        state.SkipWithError("the summaries were not drawn");
}

void BM_WholeAnswer(benchmark::State& state) {
    Account& a = account();
    for (auto _ : state) {
        a.rows();
        a.endMarkers();
    }
    if (!bothSummariesShown(a))
        state.SkipWithError("the summaries were not drawn");
    state.SetItemsProcessed(state.iterations() * 2 * kRows);
}

void BM_PositionDetailView(benchmark::State& state) {
    Account& a = account();
    a.rows();
    a.endMarkers();
    for (auto _ : state) {
        a.window->Act_OPDisplayAll_ClientEnquiry();
        QApplication::processEvents();
    }
    if (gridRows(a.window->grdOutstandingPosition()) != kRows + 1)
        state.SkipWithError("the detail view does not hold every position");
    a.window->Act_OPDisplaySum_ClientEnquiry();
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                run.benchmark_name().rfind("BM_EndMarkersToBothSummaries", 0) == 0)
                m_ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    double milliseconds() const { return m_ms; }

private:
    double m_ms = -1;
};

}  // namespace

BENCHMARK(BM_EndMarkersToBothSummaries)->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeAnswer)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionDetailView)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto built = std::make_unique<Account>();
    g_account = built.get();
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    built.reset();
    if (reporter.milliseconds() >= 0)
        std::printf("enquiry_load_20000_rows_ms: %.1f\n", reporter.milliseconds());
    return 0;
}
