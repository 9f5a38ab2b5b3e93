#include "demo-server/dealing_desk.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace qv::demo {

namespace {

constexpr double kLotEpsilon = 1e-9;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMaxLots = 9999;
constexpr double kDealerQuoteLifeSeconds = 120;
constexpr int kMaxOrderDays = 10;

double roundLots(double lots) {
    return std::round(lots * 1e9) / 1e9;
}

QDate addWeekdays(QDate day, int n) {
    const int step = n < 0 ? -1 : 1;
    for (int left = std::abs(n); left > 0;) {
        day = day.addDays(step);
        if (day.dayOfWeek() <= 5)
            --left;
    }
    return day;
}

PriceState quotePrice(double bid, double ask) {
    PriceState p;
    p.bid = bid;
    p.ask = ask;
    return p;
}

}  // namespace

char orderSign(int contractType, char side, char kind) {
    const bool below = (side == 'B') == (kind == 'L');
    const bool direct = contractType == 1;
    return below == direct ? '<' : '>';
}

DealingDesk::DealingDesk(const ContractCatalogue& catalogue, const PriceEngine& prices,
                         const AccountStore& accounts, ServerClock clock, DealingLimits limits)
    : m_catalogue(catalogue),
      m_prices(prices),
      m_accounts(accounts),
      m_clock(std::move(clock)),
      m_limits(limits) {}

void DealingDesk::openBooks(uint64_t seed) {
    m_workingStale = true;
    m_books.clear();
    for (const auto& a : m_accounts.accounts()) {
        ClientBook& b = m_books[a.clientCode];
        b.clientCode = a.clientCode;
    }
    bool first = true;
    for (const auto& a : m_accounts.accounts()) {
        ClientBook& b = m_books[a.clientCode];
        if (first) {
            seedStartingBook(b, seed);
            first = false;
            continue;
        }
        // The other accounts start with their opening deposit only.
        const QDate day = addWeekdays(tradingDate(), -20);
        b.cash.push_back({day, QString("DEP%1").arg(m_nextRef % 10000, 4, 10, QChar('0')), "", a.currency,
                          a.openingBalance, day});
        b.ledger.push_back({day, a.currency, a.openingBalance, false});
    }
}

ClientBook* DealingDesk::book(const QString& clientCode) {
    m_workingStale = true;  // the caller may change its orders
    const auto it = m_books.find(clientCode.trimmed());
    return it == m_books.end() ? nullptr : &it->second;
}

const ClientBook* DealingDesk::book(const QString& clientCode) const {
    const auto it = m_books.find(clientCode.trimmed());
    return it == m_books.end() ? nullptr : &it->second;
}

QString DealingDesk::accountCurrency(const QString& clientCode) const {
    const AccountInfo* a = m_accounts.find(clientCode);
    return a ? a->currency : QString("USD");
}

QDate DealingDesk::tradingDate(const QDateTime& when) const {
    const auto [hour, minute] = m_catalogue.dayEnd();
    (void)minute;
    return when.time().hour() < hour ? when.date().addDays(-1) : when.date();
}

QDate DealingDesk::valueDate(const QDate& tradeDate) const {
    return addWeekdays(tradeDate, 2);
}

double DealingDesk::floatingPL(const Position& pos, double* closingPrice) const {
    const ContractTerms* c = m_catalogue.find(pos.contract);
    const PriceState* p = m_prices.find(pos.contract);
    if (!c || !p)
        return 0;
    const bool direct = c->contractType() == 1;
    const bool buy = pos.side == 'B';
    const double close = direct ? (buy ? p->bid : p->ask) : (buy ? p->ask : p->bid);
    if (closingPrice)
        *closingPrice = close;
    double first = buy ? pos.rate : close;
    double second = buy ? close : pos.rate;
    if (!direct) {
        if (first == 0 || second == 0)
            return 0;
        first = 1 / first;
        second = 1 / second;
    }
    double pl = std::abs(pos.lots) * ((second - first) * c->contractSize);
    if (c->tradingCcy.trimmed() == "2" && close != 0)
        pl = c->notationCode.trimmed() == "1" ? pl * close : pl / close;
    return pl;
}

double DealingDesk::toAccountCurrency(double amount, const QString& ccy, const QString& account) const {
    if (ccy == account)
        return amount;
    for (int i = 0; i < m_prices.count(); ++i) {
        const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(i)];
        const PriceState& p = m_prices.price(i);
        const double mid = (p.bid + p.ask) / 2;
        if (mid <= 0)
            continue;
        const bool direct = c.contractType() == 1;
        if (c.ccy1 == ccy && c.ccy2 == account)
            return direct ? amount * mid : amount / mid;
        if (c.ccy1 == account && c.ccy2 == ccy)
            return direct ? amount / mid : amount * mid;
    }
    return amount;
}

double DealingDesk::freeMargin(const ClientBook& b) const {
    const QString ccy = accountCurrency(b.clientCode);
    double balance = 0;
    for (const auto& e : b.ledger)
        balance += toAccountCurrency(e.amount, e.currency, ccy);
    double floating = 0, margin = 0;
    for (const auto& pos : b.positions) {
        const ContractTerms* c = m_catalogue.find(pos.contract);
        floating += toAccountCurrency(floatingPL(pos, nullptr), c ? c->ccy2 : ccy, ccy);
        margin += std::abs(pos.lots) * (c ? c->marginPerLot : 0);
    }
    return balance + floating - margin;
}

// ---- Deals ---------------------------------------------------------------------------------

bool DealingDesk::rateAcceptable(const QString& clientCode, int index, const TradeRequest& r,
                                 QString* reason) const {
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    const PriceState& p = m_prices.price(index);
    const double halfPip = c.pip() / 2;
    const double tolerance = std::max(m_limits.slippagePips, 3 * c.volatilityPips) * c.pip() + halfPip;
    if (std::abs(r.rate - PriceEngine::dealingPrice(c, p, r.side)) <= tolerance)
        return true;
    const double now = toOleDate(m_clock());
    if (const auto* q = m_prices.recentQuote(index, r.quoteRef)) {
        const double life = std::min(10.0, m_catalogue.parameter("RollingPriceOutTime", "8").toDouble()) + 5;
        if ((now - q->when) * kSecondsPerDay <= life &&
            std::abs(r.rate - PriceEngine::dealingPrice(c, quotePrice(q->bid, q->ask), r.side)) <= halfPip)
            return true;
    }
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
        opening = 0;
    } else if (lock == 'N') {
        for (const auto& p : b->positions)
            if (p.contract == c.code && p.side != r.side)
                opening -= p.lots;
        opening = std::max(0.0, roundLots(opening));
    }
    if (!rateAcceptable(clientCode, index, r, &result.reason))
        return result;
    if (opening * c.marginPerLot > freeMargin(*b) + 1e-6) {
        result.reason = "Insufficient margin";
        return result;
    }
    Execution x{c.code, r.side, r.lots, r.rate, lock, r.refNum, "Direct Dealing", 0, "AUTO"};
    QString touched;
    result.accepted = execute(*b, x, result.events, &result.reason, &touched);
    trimHistory(*b);
    return result;
}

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
    if (!x.refNum.isEmpty()) {
        for (size_t i = 0; i < b.positions.size(); ++i) {
            if (b.positions[i].refNum == x.refNum) {
                *touchedRef = x.refNum;
                closePart(b, i, std::min(remaining, b.positions[i].lots), x.rate, positionEvents);
                remaining = 0;
                closed = true;
                break;
            }
        }
    } else if (x.isLockTrade != 'Y') {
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
    t.tradeDate = toOleDate(tradingDate(now));
    t.valueDate = toOleDate(valueDate(tradingDate(now)));
    t.referenceRate = (p->bid + p->ask) / 2;
    t.ccy1Amt = x.lots * c->contractSize;
    t.ccy2Amt = x.lots * c->contractSize * x.rate;
    t.acceptedBy = x.acceptedBy;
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
    b.ledger.push_back({day, ccy, pl, true});
    b.liquidations.push_back({pos.contract, pos.side == 'B' ? lots : -lots, pos.rate, rate, pl, c->ccy2,
                              plInCcy2, toOleDate(day)});

    BookEvent removed;
    removed.kind = BookEvent::Kind::PositionRemoved;
    removed.clientCode = b.clientCode;
    removed.position = pos;
    events.push_back(removed);

    pos.lots = roundLots(pos.lots - lots);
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
    pos.floatingPL = floatingPL(pos, &pos.currentRate);
    b.positions.push_back(pos);
    return pos;
}

// ---- Orders --------------------------------------------------------------------------------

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
    if (!std::isfinite(r.lots) || r.lots <= 0 || r.lots > kMaxLots ||
        std::abs(r.lots * 10 - std::round(r.lots * 10)) > 1e-6)
        return "Invalid lots";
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
    const auto distanceOk = [&](double rate, char sign) {
        const double d = sign == '<' ? market - rate : rate - market;
        return d >= least - eps && (most <= 0 || d <= most + eps);
    };
    const char kind = r.orderType == 'S' ? 'S' : 'L';
    if (!distanceOk(r.rate, orderSign(c->contractType(), r.side, kind)))
        return QString("Rate too close to or too far from the market (%1 to %2 pips)")
            .arg(least / c->pip())
            .arg(most / c->pip());
    if (r.orderType == 'O' && !distanceOk(r.ocoStopRate, orderSign(c->contractType(), r.side, 'S')))
        return "OCO stop rate too close to or too far from the market";
    const double now = toOleDate(m_clock());
    if (r.expiryMode == 'D' || r.expiryMode == 'G') {
        if (!std::isfinite(r.expiryDate) || r.expiryDate > now + kMaxOrderDays)
            return "Invalid expiry date";
        if (r.expiryDate <= now)
            return "Expiry time has already passed";
    } else if (r.expiryMode != 'C') {
        return "Invalid expiry mode";
    }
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
    const ContractTerms& c = *m_catalogue.find(r.contract);
    const PriceState& p = *m_prices.find(r.contract);
    const double now = toOleDate(m_clock());
    const auto make = [&](char kind, double rate) {
        Order o;
        o.orderNum = m_nextOrder++;
        o.clientCode = b->clientCode;
        o.contract = c.code;
        o.side = r.side;
        o.lots = r.lots;
        o.rate = rate;
        o.margin = r.lots * c.marginPerLot;
        o.orderDate = now;
        o.status = "Placed";
        o.isLockTrade = r.refNum.isEmpty() && r.isLockTrade == 'Y' ? 'Y' : 'N';
        o.expiryMode = r.expiryMode;
        o.expiryDate = r.expiryMode == 'C' ? 0 : r.expiryDate;
        o.orderType = kind == 'S' ? "Stop" : "Limit";
        o.clientSpread = c.spreadPips * c.pip();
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
    result.reason = QString("Order %1 cancelled").arg(r.refCode);
    return result;
}

std::vector<BookEvent> DealingDesk::triggerOrder(ClientBook& b, Order& o, const PriceState& price) {
    std::vector<BookEvent> events;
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
        lots = std::min(lots, it->lots);
    }
    // A limit fills at its own rate; a stop fills at the market that reached it.
    const double rate = o.orderType == "Stop" ? market : o.rate;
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
    notice.position.refNum = touched;
    notice.orderNum = o.orderNum;
    events.push_back(notice);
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
    if (index < 0 || index >= m_prices.count())
        return events;
    const PriceState& price = m_prices.price(index);
    if (price.status != 'A')
        return events;
    if (!anyWorkingOrderReached(index, price))
        return events;
    m_workingStale = true;
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    const double eps = c.pip() / 100;
    for (auto& [code, b] : m_books) {
        for (size_t i = 0; i < b.orders.size(); ++i) {
            Order& o = b.orders[i];
            if (!o.isWorking() || o.contract != c.code)
                continue;
            const double market = PriceEngine::dealingPrice(c, price, o.side);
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

void DealingDesk::indexWorkingOrders() {
    m_working.assign(m_catalogue.contracts().size(), {});
    for (const auto& [code, b] : m_books)
        for (const Order& o : b.orders) {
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
        indexWorkingOrders();
    }
    const ContractTerms& c = m_catalogue.contracts()[static_cast<size_t>(index)];
    const double eps = c.pip() / 100;
    for (const WorkingOrder& w : m_working[static_cast<size_t>(index)]) {
        const Order& o = *w.order;
        const double market = PriceEngine::dealingPrice(c, price, o.side);
        if (o.triggerSign == '<' ? market <= o.rate + eps : market >= o.rate - eps)
            return true;
    }
    return false;
}

std::vector<BookEvent> DealingDesk::expireOrders() {
    std::vector<BookEvent> events;
    const double now = toOleDate(m_clock());
    for (auto& [code, b] : m_books) {
        for (auto& o : b.orders) {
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
    if (!events.empty())
        m_workingStale = true;
    return events;
}

void DealingDesk::trimHistory(ClientBook& b) {
    if (b.trades.size() > m_limits.maxHistory)
        b.trades.erase(b.trades.begin(), b.trades.begin() + static_cast<std::ptrdiff_t>(b.trades.size() / 4));
    if (b.liquidations.size() > m_limits.maxHistory)
        b.liquidations.erase(b.liquidations.begin(),
                             b.liquidations.begin() + static_cast<std::ptrdiff_t>(b.liquidations.size() / 4));
    if (b.orders.size() > m_limits.maxHistory) {
        size_t drop = b.orders.size() / 4;
        std::erase_if(b.orders, [&](const Order& o) { return !o.isWorking() && drop > 0 && drop-- > 0; });
    }
    if (b.ledger.size() > m_limits.maxHistory) {
        // Old entries fold into one carried balance per currency.
        std::map<QString, double> carried;
        const size_t fold = b.ledger.size() / 2;
        for (size_t i = 0; i < fold; ++i)
            carried[b.ledger[i].currency] += b.ledger[i].amount;
        const QDate day = b.ledger[fold - 1].date;
        b.ledger.erase(b.ledger.begin(), b.ledger.begin() + static_cast<std::ptrdiff_t>(fold));
        for (const auto& [ccy, amount] : carried)
            b.ledger.insert(b.ledger.begin(), {day, ccy, amount, false});
    }
}

// ---- Dealer quotes -------------------------------------------------------------------------

void DealingDesk::recordDealerQuote(const QString& clientCode, const QString& contract, double bid,
                                    double ask) {
    if (m_dealerQuotes.size() > 10000)
        m_dealerQuotes.clear();
    m_dealerQuotes[{clientCode.trimmed(), contract.trimmed()}] = {bid, ask, toOleDate(m_clock())};
}

void DealingDesk::withdrawDealerQuote(const QString& clientCode, const QString& contract) {
    m_dealerQuotes.erase({clientCode.trimmed(), contract.trimmed()});
}

// ---- Lists ---------------------------------------------------------------------------------

std::vector<Trade> DealingDesk::activeTrades(const QString& clientCode) const {
    std::vector<Trade> out;
    const ClientBook* b = book(clientCode);
    if (!b)
        return out;
    const double today = toOleDate(tradingDate());
    for (const auto& t : b->trades)
        if (t.tradeDate >= today)
            out.push_back(t);
    return out;
}

std::vector<Order> DealingDesk::activeOrders(const QString& clientCode) const {
    std::vector<Order> out;
    if (const ClientBook* b = book(clientCode))
        for (const auto& o : b->orders)
            if (o.isWorking())
                out.push_back(o);
    return out;
}

std::vector<Position> DealingDesk::openPositions(const QString& clientCode) const {
    std::vector<Position> out;
    if (const ClientBook* b = book(clientCode)) {
        for (Position p : b->positions) {
            p.floatingPL = floatingPL(p, &p.currentRate);
            out.push_back(p);
        }
    }
    return out;
}

std::vector<Order> DealingDesk::inactiveOrders(const QString& clientCode, double fromOle,
                                               double toOle) const {
    std::vector<Order> out;
    const double from = std::floor(fromOle), to = std::floor(toOle) + 1;
    if (const ClientBook* b = book(clientCode))
        for (const auto& o : b->orders)
            if (!o.isWorking() && o.orderDate >= from && o.orderDate < to)
                out.push_back(o);
    return out;
}

std::vector<Trade> DealingDesk::inactiveTrades(const QString& clientCode, double fromOle,
                                               double toOle) const {
    std::vector<Trade> out;
    const double from = std::floor(fromOle), to = std::floor(toOle) + 1;
    const double today = toOleDate(tradingDate());
    if (const ClientBook* b = book(clientCode))
        for (const auto& t : b->trades)
            if (t.tradeDate < today && t.tradeDate >= from && t.tradeDate < to)
                out.push_back(t);
    return out;
}

// ---- Enquiry -------------------------------------------------------------------------------

AccountFigures DealingDesk::figures(const QString& clientCode) const {
    AccountFigures f;
    const ClientBook* b = book(clientCode);
    const AccountInfo* info = m_accounts.find(clientCode);
    if (!b || !info)
        return f;
    const QString ccy = info->currency;
    const QDate today = tradingDate();
    const double todayOle = toOleDate(today);

    double previous = 0, deposits = 0, realized = 0;
    std::map<QString, CurrencyBalanceRecord> byCcy;
    byCcy[ccy].currency = ccy;
    for (const auto& e : b->ledger) {
        auto& row = byCcy[e.currency];
        row.currency = e.currency;
        const double inAccount = toAccountCurrency(e.amount, e.currency, ccy);
        if (e.date < today) {
            row.opening += e.amount;
            previous += inAccount;
        } else if (e.realized) {
            row.realizedPL += e.amount;
            realized += inAccount;
        } else {
            row.deposit += e.amount;
            deposits += inAccount;
        }
    }

    double floating = 0, initial = 0, exposure = 0;
    for (const auto& pos : b->positions) {
        const ContractTerms* c = m_catalogue.find(pos.contract);
        if (!c)
            continue;
        double closePrice = 0;
        const double plCcy2 = floatingPL(pos, &closePrice);
        const double pl = toAccountCurrency(plCcy2, c->ccy2, ccy);
        floating += pl;
        initial += pos.lots * c->marginPerLot;
        exposure += std::abs(toAccountCurrency(pos.lots * c->contractSize, c->ccy1, ccy));
        OutstandingRecord o;
        o.contract = pos.contract;
        o.ref = pos.refNum;
        o.lots = pos.side == 'B' ? pos.lots : -pos.lots;
        o.rate = pos.rate;
        o.reveal = closePrice;
        o.profitLoss = pl;
        o.recordDate = pos.tradeDate;
        f.outstanding.push_back(o);
    }

    const double balance = previous + deposits + realized;
    const double equity = balance + floating;
    AccountRecord& a = f.account;
    a.clientCode = info->clientCode;
    a.name = info->name;
    a.idNumber = info->idNumber;
    a.telephone = info->telephone;
    a.suspend = 'N';
    a.balance = balance;
    a.currency = ccy;
    a.profitLoss = floating;
    a.equity = equity;
    a.initialMargin = initial;
    a.maintenanceMargin = initial * 0.75;
    a.freeMargin = equity - initial;
    a.availableFund = std::min(balance, equity) - initial;
    a.previousEquity = previous;
    a.exposure = exposure;

    for (auto& [code, row] : byCcy) {
        row.closing = row.opening + row.deposit + row.realizedPL;
        if (code == ccy) {
            row.floatingPL = floating;
            row.initialMargin = initial;
            row.maintenanceMargin = initial * 0.75;
        }
        row.equity = row.closing + row.floatingPL;
        row.marginStatus = row.initialMargin > 0 ? row.equity / row.initialMargin * 100 : 0;
        f.balances.push_back(row);
    }
    // The account currency first.
    std::stable_partition(f.balances.begin(), f.balances.end(),
                          [&](const CurrencyBalanceRecord& r) { return r.currency == ccy; });

    for (const auto& t : b->trades)
        if (t.tradeDate >= todayOle)
            f.dayTrades.push_back(
                {t.contract, QString::number(t.tradeNum), t.side == 'B' ? t.lots : -t.lots, t.rate});
    for (const auto& l : b->liquidations)
        if (l.tradeDate >= todayOle)
            f.liquidations.push_back({l.contract, l.lots, l.openRate, l.closeRate, l.profitLoss});
    f.cash = b->cash;
    return f;
}

// ---- The starting book ---------------------------------------------------------------------

void DealingDesk::seedStartingBook(ClientBook& b, uint64_t seed) {
    std::mt19937_64 rng(seed ^ qHash(b.clientCode));
    const auto uniform = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    const AccountInfo* info = m_accounts.find(b.clientCode);
    const QString ccy = info ? info->currency : QString("USD");
    const double opening = info ? info->openingBalance : 100000;
    const QDate today = tradingDate();
    const auto [endHour, endMinute] = m_catalogue.dayEnd();

    const auto at = [](const QDate& day, int hour, int minute) {
        return toOleDate(QDateTime(day, QTime(hour, minute)));
    };
    const auto contractIndex = [&](const QString& code) {
        const int i = m_catalogue.indexOf(code);
        return i >= 0 ? i : 0;
    };
    const auto terms = [&](int i) -> const ContractTerms& {
        return m_catalogue.contracts()[static_cast<size_t>(i)];
    };
    const auto mid = [&](int i) { return (m_prices.price(i).bid + m_prices.price(i).ask) / 2; };
    const auto near = [&](int i, double pips) {
        const ContractTerms& c = terms(i);
        return std::round((mid(i) + pips * c.pip()) / c.pip()) * c.pip();
    };

    // Cash that makes up the opening balance.
    const struct {
        int days;
        double share;
        const char* ref;
        const char* cheque;
    } cash[] = {
        {-30, 0.7, "DEP0001", "CHQ310455"}, {-12, 0.4, "DEP0002", "CHQ310871"}, {-4, -0.1, "WDL0003", ""}};
    for (const auto& m : cash) {
        const QDate day = addWeekdays(today, m.days);
        b.cash.push_back({day, m.ref, m.cheque, ccy, opening * m.share, addWeekdays(day, 1)});
        b.ledger.push_back({day, ccy, opening * m.share, false});
    }

    const auto recordTrade = [&](int i, char side, double lots, double rate, const QDate& day, int hour,
                                 const QString& type, int32_t order, const QString& openSquare) {
        const ContractTerms& c = terms(i);
        Trade t;
        t.tradeNum = m_nextTrade++;
        t.clientCode = b.clientCode;
        t.contract = c.code;
        t.side = side;
        t.lots = lots;
        t.executedLots = lots;
        t.rate = rate;
        t.margin = lots * c.marginPerLot;
        t.entryDate = at(day, hour, 17);
        t.isLockTrade = 'N';
        t.tradeType = type;
        t.clientSpread = c.spreadPips * c.pip();
        t.relatedOrderNum = order;
        t.tradeDate = toOleDate(day);
        t.valueDate = toOleDate(valueDate(day));
        t.referenceRate = rate;
        t.ccy1Amt = lots * c.contractSize;
        t.ccy2Amt = lots * c.contractSize * rate;
        t.acceptedBy = type == "Accepted Order" ? "SYSTEM" : "AUTO";
        t.openSquare = openSquare;
        b.trades.push_back(t);
    };
    const auto realize = [&](int i, char side, double lots, double openRate, double closeRate,
                             const QDate& day) {
        const ContractTerms& c = terms(i);
        Position p;
        p.contract = c.code;
        p.side = side;
        p.lots = lots;
        p.rate = openRate;
        double first = side == 'B' ? openRate : closeRate, second = side == 'B' ? closeRate : openRate;
        if (c.contractType() != 1) {
            first = 1 / first;
            second = 1 / second;
        }
        const double inCcy2 = lots * (second - first) * c.contractSize;
        const double pl = toAccountCurrency(inCcy2, c.ccy2, ccy);
        b.ledger.push_back({day, ccy, pl, true});
        b.liquidations.push_back(
            {c.code, side == 'B' ? lots : -lots, openRate, closeRate, pl, c.ccy2, inCcy2, toOleDate(day)});
    };
    const auto makeOrder = [&](int i, char side, double lots, double rate, const QString& type,
                               char expiryMode, double placed, double expiry, const QString& status) {
        const ContractTerms& c = terms(i);
        Order o;
        o.orderNum = m_nextOrder++;
        o.clientCode = b.clientCode;
        o.contract = c.code;
        o.side = side;
        o.lots = lots;
        o.rate = rate;
        o.margin = lots * c.marginPerLot;
        o.orderDate = placed;
        o.status = status;
        o.isLockTrade = 'N';
        o.expiryMode = expiryMode;
        o.expiryDate = expiry;
        o.orderType = type;
        o.clientSpread = c.spreadPips * c.pip();
        o.referenceRate = mid(i);
        o.ccy1Amt = lots * c.contractSize;
        o.ccy2Amt = lots * c.contractSize * rate;
        o.creator = b.clientCode;
        o.lastModifiedBy = b.clientCode;
        o.lastModifiedDate = placed;
        o.triggerSign = orderSign(c.contractType(), side, type == "Stop" ? 'S' : 'L');
        return o;
    };
    // The day's end is captured as a time: clang before 16 cannot capture a structured binding.
    const QTime dayEnd(endHour, endMinute);
    const auto dayOrderExpiry = [&](const QDate& day) {
        return toOleDate(QDateTime(day.addDays(1), dayEnd).addSecs(-1));
    };

    // History: three round trips on earlier days, one of them from an executed order, plus a
    // cancelled and an expired order.
    const int roundTrip[] = {contractIndex("EURUSD"), contractIndex("USDJPY"), contractIndex("GBPUSD")};
    for (int k = 0; k < 3; ++k) {
        const int i = roundTrip[k];
        const QDate openDay = addWeekdays(today, -(9 - 2 * k));
        const QDate closeDay = addWeekdays(openDay, 1);
        const char side = uniform() < 0.5 ? 'B' : 'S';
        const double lots = 1 + std::floor(uniform() * 3);
        const double openRate = near(i, (uniform() - 0.5) * 120);
        const double move = std::round((uniform() - 0.35) * 80);
        const double closeRate = openRate + move * terms(i).pip() * (side == 'B' ? 1 : -1);
        int32_t order = 0;
        if (k == 1) {
            Order o = makeOrder(i, side, lots, openRate, "Limit", 'D', at(openDay, 9, 30),
                                dayOrderExpiry(openDay), "Accepted");
            o.priceHitDate = at(openDay, 11, 2);
            o.executionRate = openRate;
            o.acceptedBy = "SYSTEM";
            o.remarks = "Executed";
            order = o.orderNum;
            b.orders.push_back(o);
        }
        recordTrade(i, side, lots, openRate, openDay, 11, order ? "Accepted Order" : "Direct Dealing", order,
                    "OPEN");
        recordTrade(i, side == 'B' ? 'S' : 'B', lots, closeRate, closeDay, 15, "Direct Dealing", 0, "SQUARE");
        realize(i, side, lots, openRate, closeRate, closeDay);
    }
    {
        const int i = contractIndex("EURUSD");
        const QDate day = addWeekdays(today, -5);
        Order o = makeOrder(i, 'B', 1, near(i, -90), "Limit", 'G', at(day, 10, 5), at(day.addDays(3), 3, 59),
                            "Cancelled");
        o.remarks = "Client Cancal";
        b.orders.push_back(o);
        const int j = contractIndex("AUDUSD");
        const QDate day2 = addWeekdays(today, -6);
        Order e = makeOrder(j, 'S', 2, near(j, 70), "Limit", 'D', at(day2, 14, 40), dayOrderExpiry(day2),
                            "Expired");
        e.lastModifiedBy = "SYSTEM";
        e.lastModifiedDate = e.expiryDate;
        b.orders.push_back(e);
    }

    // Open positions carried from earlier days.
    const auto carry = [&](const QString& code, char side, double lots, double pips, int daysAgo) {
        const int i = contractIndex(code);
        const QDate day = addWeekdays(today, -daysAgo);
        const double rate = near(i, pips + std::round((uniform() - 0.5) * 10));
        recordTrade(i, side, lots, rate, day, 10, "Direct Dealing", 0, "OPEN");
        Position p;
        p.refNum = nextRef();
        p.clientCode = b.clientCode;
        p.contract = terms(i).code;
        p.side = side;
        p.lots = lots;
        p.rate = rate;
        p.tradeDate = day;
        p.valueDate = valueDate(day);
        b.positions.push_back(p);
        return p.refNum;
    };
    carry("XAUUSD", 'B', 1, -800, 3);
    carry("USDJPY", 'S', 1, 40, 2);
    carry("EURUSD", 'B', 2, -35, 1);

    // Today: a round trip in AUDUSD and a new GBPUSD position.
    {
        const int i = contractIndex("AUDUSD");
        const double buy = near(i, -15), sell = near(i, 5);
        recordTrade(i, 'B', 2, buy, today, 9, "Direct Dealing", 0, "OPEN");
        recordTrade(i, 'S', 2, sell, today, 9, "Direct Dealing", 0, "SQUARE");
        realize(i, 'B', 2, buy, sell, today);
    }
    const QString gbpRef = carry("GBPUSD", 'S', 1, 10, 0);

    // Working orders: a day limit, an OCO pair that closes the GBPUSD position and a standing
    // limit on gold.
    const double now = toOleDate(m_clock());
    {
        const int i = contractIndex("EURUSD");
        b.orders.push_back(
            makeOrder(i, 'B', 1, near(i, -80), "Limit", 'D', now, dayOrderExpiry(today), "Placed"));
        const int g = contractIndex("GBPUSD");
        // Good till the end of Friday's trading day, which closes early on Saturday; on a weekend
        // that is next week's.
        QDate saturday = today;
        while (saturday.dayOfWeek() != 6 || toOleDate(QDateTime(saturday, QTime(endHour, endMinute))) <= now)
            saturday = saturday.addDays(1);
        const double gtf = toOleDate(QDateTime(saturday, QTime(endHour, endMinute)).addSecs(-1));
        Order limit = makeOrder(g, 'B', 1, near(g, -60), "Limit", 'G', now, gtf, "Placed");
        Order stop = makeOrder(g, 'B', 1, near(g, 60), "Stop", 'G', now, gtf, "Placed");
        limit.ocoOrderNum = stop.orderNum;
        stop.ocoOrderNum = limit.orderNum;
        limit.closingPosition = gbpRef;
        stop.closingPosition = gbpRef;
        b.orders.push_back(limit);
        b.orders.push_back(stop);
        const int x = contractIndex("XAUUSD");
        b.orders.push_back(makeOrder(x, 'S', 1, near(x, 1500), "Limit", 'C', now, 0, "Placed"));
    }
}

}  // namespace qv::demo
