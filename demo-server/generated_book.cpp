// The large books the demo server makes up for --generate-account: enough trades, orders and open
// positions to measure how the terminal loads and follows a big account, from the seed alone so no
// data file is needed and every run sees the same book.
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <random>

#include "demo-server/dealing_desk.h"

namespace qv::demo {

namespace {

// Steps back one calendar day at a time and counts only Monday to Friday; for example, Monday with
// n = 1 gives the previous Friday. An n of 0 or less returns the day unchanged.
QDate weekdaysBefore(QDate day, int n) {
    while (n > 0) {
        day = day.addDays(-1);
        if (day.dayOfWeek() <= 5)
            --n;
    }
    return day;
}

}  // namespace

void DealingDesk::generateBook(const GeneratedAccount& account, uint64_t seed) {
    // The account's existing book is replaced whole, whatever it held.
    m_workingStale = true;
    ClientBook& b = m_books[account.clientCode];
    b = ClientBook{};
    b.clientCode = account.clientCode;
    const auto& contracts = m_catalogue.contracts();
    // With no contracts, the book stays empty apart from the client code.
    if (contracts.empty())
        return;
    // The extra constant keeps this stream apart from the starting book's for the same seed and
    // client. The order of the draws below fixes the book, so adding or moving a uniform() call
    // changes everything after it.
    std::mt19937_64 rng(seed ^ qHash(account.clientCode) ^ 0x5DEECE66DULL);
    const auto uniform = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    const QString ccy = accountCurrency(account.clientCode);
    const QDate today = tradingDate();
    const double now = toOleDate(m_clock());
    const double todayOle = toOleDate(today);
    const auto mid = [&](size_t i) {
        const PriceState& p = m_prices.price(static_cast<int>(i));
        return (p.bid + p.ask) / 2;
    };
    const auto near = [&](size_t i, double pips) {
        const double pip = contracts[i].pip();
        return std::round((mid(i) + pips * pip) / pip) * pip;
    };
    const auto sideOf = [&] { return uniform() < 0.5 ? 'B' : 'S'; };

    // One 10,000,000 deposit in the account currency, 30 weekdays back, so it counts as previous
    // balance.
    const QDate funded = weekdaysBefore(today, 30);
    b.cash.push_back({funded, "DEP0001", "CHQ900001", ccy, 10000000, funded});
    b.ledger.push_back({funded, ccy, 10000000, false});

    // Positions cycle through the contracts in catalogue order and are dated 1 to 5 weekdays back
    // in turn. Each has 1 to 5 lots and an open rate within ±100 pips of the mid.
    for (int k = 0; k < account.positions; ++k) {
        const size_t i = static_cast<size_t>(k) % contracts.size();
        const QDate day = weekdaysBefore(today, 1 + k % 5);
        Position p;
        p.refNum = nextRef();
        p.clientCode = b.clientCode;
        p.contract = contracts[i].code;
        p.side = sideOf();
        p.lots = 1 + std::floor(uniform() * 5);
        p.rate = near(i, std::round((uniform() - 0.5) * 200));
        p.tradeDate = day;
        p.valueDate = valueDate(day);
        b.positions.push_back(p);
    }

    b.trades.reserve(static_cast<size_t>(account.trades));
    // Every trade is dated today, so all of them are active. The trades alternate between OPEN and
    // SQUARE without matching any stored position.
    for (int k = 0; k < account.trades; ++k) {
        const size_t i = static_cast<size_t>(k) % contracts.size();
        const ContractTerms& c = contracts[i];
        Trade t;
        t.tradeNum = m_nextTrade++;
        t.clientCode = b.clientCode;
        t.contract = c.code;
        t.side = sideOf();
        t.lots = 1 + std::floor(uniform() * 5);
        t.executedLots = t.lots;
        t.rate = near(i, std::round((uniform() - 0.5) * 100));
        t.margin = t.lots * c.marginPerLot;
        // Spread over the trading day so far, oldest first.
        t.entryDate = todayOle + (now - todayOle) * (k + 1) / (account.trades + 1);
        t.isLockTrade = 'N';
        t.tradeType = "Direct Dealing";
        t.clientSpread = c.spreadPips * c.pip();
        t.tradeDate = todayOle;
        t.valueDate = toOleDate(valueDate(today));
        t.referenceRate = t.rate;
        t.ccy1Amt = t.lots * c.contractSize;
        t.ccy2Amt = t.lots * c.contractSize * t.rate;
        t.acceptedBy = "AUTO";
        t.openSquare = k % 2 == 0 ? "OPEN" : "SQUARE";
        b.trades.push_back(t);
    }

    static const char* const kFinished[] = {"Cancelled", "Expired", "Accepted"};
    b.orders.reserve(static_cast<size_t>(account.orders));
    for (int k = 0; k < account.orders; ++k) {
        const size_t i = static_cast<size_t>(k) % contracts.size();
        const ContractTerms& c = contracts[i];
        // Even-numbered orders are working. Odd ones cycle through the finished statuses by (k /
        // 2) % 3: k = 1 is Cancelled, 3 is Expired, 5 is Accepted and 7 is Cancelled again.
        const bool working = k % 2 == 0;
        Order o;
        o.orderNum = m_nextOrder++;
        o.clientCode = b.clientCode;
        o.contract = c.code;
        o.side = sideOf();
        o.lots = 1 + std::floor(uniform() * 5);
        o.orderType = uniform() < 0.5 ? "Limit" : "Stop";
        // Working orders stay far enough from the market (hundreds of the walk's steps) that a run
        // of prices does not reach them.
        o.triggerSign = orderSign(c.contractType(), o.side, o.orderType == "Stop" ? 'S' : 'L');
        const double distance =
            std::max({double(c.minOrderPips), 300.0, 200 * c.volatilityPips}) + std::round(uniform() * 500);
        // The offset is negative when the trigger sign is '<' and positive otherwise.
        o.rate = near(i, o.triggerSign == '<' ? -distance : distance);
        o.margin = o.lots * c.marginPerLot;
        // Order times are spread evenly over today up to now, the same way as the trades.
        o.orderDate = todayOle + (now - todayOle) * (k + 1) / (account.orders + 1);
        o.status = working ? "Placed" : kFinished[(k / 2) % 3];
        o.isLockTrade = 'N';
        o.expiryMode = 'C';
        o.clientSpread = c.spreadPips * c.pip();
        o.referenceRate = mid(i);
        o.ccy1Amt = o.lots * c.contractSize;
        o.ccy2Amt = o.lots * c.contractSize * o.rate;
        o.creator = b.clientCode;
        o.lastModifiedBy = working ? b.clientCode : QString("SYSTEM");
        o.lastModifiedDate = o.orderDate;
        // Accepted orders count as executed at their own rate, at the time they were placed.
        if (o.status == "Accepted") {
            o.executionRate = o.rate;
            o.priceHitDate = o.orderDate;
            o.acceptedBy = "SYSTEM";
            o.remarks = "Executed";
        } else if (o.status == "Cancelled") {
            o.remarks = "Client Cancal";
        }
        b.orders.push_back(o);
    }
}

}  // namespace qv::demo
