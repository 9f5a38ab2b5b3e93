// The demo server driven over loopback by a small scripted client: log-on, the initial-load chain,
// prices only after the load, dealing, orders, cancellation, enquiry framing, quote modes, password
// change, the proxy exchange, and dropping clients that misbehave without disturbing the others.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <cstring>
#include <deque>
#include <memory>

#include "demo-server/demo_server.h"
#include "demo-server/wire_messages.h"
#include "hand_bytes.h"

namespace qv::demo {
namespace {

using test::HandBytes;
using test::hex;
using test::literal;

// Default wait for connecting, framing a reply, collecting raw bytes and seeing a drop; the
// absence checks pass shorter timeouts so a passing test does not sit out the full wait.
constexpr int kWaitMs = 3000;

// One framed server message: the identifier from its header and the body after the four header
// bytes. The accessors copy bytes in host order, so they match the little-endian wire only on a
// little-endian host, and the caller must keep each offset plus width inside the body.
struct Message {
    int16_t id = 0;
    QByteArray body;
    double f64(int offset) const {
        double v;
        std::memcpy(&v, body.constData() + offset, 8);
        return v;
    }
    int32_t i32(int offset) const {
        int32_t v;
        std::memcpy(&v, body.constData() + offset, 4);
        return v;
    }
    // Takes up to n bytes and cuts at the first NUL, so a 10-byte field "EURUSD" followed by four
    // NULs reads back as "EURUSD"; a field with no NUL comes back whole.
    QByteArray text(int offset, int n) const {
        QByteArray t = body.mid(offset, n);
        const auto nul = t.indexOf('\0');
        return nul < 0 ? t : t.left(nul);
    }
};

// A terminal stand-in: frames what arrives and hands out messages in order.
class ScriptedClient {
public:
    // A failed connect is only recorded, so the test goes on with an unconnected socket, and every
    // later wait runs to its timeout.
    explicit ScriptedClient(quint16 port) {
        m_socket.connectToHost("127.0.0.1", port);
        EXPECT_TRUE(m_socket.waitForConnected(kWaitMs));
    }

    void sendRaw(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The header's length is the body size cast to 16 bits; HandBytes(id, length).bytes() holds
    // just those four header bytes, and the body is appended after them.
    void send(int16_t id, const QByteArray& body = {}) {
        HandBytes h(id, static_cast<uint16_t>(body.size()));
        sendRaw(h.bytes() + body);
    }
    void logon(const char* user = "DEMO01", const char* password = "demo1", int16_t id = msg::Logon) {
        // The body is the user in 15 bytes, the password in 10 and a 'T' byte, 26 bytes in all.
        // The throwaway header from HandBytes(0, 0) is cut off by mid(4); a password longer than
        // 10 bytes is truncated.
        send(id, HandBytes(0, 0).text(user, 15).text(password, 10).byte('T').bytes().mid(4));
    }

    // The next message with this identifier; the ones before it are kept in `skipped`.
    std::optional<Message> next(int16_t id, int timeoutMs = kWaitMs) {
        // qWaitFor keeps the event loop running and re-checks the lambda, so the socket keeps
        // reading while we wait; nullopt means the identifier did not arrive within timeoutMs.
        std::optional<Message> found;
        (void)QTest::qWaitFor(
            [&] {
                // Frame whatever arrived since the last pass before looking at the inbox.
                frame();
                while (!m_inbox.empty()) {
                    Message m = m_inbox.front();
                    m_inbox.pop_front();
                    // Stopping at the first match leaves any later messages in the inbox for the
                    // next call.
                    if (m.id == id) {
                        found = m;
                        return true;
                    }
                    // Non-matching messages leave the inbox for good; they pile up in `skipped`
                    // until until() or loadFully() clears it.
                    skipped.push_back(m);
                }
                return false;
            },
            timeoutMs);
        return found;
    }
    // Every message up to and including the first with this identifier, price updates left out.
    std::vector<Message> until(int16_t id) {
        // Clearing first makes the result cover only this call. If the identifier never comes, the
        // result holds just the skipped messages, which is why callers check sizes before
        // indexing.
        skipped.clear();
        auto last = next(id);
        std::vector<Message> out;
        for (auto& m : skipped)
            if (m.id != msg::PriceUpdate)
                out.push_back(m);
        if (last)
            out.push_back(*last);
        skipped.clear();
        return out;
    }
    // Raw bytes as they arrive, for byte-exact checks.
    QByteArray rawBytes(int count) {
        (void)QTest::qWaitFor([&] { return m_raw.size() + m_socket.bytesAvailable() >= count; }, kWaitMs);
        // Shares m_raw with frame(), so bytes beyond count stay there to be framed later. On
        // timeout fewer than count bytes come back, and the byte comparison fails instead of
        // hanging.
        m_raw += m_socket.readAll();
        const QByteArray out = m_raw.left(count);
        m_raw.remove(0, count);
        return out;
    }
    // True once the server has closed the connection and the socket has reached the unconnected
    // state within the timeout.
    bool dropped(int timeoutMs = kWaitMs) {
        return QTest::qWaitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                               timeoutMs);
    }
    // Walks the initial-load chain in the order a terminal uses, sending each request only after
    // the previous answer's end marker. An ASSERT failure here ends only this helper; the test
    // records it and carries on.
    void loadFully() {
        logon();
        ASSERT_TRUE(next(msg::LogonAccepted));
        for (auto [request, end] : {std::pair{msg::ContractRequest, msg::ContractEnd},
                                    {msg::PriceRequest, msg::PriceEnd},
                                    {msg::SystemInfoRequest, msg::ParamEnd},
                                    {msg::ActiveTradeRequest, msg::ActiveTradeEnd},
                                    {msg::ActiveOrderRequest, msg::ActiveOrderEnd},
                                    {msg::PositionRequest, msg::PositionEnd},
                                    {msg::SystemDayRequest, msg::SystemDay}}) {
            send(request);
            ASSERT_TRUE(next(end)) << request;
        }
        // Drops the load traffic so later next() calls and until() results hold only what the test
        // itself provokes.
        skipped.clear();
    }
    QTcpSocket& socket() { return m_socket; }

    std::vector<Message> skipped;

private:
    // The header is a two-byte identifier and a two-byte body length. Bytes 0F 00 00 00, for
    // example, frame as identifier 15 with an empty body. The loop takes every complete frame now
    // buffered, and a partial frame waits for more bytes.
    void frame() {
        m_raw += m_socket.readAll();
        while (m_raw.size() >= 4) {
            int16_t id;
            uint16_t length;
            std::memcpy(&id, m_raw.constData(), 2);
            std::memcpy(&length, m_raw.constData() + 2, 2);
            // The length is promoted to int, so 4 + length cannot wrap even at 65535.
            if (m_raw.size() < 4 + length)
                return;
            m_inbox.push_back({id, m_raw.mid(4, length)});
            m_raw.remove(0, 4 + length);
        }
    }

    // The fields hold bytes read but not yet framed, and framed messages not yet claimed by
    // next().
    QTcpSocket m_socket;
    QByteArray m_raw;
    std::deque<Message> m_inbox;
};

// Each test builds its own server on a free port with two parsed accounts, paused prices and a
// controllable clock.
class DemoLoopback : public ::testing::Test {
protected:
    // Options come by value so a test's settings survive; only the port and suspensions are
    // overridden. Port 0 lets the system pick a free port, which the tests read back through
    // server->port().
    void start(ServerOptions options = {}) {
        options.port = 0;
        options.suspensions = false;
        ContractCatalogue catalogue = ContractCatalogue::defaults();
        AccountStore accounts;
        QString error;
        ASSERT_TRUE(accounts.parse(
            "DEMO01|10F71961BD11DD33C1C95C771B98CF0E09D57B7C|Demo Client One|D1|T1|USD|100000\n"
            "DEMO02|DB61277694FEA41B42A8AC82CBB678BAAC683990|Demo Client Two|D2|T2|USD|50000\n",
            &error));
        // The clock lambda reads `now` each time it is called, so the SystemDay reply and the
        // history ranges follow the fixture's value.
        server = std::make_unique<DemoServer>(options, catalogue, accounts, [this] { return now; });
        server->setLogSink([this](const QString& line) { logLines << line; });
        // Prices are paused after a successful start, so updates go out only when a test calls
        // publishPrice.
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        server->pausePrices();
    }
    // Substring match over every captured log line, so tests name just a fragment of the expected
    // entry.
    bool logged(const QString& part) const {
        for (const auto& l : logLines)
            if (l.contains(part))
                return true;
        return false;
    }
    // Catalogue index for a contract code, as setPrice, price and publishPrice take it.
    int index(const char* code) const { return server->catalogue().indexOf(code); }

    // A fixed clock value, so the expected day number and the history dates are deterministic.
    QDateTime now{QDate(2026, 3, 11), QTime(10, 0)};
    QStringList logLines;  // outlives the server, which logs while it shuts down
    // Held by pointer so a test can call start() again; the old server is destroyed when the
    // pointer is replaced.
    std::unique_ptr<DemoServer> server;
};

// Each log-on outcome is a bare four-byte header, a two-byte identifier low byte first and a zero
// length, compared byte for byte.
TEST_F(DemoLoopback, LogonRepliesByteForByte) {
    start();
    ScriptedClient refused(server->port());
    refused.logon("DEMO01", "wrong");
    EXPECT_EQ(hex(refused.rawBytes(4)), hex(literal({0x10, 0x00, 0x00, 0x00})));
    // A refused log-on gets its reply and then the server closes the connection.
    EXPECT_TRUE(refused.dropped());
    EXPECT_TRUE(logged("log-on refused"));

    ScriptedClient accepted(server->port());
    accepted.logon();
    EXPECT_EQ(hex(accepted.rawBytes(4)), hex(literal({0x0F, 0x00, 0x00, 0x00})));
    ScriptedClient again(server->port());
    // A re-log-on gets a different reply identifier from a first log-on, and a failed re-log-on a
    // fourth.
    again.logon("DEMO02", "demo2", msg::Relogon);
    EXPECT_EQ(hex(again.rawBytes(4)), hex(literal({0x11, 0x00, 0x00, 0x00})));
    ScriptedClient refusedAgain(server->port());
    refusedAgain.logon("NOBODY", "demo2", msg::Relogon);
    EXPECT_EQ(hex(refusedAgain.rawBytes(4)), hex(literal({0x12, 0x00, 0x00, 0x00})));
}

TEST_F(DemoLoopback, InitialLoadChainAndPricesOnlyOnceItIsDone) {
    start();
    ScriptedClient c(server->port());
    c.logon();
    ASSERT_TRUE(c.next(msg::LogonAccepted));

    c.send(msg::ContractRequest);
    auto contracts = c.until(msg::ContractEnd);
    // One record per catalogue contract plus the end marker; ContractRecord bodies are 77 bytes
    // with the code in the first 10.
    ASSERT_EQ(contracts.size(), server->catalogue().contracts().size() + 1);
    EXPECT_EQ(contracts[0].id, msg::ContractRecord);
    EXPECT_EQ(contracts[0].body.size(), 77);
    EXPECT_EQ(contracts[0].text(0, 10), "EURUSD");
    EXPECT_EQ(contracts[3].text(0, 10), "USDJPY");
    EXPECT_NE(contracts[3].body[10], contracts[3].body[49]);  // an inverse quote
    EXPECT_EQ(contracts[0].body[10], contracts[0].body[49]);

    c.send(msg::PriceRequest);
    auto snapshot = c.until(msg::PriceEnd);
    // One snapshot per contract between the PriceStart and PriceEnd markers, which is where the
    // extra two come from.
    ASSERT_EQ(snapshot.size(), server->catalogue().contracts().size() + 2);
    EXPECT_EQ(snapshot.front().id, msg::PriceStart);
    EXPECT_EQ(snapshot[1].id, msg::PriceSnapshot);
    EXPECT_EQ(snapshot[1].body.size(), 209);
    // In price records, bid is the f64 at body offset 26 and ask the one at 34; the update check
    // below reads the same offsets.
    EXPECT_LT(snapshot[1].f64(26), snapshot[1].f64(34));  // bid under ask
    EXPECT_EQ(snapshot[1].body[54], 'A');

    c.send(msg::SystemInfoRequest);
    auto params = c.until(msg::ParamEnd);
    // Six messages, counted from ParamStart through ParamEnd.
    ASSERT_EQ(params.size(), 6u);
    EXPECT_EQ(params[0].id, msg::ParamStart);
    EXPECT_EQ(params[1].text(0, 30), "RollingPriceOutTime");

    c.send(msg::ActiveTradeRequest);
    EXPECT_GE(c.until(msg::ActiveTradeEnd).size(), 3u);
    c.send(msg::ActiveOrderRequest);
    EXPECT_GE(c.until(msg::ActiveOrderEnd).size(), 4u);
    c.send(msg::PositionRequest);
    auto positions = c.until(msg::PositionEnd);
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(positions[0].id, msg::PositionRecord);
    // Position records come without a start marker, and the client code sits at body offset 10.
    EXPECT_EQ(positions[0].text(10, 15), "DEMO01");

    // Before the system day no price update is sent.
    server->publishPrice(index("EURUSD"));
    // A short wait is enough for an absence check, since a published update would arrive at once.
    EXPECT_FALSE(c.next(msg::PriceUpdate, 200));

    c.send(msg::SystemDayRequest);
    auto day = c.next(msg::SystemDay);
    ASSERT_TRUE(day);
    EXPECT_DOUBLE_EQ(day->f64(0), toOleDate(now));
    // A known price is set before publishing, so the update's bid and ask can be compared exactly.
    server->prices().setPrice(index("GBPUSD"), 1.2500, 1.2504);
    server->publishPrice(index("GBPUSD"));
    auto update = c.next(msg::PriceUpdate);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->text(0, 10), "GBPUSD");
    EXPECT_DOUBLE_EQ(update->f64(26), 1.2500);
    EXPECT_DOUBLE_EQ(update->f64(34), 1.2504);

    // A heartbeat is answered with a heartbeat once the load is done.
    c.send(msg::HeartBeat);
    EXPECT_TRUE(c.next(msg::HeartBeat));
}

TEST_F(DemoLoopback, DealProducesReplyTradeAndPositionChanges) {
    start();
    ScriptedClient c(server->port());
    c.loadFully();
    // The reference points into the server's price table; bid is copied so the later rate check
    // uses the price as quoted now.
    const auto& jpy = server->prices().price(index("USDJPY"));
    const double bid = jpy.bid;
    // An inverse quote: the seeded book is short; buying at the bid closes it.
    const QByteArray body = HandBytes(0, 0)
                                .text("DEMO01", 15)
                                .text("USDJPY", 10)
                                .byte('B')
                                .f64(1)
                                .f64(bid)
                                .text("JPY", 10)
                                .byte('N')
                                .text("", 10)
                                .text("", 3)
                                .text(jpy.quoteRef.toStdString(), 130)
                                .text("", 30)
                                .byte('Y')
                                .i32(0)
                                .byte('A')
                                .bytes()
                                .mid(4);
    // 232 is the AddTrade body size; the misbehaving-client test expects a body shorter than this
    // to be refused.
    ASSERT_EQ(body.size(), 232);
    c.send(msg::AddTrade, body);
    // The deal's reply, the trade and the position changes all arrive before PositionRemoved;
    // until() drops any price updates in between.
    auto messages = c.until(msg::PositionRemoved);
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0].id, msg::AddTradeReply);
    EXPECT_EQ(messages[0].body[0], 'S');
    EXPECT_EQ(messages[1].id, msg::NewTrade);
    EXPECT_EQ(messages[1].text(19, 10), "USDJPY");
    EXPECT_DOUBLE_EQ(messages[1].f64(46), bid);
    // The closing trade is marked SQUARE in the 10-byte field at body offset 313 of NewTrade.
    EXPECT_EQ(messages[1].text(313, 10), "SQUARE");
    EXPECT_EQ(messages.back().body.size(), 10);

    // A rate far from the market is refused with a reason and changes nothing.
    QByteArray far = body;
    // The rate sits at body offset 34, after the 15-byte user, 10-byte contract, side byte and
    // 8-byte amount. A bid of 150.00, for example, becomes 157.50 there.
    const double wrong = bid * 1.05;
    std::memcpy(far.data() + 34, &wrong, 8);
    c.send(msg::AddTrade, far);
    auto reply = c.next(msg::AddTradeReply);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body[0], 'F');
    EXPECT_EQ(reply->text(1, 50), "Price has changed, please request again");
}

TEST_F(DemoLoopback, OrderPlacedTriggeredAndAnotherCancelled) {
    start();
    ScriptedClient c(server->port());
    c.loadFully();
    const int eur = index("EURUSD");
    // A fixed market of 1.1000/1.1003 so the order rates below sit at known distances from it.
    server->prices().setPrice(eur, 1.1000, 1.1003);
    const auto orderBody = [](double rate) {
        return HandBytes(0, 0)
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
            .bytes()
            .mid(4);
    };
    // Placing an order gives exactly a reply and a NewOrder; the order number is the first four
    // body bytes of NewOrder.
    c.send(msg::AddOrder, orderBody(1.1040));
    auto placed = c.until(msg::NewOrder);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].id, msg::AddOrderReply);
    EXPECT_EQ(placed[0].body[0], 'S');
    const int32_t orderNum = placed[1].i32(0);
    EXPECT_EQ(placed[1].text(62, 20), "Placed");
    EXPECT_EQ(placed[1].body[83], 'C');

    // A bid of 1.1041 passes the 1.1040 order rate, so publishing this price fires the order.
    server->prices().setPrice(eur, 1.1041, 1.1044);
    server->publishPrice(eur);
    auto fired = c.until(msg::PositionNotice);
    std::vector<int16_t> ids;
    for (const auto& m : fired)
        ids.push_back(m.id);
    // The order's status comes first, then the trade, the new position and the position notice.
    EXPECT_EQ(ids,
              (std::vector<int16_t>{msg::OrderStatus, msg::NewTrade, msg::NewPosition, msg::PositionNotice}));
    EXPECT_EQ(fired[0].i32(0), orderNum);
    EXPECT_EQ(fired[0].text(4, 20), "Accepted");
    EXPECT_EQ(fired[1].i32(119), orderNum);
    // The trade is done at the order's rate, not at the 1.1041 market.
    EXPECT_DOUBLE_EQ(fired[1].f64(46), 1.1040);
    EXPECT_EQ(fired[3].i32(35), orderNum);

    c.send(msg::AddOrder, orderBody(1.1045));  // too close to the market
    auto refused = c.next(msg::AddOrderReply);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->body[0], 'F');

    c.send(msg::AddOrder, orderBody(1.1100));
    auto second = c.next(msg::NewOrder);
    ASSERT_TRUE(second);
    const int32_t toCancel = second->i32(0);
    const QByteArray cancel =
        HandBytes(0, 0).i32(toCancel).byte('O').text("Client Cancal", 100).bytes().mid(4);
    c.send(msg::CancelOrder, cancel);
    auto cancelled = c.until(msg::OrderStatus);
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[0].id, msg::CancelReply);
    EXPECT_EQ(cancelled[0].i32(0), toCancel);
    // The reply echoes the number and the 'O', then puts its result in byte 5.
    EXPECT_EQ(cancelled[0].body[4], 'O');
    EXPECT_EQ(cancelled[0].body[5], 'S');
    EXPECT_EQ(cancelled[1].text(4, 20), "Cancelled");
    // Cancelling the same order again fails, since it is no longer working.
    c.send(msg::CancelOrder, cancel);
    auto again = c.next(msg::CancelReply);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body[5], 'F');
}

TEST_F(DemoLoopback, EnquiryAnnouncing33BytesWith29KeepsTheStreamInStep) {
    start();
    ScriptedClient c(server->port());
    c.loadFully();
    // The enquiry body is a 15-byte user, 6 empty bytes and an f64, 29 bytes.
    const QByteArray body = HandBytes(0, 0).text("DEMO01", 15).text("", 6).f64(0).bytes().mid(4);
    ASSERT_EQ(body.size(), 29);
    // The header announces 33 bytes, and the 4-byte heartbeat header makes up the difference. If
    // the server consumed all 33 it would swallow the heartbeat; the reply to it and the open
    // socket show it took only 29.
    c.sendRaw(HandBytes(msg::EnquiryRequest, 33).bytes() + body + HandBytes(msg::HeartBeat, 0).bytes());
    auto answer = c.until(msg::EnquiryEnd);
    std::vector<int16_t> ids;
    // Runs of one identifier collapse to one entry, so 151, 151, 159 becomes 151, 159, and the
    // list checks order, not record counts.
    for (const auto& m : answer)
        if (ids.empty() || ids.back() != m.id)
            ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<int16_t>{130, 131, 231, 232, 151, 159, 161, 169, 171, 179, 191, 192, 139}));
    EXPECT_EQ(answer[1].text(0, 15), "DEMO01");
    EXPECT_EQ(answer[1].text(104, 5), "USD");
    EXPECT_TRUE(c.next(msg::HeartBeat));
    EXPECT_EQ(c.socket().state(), QAbstractSocket::ConnectedState);
}

TEST_F(DemoLoopback, HistorySearchesAnswerWithTheirMarkers) {
    start();
    ScriptedClient c(server->port());
    c.loadFully();
    const double today = toOleDate(now.date());
    // The range runs from 30 days before the clock's date to that date, both as OLE day numbers.
    c.send(msg::InactiveTradeRequest, HandBytes(0, 0).f64(today - 30).f64(today).bytes().mid(4));
    auto trades = c.until(msg::InactiveTradeEnd);
    ASSERT_GE(trades.size(), 3u);
    EXPECT_EQ(trades.front().id, msg::InactiveTradeStart);
    EXPECT_EQ(trades[1].id, msg::InactiveTrade);
    EXPECT_EQ(trades[1].body.size(), 323);
    c.send(msg::InactiveOrderRequest, HandBytes(0, 0).f64(today - 30).f64(today).bytes().mid(4));
    auto orders = c.until(msg::InactiveOrderEnd);
    ASSERT_GE(orders.size(), 3u);
    EXPECT_EQ(orders.front().id, msg::InactiveOrderStart);
    EXPECT_EQ(orders[1].id, msg::InactiveOrder);
}

TEST_F(DemoLoopback, MisbehavingClientsAreDroppedAndOthersCarryOn) {
    start();
    ScriptedClient good(server->port());
    good.loadFully();
    // Each case names itself for failure messages, says whether to log on first, and gives the
    // bytes to send and a fragment of the log line the drop must leave.
    const struct {
        const char* what;
        bool logOnFirst;
        QByteArray bytes;
        const char* logPart;
    } cases[] = {
        {"unknown identifier", true, HandBytes(777, 10).bytes() + QByteArray(10, 'x'),
         "unknown message identifier 777"},
        {"short body", true, HandBytes(msg::AddTrade, 10).bytes() + QByteArray(10, 'x'), "layout needs 232"},
        {"over-long length", true, HandBytes(msg::AddTrade, 60000).bytes(), "over-long"},
        {"negative identifier", true, literal({0xFF, 0xFF, 0x00, 0x00}), "unknown message identifier -1"},
        {"request before log-on", false, HandBytes(msg::ContractRequest, 0).bytes(), "before log-on"},
        {"garbage text", false, QByteArray("GET / HTTP/1.1\r\n\r\n"), "unknown message identifier"},
    };
    // Each bad client gets a fresh connection, so one drop cannot mask the next case.
    for (const auto& c : cases) {
        ScriptedClient bad(server->port());
        if (c.logOnFirst) {
            bad.logon();
            ASSERT_TRUE(bad.next(msg::LogonAccepted)) << c.what;
        }
        bad.sendRaw(c.bytes);
        EXPECT_TRUE(bad.dropped()) << c.what;
        EXPECT_TRUE(logged(c.logPart)) << c.what;
    }
    // The client that behaved must still get heartbeat replies and price updates after all the
    // drops.
    good.send(msg::HeartBeat);
    EXPECT_TRUE(good.next(msg::HeartBeat));
    server->publishPrice(index("AUDUSD"));
    EXPECT_TRUE(good.next(msg::PriceUpdate));
    // Only the good client's session is left once every bad one has been closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->sessionCount() == 1; }, kWaitMs));
}

TEST_F(DemoLoopback, SilentClientIsDroppedAfterTheIdleTime) {
    ServerOptions o;
    // A client that sends nothing, not even a log-on, should be dropped well within kWaitMs.
    o.idleTimeoutMs = 300;
    start(o);
    ScriptedClient silent(server->port());
    EXPECT_TRUE(silent.dropped());
    EXPECT_TRUE(logged("silent for"));
}

TEST_F(DemoLoopback, ClientWhoseBacklogGrowsTooLargeIsDropped) {
    ServerOptions o;
    // Four records of 410 bytes come to well over 600, so one request overruns the limit.
    o.maxBacklogBytes = 600;
    start(o);
    ScriptedClient c(server->port());
    c.logon();
    ASSERT_TRUE(c.next(msg::LogonAccepted));
    c.send(msg::ActiveOrderRequest);  // four 410-byte records in one go
    EXPECT_TRUE(c.dropped());
    EXPECT_TRUE(logged("backlog of"));
}

TEST_F(DemoLoopback, ProxyExchangeComesFirst) {
    ServerOptions o;
    o.proxy = true;
    start(o);
    ScriptedClient c(server->port());
    const QByteArray text = "N/DEMO01/serverID/sessionID/QZ";
    // In proxy mode the first thing sent is a length-prefixed text, with the length in two bytes,
    // the high byte first.
    c.sendRaw(literal({0x00, static_cast<int>(text.size())}) + text);
    const QByteArray reply = c.rawBytes(3);
    ASSERT_EQ(reply.size(), 3);
    // The reply is three bytes; only the last two are checked, and the normal log-on exchange
    // follows on the same connection.
    EXPECT_EQ(reply.mid(1), "ok");
    c.logon();
    EXPECT_EQ(hex(c.rawBytes(4)), hex(literal({0x0F, 0x00, 0x00, 0x00})));

    ScriptedClient bad(server->port());
    // A proxy text the server does not accept closes the connection before any log-on.
    bad.sendRaw(literal({0x00, 0x05}) + "hello");
    EXPECT_TRUE(bad.dropped());
}

TEST_F(DemoLoopback, QuoteModes) {
    // The quote request is a 10-byte contract, an f64 amount and a 15-byte user, 33 bytes; each
    // block reuses it.
    const auto quoteBody = HandBytes(0, 0).text("EURUSD", 10).f64(2).text("DEMO01", 15).bytes().mid(4);
    {
        start();
        ScriptedClient c(server->port());
        c.loadFully();
        c.send(msg::QuoteRequest, quoteBody);
        auto q = c.next(msg::AutoQuote);
        ASSERT_TRUE(q);
        // In the default mode the automatic quote echoes the request body byte for byte.
        EXPECT_EQ(hex(q->body), hex(quoteBody));
    }
    {
        ServerOptions o;
        o.quoteMode = QuoteMode::None;
        // start() replaces the previous server; the block's client went out of scope first.
        start(o);
        ScriptedClient c(server->port());
        c.loadFully();
        c.send(msg::QuoteRequest, quoteBody);
        EXPECT_TRUE(c.next(msg::NoQuoteManager));
    }
    {
        ServerOptions o;
        o.quoteMode = QuoteMode::Manager;
        o.quoteDelayMs = 50;
        start(o);
        ScriptedClient c(server->port());
        c.loadFully();
        c.send(msg::QuoteRequest, quoteBody);
        auto q = c.next(msg::DealerQuote);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->text(15, 10), "EURUSD");
        const char action = q->body[25];
        // A dealer may accept or refuse; an accepted quote carries bid and ask at 26 and 34.
        EXPECT_TRUE(action == 'A' || action == 'R');
        if (action == 'A') {
            EXPECT_LT(q->f64(26), q->f64(34));
        }
        // A withdrawn request is never answered.
        c.send(msg::QuoteRequest, quoteBody);
        c.send(msg::CancelQuote, quoteBody);
        // The 300 ms wait exceeds the 50 ms quote delay, so a quote not withdrawn would have
        // arrived.
        EXPECT_FALSE(c.next(msg::DealerQuote, 300));
    }
}

TEST_F(DemoLoopback, PasswordChangeTakesEffectForTheNextLogon) {
    start();
    ScriptedClient c(server->port());
    c.loadFully();
    // The body is a 10-byte user and the old and new password digests in 41 bytes each, 92 bytes.
    const auto change = [&](const char* oldPw, const char* newPw) {
        c.send(msg::ChangePassword, HandBytes(0, 0)
                                        .text("DEMO01", 10)
                                        .text(passwordDigest(oldPw).toStdString(), 41)
                                        .text(passwordDigest(newPw).toStdString(), 41)
                                        .bytes()
                                        .mid(4));
        return c.next(msg::ChangePasswordReply);
    };
    auto wrong = change("nope", "abc123");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->body[0], 'F');
    auto ok = change("demo1", "abc123");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->body[0], 'T');
    EXPECT_EQ(ok->text(1, 100), "Password changed");

    // A new connection with the new password is accepted while the first session stays open.
    ScriptedClient next(server->port());
    next.logon("DEMO01", "abc123");
    EXPECT_TRUE(next.next(msg::LogonAccepted));
    // The old password is refused for the rest of the run.
    ScriptedClient stale(server->port());
    stale.logon("DEMO01", "demo1");
    EXPECT_TRUE(stale.next(msg::LogonRefused));
    EXPECT_TRUE(stale.dropped());

    // The digest is taken over the password's bytes as the log-on carries them: a GBK password
    // (C3 DC C2 EB 31) set by digest logs on with those raw bytes. The first session, still open,
    // must now give the changed password as the old one.
    EXPECT_EQ(change("demo1", "x")->body[0], 'F');
    // The new password is set directly by its digest, so its raw bytes never pass through text
    // encoding.
    c.send(msg::ChangePassword, HandBytes(0, 0)
                                    .text("DEMO01", 10)
                                    .text(passwordDigest("abc123").toStdString(), 41)
                                    .text("BDAA35BCCEEAD88FA4FBF8B6E532FD9C56C942C4", 41)
                                    .bytes()
                                    .mid(4));
    auto wide = c.next(msg::ChangePasswordReply);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->body[0], 'T');
    ScriptedClient gbk(server->port());
    gbk.logon("DEMO01",
              "\xC3\xDC\xC2\xEB"
              "1");
    EXPECT_TRUE(gbk.next(msg::LogonAccepted));
}

TEST_F(DemoLoopback, BookChangesReachEverySessionOfTheClient) {
    start();
    // Two sessions of one client and one session of another client.
    ScriptedClient a(server->port()), b(server->port()), other(server->port());
    a.loadFully();
    b.loadFully();
    other.logon("DEMO02", "demo2");
    ASSERT_TRUE(other.next(msg::LogonAccepted));
    // Waiting for the other client's active-trade answer lets its load traffic pass before the
    // deal.
    other.send(msg::ActiveTradeRequest);
    ASSERT_TRUE(other.next(msg::ActiveTradeEnd));
    const auto& gbp = server->prices().price(index("GBPUSD"));
    a.send(msg::AddTrade, HandBytes(0, 0)
                              .text("DEMO01", 15)
                              .text("GBPUSD", 10)
                              .byte('S')
                              .f64(1)
                              .f64(gbp.bid)
                              .text("GBP", 10)
                              .byte('Y')
                              .text("", 13)
                              .text("", 130)
                              .text("", 30)
                              .byte('Y')
                              .i32(0)
                              .byte('A')
                              .bytes()
                              .mid(4));
    // The deal made by one session reaches both sessions of the same client.
    EXPECT_TRUE(a.next(msg::NewTrade));
    EXPECT_TRUE(b.next(msg::NewTrade));
    EXPECT_TRUE(b.next(msg::NewPosition));
    // Nothing from this client's deal arrives at a different client's session within the short
    // wait.
    EXPECT_FALSE(other.next(msg::NewTrade, 200));
}

}  // namespace
}  // namespace qv::demo
