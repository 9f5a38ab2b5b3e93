// Records the fuzz seeds from a real exchange with the demo server: a client on loopback logs on,
// runs the initial load, watches prices, asks a quote and deals, places an order that triggers and
// one it cancels, enquires the account, searches the history and changes the password (wrongly,
// then rightly). What it sent becomes the demo server target's seeds, what the server answered the
// terminal target's, one file per step, each behind the targets' control byte (0: one read).
//
//   record_fuzz_seeds OUTPUT_FOLDER     (writes OUTPUT_FOLDER/demo_server/ and OUTPUT_FOLDER/terminal/)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "demo-server/account_store.h"
#include "demo-server/demo_server.h"
#include "demo-server/server_types.h"
#include "protocol/message_ids.h"
#include "protocol/proxy_logon.h"

namespace {

using qv::demo::DemoServer;
namespace msg = qv::msg;

// A request body written field by field in the layouts' order.
class Body {
public:
    Body& text(const std::string& s, int n) {
        QByteArray field(n, '\0');
        std::memcpy(field.data(), s.data(), std::min<size_t>(s.size(), static_cast<size_t>(n)));
        m_bytes += field;
        return *this;
    }
    Body& byte(char c) {
        m_bytes += c;
        return *this;
    }
    Body& f64(double v) { return raw(&v, 8); }
    Body& i32(int32_t v) { return raw(&v, 4); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    Body& raw(const void* p, int n) {
        m_bytes += QByteArray(static_cast<const char*>(p), n);
        return *this;
    }
    QByteArray m_bytes;
};

QByteArray header(int16_t id, int length) {
    QByteArray h(4, '\0');
    const auto len = static_cast<uint16_t>(length);
    std::memcpy(h.data(), &id, 2);
    std::memcpy(h.data() + 2, &len, 2);
    return h;
}

class Client {
public:
    explicit Client(quint16 port) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!m_socket.waitForConnected(5000))
            std::fprintf(stderr, "cannot connect to the demo server\n");
    }

    void sendRaw(const QByteArray& bytes) {
        m_sent += bytes;
        m_socket.write(bytes);
        m_socket.flush();
    }
    void send(int16_t id, const QByteArray& body = {}) { sendRaw(header(id, static_cast<int>(body.size())) + body); }

    // Reads until a message with this identifier has come (or five seconds passed).
    bool waitFor(int16_t id) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            m_socket.waitForReadyRead(10);
            const QByteArray bytes = m_socket.readAll();
            m_received += bytes;
            m_pending += bytes;
            while (m_pending.size() >= 4) {
                int16_t got;
                uint16_t length;
                std::memcpy(&got, m_pending.constData(), 2);
                std::memcpy(&length, m_pending.constData() + 2, 2);
                if (m_pending.size() < 4 + length)
                    break;
                m_pending.remove(0, 4 + length);
                if (got == id)
                    return true;
            }
        }
        std::fprintf(stderr, "no message %d came\n", id);
        return false;
    }
    // Reads whatever comes in the next moment.
    void settle(int ms = 300) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            m_socket.waitForReadyRead(10);
            const QByteArray bytes = m_socket.readAll();
            m_received += bytes;
            m_pending += bytes;
        }
    }

    QByteArray takeSent() { return std::exchange(m_sent, {}); }
    QByteArray takeReceived() { return std::exchange(m_received, {}); }

private:
    QTcpSocket m_socket;
    QByteArray m_sent, m_received, m_pending;
};

class Seeds {
public:
    explicit Seeds(const QString& folder) : m_folder(folder) {
        QDir().mkpath(folder + QStringLiteral("/demo_server"));
        QDir().mkpath(folder + QStringLiteral("/terminal"));
    }
    // Each step after the first is a session of its own for the demo server target, so its
    // client bytes start with the log-on.
    void setClientPrefix(const QByteArray& bytes) { m_clientPrefix = bytes; }
    // One step: the client's bytes and the server's, each behind a control byte.
    void step(const char* name, Client& client, char serverControl = '\0', char clientControl = '\0') {
        write(QStringLiteral("/demo_server/"), name, clientControl + m_clientPrefix + client.takeSent());
        write(QStringLiteral("/terminal/"), name, serverControl + client.takeReceived());
    }
    void write(const QString& sub, const char* name, const QByteArray& bytes) {
        if (bytes.size() <= 1)
            return;
        QFile file(m_folder + sub + QLatin1String(name) + QStringLiteral(".bin"));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        std::printf("%s%s.bin: %lld bytes\n", qPrintable(sub), name, static_cast<long long>(bytes.size()));
    }

private:
    QString m_folder;
    QByteArray m_clientPrefix;
};

QByteArray logonBody(const char* user, const char* password) {
    return Body().text(user, 15).text(password, 10).byte('T').bytes();
}

QByteArray orderBody(double rate) {
    return Body()
        .text("DEMO01", 15)
        .byte('L')
        .text("EURUSD", 10)
        .byte('S')
        .f64(1)
        .f64(rate)
        .byte('C')
        .f64(0)
        .text("EUR", 10)
        .byte('Y')
        .text("", 10)
        .f64(0)
        .i32(0)
        .text("", 3)
        .bytes();
}

void record(DemoServer& server, Seeds& seeds) {
    Client c(server.port());
    c.send(msg::Logon, logonBody("DEMO01", "demo1"));
    c.waitFor(msg::LogonAccepted);
    c.takeReceived();  // the log-on reply alone: the terminal target starts logged on
    for (auto [request, end] : {std::pair{msg::ContractRequest, msg::ContractEnd},
                                {msg::PriceRequest, msg::PriceEnd},
                                {msg::SystemInfoRequest, msg::ParamEnd},
                                {msg::ActiveTradeRequest, msg::ActiveTradeEnd},
                                {msg::ActiveOrderRequest, msg::ActiveOrderEnd},
                                {msg::PositionRequest, msg::PositionEnd},
                                {msg::SystemDayRequest, msg::SystemDay}}) {
        c.send(request);
        c.waitFor(end);
    }
    seeds.step("logon_and_load", c);
    seeds.setClientPrefix(header(msg::Logon, 26) + logonBody("DEMO01", "demo1"));

    for (int i = 0; i < 6; ++i)
        server.tick();
    c.settle();
    c.send(msg::HeartBeat);
    c.waitFor(msg::HeartBeat);
    seeds.step("prices_and_heartbeat", c, '\x07', '\x08');  // read in pieces of 21 and 7 bytes

    const int jpyIndex = server.catalogue().indexOf("USDJPY");
    const auto& jpy = server.prices().price(jpyIndex);
    c.send(msg::QuoteRequest, Body().text("USDJPY", 10).f64(1).text("DEMO01", 15).bytes());
    c.waitFor(msg::AutoQuote);
    c.send(msg::AddTrade, Body()
                              .text("DEMO01", 15)
                              .text("USDJPY", 10)
                              .byte('B')
                              .f64(1)
                              .f64(jpy.bid)
                              .text("JPY", 10)
                              .byte('N')
                              .text("", 10)
                              .text("", 3)
                              .text(jpy.quoteRef.toStdString(), 130)
                              .text("", 30)
                              .byte('Y')
                              .i32(0)
                              .byte('A')
                              .bytes());
    c.waitFor(msg::AddTradeReply);
    c.settle();
    seeds.step("quote_and_deal", c);

    const int eur = server.catalogue().indexOf("EURUSD");
    server.prices().setPrice(eur, 1.1000, 1.1003);
    c.send(msg::AddOrder, orderBody(1.1040));
    c.waitFor(msg::NewOrder);
    server.prices().setPrice(eur, 1.1041, 1.1044);
    server.publishPrice(eur);
    c.waitFor(msg::PositionNotice);
    c.send(msg::AddOrder, orderBody(1.1100));
    c.waitFor(msg::NewOrder);
    seeds.step("order_placed_and_triggered", c);
    // The order placed last has the highest number the desk gave.
    int32_t last = 0;
    for (const auto& o : server.desk().activeOrders(QStringLiteral("DEMO01")))
        last = std::max(last, o.orderNum);
    c.send(msg::CancelOrder, Body().i32(last).byte('O').text("Client Cancal", 100).bytes());
    c.waitFor(msg::OrderStatus);
    seeds.step("order_cancelled", c);

    // The enquiry announces 33 bytes and carries 29, as the terminal sends it.
    c.sendRaw(header(msg::EnquiryRequest, 33) + Body().text("DEMO01", 15).text("", 6).f64(0).bytes());
    c.waitFor(msg::EnquiryEnd);
    seeds.step("enquiry", c);

    const double today = qv::demo::toOleDate(server.now().date());
    c.send(msg::InactiveTradeRequest, Body().f64(today - 30).f64(today).bytes());
    c.waitFor(msg::InactiveTradeEnd);
    c.send(msg::InactiveOrderRequest, Body().f64(today - 30).f64(today).bytes());
    c.waitFor(msg::InactiveOrderEnd);
    seeds.step("history", c);

    const auto change = [&](const char* oldPw, const char* newPw) {
        c.send(msg::ChangePassword, Body()
                                        .text("DEMO01", 10)
                                        .text(qv::demo::passwordDigest(oldPw).toStdString(), 41)
                                        .text(qv::demo::passwordDigest(newPw).toStdString(), 41)
                                        .bytes());
        c.waitFor(msg::ChangePasswordReply);
    };
    change("wrong1", "fuzz22");
    change("demo1", "fuzz22");
    seeds.step("password_change", c);
}

// Through the proxy: its log-on text first, then a re-log-on; only the client's side is written.
void recordProxy(Seeds& seeds) {
    const std::vector<uint8_t> proxy = qv::proxyLogonBytes("DEMO02", "Demo");
    QByteArray bytes(1, '\x01');  // bit 0: the proxy exchange
    bytes += QByteArray(reinterpret_cast<const char*>(proxy.data()), static_cast<qsizetype>(proxy.size()));
    bytes += header(msg::Relogon, 26) + logonBody("DEMO02", "demo2");
    bytes += header(msg::ContractRequest, 0) + header(msg::HeartBeat, 0);
    seeds.write(QStringLiteral("/demo_server/"), "proxy_relogon", bytes);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_fuzz_seeds OUTPUT_FOLDER\n");
        return 2;
    }
    qv::demo::ContractCatalogue catalogue;
    qv::demo::AccountStore accounts;
    QString error;
    if (!catalogue.loadFile(QStringLiteral(QV_SOURCE_DIR "/assets/demo/contracts.txt"), &error) ||
        !accounts.loadFile(QStringLiteral(QV_SOURCE_DIR "/assets/demo/accounts.txt"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qv::demo::ServerOptions options;
    options.port = 0;
    options.seed = 7;
    options.suspensions = false;
    const QDateTime fixed(QDate(2025, 6, 18), QTime(10, 30));
    DemoServer server(options, std::move(catalogue), std::move(accounts), [fixed] { return fixed; });
    server.setLogSink([](const QString&) {});
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    server.pausePrices();
    Seeds seeds(QString::fromLocal8Bit(argv[1]));
    record(server, seeds);
    recordProxy(seeds);
    return 0;
}
