// The demo house's prices: a seeded random walk per contract with the day's highs and lows, the
// previous close and a quote reference per price, plus the occasional suspension. The same seed
// gives the same sequence of prices, which the end-to-end tests rely on. The server drives it from
// a timer; tests and the benchmark drive it by hand.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "demo-server/contract_catalogue.h"
#include "demo-server/server_types.h"

namespace qv::demo {

struct PriceEvent {
    enum class Kind { Update, StatusChange };
    Kind kind = Kind::Update;
    int contract = 0;  // index into the catalogue
};

class PriceEngine {
public:
    PriceEngine(const ContractCatalogue& catalogue, uint64_t seed, bool suspensions, ServerClock clock);

    int count() const { return static_cast<int>(m_prices.size()); }
    const PriceState& price(int index) const { return m_prices[static_cast<size_t>(index)]; }
    const PriceState* find(const QString& code) const;
    int indexOf(const QString& code) const { return m_catalogue.indexOf(code); }

    // One tick: each active contract moves with some chance; suspended contracts may resume and
    // active ones may be suspended. Returns what changed, in contract order.
    std::vector<PriceEvent> step();
    // A paced burst: the next `updates` contracts in turn each move by at least a pip (suspended
    // ones are passed over and count). No suspensions happen here.
    std::vector<PriceEvent> stepInTurn(int updates);

    // Sets a contract's price as if the market moved there (tests, benchmark). Keeps highs and lows.
    void setPrice(int index, double bid, double ask);
    void setStatus(int index, char status);

    // The side price a client deals at: direct quotes buy at the ask, inverse quotes buy at the bid.
    static double dealingPrice(const ContractTerms& contract, const PriceState& price, char side);

    struct RecentQuote {
        QString quoteRef;
        double bid = 0;
        double ask = 0;
        double when = 0;  // OLE date
    };
    // A price sent recently under this reference, or null when it is too old or unknown.
    const RecentQuote* recentQuote(int index, const QString& quoteRef) const;

private:
    static constexpr size_t kRecent = 64;

    struct Walk {
        double midPips = 0;  // the mid in whole pips
        int suspendedTicks = 0;
        uint64_t sequence = 0;
        std::array<RecentQuote, kRecent> recent;
        size_t recentNext = 0;
    };

    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng); }
    void publish(int index);
    void remember(int index);

    const ContractCatalogue& m_catalogue;
    ServerClock m_clock;
    bool m_suspensions;
    std::mt19937_64 m_rng;
    std::mt19937_64 m_suspendRng;
    std::vector<PriceState> m_prices;
    std::vector<Walk> m_walks;
    size_t m_turn = 0;  // the contract stepInTurn moves next
};

}  // namespace qv::demo
