// Orders as the client places and cancels them: the checks on a limit, stop or one-cancels-the-other
// request (rate, distance from the market, expiry, the position it closes, the working-order cap),
// cancellation of one order or a pair, and the expiry of day and good-till-Friday orders.
#include <algorithm>
#include <cmath>

#include "demo-server/dealing_desk.h"
#include "demo-server/desk_internal.h"

namespace qv::demo {

namespace {

// A dated expiry may be at most 10 days ahead of now.
constexpr int kMaxOrderDays = 10;

}  // namespace

// For a direct contract (type 1), a buy limit gets '<' and so fills when the market falls to it,
// while a buy stop gets '>'. A sell reverses both. For any other contract type every sign is the
// opposite.
char orderSign(int contractType, char side, char kind) {
    const bool below = (side == 'B') == (kind == 'L');
    const bool direct = contractType == 1;
    return below == direct ? '<' : '>';
}

// Returns an empty string when the request is acceptable, otherwise the first failing reason, in
// the order the checks appear.
QString DealingDesk::checkOrder(const ClientBook& b, const OrderRequest& r) const {
    const ContractTerms* c = m_catalogue.find(r.contract);
    const PriceState* p = m_prices.find(r.contract);
    if (!c || !p)
        return "Unknown contract";
    if (p->status != 'A')
        return "Contract is suspended";
    if (r.orderType != 'L' && r.orderType != 'S' && r.orderType != 'O')
        return "Invalid order type";
    if (r.side != 'B' && r.side != 'S')
        return "Invalid buy/sell code";
    // Lots must be a whole multiple of 0.1 up to 9999. For example, 1.25 gives 12.5 against 13 and
    // is rejected.
    if (!std::isfinite(r.lots) || r.lots <= 0 || r.lots > kMaxLots ||
        std::abs(r.lots * 10 - std::round(r.lots * 10)) > 1e-6)
        return "Invalid lots";
    // The rate must be a whole number of pips, with a relative tolerance for large values. With a
    // pip of 0.01, 123.456 scales to 12345.6 and fails.
    const auto decimalsOk = [&](double rate) {
        const double scaled = rate / c->pip();
        return std::isfinite(rate) && rate > 0 &&
               std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled);
    };
    if (!decimalsOk(r.rate) || (r.orderType == 'O' && !decimalsOk(r.ocoStopRate)))
        return QString("Rate must be positive with at most %1 decimals").arg(c->decimalPlace);
    const double market = PriceEngine::dealingPrice(*c, *p, r.side);
    const double least = m_catalogue.minOrderDistance(*c);
    const double most = m_catalogue.maxOrderDistance(*c);
    const double eps = c->pip() / 100;
    // Distance is measured from the side's dealing price in the direction the sign expects, and
    // must be at least least pips. most <= 0 means there is no upper limit. For example, '<' with
    // market 1.1000 and rate 1.0990 gives d = 0.0010.
    const auto distanceOk = [&](double rate, char sign) {
        const double d = sign == '<' ? market - rate : rate - market;
        return d >= least - eps && (most <= 0 || d <= most + eps);
    };
    // The main rate of an OCO request is treated as its limit leg; the stop leg is checked just
    // after with kind 'S'.
    const char kind = r.orderType == 'S' ? 'S' : 'L';
    if (!distanceOk(r.rate, orderSign(c->contractType(), r.side, kind)))
        return QString("Rate too close to or too far from the market (%1 to %2 pips)")
            .arg(least / c->pip())
            .arg(most / c->pip());
    if (r.orderType == 'O' && !distanceOk(r.ocoStopRate, orderSign(c->contractType(), r.side, 'S')))
        return "OCO stop rate too close to or too far from the market";
    const double now = toOleDate(m_clock());
    // Modes 'D' and 'G' need an expiry in (now, now + 10 days], and a non-finite date fails. Mode
    // 'C' needs no date, and any other mode is rejected.
    if (r.expiryMode == 'D' || r.expiryMode == 'G') {
        if (!std::isfinite(r.expiryDate) || r.expiryDate > now + kMaxOrderDays)
            return "Invalid expiry date";
        if (r.expiryDate <= now)
            return "Expiry time has already passed";
    } else if (r.expiryMode != 'C') {
        return "Invalid expiry mode";
    }
    // A closing order must name a position on the same contract with the opposite side, and may
    // not exceed its lots.
    if (!r.refNum.isEmpty()) {
        const auto it = std::find_if(b.positions.begin(), b.positions.end(),
                                     [&](const Position& pos) { return pos.refNum == r.refNum; });
        if (it == b.positions.end())
            return "Open position " + r.refNum + " not found";
        if (it->contract != c->code || it->side == r.side)
            return "Order does not close position " + r.refNum;
        if (r.lots > it->lots + kLotEpsilon)
            return "Lots exceed position " + r.refNum;
    }
    const auto working =
        std::count_if(b.orders.begin(), b.orders.end(), [](const Order& o) { return o.isWorking(); });
    // An OCO request counts as two orders against the cap.
    if (working + (r.orderType == 'O' ? 2 : 1) > m_limits.maxWorkingOrders)
        return "Too many working orders";
    return {};
}

DealResult DealingDesk::placeOrder(const QString& clientCode, const OrderRequest& r) {
    DealResult result;
    ClientBook* b = book(clientCode);
    if (!b) {
        result.reason = "Unknown client";
        return result;
    }
    result.reason = checkOrder(*b, r);
    if (!result.reason.isEmpty())
        return result;
    // Both lookups were already checked by checkOrder, so these dereferences hold.
    const ContractTerms& c = *m_catalogue.find(r.contract);
    const PriceState& p = *m_prices.find(r.contract);
    const double now = toOleDate(m_clock());
    const auto make = [&](char kind, double rate) {
        Order o;
        // Each order takes the next number. In an OCO pair the limit leg is numbered before the
        // stop leg.
        o.orderNum = m_nextOrder++;
        o.clientCode = b->clientCode;
        o.contract = c.code;
        o.side = r.side;
        o.lots = r.lots;
        o.rate = rate;
        o.margin = r.lots * c.marginPerLot;
        o.orderDate = now;
        o.status = "Placed";
        // A closing order is never locked.
        o.isLockTrade = r.refNum.isEmpty() && r.isLockTrade == 'Y' ? 'Y' : 'N';
        o.expiryMode = r.expiryMode;
        // Mode 'C' is stored with expiryDate 0, which expireOrders skips.
        o.expiryDate = r.expiryMode == 'C' ? 0 : r.expiryDate;
        o.orderType = kind == 'S' ? "Stop" : "Limit";
        o.clientSpread = c.spreadPips * c.pip();
        // The reference rate is the mid price when the order is placed.
        o.referenceRate = (p.bid + p.ask) / 2;
        o.ccy1Amt = r.lots * c.contractSize;
        o.ccy2Amt = r.lots * c.contractSize * rate;
        o.creator = b->clientCode;
        o.lastModifiedBy = b->clientCode;
        o.lastModifiedDate = now;
        o.closingPosition = r.refNum;
        o.triggerSign = orderSign(c.contractType(), r.side, kind);
        return o;
    };
    std::vector<Order> placed;
    if (r.orderType == 'O') {
        Order limit = make('L', r.rate);
        Order stop = make('S', r.ocoStopRate);
        // Each leg names the other, so executing or cancelling one can withdraw the other.
        limit.ocoOrderNum = stop.orderNum;
        stop.ocoOrderNum = limit.orderNum;
        placed = {limit, stop};
    } else {
        placed = {make(r.orderType, r.rate)};
    }
    for (const auto& o : placed) {
        b->orders.push_back(o);
        BookEvent e;
        e.kind = BookEvent::Kind::NewOrder;
        e.clientCode = b->clientCode;
        e.order = o;
        result.events.push_back(e);
    }
    result.accepted = true;
    return result;
}

Order* DealingDesk::findOrder(ClientBook& b, int32_t orderNum) {
    for (auto& o : b.orders)
        if (o.orderNum == orderNum)
            return &o;
    return nullptr;
}

// The order stays in the book, marked Cancelled, and the event uses the order's own client code.
void DealingDesk::cancelOrder(ClientBook& b, Order& o, const QString& remark,
                              std::vector<BookEvent>& events) {
    (void)b;
    o.status = "Cancelled";
    o.remarks = remark;
    o.lastModifiedDate = toOleDate(m_clock());
    BookEvent e;
    e.kind = BookEvent::Kind::OrderChanged;
    e.clientCode = o.clientCode;
    e.order = o;
    events.push_back(e);
}

DealResult DealingDesk::cancel(const QString& clientCode, const CancelRequest& r) {
    DealResult result;
    ClientBook* b = book(clientCode);
    if (!b) {
        result.reason = "Unknown client";
        return result;
    }
    // Only order tickets ('O') can be cancelled here.
    if (r.ticketType != 'O') {
        result.reason = "Trades cannot be cancelled; please call the dealing desk";
        return result;
    }
    Order* o = findOrder(*b, r.refCode);
    if (!o) {
        result.reason = QString("Order %1 not found").arg(r.refCode);
        return result;
    }
    if (!o->isWorking()) {
        result.reason = QString("Order %1 is %2 and cannot be cancelled").arg(r.refCode).arg(o->status);
        return result;
    }
    // An empty reason gets a default remark, and the same remark goes on both legs of a pair.
    const QString remark = r.reason.isEmpty() ? QString("Cancelled by client") : r.reason;
    o->lastModifiedBy = b->clientCode;
    cancelOrder(*b, *o, remark, result.events);
    // Cancelling one leg of a one-cancels-the-other pair withdraws the pair.
    if (o->ocoOrderNum != 0) {
        Order* partner = findOrder(*b, o->ocoOrderNum);
        if (partner && partner->isWorking()) {
            partner->lastModifiedBy = b->clientCode;
            cancelOrder(*b, *partner, remark, result.events);
        }
    }
    result.accepted = true;
    // On success the reason carries the confirmation text rather than an error.
    result.reason = QString("Order %1 cancelled").arg(r.refCode);
    return result;
}

std::vector<BookEvent> DealingDesk::expireOrders() {
    std::vector<BookEvent> events;
    const double now = toOleDate(m_clock());
    for (auto& [code, b] : m_books) {
        for (auto& o : b.orders) {
            // An order expires only if it is working, its mode is not 'C', its date is positive
            // and now has reached it.
            if (!o.isWorking() || o.expiryMode == 'C' || o.expiryDate <= 0 || now < o.expiryDate)
                continue;
            o.status = "Expired";
            o.lastModifiedBy = "SYSTEM";
            o.lastModifiedDate = now;
            BookEvent e;
            e.kind = BookEvent::Kind::OrderChanged;
            e.clientCode = b.clientCode;
            e.order = o;
            events.push_back(e);
        }
    }
    // The index is marked stale only when something expired.
    if (!events.empty())
        m_workingStale = true;
    return events;
}

}  // namespace qv::demo
