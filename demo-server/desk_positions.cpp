// Position keeping: an execution, from a deal or a triggered order, nets against the client's
// opposite positions oldest first (or closes the one named, or opens apart when locked), realises
// the profit or loss of what it closes and records the trade.
#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "demo-server/dealing_desk.h"
#include "demo-server/desk_internal.h"

namespace qv::demo {

// There are three paths. A named reference closes that position, partly if fewer lots are given.
// An unlocked execution nets against opposite positions in book order. A locked one nets nothing.
// Any lots left over open a new position. The trade is recorded, and NewTrade is emitted before
// the position events. Returns false only for an unknown contract. touchedRef is filled only while
// empty, so callers pass an empty string.
bool DealingDesk::execute(ClientBook& b, const Execution& x, std::vector<BookEvent>& events, QString* reason,
                          QString* touchedRef) {
    const ContractTerms* c = m_catalogue.find(x.contract);
    const PriceState* p = m_prices.find(x.contract);
    if (!c || !p) {
        *reason = "Unknown contract";
        return false;
    }
    std::vector<BookEvent> positionEvents;
    double remaining = x.lots;
    bool closed = false;
    // If the named reference is not found the loop ends with remaining unchanged and the full lots
    // open a new position; callers check that the reference exists first.
    if (!x.refNum.isEmpty()) {
        for (size_t i = 0; i < b.positions.size(); ++i) {
            if (b.positions[i].refNum == x.refNum) {
                *touchedRef = x.refNum;
                // At most the position's lots are closed and remaining becomes 0, so callers keep
                // the lots within the position.
                closePart(b, i, std::min(remaining, b.positions[i].lots), x.rate, positionEvents);
                remaining = 0;
                closed = true;
                break;
            }
        }
    } else if (x.isLockTrade != 'Y') {
        // i advances only past a position that survives. A fully closed one is erased by
        // closePart, and the next sits at i. For example, selling 5 against buys of 3 then 4
        // closes the 3, then 2 of the 4, leaving 0.
        for (size_t i = 0; i < b.positions.size() && remaining > kLotEpsilon;) {
            Position& pos = b.positions[i];
            if (pos.contract != x.contract || pos.side == x.side) {
                ++i;
                continue;
            }
            const double part = std::min(remaining, pos.lots);
            const bool whole = part >= pos.lots - kLotEpsilon;
            if (touchedRef->isEmpty())
                *touchedRef = pos.refNum;
            closePart(b, i, part, x.rate, positionEvents);
            // Rounding stops floating residue from leaving a phantom sliver that would open a tiny
            // position.
            remaining = roundLots(remaining - part);
            closed = true;
            if (!whole)
                ++i;
        }
    }
    if (remaining > kLotEpsilon) {
        const Position opened = openPosition(b, x.contract, x.side, remaining, x.rate);
        if (touchedRef->isEmpty())
            *touchedRef = opened.refNum;
        BookEvent e;
        e.kind = BookEvent::Kind::PositionOpened;
        e.clientCode = b.clientCode;
        e.position = opened;
        positionEvents.push_back(e);
    }

    const QDateTime now = m_clock();
    Trade t;
    t.tradeNum = m_nextTrade++;
    t.clientCode = b.clientCode;
    t.contract = x.contract;
    t.side = x.side;
    t.lots = x.lots;
    t.executedLots = x.lots;
    t.rate = x.rate;
    t.margin = x.lots * c->marginPerLot;
    t.entryDate = toOleDate(now);
    t.status = "Executed";
    t.isLockTrade = x.isLockTrade;
    t.tradeType = x.tradeType;
    t.clientSpread = c->spreadPips * c->pip();
    t.relatedOrderNum = x.relatedOrder;
    // The trade date and value date both derive from the trading date of the execution time.
    t.tradeDate = toOleDate(tradingDate(now));
    t.valueDate = toOleDate(valueDate(tradingDate(now)));
    t.referenceRate = (p->bid + p->ask) / 2;
    t.ccy1Amt = x.lots * c->contractSize;
    t.ccy2Amt = x.lots * c->contractSize * x.rate;
    t.acceptedBy = x.acceptedBy;
    // OPEN means nothing was closed, SQUARE means everything was closed, and OPEN/SQ means some
    // was closed and the rest opened.
    t.openSquare = !closed ? "OPEN" : (remaining > kLotEpsilon ? "OPEN/SQ" : "SQUARE");
    b.trades.push_back(t);

    BookEvent te;
    te.kind = BookEvent::Kind::NewTrade;
    te.clientCode = b.clientCode;
    te.trade = t;
    events.push_back(te);
    // Removals first, so that a partly closed position that comes back under its own reference is
    // added after it left the terminal's table.
    std::stable_partition(positionEvents.begin(), positionEvents.end(),
                          [](const BookEvent& e) { return e.kind == BookEvent::Kind::PositionRemoved; });
    events.insert(events.end(), positionEvents.begin(), positionEvents.end());
    return true;
}

// Realised P/L uses the floating formula at the closing rate. For a direct contract bought at
// 1.1000 and closed at 1.1050, 2 lots of 100000 give 2 × 0.0050 × 100000 = 1000 in ccy2. For other
// contract types both rates are replaced by their reciprocals first.
void DealingDesk::closePart(ClientBook& b, size_t index, double lots, double rate,
                            std::vector<BookEvent>& events) {
    Position& pos = b.positions[index];
    const ContractTerms* c = m_catalogue.find(pos.contract);
    const QString ccy = accountCurrency(b.clientCode);
    // The realised figure is the floating formula at the closing rate.
    const bool direct = c->contractType() == 1;
    double first = pos.side == 'B' ? pos.rate : rate;
    double second = pos.side == 'B' ? rate : pos.rate;
    if (!direct) {
        first = 1 / first;
        second = 1 / second;
    }
    const double plInCcy2 = lots * (second - first) * c->contractSize;
    const double pl = toAccountCurrency(plInCcy2, c->ccy2, ccy);
    const QDate day = tradingDate();
    // The ledger gets the figure in the account currency. The liquidation stores signed lots
    // (negative for a sold position), both rates, and the P/L in both currencies.
    b.ledger.push_back({day, ccy, pl, true});
    b.liquidations.push_back({pos.contract, pos.side == 'B' ? lots : -lots, pos.rate, rate, pl, c->ccy2,
                              plInCcy2, toOleDate(day)});

    // The removal carries the position as it was before the reduction.
    BookEvent removed;
    removed.kind = BookEvent::Kind::PositionRemoved;
    removed.clientCode = b.clientCode;
    removed.position = pos;
    events.push_back(removed);

    pos.lots = roundLots(pos.lots - lots);
    // A remainder is re-announced under the same reference. Otherwise the position is erased,
    // which shifts later indices down by one; execute's loop allows for this.
    if (pos.lots > kLotEpsilon) {
        BookEvent again;
        again.kind = BookEvent::Kind::PositionOpened;
        again.clientCode = b.clientCode;
        again.position = pos;
        events.push_back(again);
    } else {
        b.positions.erase(b.positions.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

Position DealingDesk::openPosition(ClientBook& b, const QString& contract, char side, double lots,
                                   double rate) {
    Position pos;
    pos.refNum = nextRef();
    pos.clientCode = b.clientCode;
    pos.contract = contract;
    pos.side = side;
    pos.lots = lots;
    pos.rate = rate;
    pos.tradeDate = tradingDate();
    pos.valueDate = valueDate(pos.tradeDate);
    pos.currentRate = rate;
    // The current rate starts at the opening rate, and floatingPL may update it through the
    // pointer.
    pos.floatingPL = floatingPL(pos, &pos.currentRate);
    b.positions.push_back(pos);
    return pos;
}

}  // namespace qv::demo
