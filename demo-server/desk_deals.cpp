// Direct deals: the checks on a deal request (the client's position, the rate against the market,
// a recent rolling quote or a dealer's quote, the margin) before the position keeping carries it
// out, and the dealers' two-way prices that a deal may be struck at.
#include <algorithm>
#include <cmath>

#include "demo-server/dealing_desk.h"
#include "demo-server/desk_internal.h"

namespace qv::demo {

namespace {

// OLE dates count in days, so a difference is multiplied by this to give seconds.
constexpr double kSecondsPerDay = 86400.0;
// A dealer's quote can be dealt on for 120 seconds after it was recorded.
constexpr double kDealerQuoteLifeSeconds = 120;

// Only bid and ask are set, so a stored quote can be passed to dealingPrice like a live price.
PriceState quotePrice(double bid, double ask) {
    PriceState p;
    p.bid = bid;
    p.ask = ask;
    return p;
}

}  // namespace

// A rate passes on any one of three tests, in this order: within tolerance of the live dealing
// price; within half a pip of a fresh rolling quote named by quoteRef; or within half a pip of
// this client's dealer quote for the contract, if under 120 s old. If none passes, the reason is
// set and false is returned.
bool DealingDesk::rateAcceptable(const QString& clientCode, int index, const TradeRequest& r,
                                 QString* reason) const {
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    const PriceState& p = m_prices.price(index);
    const double halfPip = c.pip() / 2;
    // Example with pip 0.0001, slippage 2 and volatility 1.5 pips: max(2, 4.5) = 4.5 pips, so the
    // tolerance is 0.00045 + 0.00005 = 0.0005.
    const double tolerance = std::max(m_limits.slippagePips, 3 * c.volatilityPips) * c.pip() + halfPip;
    if (std::abs(r.rate - PriceEngine::dealingPrice(c, p, r.side)) <= tolerance)
        return true;
    const double now = toOleDate(m_clock());
    if (const auto* q = m_prices.recentQuote(index, r.quoteRef)) {
        // The parameter defaults to "8", is capped at 10 and then has 5 added: 13 s by default and
        // 15 s at most. A non-numeric value reads as 0, giving 5 s.
        const double life = std::min(10.0, m_catalogue.parameter("RollingPriceOutTime", "8").toDouble()) + 5;
        if ((now - q->when) * kSecondsPerDay <= life &&
            std::abs(r.rate - PriceEngine::dealingPrice(c, quotePrice(q->bid, q->ask), r.side)) <= halfPip)
            return true;
    }
    // Keyed by the trimmed client code and the contract code, the same key recordDealerQuote uses.
    const auto dq = m_dealerQuotes.find({clientCode.trimmed(), c.code});
    if (dq != m_dealerQuotes.end() && (now - dq->second.when) * kSecondsPerDay <= kDealerQuoteLifeSeconds &&
        std::abs(r.rate - PriceEngine::dealingPrice(c, quotePrice(dq->second.bid, dq->second.ask), r.side)) <=
            halfPip)
        return true;
    *reason = "Price has changed, please request again";
    return false;
}

DealResult DealingDesk::deal(const QString& clientCode, const TradeRequest& r) {
    DealResult result;
    ClientBook* b = book(clientCode);
    const int index = m_prices.indexOf(r.contract);
    if (!b) {
        result.reason = "Unknown client";
        return result;
    }
    if (index < 0) {
        result.reason = "Unknown contract";
        return result;
    }
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    // Only status 'A' can be dealt.
    if (m_prices.price(index).status != 'A') {
        result.reason = "Contract is suspended";
        return result;
    }
    if (r.side != 'B' && r.side != 'S') {
        result.reason = "Invalid buy/sell code";
        return result;
    }
    if (!std::isfinite(r.lots) || r.lots <= 0 || r.lots > kMaxLots) {
        result.reason = "Invalid lots";
        return result;
    }
    if (!std::isfinite(r.rate) || r.rate <= 0) {
        result.reason = "Invalid rate";
        return result;
    }
    // Any value other than 'Y' counts as not locked.
    const char lock = r.isLockTrade == 'Y' ? 'Y' : 'N';
    double opening = r.lots;
    if (!r.refNum.isEmpty()) {
        const auto it = std::find_if(b->positions.begin(), b->positions.end(),
                                     [&](const Position& p) { return p.refNum == r.refNum; });
        if (it == b->positions.end()) {
            result.reason = "Open position " + r.refNum + " not found";
            return result;
        }
        if (it->contract != c.code) {
            result.reason = "Position " + r.refNum + " is not of " + c.code;
            return result;
        }
        if (it->side == r.side) {
            result.reason = "Deal does not close position " + r.refNum;
            return result;
        }
        if (r.lots > it->lots + kLotEpsilon) {
            result.reason = "Lots exceed position " + r.refNum;
            return result;
        }
        // Closing a named position opens nothing, so it needs no margin.
        opening = 0;
    } else if (lock == 'N') {
        for (const auto& p : b->positions)
            if (p.contract == c.code && p.side != r.side)
                opening -= p.lots;
        opening = std::max(0.0, roundLots(opening));
    }
    if (!rateAcceptable(clientCode, index, r, &result.reason))
        return result;
    // Only the lots that would open need margin. The 1e-6 lets a deal that uses exactly the free
    // margin pass despite rounding.
    if (opening * c.marginPerLot > freeMargin(*b) + 1e-6) {
        result.reason = "Insufficient margin";
        return result;
    }
    Execution x{c.code, r.side, r.lots, r.rate, lock, r.refNum, "Direct Dealing", 0, "AUTO"};
    QString touched;
    result.accepted = execute(*b, x, result.events, &result.reason, &touched);
    // The history is trimmed after every execution attempt, successful or not.
    trimHistory(*b);
    return result;
}

void DealingDesk::recordDealerQuote(const QString& clientCode, const QString& contract, double bid,
                                    double ask) {
    // Once the map exceeds 10000 entries it is emptied, which drops every outstanding dealer quote
    // at once.
    if (m_dealerQuotes.size() > 10000)
        m_dealerQuotes.clear();
    // A new quote replaces any earlier one for the same client and contract and is stamped with
    // the current time.
    m_dealerQuotes[{clientCode.trimmed(), contract.trimmed()}] = {bid, ask, toOleDate(m_clock())};
}

void DealingDesk::withdrawDealerQuote(const QString& clientCode, const QString& contract) {
    m_dealerQuotes.erase({clientCode.trimmed(), contract.trimmed()});
}

}  // namespace qv::demo
