// Shared pieces of the market tests: hand-written message bodies, an error reporter that records
// instead of showing, and a market wired to a dispatcher as the terminal wires it.
#pragma once

#include "tests/common/error_env.h"

#include <QPainter>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "market/market_data.h"
#include "market/market_messages.h"
#include "protocol/dispatch.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/image_list.h"

namespace qv::test {

// A body written byte by byte at the offsets of a layout table.
class Body {
public:
    explicit Body(size_t size) : m_bytes(size, 0) {}
    Body& text(size_t offset, std::string_view s) {
        std::memcpy(m_bytes.data() + offset, s.data(), s.size());
        return *this;
    }
    Body& i32(size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    Body& f64(size_t offset, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
        return *this;
    }
    Body& byte(size_t offset, uint8_t b) {
        m_bytes[offset] = b;
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    ByteSpan span() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

struct Price {
    std::string code;
    double bid = 0, ask = 0, highBid = 0, lowBid = 0, highAsk = 0, lowAsk = 0, closing = 0;
    int32_t decimals = 4;
    double lastUpdated = 45000.5;  // 15/Mar/2023 12:00:00
    char status = 'A';
    std::string quoteRef;
};

// The 209-byte price record of messages 42, 49 and 50, from its layout table.
inline Body priceBody(const Price& p) {
    Body b(209);
    b.text(0, p.code)
        .f64(10, p.highBid)
        .f64(18, p.lowAsk)
        .f64(26, p.bid)
        .f64(34, p.ask)
        .i32(42, static_cast<uint32_t>(p.decimals))
        .f64(46, p.lastUpdated)
        .byte(54, static_cast<uint8_t>(p.status))
        .f64(55, p.highAsk)
        .f64(63, p.lowBid)
        .f64(71, p.closing)
        .text(79, p.quoteRef);
    return b;
}

struct Contract {
    std::string code;
    char tradingCCY = 'U';
    char notation = 'U';
    int32_t decimals = 4;
};

// The 77-byte contract record 1572.
inline Body contractBody(const Contract& c) {
    Body b(77);
    b.text(0, c.code)
        .byte(10, static_cast<uint8_t>(c.tradingCCY))
        .f64(11, 100000.0)
        .text(29, "EUR")
        .text(39, "USD")
        .byte(49, static_cast<uint8_t>(c.notation))
        .i32(50, static_cast<uint32_t>(c.decimals))
        .i32(69, 10)
        .i32(73, 500);
    return b;
}

// Six plain pictures standing in for the button image list, told apart by their cache keys.
inline ImageList testButtons() {
    ImageList list;
    for (int i = 1; i <= 6; ++i) {
        QPixmap p(12, 12);
        p.fill(QColor::fromHsv(i * 50, 200, 200));
        list.add(p);
    }
    return list;
}

using Reporting = qv::testing::ErrorEnv;

// A market registered on a dispatcher, fed by message id and body.
struct WiredMarket : Reporting {
    SessionState session;
    MarketData market{session};
    MessageDispatcher dispatcher;

    WiredMarket() {
        registerMarketHandlers(dispatcher, market, errors);
        dispatcher.setFaultReporter([this](int16_t id, const std::string& detail) {
            faults.push_back({id, detail});
        });
    }
    void deliver(int16_t id, const Body& body) {
        dispatcher.AnalyzeData(static_cast<uint32_t>(body.bytes().size()), id, body.span());
    }
    void deliverEmpty(int16_t id) { dispatcher.AnalyzeData(0, id, {}); }

    // Contracts, then their snapshot, as the initial load brings them.
    void load(const std::vector<Contract>& contracts, const std::vector<Price>& prices) {
        for (const auto& c : contracts)
            deliver(1572, contractBody(c));
        for (const auto& p : prices)
            deliver(42, priceBody(p));
    }

    struct Fault {
        int16_t id;
        std::string detail;
    };
    std::vector<Fault> faults;
};

}  // namespace qv::test
