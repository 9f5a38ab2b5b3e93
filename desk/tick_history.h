// The prices of every contract since the log-on, for the tick charts: each applied price's bid, ask
// and time, at most a fixed number per contract (the oldest go first). It stands in the rate tiles'
// place among the price listeners and hands every price on to them before it keeps it, so the tiles
// see exactly what they saw before. Keeping a tick is a hash lookup and a copy of three numbers; the
// charts read the history on their own timer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "market/price_listeners.h"

namespace qv {

struct TickPoint {
    double time;  // the price's time as it came (OLE automation date)
    double bid;
    double ask;
};

// A contract's ticks, oldest first, in a ring that overwrites its oldest when full.
class TickRing {
public:
    explicit TickRing(size_t capacity) : m_capacity(capacity) {}
    void push(const TickPoint& point);
    size_t size() const { return m_points.size(); }
    size_t capacity() const { return m_capacity; }
    // 0 is the oldest kept.
    const TickPoint& at(size_t i) const { return m_points[(m_start + i) % m_points.size()]; }
    // How many ticks ever came, kept or not: a reader knows from it whether anything is new.
    uint64_t received() const { return m_received; }

private:
    size_t m_capacity;
    std::vector<TickPoint> m_points;
    size_t m_start = 0;
    uint64_t m_received = 0;
};

class TickHistory : public PriceListener {
public:
    static constexpr size_t kDefaultLimit = 3600;

    explicit TickHistory(size_t perContract = kDefaultLimit) : m_limit(perContract > 0 ? perContract : 1) {}

    // The listener whose place this takes; it hears every price first.
    void setNext(PriceListener* next) { m_next = next; }
    PriceListener* next() const { return m_next; }

    void onPriceUpdate(const PriceTick& tick) override;
    // Keeps one tick of a contract (its trimmed code).
    void record(std::string_view contract, const TickPoint& point);
    // A new log-on: the history starts again.
    void clear() { m_rings.clear(); }

    // The contract's ticks; null before its first.
    const TickRing* ticks(std::string_view contract) const;
    size_t limit() const { return m_limit; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    size_t m_limit;
    PriceListener* m_next = nullptr;
    std::unordered_map<std::string, TickRing, Hash, std::equal_to<>> m_rings;
};

}  // namespace qv
