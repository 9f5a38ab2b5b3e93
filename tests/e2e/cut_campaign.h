// Seeded random cuts of the terminal's connection, with dealing going on between them. The demo
// server runs inside this process and the terminal reaches it through a CuttingRelay. Rounds take
// turns: a cut in steady state; a cut in steady state and another during the reload that follows;
// a user disconnect, a new log-on and a cut during its initial load. Each cut lands at a seeded
// random message of the stream, at its boundary, inside its header or inside its body, and ends the
// connection with a clean close or a reset. Between cuts (and while the line is down) the house books
// deals, places limit and stop orders and cancels them for the account, and its prices execute
// orders. After each round the terminal must be Ready again on its own, and its active trade,
// active order and open position tables must equal the house's books for the account.
//
// The end-to-end test runs a few rounds; bench/connection_cuts_proof.cpp runs 200 cuts.
#pragma once

#include <QStringList>
#include <cmath>
#include <random>

#include "tests/e2e/cutting_relay.h"
#include "tests/e2e/terminal_fixture.h"

namespace qv::e2e {

struct CutOptions {
    QString runtimeDir;
    int cuts = 200;
    uint64_t seed = 1;
    int reconnectMs = SessionController::kReconnectInterval;
    int tickMs = 100;
};

struct CutReport {
    int cuts = 0;
    int recovered = 0;
    int steady = 0, reload = 0, initialLoad = 0;
    int boundary = 0, midHeader = 0, midBody = 0;
    int closes = 0, resets = 0;
    int deals = 0, orders = 0, cancels = 0, refused = 0;
    double seconds = 0;
    QStringList faults;
};

class CutCampaign {
public:
    static constexpr const char* kClient = "DEMO01";
    static constexpr const char* kPassword = "demo1";

    explicit CutCampaign(CutOptions options) : m_options(std::move(options)), m_rng(m_options.seed) {}

    // Server, relay, program folder, terminal, and a first log-on, which also measures how many
    // messages an initial load and a reload take (the ranges the cuts are drawn from).
    bool setUp(QString* error) {
        if (!m_server.start(m_options.runtimeDir, {m_options.seed, m_options.tickMs}, error))
            return false;
        if (!m_relay.listen(m_server.port()))
            return fail(error, "the relay cannot listen");
        if (!m_folder.prepare(m_options.runtimeDir) || !m_folder.writeLogin(m_relay.port(), QLatin1String(kClient)))
            return fail(error, "cannot prepare the program folder");
        m_run.create(m_folder.path());
        m_run.terminal().session().tmrReConnect().setInterval(m_options.reconnectMs);
        if (!m_run.logOn(QLatin1String(kPassword)) || !m_run.waitReady(kReadyMs))
            return fail(error, "the first log-on did not complete");
        m_loadMessages = std::max<int64_t>(8, m_relay.currentMessages());
        // One uncut reconnect for the length of a reload.
        m_relay.cutCurrent({0, 0, CuttingRelay::Ending::Close});
        if (!waitUntil([this] { return m_relay.takeDone().has_value(); }, kReadyMs) ||
            !waitUntil([this] { return !m_run.isReady(); }, kReadyMs) || !m_run.waitReady(recoverMs()))
            return fail(error, "the terminal did not come back after a first cut");
        m_reloadMessages = std::max<int64_t>(4, m_relay.currentMessages());
        return true;
    }

    CutReport run() {
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; m_report.cuts < m_options.cuts; ++round) {
            const int left = m_options.cuts - m_report.cuts;
            switch (left < 2 && round % 3 == 1 ? 0 : round % 3) {
                case 0:
                    steadyRound();
                    break;
                case 1:
                    reloadRound();
                    break;
                default:
                    initialLoadRound();
                    break;
            }
        }
        m_report.seconds = double(clock.elapsed()) / 1000.0;
        return m_report;
    }

    const CutReport& report() const { return m_report; }
    TerminalRun& terminal() { return m_run; }
    InProcessServer& server() { return m_server; }
    int64_t loadMessages() const { return m_loadMessages; }
    int64_t reloadMessages() const { return m_reloadMessages; }

private:
    static constexpr int kReadyMs = 30000;

    static bool fail(QString* error, const char* why) {
        *error = QLatin1String(why);
        return false;
    }
    int recoverMs() const { return 3 * m_options.reconnectMs + kReadyMs; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    CuttingRelay::Cut drawCut(int64_t range) {
        CuttingRelay::Cut cut;
        cut.afterMessages = std::uniform_int_distribution<int64_t>(0, std::max<int64_t>(0, range - 1))(m_rng);
        switch (pick(6)) {
            case 0:
                cut.into = 0;
                break;
            case 1:
            case 2:
                cut.into = 1 + pick(3);
                break;
            default:
                cut.into = 5 + pick(40);
                break;
        }
        cut.ending = pick(2) == 0 ? CuttingRelay::Ending::Close : CuttingRelay::Ending::Reset;
        return cut;
    }

    // Waits for the armed cut and counts it; false (a fault noted) when it never came.
    bool awaitCut(const char* phase, int ms) {
        std::optional<CuttingRelay::Done> done;
        if (!waitUntil([&] { return (done = m_relay.takeDone()).has_value(); }, ms)) {
            m_report.faults << QStringLiteral("cut %1 (%2): the stream never reached the cut")
                                   .arg(m_report.cuts + 1)
                                   .arg(QLatin1String(phase));
            return false;
        }
        ++m_report.cuts;
        (done->into == 0 ? m_report.boundary : done->into < 4 ? m_report.midHeader : m_report.midBody)++;
        (done->ending == CuttingRelay::Ending::Close ? m_report.closes : m_report.resets)++;
        m_lastCut = QStringLiteral("%1 at byte %2 (message %3, %4 bytes into it, %5)")
                        .arg(QLatin1String(phase))
                        .arg(done->offset)
                        .arg(done->messages)
                        .arg(done->into)
                        .arg(QLatin1String(done->ending == CuttingRelay::Ending::Close ? "close" : "reset"));
        return true;
    }

    void steadyRound() {
        dealAFew();
        runEvents(pick(300));
        m_relay.cutCurrent(drawCut(60));
        const int before = m_report.cuts;
        if (awaitCut("steady state", 20000)) {
            ++m_report.steady;
            dealAFew();
        }
        settle(m_report.cuts - before);
    }

    void reloadRound() {
        dealAFew();
        m_relay.cutCurrent(drawCut(40));
        const int before = m_report.cuts;
        if (awaitCut("steady state", 20000)) {
            ++m_report.steady;
            m_relay.cutNext(drawCut(m_reloadMessages));
            dealAFew();
            if (awaitCut("reload", recoverMs()))
                ++m_report.reload;
        }
        settle(m_report.cuts - before);
    }

    void initialLoadRound() {
        dealAFew();
        m_run.disconnect();
        runEvents(20);
        m_relay.cutNext(drawCut(m_loadMessages));
        const int before = m_report.cuts;
        if (!m_run.logOn(QLatin1String(kPassword))) {
            m_report.faults << QStringLiteral("round after cut %1: the log-on dialog was not ready").arg(m_report.cuts);
            return;
        }
        if (awaitCut("initial load", kReadyMs)) {
            ++m_report.initialLoad;
            dealAFew();
        }
        settle(m_report.cuts - before);
    }

    // The round's cuts recovered when the terminal is Ready on its own and its books equal the
    // house's; otherwise the fault is noted and a fresh log-on starts the next round.
    void settle(int cuts) {
        if (cuts == 0)
            return;
        demo::DealingDesk& desk = m_server.server().desk();
        const QString client = QLatin1String(kClient);
        const bool ready = m_run.waitReady(recoverMs());
        const bool equal =
            ready && waitUntil([&] { return terminalBook(m_run.terminal()) == serverBook(desk, client); }, 10000);
        if (ready && equal) {
            m_report.recovered += cuts;
            return;
        }
        m_report.faults << QStringLiteral("cut %1, %2: %3\n%4")
                               .arg(m_report.cuts)
                               .arg(m_lastCut)
                               .arg(QLatin1String(ready ? "the tables differ from the house's books"
                                                        : "the terminal did not get Ready again"))
                               .arg(ready ? bookDifference(terminalBook(m_run.terminal()), serverBook(desk, client))
                                          : QString());
        m_run.disconnect();
        runEvents(20);
        if (m_run.logOn(QLatin1String(kPassword)))
            m_run.waitReady(kReadyMs);
    }

    // Up to two of: a deal at the market, a limit or stop order away from it, a cancellation of a
    // working order; each booked by the house and sent to the account's connected sessions.
    void dealAFew() {
        for (int n = pick(3); n > 0; --n) {
            switch (pick(4)) {
                case 0:
                case 1:
                    deal();
                    break;
                case 2:
                    placeOrder();
                    break;
                default:
                    cancelOrder();
                    break;
            }
        }
    }

    void book(const demo::DealResult& result, int& counter) {
        if (!result.accepted) {
            ++m_report.refused;
            return;
        }
        ++counter;
        m_server.server().publish(result.events);
    }

    void deal() {
        demo::DemoServer& server = m_server.server();
        const int index = pick(static_cast<int>(server.catalogue().contracts().size()));
        const demo::ContractTerms& terms = server.catalogue().contracts()[static_cast<size_t>(index)];
        demo::TradeRequest request;
        request.clientCode = QLatin1String(kClient);
        request.contract = terms.code;
        request.side = pick(2) == 0 ? 'B' : 'S';
        request.lots = 0.1 * (1 + pick(5));
        request.rate = demo::PriceEngine::dealingPrice(terms, server.prices().price(index), request.side);
        book(server.desk().deal(request.clientCode, request), m_report.deals);
    }

    void placeOrder() {
        demo::DemoServer& server = m_server.server();
        const int index = pick(static_cast<int>(server.catalogue().contracts().size()));
        const demo::ContractTerms& terms = server.catalogue().contracts()[static_cast<size_t>(index)];
        demo::OrderRequest request;
        request.clientCode = QLatin1String(kClient);
        request.contract = terms.code;
        request.side = pick(2) == 0 ? 'B' : 'S';
        request.orderType = pick(2) == 0 ? 'L' : 'S';
        request.lots = 0.1 * (1 + pick(5));
        request.expiryMode = 'C';
        const double pip = terms.pip();
        const double market =
            demo::PriceEngine::dealingPrice(terms, server.prices().price(index), request.side) / pip;
        const double away = server.catalogue().minOrderDistance(terms) / pip + 1 + pick(15);
        const char sign = demo::orderSign(terms.contractType(), request.side, request.orderType);
        const double pips = sign == '<' ? std::floor(market) - away : std::ceil(market) + away;
        request.rate = QString::number(pips * pip, 'f', terms.decimalPlace).toDouble();
        book(server.desk().placeOrder(request.clientCode, request), m_report.orders);
    }

    void cancelOrder() {
        demo::DemoServer& server = m_server.server();
        const std::vector<demo::Order> working = server.desk().activeOrders(QLatin1String(kClient));
        if (working.empty())
            return;
        demo::CancelRequest request;
        request.refCode = working[static_cast<size_t>(pick(static_cast<int>(working.size())))].orderNum;
        request.ticketType = 'O';
        request.reason = QStringLiteral("cut campaign");
        book(server.desk().cancel(QLatin1String(kClient), request), m_report.cancels);
    }

    CutOptions m_options;
    std::mt19937_64 m_rng;
    InProcessServer m_server;
    CuttingRelay m_relay;
    ScratchProgramFolder m_folder;
    TerminalRun m_run;
    int64_t m_loadMessages = 0;
    int64_t m_reloadMessages = 0;
    QString m_lastCut;
    CutReport m_report;
};

}  // namespace qv::e2e
