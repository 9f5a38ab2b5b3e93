// How many price updates a second the demo server encodes and delivers to one connected loopback
// client that has finished its initial load: the server publishes in batches, the client reads
// until every byte of the batch has arrived. Its last line is the figure the end-to-end setup
// quotes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "demo-server/demo_server.h"
#include "demo-server/wire_messages.h"

namespace {

// Each pass of batch() publishes this many prices and then waits for all of them to arrive.
constexpr int kBatch = 1000;
// The byte size the client is taken to receive for one price message; one batch is therefore 1000
// × 213 = 213,000 bytes.
constexpr qint64 kPriceMessageBytes = 4 + 209;

// The server and one streaming client, set up once for the whole run.
struct Rig {
    std::unique_ptr<qv::demo::DemoServer> server;
    std::unique_ptr<QTcpSocket> client;
    // Bytes read by batch() over the whole run; the load replies read in setUp() are not counted
    // here.
    qint64 received = 0;
    // Each contract's bid as loaded, the centre that batch() moves prices around.
    std::vector<double> baseBid;
    long long published = 0;
    double seconds = 0;

    bool setUp() {
        qv::demo::ServerOptions options;
        // Port 0 leaves the choice to the system; the real port is read back from the server when
        // the client connects.
        options.port = 0;
        options.suspensions = false;
        qv::demo::AccountStore accounts;
        QString error;
        accounts.add({"DEMO01", qv::demo::passwordDigest("demo1"), "Bench", "", "", "USD", 100000});
        server = std::make_unique<qv::demo::DemoServer>(options, qv::demo::ContractCatalogue::defaults(),
                                                        accounts);
        // Server log lines are discarded.
        server->setLogSink([](const QString&) {});
        if (!server->start(&error))
            return false;
        // Prices are paused before the client logs on, and batch() publishes them itself.
        server->pausePrices();
        client = std::make_unique<QTcpSocket>();
        client->connectToHost("127.0.0.1", server->port());
        if (!client->waitForConnected(3000))
            return false;
        const auto request = [&](int16_t id, const QByteArray& body = {}) {
            qv::MessageWriter w(id, static_cast<uint16_t>(body.size()));
            w.raw(qv::ByteSpan(reinterpret_cast<const uint8_t*>(body.constData()),
                               static_cast<size_t>(body.size())));
            const auto& bytes = w.finish();
            client->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        };
        // The logon body is 26 zero bytes with the account code at offset 0, the password at
        // offset 15 and a fixed character in the last byte.
        QByteArray logon(26, '\0');
        std::memcpy(logon.data(), "DEMO01", 6);
        std::memcpy(logon.data() + 15, "demo1", 5);
        logon[25] = 'T';
        request(qv::demo::msg::Logon, logon);
        for (int16_t id :
             {qv::demo::msg::ContractRequest, qv::demo::msg::PriceRequest, qv::demo::msg::SystemInfoRequest,
              qv::demo::msg::ActiveTradeRequest, qv::demo::msg::ActiveOrderRequest,
              qv::demo::msg::PositionRequest, qv::demo::msg::SystemDayRequest})
            request(id);
        client->flush();
        // The system day reply is the last of the load; wait for it and drop everything before.
        QByteArray seen;
        QElapsedTimer t;
        t.start();
        // The wait ends once the 12 bytes at the end of what has arrived begin with a fixed
        // four-byte pattern, or after 3 seconds. Running out of time does not fail setUp by
        // itself.
        while (t.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            seen += client->readAll();
            if (seen.size() >= 12 && seen.right(12).left(4) == QByteArray("\x54\x00\x08\x00", 4))
                break;
        }
        for (int i = 0; i < server->prices().count(); ++i)
            baseBid.push_back(server->prices().price(i).bid);
        // Setup succeeds only if the server counts exactly one session.
        return server->sessionCount() == 1;
    }

    // Publishes one batch and waits until the client holds all of it.
    bool batch() {
        auto& prices = server->prices();
        const int contracts = prices.count();
        for (int n = 0; n < kBatch; ++n) {
            // Prices go to the contracts in turn. With 10 contracts, the 23rd publish (published
            // 22) goes to contract 2.
            const int i = static_cast<int>(published % contracts);
            const auto& terms = server->catalogue().contracts()[static_cast<size_t>(i)];
            // The offset runs from -4 to +4 pips and steps once per full round of contracts. With
            // 10 contracts, publishes 0–9 get -4 pips and 10–19 get -3 pips, and the offset wraps
            // after nine rounds.
            const double wiggle = static_cast<double>((published / contracts) % 9 - 4) * terms.pip();
            const double bid = baseBid[static_cast<size_t>(i)] + wiggle;
            prices.setPrice(i, bid, bid + terms.spreadPips * terms.pip());
            server->publishPrice(i);
            ++published;
        }
        // The target is counted from the running total, so bytes that arrive beyond one batch
        // count toward the next.
        const qint64 target = received + kBatch * kPriceMessageBytes;
        QElapsedTimer t;
        t.start();
        while (received < target) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            received += client->read(1 << 20).size();
            // After 10 seconds without the full batch, the benchmark stops with an error.
            if (t.elapsed() > 10000)
                return false;
        }
        return true;
    }
};

void priceUpdates(benchmark::State& state, Rig* rig) {
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!rig->batch()) {
            state.SkipWithError("the client did not receive the batch");
            return;
        }
        // Only time spent inside batch() is added, and main divides the delivered messages by it.
        rig->seconds += static_cast<double>(t.nsecsElapsed()) / 1e9;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Rig rig;
    if (!rig.setUp()) {
        std::fprintf(stderr, "could not start the demo server and log a client on\n");
        return 1;
    }
    benchmark::RegisterBenchmark("BM_DemoServerPriceUpdates", priceUpdates, &rig)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double perSecond =
        rig.seconds > 0 ? static_cast<double>(rig.received / kPriceMessageBytes) / rig.seconds : 0;
    std::printf("demo_server_updates_per_s: %.0f\n", perSecond);
    return 0;
}
