// The desk's common ground: its books by client, the trading and value dates, and the valuation
// every rule leans on (floating profit or loss, currency conversion, free margin), with the history
// limits that keep a book's size bounded. The rules themselves live in desk_*.cpp by request kind.
#include "demo-server/dealing_desk.h"

#include <cmath>
#include <map>
#include <utility>

#include "demo-server/desk_internal.h"

namespace qv::demo {

DealingDesk::DealingDesk(const ContractCatalogue& catalogue, const PriceEngine& prices,
                         const AccountStore& accounts, ServerClock clock, DealingLimits limits)
    : m_catalogue(catalogue),
      m_prices(prices),
      m_accounts(accounts),
      m_clock(std::move(clock)),
      m_limits(limits) {}

ClientBook* DealingDesk::book(const QString& clientCode) {
    m_workingStale = true;  // the caller may change its orders
    const auto it = m_books.find(clientCode.trimmed());
    return it == m_books.end() ? nullptr : &it->second;
}

// The const lookup leaves m_workingStale alone, because no order can change through it.
const ClientBook* DealingDesk::book(const QString& clientCode) const {
    const auto it = m_books.find(clientCode.trimmed());
    return it == m_books.end() ? nullptr : &it->second;
}

QString DealingDesk::accountCurrency(const QString& clientCode) const {
    const AccountInfo* a = m_accounts.find(clientCode);
    // A client with no account record is valued in USD.
    return a ? a->currency : QString("USD");
}

QDate DealingDesk::tradingDate(const QDateTime& when) const {
    const auto [hour, minute] = m_catalogue.dayEnd();
    (void)minute;
    // Only the hour is compared and the minute ignored. With day end 04:00, 03:59 on the 10th
    // belongs to the 9th, while 04:00 belongs to the 10th.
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
    // When contractType() is 1, a long closes at the bid and a short at the ask; otherwise the
    // reverse. An unknown contract or price yields 0.
    const bool direct = c->contractType() == 1;
    const bool buy = pos.side == 'B';
    const double close = direct ? (buy ? p->bid : p->ask) : (buy ? p->ask : p->bid);
    if (closingPrice)
        *closingPrice = close;
    double first = buy ? pos.rate : close;
    double second = buy ? close : pos.rate;
    // For the other type, both rates are replaced by their reciprocals before subtracting; a zero
    // rate gives 0 rather than dividing.
    if (!direct) {
        if (first == 0 || second == 0)
            return 0;
        first = 1 / first;
        second = 1 / second;
    }
    // Long 2 lots at 1.0850 with the bid at 1.0860 and size 100000: 2 * (1.0860 - 1.0850) * 100000
    // = 200.
    double pl = std::abs(pos.lots) * ((second - first) * c->contractSize);
    // With trading code "2" the amount is multiplied by the closing price when the notation code
    // is "1", and divided by it otherwise.
    if (c->tradingCcy.trimmed() == "2" && close != 0)
        pl = c->notationCode.trimmed() == "1" ? pl * close : pl / close;
    return pl;
}

double DealingDesk::toAccountCurrency(double amount, const QString& ccy, const QString& account) const {
    if (ccy == account)
        return amount;
    // Contract i of the catalogue is paired with price i of the engine. The first contract whose
    // two currencies are the pair, in either order, converts at its mid: 100 EUR into USD through
    // direct EURUSD at mid 1.0850 gives 108.50. With no such contract the amount comes back
    // unchanged.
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
        // A position whose contract is not in the catalogue adds no margin and its P/L is taken as
        // already in the account currency.
        margin += std::abs(pos.lots) * (c ? c->marginPerLot : 0);
    }
    return balance + floating - margin;
}

void DealingDesk::trimHistory(ClientBook& b) {
    // Each list over the limit loses its oldest quarter: 20001 trades drop 5000.
    if (b.trades.size() > m_limits.maxHistory)
        b.trades.erase(b.trades.begin(), b.trades.begin() + static_cast<std::ptrdiff_t>(b.trades.size() / 4));
    if (b.liquidations.size() > m_limits.maxHistory)
        b.liquidations.erase(b.liquidations.begin(),
                             b.liquidations.begin() + static_cast<std::ptrdiff_t>(b.liquidations.size() / 4));
    if (b.orders.size() > m_limits.maxHistory) {
        size_t drop = b.orders.size() / 4;
        // Up to a quarter are removed, taken from the first non-working orders in list order, so
        // working orders are never removed.
        std::erase_if(b.orders, [&](const Order& o) { return !o.isWorking() && drop > 0 && drop-- > 0; });
    }
    if (b.ledger.size() > m_limits.maxHistory) {
        // Old entries fold into one carried balance per currency.
        std::map<QString, double> carried;
        // Half the entries fold. Each currency's sum is reinserted at the front with the last
        // folded entry's date and marked not realised. The balance per currency stays the same.
        const size_t fold = b.ledger.size() / 2;
        for (size_t i = 0; i < fold; ++i)
            carried[b.ledger[i].currency] += b.ledger[i].amount;
        const QDate day = b.ledger[fold - 1].date;
        b.ledger.erase(b.ledger.begin(), b.ledger.begin() + static_cast<std::ptrdiff_t>(fold));
        for (const auto& [ccy, amount] : carried)
            b.ledger.insert(b.ledger.begin(), {day, ccy, amount, false});
    }
}

}  // namespace qv::demo
