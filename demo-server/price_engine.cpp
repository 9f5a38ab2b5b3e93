/*
 * Keeps one quote per catalogue contract and moves each one as a random walk in whole pips;
 * m_prices, m_walks and the catalogue's contracts share the same indices. Each walk holds its
 * contract's mid in pips, a sequence counter and a ring of recent quotes. publish turns the mid
 * into a bid and an ask around the spread, extends the day's high and low, stamps a quote
 * reference and stores the quote in the ring. step moves the contracts once per tick and may
 * suspend or resume them, stepInTurn moves a given number of contracts in rotation, and setPrice
 * and setStatus set values directly.
 */
#include "demo-server/price_engine.h"

#include <algorithm>
#include <cmath>

namespace qv::demo {

namespace {

// This is the chance that a contract moves on a tick of step.
constexpr double kMoveChance = 0.7;
// A suspension lasts 20 + (0..39) ticks, so from 20 to 59.
constexpr double kSuspendChance = 1.0 / 3000.0;
constexpr int kMinSuspendTicks = 20;
constexpr int kSuspendTickSpread = 40;

// For example, 1.234567 with 4 decimals gives 1.2346.
double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

}  // namespace

PriceEngine::PriceEngine(const ContractCatalogue& catalogue, uint64_t seed, bool suspensions,
                         ServerClock clock)
    : m_catalogue(catalogue),
      m_clock(std::move(clock)),
      m_suspensions(suspensions),
      m_rng(seed),
      m_suspendRng(seed ^ 0x9E3779B97F4A7C15ULL) {
    const double now = toOleDate(m_clock());
    for (const auto& c : m_catalogue.contracts()) {
        Walk walk;
        const double startPips = std::round(c.startMid / c.pip());
        // The day opened a little away from yesterday's close.
        walk.midPips = std::round(startPips * (1.0 + (uniform() - 0.5) * 0.004));
        PriceState p;
        p.code = c.code;
        p.decimalPlace = c.decimalPlace;
        p.closing = roundTo(startPips * c.pip(), c.decimalPlace);
        p.lastUpdated = now;
        m_prices.push_back(p);
        m_walks.push_back(walk);
        const int index = static_cast<int>(m_prices.size()) - 1;
        // The high and low that publish sets are then replaced by the range below.
        publish(index);
        // The day's range so far spreads a few dozen pips around the open.
        const double range = std::round(c.volatilityPips * (10 + uniform() * 20));
        auto& price = m_prices.back();
        price.highBid = roundTo(price.bid + range * c.pip() * uniform(), c.decimalPlace);
        price.lowBid = roundTo(price.bid - range * c.pip() * uniform(), c.decimalPlace);
        price.highAsk = roundTo(price.highBid + (price.ask - price.bid), c.decimalPlace);
        price.lowAsk = roundTo(price.lowBid + (price.ask - price.bid), c.decimalPlace);
    }
}

const PriceState* PriceEngine::find(const QString& code) const {
    const int i = indexOf(code);
    return i < 0 ? nullptr : &m_prices[static_cast<size_t>(i)];
}

// m_turn persists between calls, so the rotation carries on where it stopped. A suspended contract
// uses up an update without moving. Unlike step, every other contract always moves, by 1 up to the
// volatility in pips.
std::vector<PriceEvent> PriceEngine::stepInTurn(int updates) {
    std::vector<PriceEvent> events;
    if (count() == 0)
        return events;
    events.reserve(static_cast<size_t>(std::max(updates, 0)));
    for (int k = 0; k < updates; ++k) {
        // For example, with 4 contracts, m_turn 6 and 3 updates, contracts 2, 3 and 0 are visited.
        const size_t i = m_turn++ % m_prices.size();
        if (m_prices[i].status == 'S')
            continue;
        const auto& c = m_catalogue.contracts()[i];
        auto& w = m_walks[i];
        const double size = std::max(1.0, std::round(uniform() * c.volatilityPips));
        const double step = uniform() < 0.5 ? -size : size;
        // The mid never falls below half of the starting mid.
        w.midPips = std::max(w.midPips + step, std::round(c.startMid / c.pip() * 0.5));
        publish(static_cast<int>(i));
        events.push_back({PriceEvent::Kind::Update, static_cast<int>(i)});
    }
    return events;
}

void PriceEngine::publish(int index) {
    const auto& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    auto& w = m_walks[static_cast<size_t>(index)];
    auto& p = m_prices[static_cast<size_t>(index)];
    // The spread is at least one whole pip. For example, mid 10850 with spreadPips 1.6 gives a
    // spread of 2, a bid of 10849 and an ask of 10851 pips.
    const double spread = std::max(1.0, std::round(c.spreadPips));
    const double bidPips = std::round(w.midPips - spread / 2);
    p.bid = roundTo(bidPips * c.pip(), c.decimalPlace);
    p.ask = roundTo((bidPips + spread) * c.pip(), c.decimalPlace);
    p.highBid = std::max(p.highBid, p.bid);
    // A low of 0 counts as unset and takes the first price.
    p.lowBid = p.lowBid == 0 ? p.bid : std::min(p.lowBid, p.bid);
    p.highAsk = std::max(p.highAsk, p.ask);
    p.lowAsk = p.lowAsk == 0 ? p.ask : std::min(p.lowAsk, p.ask);
    p.lastUpdated = toOleDate(m_clock());
    ++w.sequence;
    // The contract code plus an 8-digit sequence, such as "EURUSD-00000042".
    p.quoteRef = QString("%1-%2").arg(c.code).arg(w.sequence, 8, 10, QChar('0'));
    remember(index);
}

void PriceEngine::remember(int index) {
    auto& w = m_walks[static_cast<size_t>(index)];
    const auto& p = m_prices[static_cast<size_t>(index)];
    // The ring holds kRecent quotes and overwrites the oldest one first.
    w.recent[w.recentNext] = {p.quoteRef, p.bid, p.ask, p.lastUpdated};
    w.recentNext = (w.recentNext + 1) % kRecent;
}

std::vector<PriceEvent> PriceEngine::step() {
    std::vector<PriceEvent> events;
    for (int i = 0; i < count(); ++i) {
        const auto& c = m_catalogue.contracts()[static_cast<size_t>(i)];
        auto& w = m_walks[static_cast<size_t>(i)];
        auto& p = m_prices[static_cast<size_t>(i)];
        // The walk draws the same numbers whether or not suspensions are on, so the prices of a
        // seed do not depend on that switch.
        const bool moves = uniform() < kMoveChance;
        const double step = std::round((uniform() * 2.0 - 1.0) * c.volatilityPips);
        if (m_suspensions) {
            // A suspended contract counts down its ticks and resumes with a StatusChange event,
            // but it does not move on that tick.
            if (p.status == 'S') {
                if (--w.suspendedTicks <= 0) {
                    p.status = 'A';
                    p.lastUpdated = toOleDate(m_clock());
                    events.push_back({PriceEvent::Kind::StatusChange, i});
                }
                continue;
            }
            if (std::uniform_real_distribution<double>(0.0, 1.0)(m_suspendRng) < kSuspendChance) {
                p.status = 'S';
                w.suspendedTicks =
                    kMinSuspendTicks +
                    static_cast<int>(m_suspendRng() % static_cast<uint64_t>(kSuspendTickSpread));
                p.lastUpdated = toOleDate(m_clock());
                events.push_back({PriceEvent::Kind::StatusChange, i});
                continue;
            }
        } else if (p.status == 'S') {
            // With suspensions off, a contract suspended through setStatus stays frozen until it
            // is set back.
            continue;
        }
        // A contract that is not to move, or that draws a step of zero, publishes nothing and
        // sends no event.
        if (!moves || step == 0)
            continue;
        // Keep the walk well away from zero whatever the seed.
        w.midPips = std::max(w.midPips + step, std::round(c.startMid / c.pip() * 0.5));
        publish(i);
        events.push_back({PriceEvent::Kind::Update, i});
    }
    return events;
}

void PriceEngine::setPrice(int index, double bid, double ask) {
    auto& w = m_walks[static_cast<size_t>(index)];
    auto& p = m_prices[static_cast<size_t>(index)];
    const auto& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    // The walk carries on from the given mid, but bid and ask are stored as given, without
    // rounding to a pip.
    w.midPips = std::round((bid + ask) / 2 / c.pip());
    p.bid = bid;
    p.ask = ask;
    p.highBid = std::max(p.highBid, bid);
    p.lowBid = std::min(p.lowBid, bid);
    p.highAsk = std::max(p.highAsk, ask);
    p.lowAsk = std::min(p.lowAsk, ask);
    p.lastUpdated = toOleDate(m_clock());
    ++w.sequence;
    p.quoteRef = QString("%1-%2").arg(c.code).arg(w.sequence, 8, 10, QChar('0'));
    remember(index);
}

// No event is produced here and the walk is not changed.
void PriceEngine::setStatus(int index, char status) {
    auto& p = m_prices[static_cast<size_t>(index)];
    p.status = status;
    p.lastUpdated = toOleDate(m_clock());
}

// For contract type 1, a buy deals at the ask and a sell at the bid; every other type is the
// reverse.
double PriceEngine::dealingPrice(const ContractTerms& contract, const PriceState& price, char side) {
    const bool buy = side == 'B';
    if (contract.contractType() == 1)
        return buy ? price.ask : price.bid;
    return buy ? price.bid : price.ask;
}

// Finds the quote with this reference in the contract's ring. The pointer refers to the ring slot,
// which is overwritten after kRecent more quotes for that contract.
const PriceEngine::RecentQuote* PriceEngine::recentQuote(int index, const QString& quoteRef) const {
    if (index < 0 || index >= count() || quoteRef.isEmpty())
        return nullptr;
    for (const auto& q : m_walks[static_cast<size_t>(index)].recent)
        if (q.quoteRef == quoteRef)
            return &q;
    return nullptr;
}

}  // namespace qv::demo
