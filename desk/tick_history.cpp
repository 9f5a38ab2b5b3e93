/*
 * Keeps each contract's ticks in a TickRing made at its first tick with the history's limit.
 * onPriceUpdate hands the price to the next listener first, then keeps the stored record's time,
 * bid and ask when the tick carries one.
 */
#include "desk/tick_history.h"

namespace qv {

void TickRing::push(const TickPoint& point) {
    ++m_received;
    if (m_points.size() < m_capacity) {
        m_points.push_back(point);
        return;
    }
    // When the ring is full, the oldest slot is overwritten and the start moves on to the next
    // oldest.
    m_points[m_start] = point;
    m_start = (m_start + 1) % m_points.size();
}

void TickHistory::onPriceUpdate(const PriceTick& tick) {
    if (m_next)
        m_next->onPriceUpdate(tick);
    if (tick.stored)
        record(tick.contract, {tick.stored->LastUpdated(), tick.stored->Bid(), tick.stored->Ask()});
}

void TickHistory::record(std::string_view contract, const TickPoint& point) {
    auto it = m_rings.find(contract);
    if (it == m_rings.end())
        it = m_rings.emplace(std::string(contract), TickRing(m_limit)).first;
    it->second.push(point);
}

const TickRing* TickHistory::ticks(std::string_view contract) const {
    const auto it = m_rings.find(contract);
    return it == m_rings.end() ? nullptr : &it->second;
}

}  // namespace qv
