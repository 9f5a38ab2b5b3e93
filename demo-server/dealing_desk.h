// The demo house's dealing rules over every client's book: deals with netting and partial closes,
// limit, stop and one-cancels-the-other orders that trigger on the price, expiry, cancellation,
// history searches and the account figures of the enquiry. Plain classes without sockets: the
// session turns requests into calls here and the returned events into messages; tests call it
// directly. The member functions are spread over dealing_desk.cpp and desk_*.cpp by request kind.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "demo-server/account_store.h"
#include "demo-server/contract_catalogue.h"
#include "demo-server/price_engine.h"
#include "demo-server/server_options.h"
#include "demo-server/server_types.h"
#include "demo-server/wire_messages.h"

namespace qv::demo {

// Something in a client's book changed; every session of that client is told.
struct BookEvent {
    enum class Kind { NewTrade, NewOrder, OrderChanged, PositionOpened, PositionRemoved, Notice };
    Kind kind = Kind::NewTrade;
    QString clientCode;
    Trade trade;
    Order order;
    Position position;     // PositionOpened; PositionRemoved and Notice use refNum and contract
    int32_t orderNum = 0;  // Notice
};

struct DealResult {
    bool accepted = false;
    QString reason;
    std::vector<BookEvent> events;
};

struct LedgerEntry {
    QDate date;
    QString currency;
    double amount = 0;
    bool realized = false;  // a realised profit or loss rather than a deposit or withdrawal
};

// One client's records as the house keeps them.
struct ClientBook {
    QString clientCode;
    std::vector<Position> positions;  // open, oldest first
    std::vector<Order> orders;
    std::vector<Trade> trades;
    std::vector<Liquidation> liquidations;
    std::vector<CashMovement> cash;
    std::vector<LedgerEntry> ledger;
};

struct AccountFigures {
    AccountRecord account;
    std::vector<CurrencyBalanceRecord> balances;
    std::vector<DayTradeRecord> dayTrades;
    std::vector<DailyLiquidationRecord> liquidations;
    std::vector<OutstandingRecord> outstanding;
    std::vector<qv::demo::CashMovement> cash;
};

struct DealingLimits {
    double slippagePips = 10;    // how far a requested rate may be from the market
    int maxWorkingOrders = 200;  // per client
    size_t maxHistory = 20000;   // trades and finished orders kept per client
};

class DealingDesk {
public:
    DealingDesk(const ContractCatalogue& catalogue, const PriceEngine& prices, const AccountStore& accounts,
                ServerClock clock, DealingLimits limits = {});

    // Creates an empty book for every account, then gives the first account its starting history.
    void openBooks(uint64_t seed);
    ClientBook* book(const QString& clientCode);
    const ClientBook* book(const QString& clientCode) const;
    // Replaces the account's book with a large seeded one (generated_book.cpp): today's trades,
    // today's orders (every other one working, far from the market; the rest cancelled, expired or
    // executed) and positions carried from earlier days over every contract.
    void generateBook(const GeneratedAccount& account, uint64_t seed);

    // 1535: the client's own code is checked by the caller.
    DealResult deal(const QString& clientCode, const TradeRequest& request);
    // 1525.
    DealResult placeOrder(const QString& clientCode, const OrderRequest& request);
    // 1540: accepted means cancelled.
    DealResult cancel(const QString& clientCode, const CancelRequest& request);
    // A new price for one contract: working orders that it reaches are executed.
    std::vector<BookEvent> onPrice(int contractIndex);
    // Day and good-till-Friday orders whose time has come.
    std::vector<BookEvent> expireOrders();

    // A dealer's two-way price for a client, good for a deal until withdrawn or replaced.
    void recordDealerQuote(const QString& clientCode, const QString& contract, double bid, double ask);
    void withdrawDealerQuote(const QString& clientCode, const QString& contract);

    // The lists of the initial load and of the history searches.
    std::vector<Trade> activeTrades(const QString& clientCode) const;
    std::vector<Order> activeOrders(const QString& clientCode) const;
    std::vector<Position> openPositions(const QString& clientCode) const;
    std::vector<Order> inactiveOrders(const QString& clientCode, double fromOle, double toOle) const;
    std::vector<Trade> inactiveTrades(const QString& clientCode, double fromOle, double toOle) const;

    AccountFigures figures(const QString& clientCode) const;

    // The trading day the given moment belongs to: before the day-end hour it is still yesterday's.
    QDate tradingDate(const QDateTime& when) const;
    QDate tradingDate() const { return tradingDate(m_clock()); }
    // The floating profit or loss of a position at the current price, in the position's profit
    // currency (the contract's second currency), by the formula the terminal uses.
    double floatingPL(const Position& position, double* closingPrice) const;
    // An amount in a currency turned into the account currency at the current mid prices.
    double toAccountCurrency(double amount, const QString& currency, const QString& accountCurrency) const;

private:
    struct Execution {
        QString contract;
        char side = 'B';
        double lots = 0;
        double rate = 0;
        char isLockTrade = 'N';
        QString refNum;
        QString tradeType;
        int32_t relatedOrder = 0;
        QString acceptedBy;
    };

    // dealing_desk.cpp
    double freeMargin(const ClientBook& book) const;
    void trimHistory(ClientBook& book);
    QDate valueDate(const QDate& tradeDate) const;
    QString accountCurrency(const QString& clientCode) const;
    QString nextRef() { return QString::number(m_nextRef++); }
    // desk_starting_book.cpp
    void seedStartingBook(ClientBook& book, uint64_t seed);
    // desk_deals.cpp
    bool rateAcceptable(const QString& clientCode, int index, const TradeRequest& request,
                        QString* reason) const;
    // desk_positions.cpp
    bool execute(ClientBook& book, const Execution& x, std::vector<BookEvent>& events, QString* reason,
                 QString* touchedRef);
    void closePart(ClientBook& book, size_t positionIndex, double lots, double rate,
                   std::vector<BookEvent>& events);
    Position openPosition(ClientBook& book, const QString& contract, char side, double lots, double rate);
    // desk_orders.cpp
    QString checkOrder(const ClientBook& book, const OrderRequest& request) const;
    void cancelOrder(ClientBook& book, Order& order, const QString& remark, std::vector<BookEvent>& events);
    Order* findOrder(ClientBook& book, int32_t orderNum);
    // desk_order_triggers.cpp
    std::vector<BookEvent> triggerOrder(ClientBook& book, Order& order, const PriceState& price);
    // Rebuilds m_working from the books.
    void indexWorkingOrders();
    bool anyWorkingOrderReached(int contractIndex, const PriceState& price);

    const ContractCatalogue& m_catalogue;
    const PriceEngine& m_prices;
    const AccountStore& m_accounts;
    ServerClock m_clock;
    DealingLimits m_limits;
    std::map<QString, ClientBook> m_books;
    // The working orders of every book by contract index, so that a price, which most of the time
    // reaches none, is checked against its own contract's orders only. Stale after anything that may
    // change an order: every mutable access to a book, an expiry, a triggered order.
    struct WorkingOrder {
        const Order* order;
    };
    std::vector<std::vector<WorkingOrder>> m_working;
    bool m_workingStale = true;

    struct DealerQuote {
        double bid = 0;
        double ask = 0;
        double when = 0;
    };
    std::map<std::pair<QString, QString>, DealerQuote> m_dealerQuotes;

    int32_t m_nextTrade = 300001;
    int32_t m_nextOrder = 500001;
    qint64 m_nextRef = 1000001;
};

// The order's trigger side by the rule the terminal's advice shows: '<' when the order rate must lie
// below the market (it triggers when the market falls to it), '>' when above.
char orderSign(int contractType, char side, char kind);

}  // namespace qv::demo
