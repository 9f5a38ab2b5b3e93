// The books the demo server opens with: an empty book per account, an opening deposit for each,
// and for the first account a history made up from the seed (round trips on earlier days, open
// positions carried over, working orders including a one-cancels-the-other pair) so the terminal
// has something to show at the first log-on.
#include <QDateTime>
#include <cmath>
#include <random>

#include "demo-server/dealing_desk.h"
#include "demo-server/desk_internal.h"

namespace qv::demo {

// Every account first gets an empty book, so each one exists before any seeding. The first account
// in the store's order is then given the made-up history, and every other account gets a single
// opening deposit.
void DealingDesk::openBooks(uint64_t seed) {
    m_workingStale = true;
    m_books.clear();
    for (const auto& a : m_accounts.accounts()) {
        ClientBook& b = m_books[a.clientCode];
        b.clientCode = a.clientCode;
    }
    // Which account counts as first follows the order of m_accounts.accounts().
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
        // The reference is m_nextRef modulo 10000, padded to four digits; for example, 12345 gives
        // "DEP2345".
        b.cash.push_back({day, QString("DEP%1").arg(m_nextRef % 10000, 4, 10, QChar('0')), "", a.currency,
                          a.openingBalance, day});
        // This entry is dated 20 weekdays back and is not realized, so figures() counts it in the
        // previous balance.
        b.ledger.push_back({day, a.currency, a.openingBalance, false});
    }
}

void DealingDesk::seedStartingBook(ClientBook& b, uint64_t seed) {
    // The generator is keyed by both the seed and the client code. Every draw below comes from it
    // in a fixed order, so moving or adding a uniform() call changes the whole history that
    // follows.
    std::mt19937_64 rng(seed ^ qHash(b.clientCode));
    const auto uniform = [&] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    const AccountInfo* info = m_accounts.find(b.clientCode);
    // When the account is missing, USD and 100000 are used.
    const QString ccy = info ? info->currency : QString("USD");
    const double opening = info ? info->openingBalance : 100000;
    const QDate today = tradingDate();
    const auto [endHour, endMinute] = m_catalogue.dayEnd();

    const auto at = [](const QDate& day, int hour, int minute) {
        return toOleDate(QDateTime(day, QTime(hour, minute)));
    };
    // An unknown contract code falls back to the first contract in the catalogue.
    const auto contractIndex = [&](const QString& code) {
        const int i = m_catalogue.indexOf(code);
        return i >= 0 ? i : 0;
    };
    const auto terms = [&](int i) -> const ContractTerms& {
        return m_catalogue.contracts()[static_cast<size_t>(i)];
    };
    const auto mid = [&](int i) { return (m_prices.price(i).bid + m_prices.price(i).ask) / 2; };
    // This is the mid moved by the given pips and snapped to a whole pip. For example, mid
    // 1.08437, pip 0.0001 and -90 pips give (1.08437 - 0.009) / 0.0001 = 10753.7, which rounds to
    // 10754, or 1.0754.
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

    // Each call takes the next trade number and stamps the entry at 17 minutes past the given
    // hour. The trade date is the whole day, and the amounts in both currencies come from the lots
    // and the rate.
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
    // This books a realized P/L in the account currency to the ledger and adds a liquidation; the
    // stored positions are not touched. For a type-1 buy of 2 lots opened at 1.0850 and closed at
    // 1.0870 with a contract size of 100000, P/L is 2 × 0.0020 × 100000 = 400 in the second
    // currency. Other contract types take the difference of the reciprocals of the rates.
    const auto realize =
        [&](int i, char side, double lots, double openRate, double closeRate, const QDate& day) {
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
    // Each order takes the next order number. Its reference rate is the current mid, and its
    // trigger sign comes from orderSign, with 'S' for Stop and 'L' for every other type.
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
    // One second before the day's end on the next calendar day; for example, with a day end of
    // 04:00, an order placed on Monday expires on Tuesday at 03:59:59.
    const auto dayOrderExpiry = [&](const QDate& day) {
        return toOleDate(QDateTime(day.addDays(1), dayEnd).addSecs(-1));
    };

    // History: three round trips on earlier days, one of them from an executed order, plus a
    // cancelled and an expired order.
    const int roundTrip[] = {contractIndex("EURUSD"), contractIndex("USDJPY"), contractIndex("GBPUSD")};
    // The trades open 9, 7 and 5 weekdays back and close on the next weekday. Lots run from 1 to 3
    // and the open is within ±60 pips of the mid.
    for (int k = 0; k < 3; ++k) {
        const int i = roundTrip[k];
        const QDate openDay = addWeekdays(today, -(9 - 2 * k));
        const QDate closeDay = addWeekdays(openDay, 1);
        const char side = uniform() < 0.5 ? 'B' : 'S';
        const double lots = 1 + std::floor(uniform() * 3);
        const double openRate = near(i, (uniform() - 0.5) * 120);
        // The move runs from -28 to +52 pips. It is applied in the position's favour, so a
        // positive move is a profit.
        const double move = std::round((uniform() - 0.35) * 80);
        const double closeRate = openRate + move * terms(i).pip() * (side == 'B' ? 1 : -1);
        int32_t order = 0;
        // Only the second round trip, in USDJPY, opens through an executed day limit order, whose
        // number is recorded on the opening trade.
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
        // The closing trade is on the opposite side at 15:17, marked SQUARE.
        recordTrade(i, side == 'B' ? 'S' : 'B', lots, closeRate, closeDay, 15, "Direct Dealing", 0, "SQUARE");
        realize(i, side, lots, openRate, closeRate, closeDay);
    }
    {
        const int i = contractIndex("EURUSD");
        const QDate day = addWeekdays(today, -5);
        // A good-till-date buy limit 90 pips below the mid, placed five weekdays back and expiring
        // three calendar days later at 03:59.
        Order o = makeOrder(i, 'B', 1, near(i, -90), "Limit", 'G', at(day, 10, 5), at(day.addDays(3), 3, 59),
                            "Cancelled");
        o.remarks = "Client Cancal";
        b.orders.push_back(o);
        const int j = contractIndex("AUDUSD");
        const QDate day2 = addWeekdays(today, -6);
        Order e = makeOrder(j, 'S', 2, near(j, 70), "Limit", 'D', at(day2, 14, 40), dayOrderExpiry(day2),
                            "Expired");
        // The expired order was last modified by SYSTEM at its expiry time.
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
    // These positions are 3, 2 and 1 weekdays old; the GBPUSD position below is opened today with
    // daysAgo 0.
    carry("XAUUSD", 'B', 1, -800, 3);
    carry("USDJPY", 'S', 1, 40, 2);
    carry("EURUSD", 'B', 2, -35, 1);

    // Today: a round trip in AUDUSD and a new GBPUSD position.
    {
        const int i = contractIndex("AUDUSD");
        const double buy = near(i, -15), sell = near(i, 5);
        recordTrade(i, 'B', 2, buy, today, 9, "Direct Dealing", 0, "OPEN");
        recordTrade(i, 'S', 2, sell, today, 9, "Direct Dealing", 0, "SQUARE");
        // Because this round trip is realized today, figures() reports it under realized P/L and
        // the day's liquidations.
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
        // This finds the first Saturday whose day end is still after now. On a Saturday past the
        // day end, the loop moves on to the next Saturday.
        while (saturday.dayOfWeek() != 6 || toOleDate(QDateTime(saturday, QTime(endHour, endMinute))) <= now)
            saturday = saturday.addDays(1);
        const double gtf = toOleDate(QDateTime(saturday, QTime(endHour, endMinute)).addSecs(-1));
        Order limit = makeOrder(g, 'B', 1, near(g, -60), "Limit", 'G', now, gtf, "Placed");
        Order stop = makeOrder(g, 'B', 1, near(g, 60), "Stop", 'G', now, gtf, "Placed");
        // The two orders name each other, and both close the GBPUSD sell position: a buy limit 60
        // pips below the mid and a buy stop 60 pips above it.
        limit.ocoOrderNum = stop.orderNum;
        stop.ocoOrderNum = limit.orderNum;
        limit.closingPosition = gbpRef;
        stop.closingPosition = gbpRef;
        b.orders.push_back(limit);
        b.orders.push_back(stop);
        const int x = contractIndex("XAUUSD");
        // A gold sell limit 1500 pips above the mid, with expiry mode 'C' and an expiry date of 0.
        b.orders.push_back(makeOrder(x, 'S', 1, near(x, 1500), "Limit", 'C', now, 0, "Placed"));
    }
}

}  // namespace qv::demo
