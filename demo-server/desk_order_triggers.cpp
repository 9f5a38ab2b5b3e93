// The working orders as prices move: a new price is checked against its own contract's working
// orders (an index rebuilt only after something may have changed them), and an order it reaches is
// executed, rejected for margin or cancelled when its position is gone, withdrawing its OCO partner.
#include <algorithm>

#include "demo-server/dealing_desk.h"
#include "demo-server/desk_internal.h"

namespace qv::demo {

// A closing order whose position has gone is cancelled, and one whose position has shrunk fills
// only the lots left. Otherwise the opening lots are worked out as for a direct deal and margin is
// checked; failing margin rejects the order. On success it executes, and the events come out as
// the order change, the execution's trade and position events, a notice, and then any OCO
// partner's cancellation.
std::vector<BookEvent> DealingDesk::triggerOrder(ClientBook& b, Order& o, const PriceState& price) {
    std::vector<BookEvent> events;
    // The result of find is dereferenced unchecked, so the order's contract must be in the
    // catalogue.
    const ContractTerms& c = *m_catalogue.find(o.contract);
    const double market = PriceEngine::dealingPrice(c, price, o.side);
    const double now = toOleDate(m_clock());
    double lots = o.lots;
    if (!o.closingPosition.isEmpty()) {
        const auto it = std::find_if(b.positions.begin(), b.positions.end(),
                                     [&](const Position& p) { return p.refNum == o.closingPosition; });
        if (it == b.positions.end()) {
            o.lastModifiedBy = "SYSTEM";
            cancelOrder(b, o, "Position " + o.closingPosition + " already closed", events);
            return events;
        }
        // For example, a 5-lot order closing a position with 3 lots left executes 3.
        lots = std::min(lots, it->lots);
    }
    // A limit fills at its own rate; a stop fills at the market that reached it.
    const double rate = o.orderType == "Stop" ? market : o.rate;
    // Same netting as a direct deal: only lots beyond the opposite positions on the contract need
    // margin.
    double opening = lots;
    if (!o.closingPosition.isEmpty()) {
        opening = 0;
    } else if (o.isLockTrade != 'Y') {
        for (const auto& p : b.positions)
            if (p.contract == c.code && p.side != o.side)
                opening -= p.lots;
        opening = std::max(0.0, roundLots(opening));
    }
    o.lastModifiedBy = "SYSTEM";
    o.lastModifiedDate = now;
    if (opening * c.marginPerLot > freeMargin(b) + 1e-6) {
        o.status = "Rejected";
        o.remarks = "Insufficient margin when the price was reached";
        BookEvent e;
        e.kind = BookEvent::Kind::OrderChanged;
        e.clientCode = b.clientCode;
        e.order = o;
        events.push_back(e);
        return events;
    }
    Execution x{o.contract,        o.side,           lots,       rate,    o.isLockTrade,
                o.closingPosition, "Accepted Order", o.orderNum, "SYSTEM"};
    std::vector<BookEvent> executed;
    QString reason, touched;
    execute(b, x, executed, &reason, &touched);
    o.status = "Accepted";
    o.acceptedBy = "SYSTEM";
    o.priceHitDate = now;
    o.executionRate = rate;
    o.remarks = QString("Executed at %1").arg(rate, 0, 'f', c.decimalPlace);
    BookEvent changed;
    changed.kind = BookEvent::Kind::OrderChanged;
    changed.clientCode = b.clientCode;
    changed.order = o;
    events.push_back(changed);
    events.insert(events.end(), executed.begin(), executed.end());
    BookEvent notice;
    notice.kind = BookEvent::Kind::Notice;
    notice.clientCode = b.clientCode;
    notice.position.contract = o.contract;
    // The notice names the first position the execution touched.
    notice.position.refNum = touched;
    notice.orderNum = o.orderNum;
    events.push_back(notice);
    // The partner is withdrawn only if it is still working.
    if (o.ocoOrderNum != 0) {
        Order* partner = findOrder(b, o.ocoOrderNum);
        if (partner && partner->isWorking()) {
            partner->lastModifiedBy = "SYSTEM";
            cancelOrder(b, *partner, QString("OCO order %1 executed").arg(o.orderNum), events);
        }
    }
    return events;
}

std::vector<BookEvent> DealingDesk::onPrice(int index) {
    std::vector<BookEvent> events;
    // An out-of-range index or a contract not at status 'A' triggers nothing.
    if (index < 0 || index >= m_prices.count())
        return events;
    const PriceState& price = m_prices.price(index);
    if (price.status != 'A')
        return events;
    // The cheap per-contract check runs first; every book is scanned only when some order is
    // reached.
    if (!anyWorkingOrderReached(index, price))
        return events;
    // Triggering changes orders, so the index is marked for rebuilding on the next price.
    m_workingStale = true;
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    // A hundredth of a pip absorbs floating error in the comparison. With a pip of 0.0001, eps is
    // 1e-6.
    const double eps = c.pip() / 100;
    for (auto& [code, b] : m_books) {
        for (size_t i = 0; i < b.orders.size(); ++i) {
            Order& o = b.orders[i];
            if (!o.isWorking() || o.contract != c.code)
                continue;
            const double market = PriceEngine::dealingPrice(c, price, o.side);
            // A '<' order is reached when the market is at or below its rate, a '>' order when it
            // is at or above.
            const bool reached = o.triggerSign == '<' ? market <= o.rate + eps : market >= o.rate - eps;
            if (!reached)
                continue;
            auto fired = triggerOrder(b, o, price);
            events.insert(events.end(), fired.begin(), fired.end());
        }
        trimHistory(b);
    }
    return events;
}

// The index holds pointers into each book's orders vector, so it is valid only while those vectors
// are unchanged; m_workingStale marks when a rebuild is due.
void DealingDesk::indexWorkingOrders() {
    m_working.assign(m_catalogue.contracts().size(), {});
    for (const auto& [code, b] : m_books)
        for (const Order& o : b.orders) {
            // Working orders whose contract is not in the catalogue are left out of the index.
            const int i = o.isWorking() ? m_catalogue.indexOf(o.contract) : -1;
            if (i >= 0)
                m_working[static_cast<size_t>(i)].push_back({&o});
        }
    m_workingStale = false;
}

bool DealingDesk::anyWorkingOrderReached(int index, const PriceState& price) {
    if (m_workingStale) {
        // What a price used to do for every book: keep the history within its limits.
        for (auto& [code, b] : m_books)
            trimHistory(b);
        // The index is rebuilt lazily on the next price, after trimming, so it reflects the books
        // as trimming leaves them.
        indexWorkingOrders();
    }
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    const double eps = c.pip() / 100;
    // Returns on the first reached order; nothing is changed here.
    for (const WorkingOrder& w : m_working[static_cast<size_t>(index)]) {
        const Order& o = *w.order;
        const double market = PriceEngine::dealingPrice(c, price, o.side);
        if (o.triggerSign == '<' ? market <= o.rate + eps : market >= o.rate - eps)
            return true;
    }
    return false;
}

}  // namespace qv::demo
