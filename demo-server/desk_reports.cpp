// The desk's answers to enquiries: the trade, order and position lists of the initial load and of the
// history searches, and the account figures (balances by currency, margins, the day's trades and
// liquidations, the outstanding positions at the current price).
#include <algorithm>
#include <cmath>
#include <map>

#include "demo-server/dealing_desk.h"

namespace qv::demo {

// Only trades whose trade date is on or after the trading date count as active; earlier ones are
// answered by inactiveTrades. A client with no book gets an empty list.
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

// Working orders of any date are returned; finished ones are left to inactiveOrders.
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
        // Each position is copied, so the floating P/L and the current rate written here never
        // reach the stored book.
        for (Position p : b->positions) {
            // floatingPL returns the P/L and writes the closing rate it used through the pointer,
            // which fills currentRate.
            p.floatingPL = floatingPL(p, &p.currentRate);
            out.push_back(p);
        }
    }
    return out;
}

std::vector<Order> DealingDesk::inactiveOrders(const QString& clientCode, double fromOle,
                                               double toOle) const {
    std::vector<Order> out;
    // The range is widened to whole days: the start is floored and the end is the floored end plus
    // one, taken as exclusive. For example, fromOle 45000.6 and toOle 45002.3 give 45000 to 45003,
    // which covers every time on days 45000 through 45002.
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
    // Today's trades are left out even when the range covers today, so a trade shows up either
    // here or in activeTrades, not in both.
    const double today = toOleDate(tradingDate());
    if (const ClientBook* b = book(clientCode))
        for (const auto& t : b->trades)
            if (t.tradeDate < today && t.tradeDate >= from && t.tradeDate < to)
                out.push_back(t);
    return out;
}

AccountFigures DealingDesk::figures(const QString& clientCode) const {
    AccountFigures f;
    const ClientBook* b = book(clientCode);
    const AccountInfo* info = m_accounts.find(clientCode);
    // Both a book and the account's details are needed; without either, default-constructed
    // figures are returned.
    if (!b || !info)
        return f;
    const QString ccy = info->currency;
    const QDate today = tradingDate();
    const double todayOle = toOleDate(today);

    // These totals are in the account currency. The rows in byCcy keep each entry in its own
    // currency.
    double previous = 0, deposits = 0, realized = 0;
    std::map<QString, CurrencyBalanceRecord> byCcy;
    // The account currency gets a row even when its ledger is empty.
    byCcy[ccy].currency = ccy;
    for (const auto& e : b->ledger) {
        auto& row = byCcy[e.currency];
        row.currency = e.currency;
        const double inAccount = toAccountCurrency(e.amount, e.currency, ccy);
        // Entries dated before the trading date make the opening or previous balance. From the
        // trading date on, realized entries go to realizedPL and all others, deposits and
        // withdrawals alike, go to deposit.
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
        // A position whose contract is not in the catalogue is skipped completely: it adds nothing
        // to floating P/L, margin or exposure, and it does not appear in outstanding.
        const ContractTerms* c = m_catalogue.find(pos.contract);
        if (!c)
            continue;
        double closePrice = 0;
        const double plCcy2 = floatingPL(pos, &closePrice);
        const double pl = toAccountCurrency(plCcy2, c->ccy2, ccy);
        floating += pl;
        // Initial margin is lots times marginPerLot and is not converted to the account currency.
        initial += pos.lots * c->marginPerLot;
        // Exposure is the absolute first-currency notional converted to the account currency, so
        // short positions add to it as well.
        exposure += std::abs(toAccountCurrency(pos.lots * c->contractSize, c->ccy1, ccy));
        OutstandingRecord o;
        o.contract = pos.contract;
        o.ref = pos.refNum;
        // Sells are reported with negative lots.
        o.lots = pos.side == 'B' ? pos.lots : -pos.lots;
        o.rate = pos.rate;
        o.reveal = closePrice;
        o.profitLoss = pl;
        o.recordDate = pos.tradeDate;
        f.outstanding.push_back(o);
    }

    // For example, previous 100000, deposits 0, realized 250 and floating -400 give balance 100250
    // and equity 99850. With 5000 of initial margin, free margin is 94850 and availableFund is
    // min(100250, 99850) - 5000 = 94850.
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
    // Taking the lower of balance and equity means an unrealized gain never raises the available
    // fund.
    a.availableFund = std::min(balance, equity) - initial;
    a.previousEquity = previous;
    a.exposure = exposure;

    // The map yields rows in currency-code order, and the partition below moves the account
    // currency to the front while keeping the others in that order. Only the account-currency row
    // carries the floating P/L and margins, so every other row has equity equal to its closing
    // figure and a margin status of 0.
    for (auto& [code, row] : byCcy) {
        row.closing = row.opening + row.deposit + row.realizedPL;
        if (code == ccy) {
            row.floatingPL = floating;
            row.initialMargin = initial;
            row.maintenanceMargin = initial * 0.75;
        }
        row.equity = row.closing + row.floatingPL;
        // Equity as a percentage of initial margin, or 0 when there is no margin. For example,
        // 99850 / 5000 × 100 = 1997.
        row.marginStatus = row.initialMargin > 0 ? row.equity / row.initialMargin * 100 : 0;
        f.balances.push_back(row);
    }
    // The account currency first.
    std::stable_partition(f.balances.begin(), f.balances.end(),
                          [&](const CurrencyBalanceRecord& r) { return r.currency == ccy; });

    // Only today's trades and liquidations are listed; the trade number is sent as text and sells
    // have negative lots.
    for (const auto& t : b->trades)
        if (t.tradeDate >= todayOle)
            f.dayTrades.push_back(
                {t.contract, QString::number(t.tradeNum), t.side == 'B' ? t.lots : -t.lots, t.rate});
    for (const auto& l : b->liquidations)
        if (l.tradeDate >= todayOle)
            f.liquidations.push_back({l.contract, l.lots, l.openRate, l.closeRate, l.profitLoss});
    // All cash movements are copied, whatever their date.
    f.cash = b->cash;
    return f;
}

}  // namespace qv::demo
