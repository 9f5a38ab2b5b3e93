// The demo house's dealing rules without sockets: netting, partial and named closes, rejections,
// order checks, triggering, one-cancels-the-other, expiry, cancellation, the enquiry figures and
// the seeded determinism that the end-to-end tests rely on.
#include <gtest/gtest.h>

#include <cmath>

#include "demo-server/dealing_desk.h"

namespace qv::demo {
namespace {

constexpr int kEurUsd = 0;
constexpr int kUsdJpy = 3;

// Each test gets fresh engines on a fixed clock and a fixed market. The clocks handed to the
// engine and the desk read `now` on every call, so a test moves time just by assigning to `now`.
class DealingRules : public ::testing::Test {
protected:
    // The accounts are added before openBooks(7) so that both exist when the books are seeded. The
    // prices are set afterwards so that every rate in the requests below meets a known market:
    // EURUSD 1.1000/1.1003 and USDJPY 150.00/150.03.
    DealingRules()
        : catalogue(ContractCatalogue::defaults()),
          prices(catalogue, 7, false, [this] { return now; }),
          desk(catalogue, prices, accounts, [this] { return now; }) {
        // SEEDED is the account whose seeded history the SeededBook test inspects. T1 starts with
        // a 1000000 USD balance, which the enquiry test reads back, and it takes every other
        // test's deals.
        accounts.add({"SEEDED", passwordDigest("x"), "Seeded", "", "", "USD", 100000});
        accounts.add({"T1", passwordDigest("y"), "Test One", "", "", "USD", 1000000});
        desk.openBooks(7);
        prices.setPrice(kEurUsd, 1.1000, 1.1003);
        prices.setPrice(kUsdJpy, 150.00, 150.03);
    }

    // Every trade is T1's on EURUSD. `lock` is the raw 'Y'/'N' character, and an empty `ref` means
    // the deal names no position, so it nets instead.
    TradeRequest trade(char side, double lots, double rate, char lock = 'N', const QString& ref = {}) const {
        TradeRequest r;
        r.clientCode = "T1";
        r.contract = "EURUSD";
        r.side = side;
        r.lots = lots;
        r.rate = rate;
        r.isLockTrade = lock;
        r.refNum = ref;
        return r;
    }

    // An order is always one lot of EURUSD, a day order ('D') that expires exactly an hour after
    // the current `now`. The expiry test depends on that hour.
    OrderRequest order(char type, char side, double rate, double ocoStop = 0) const {
        OrderRequest r;
        r.clientCode = "T1";
        r.orderType = type;
        r.contract = "EURUSD";
        r.side = side;
        r.lots = 1;
        r.rate = rate;
        r.expiryMode = 'D';
        // This is worked out when the order is built, so moving `now` first also moves the expiry.
        r.expiryDate = toOleDate(now.addSecs(3600));
        r.ocoStopRate = ocoStop;
        return r;
    }

    // Opens a locked deal so that it never nets against an opposite position already in the book.
    // A buy goes at the ask 1.1003 and a sell at the bid 1.1000. It returns the reference of the
    // last position in the book, taken to be the one just opened.
    QString openRef(char side, double lots) {
        const DealResult r = desk.deal("T1", trade(side, lots, side == 'B' ? 1.1003 : 1.1000, 'Y'));
        EXPECT_TRUE(r.accepted) << r.reason.toStdString();
        return desk.book("T1")->positions.back().refNum;
    }

    // Reduces the events to their kinds so that a whole sequence can be compared at once.
    static std::vector<BookEvent::Kind> kinds(const std::vector<BookEvent>& events) {
        std::vector<BookEvent::Kind> out;
        for (const auto& e : events)
            out.push_back(e.kind);
        return out;
    }

    // Members are initialised in declaration order, so `now`, the catalogue and the accounts exist
    // before the engine and the desk are built and can first read them.
    QDateTime now{QDate(2026, 3, 11), QTime(10, 0)};  // a Wednesday
    ContractCatalogue catalogue;
    AccountStore accounts;
    PriceEngine prices;
    DealingDesk desk;
};

using K = BookEvent::Kind;

TEST_F(DealingRules, UnlockedDealNetsOldestOppositePositionsFirst) {
    const QString first = openRef('B', 1);
    const QString second = openRef('B', 3);
    const DealResult r = desk.deal("T1", trade('S', 2.5, 1.1000));
    ASSERT_TRUE(r.accepted) << r.reason.toStdString();
    EXPECT_EQ(kinds(r.events),
              (std::vector<K>{K::NewTrade, K::PositionRemoved, K::PositionRemoved, K::PositionOpened}));
    EXPECT_EQ(r.events[1].position.refNum, first);
    EXPECT_EQ(r.events[2].position.refNum, second);
    EXPECT_EQ(r.events[3].position.refNum, second);
    EXPECT_DOUBLE_EQ(r.events[3].position.lots, 1.5);
    EXPECT_EQ(r.events[0].trade.openSquare, "SQUARE");
    ASSERT_EQ(desk.book("T1")->positions.size(), 1u);
    EXPECT_DOUBLE_EQ(desk.book("T1")->positions[0].lots, 1.5);
}

// Selling 5 against a single bought lot closes that lot. The other 4 open a new sold position with
// a new reference, and the trade is then "OPEN/SQ".
TEST_F(DealingRules, UnlockedDealBeyondTheOppositeLotsOpensTheRest) {
    const QString bought = openRef('B', 1);
    const DealResult r = desk.deal("T1", trade('S', 5, 1.1000));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(kinds(r.events), (std::vector<K>{K::NewTrade, K::PositionRemoved, K::PositionOpened}));
    EXPECT_EQ(r.events[1].position.refNum, bought);
    EXPECT_NE(r.events[2].position.refNum, bought);
    EXPECT_EQ(r.events[2].position.side, 'S');
    EXPECT_DOUBLE_EQ(r.events[2].position.lots, 4);
    EXPECT_EQ(r.events[0].trade.openSquare, "OPEN/SQ");
}

// A locked sell leaves the bought position alone and opens beside it, so the book holds two
// positions.
TEST_F(DealingRules, LockedDealOpensBesideAnOppositePosition) {
    openRef('B', 1);
    const DealResult r = desk.deal("T1", trade('S', 1, 1.1000, 'Y'));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(kinds(r.events), (std::vector<K>{K::NewTrade, K::PositionOpened}));
    EXPECT_EQ(desk.book("T1")->positions.size(), 2u);
    EXPECT_EQ(r.events[0].trade.openSquare, "OPEN");
}

// Three lots bought at 1.1003 and one sold at 1.1050 realise 1 × 0.0047 × 100000 = 470. The
// remaining 2 lots stay under the same reference.
TEST_F(DealingRules, NamedPositionClosesPartlyAndRealisesTheDifference) {
    const QString ref = openRef('B', 3);  // bought at 1.1003
    prices.setPrice(kEurUsd, 1.1050, 1.1053);
    const DealResult r = desk.deal("T1", trade('S', 1, 1.1050, 'N', ref));
    ASSERT_TRUE(r.accepted) << r.reason.toStdString();
    EXPECT_EQ(kinds(r.events), (std::vector<K>{K::NewTrade, K::PositionRemoved, K::PositionOpened}));
    EXPECT_EQ(r.events[2].position.refNum, ref);
    EXPECT_DOUBLE_EQ(r.events[2].position.lots, 2);
    const auto& liquidations = desk.book("T1")->liquidations;
    ASSERT_EQ(liquidations.size(), 1u);
    EXPECT_NEAR(liquidations[0].profitLoss, 1 * (1.1050 - 1.1003) * 100000, 1e-6);
    EXPECT_DOUBLE_EQ(liquidations[0].lots, 1);

    // Closing the last 2 lots removes the position without reopening it.
    const DealResult rest = desk.deal("T1", trade('S', 2, 1.1050, 'N', ref));
    ASSERT_TRUE(rest.accepted);
    EXPECT_EQ(kinds(rest.events), (std::vector<K>{K::NewTrade, K::PositionRemoved}));
    EXPECT_TRUE(desk.book("T1")->positions.empty());
}

// Every refused deal must leave no events and no change to the book. The reasons are matched by
// prefix because some of them end with the position's reference. For the margin case, 1000 of
// initial margin per lot (see the enquiry test) makes 2000 lots need 2000000, against T1's
// 1000000.
TEST_F(DealingRules, DealRejections) {
    const QString bought = openRef('B', 2);
    // Suspends contract 1, which the "suspended" case expects to be GBPUSD.
    prices.setStatus(1, 'S');
    const struct {
        const char* what;
        TradeRequest request;
        const char* reason;
    } cases[] = {
        {"unknown contract",
         [&] {
             auto r = trade('B', 1, 1.1003);
             r.contract = "EURXXX";
             return r;
         }(),
         "Unknown contract"},
        {"suspended",
         [&] {
             auto r = trade('B', 1, 1.27);
             r.contract = "GBPUSD";
             return r;
         }(),
         "Contract is suspended"},
        {"bad side", trade('X', 1, 1.1003), "Invalid buy/sell code"},
        {"zero lots", trade('B', 0, 1.1003), "Invalid lots"},
        {"negative lots", trade('B', -1, 1.1003), "Invalid lots"},
        {"nan lots", trade('B', std::nan(""), 1.1003), "Invalid lots"},
        {"rate far from the market", trade('B', 1, 1.0900), "Price has changed, please request again"},
        {"no such position", trade('S', 1, 1.1000, 'N', "9999999"), "Open position 9999999 not found"},
        {"same side as the position", trade('B', 1, 1.1003, 'N', bought), "Deal does not close position "},
        {"more than the position", trade('S', 3, 1.1000, 'N', bought), "Lots exceed position "},
        {"margin", trade('B', 2000, 1.1003, 'Y'), "Insufficient margin"},
    };
    for (const auto& c : cases) {
        const DealResult r = desk.deal("T1", c.request);
        EXPECT_FALSE(r.accepted) << c.what;
        EXPECT_TRUE(r.reason.startsWith(c.reason)) << c.what << ": " << r.reason.toStdString();
        EXPECT_TRUE(r.events.empty()) << c.what;
    }
    // Only the position opened at the start remains, so none of the refusals changed the book.
    EXPECT_EQ(desk.book("T1")->positions.size(), 1u);
}

// For an inverse (type 2) contract a buy deals at the bid (150.00) and a sell at the ask (150.03).
// The direct EURUSD buys at its ask. A deal that carries the reference of an earlier quote is held
// to that quote's price even after the market has moved 100 pips. It is accepted at once, but the
// same request is refused 60 seconds later.
TEST_F(DealingRules, InverseQuoteBuysAtTheBidAndAQuotedPriceStaysGoodForAWhile) {
    const ContractTerms& jpy = catalogue.contracts()[kUsdJpy];
    ASSERT_EQ(jpy.contractType(), 2);
    EXPECT_DOUBLE_EQ(PriceEngine::dealingPrice(jpy, prices.price(kUsdJpy), 'B'), 150.00);
    EXPECT_DOUBLE_EQ(PriceEngine::dealingPrice(jpy, prices.price(kUsdJpy), 'S'), 150.03);
    const ContractTerms& eur = catalogue.contracts()[kEurUsd];
    EXPECT_DOUBLE_EQ(PriceEngine::dealingPrice(eur, prices.price(kEurUsd), 'B'), 1.1003);

    const QString quoted = prices.price(kEurUsd).quoteRef;
    prices.setPrice(kEurUsd, 1.1100, 1.1103);
    TradeRequest r = trade('B', 1, 1.1003);
    r.quoteRef = quoted;
    EXPECT_TRUE(desk.deal("T1", r).accepted);
    now = now.addSecs(60);
    EXPECT_FALSE(desk.deal("T1", r).accepted);
}

// While a dealer quote of 1.0950/1.0956 is recorded for T1, a buy at 1.0956 passes although the
// market ask is 1.1103. Once the quote is withdrawn, the same buy is far from the market and is
// refused.
TEST_F(DealingRules, DealerQuoteIsHonouredUntilWithdrawn) {
    desk.recordDealerQuote("T1", "EURUSD", 1.0950, 1.0956);
    prices.setPrice(kEurUsd, 1.1100, 1.1103);
    EXPECT_TRUE(desk.deal("T1", trade('B', 1, 1.0956)).accepted);
    desk.withdrawDealerQuote("T1", "EURUSD");
    EXPECT_FALSE(desk.deal("T1", trade('B', 1, 1.0956)).accepted);
}

// With 20 pips = 0.0020, 1.1003 − 0.0020 = 1.0983 passes and 1.0984 (19 pips) fails. A buy stop
// sits at least 20 pips above the ask and a sell limit or stop at least 20 from the bid. A rate of
// 0.8000 is about 3000 pips away, beyond the 2000-pip maximum.
TEST_F(DealingRules, OrderChecks) {
    // EURUSD: ask 1.1003, bid 1.1000, least distance 20 pips, most 2000.
    const struct {
        const char* what;
        OrderRequest request;
        bool accepted;
    } cases[] = {
        {"buy limit 20 pips under the ask", order('L', 'B', 1.0983), true},
        {"buy limit 19 pips under the ask", order('L', 'B', 1.0984), false},
        {"buy limit above the market", order('L', 'B', 1.1050), false},
        {"buy stop above the ask", order('S', 'B', 1.1023), true},
        {"buy stop under the ask", order('S', 'B', 1.0950), false},
        {"sell limit above the bid", order('L', 'S', 1.1020), true},
        {"sell stop under the bid", order('S', 'S', 1.0980), true},
        {"too far", order('L', 'B', 0.8000), false},
        {"five decimals", order('L', 'B', 1.09801), false},
        {"OCO buy", order('O', 'B', 1.0950, 1.1050), true},
        {"OCO stop on the wrong side", order('O', 'B', 1.0950, 1.0900), false},
        {"lots with two decimals",
         [&] {
             auto r = order('L', 'B', 1.0950);
             r.lots = 1.25;
             return r;
         }(),
         false},
        {"expiry passed",
         [&] {
             auto r = order('L', 'B', 1.0950);
             r.expiryDate = toOleDate(now.addSecs(-1));
             return r;
         }(),
         false},
        {"good till cancelled",
         [&] {
             auto r = order('L', 'B', 1.0950);
             r.expiryMode = 'C';
             r.expiryDate = 0;
             return r;
         }(),
         true},
        {"unknown expiry mode",
         [&] {
             auto r = order('L', 'B', 1.0950);
             r.expiryMode = 'X';
             return r;
         }(),
         false},
        {"closing an unknown position",
         [&] {
             auto r = order('L', 'S', 1.1050);
             r.refNum = "42";
             return r;
         }(),
         false},
    };
    // An accepted order must produce events and a refused one none, so the two checks agree case
    // by case.
    for (const auto& c : cases) {
        const DealResult r = desk.placeOrder("T1", c.request);
        EXPECT_EQ(r.accepted, c.accepted) << c.what << ": " << r.reason.toStdString();
        EXPECT_EQ(r.events.empty(), !c.accepted) << c.what;
    }
}

// The buy limit at 1.0970 is not reached while the ask is 1.0971. At an ask of 1.0969 it fills at
// its own rate, 1.0970. A sell stop at 1.0960 is untouched by the bid of 1.0966 and fills at the
// market bid of 1.0955 once it falls below. Each fill reports the order change, the trade, the
// position and a notice.
TEST_F(DealingRules, LimitFillsAtItsRateAndStopAtTheMarket) {
    const DealResult limit = desk.placeOrder("T1", order('L', 'B', 1.0970));
    const DealResult stop = desk.placeOrder("T1", order('S', 'S', 1.0960));
    ASSERT_TRUE(limit.accepted && stop.accepted);
    const int32_t limitNum = limit.events[0].order.orderNum;
    const int32_t stopNum = stop.events[0].order.orderNum;

    prices.setPrice(kEurUsd, 1.0968, 1.0971);  // the ask is still a pip above the limit
    EXPECT_TRUE(desk.onPrice(kEurUsd).empty());

    prices.setPrice(kEurUsd, 1.0966, 1.0969);
    const auto fired = desk.onPrice(kEurUsd);
    ASSERT_EQ(kinds(fired), (std::vector<K>{K::OrderChanged, K::NewTrade, K::PositionOpened, K::Notice}));
    EXPECT_EQ(fired[0].order.orderNum, limitNum);
    EXPECT_EQ(fired[0].order.status, "Accepted");
    EXPECT_DOUBLE_EQ(fired[1].trade.rate, 1.0970);
    EXPECT_EQ(fired[1].trade.relatedOrderNum, limitNum);
    EXPECT_EQ(fired[1].trade.tradeType, "Accepted Order");
    EXPECT_EQ(fired[3].orderNum, limitNum);
    // The notice names the same position that the fill opened.
    EXPECT_EQ(fired[3].position.refNum, fired[2].position.refNum);

    // The sell stop nets against the bought position just opened.
    prices.setPrice(kEurUsd, 1.0955, 1.0958);
    const auto stopped = desk.onPrice(kEurUsd);
    ASSERT_EQ(kinds(stopped), (std::vector<K>{K::OrderChanged, K::NewTrade, K::PositionRemoved, K::Notice}));
    EXPECT_EQ(stopped[0].order.orderNum, stopNum);
    EXPECT_DOUBLE_EQ(stopped[1].trade.rate, 1.0955);
    EXPECT_TRUE(desk.book("T1")->positions.empty());
    // Both orders have filled, so another price brings nothing.
    EXPECT_TRUE(desk.onPrice(kEurUsd).empty());
}

// An inverse buy limit triggers on the bid, so its rate must lie above the bid. At 150.30 it is
// accepted and at 149.80 refused. A bid of 150.29 leaves it waiting, and 150.30 fires it.
TEST_F(DealingRules, InverseQuoteOrdersTriggerOnTheBidForBuys) {
    OrderRequest r = order('L', 'B', 150.30);
    r.contract = "USDJPY";
    ASSERT_TRUE(desk.placeOrder("T1", r).accepted);
    r.rate = 149.80;  // a buy limit of an inverse quote lies above the bid
    EXPECT_FALSE(desk.placeOrder("T1", r).accepted);
    prices.setPrice(kUsdJpy, 150.29, 150.32);
    EXPECT_TRUE(desk.onPrice(kUsdJpy).empty());
    prices.setPrice(kUsdJpy, 150.30, 150.33);
    const auto fired = desk.onPrice(kUsdJpy);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired[0].order.status, "Accepted");
}

TEST_F(DealingRules, OcoLegExecutionCancelsItsPartner) {
    const DealResult placed = desk.placeOrder("T1", order('O', 'S', 1.1050, 1.0950));
    ASSERT_TRUE(placed.accepted);
    ASSERT_EQ(placed.events.size(), 2u);
    const Order limit = placed.events[0].order;
    const Order stop = placed.events[1].order;
    EXPECT_EQ(limit.orderType, "Limit");
    EXPECT_EQ(stop.orderType, "Stop");
    EXPECT_EQ(limit.ocoOrderNum, stop.orderNum);
    EXPECT_EQ(stop.ocoOrderNum, limit.orderNum);

    prices.setPrice(kEurUsd, 1.0948, 1.0951);
    const auto fired = desk.onPrice(kEurUsd);
    ASSERT_EQ(kinds(fired),
              (std::vector<K>{K::OrderChanged, K::NewTrade, K::PositionOpened, K::Notice, K::OrderChanged}));
    EXPECT_EQ(fired[0].order.orderNum, stop.orderNum);
    EXPECT_EQ(fired[4].order.orderNum, limit.orderNum);
    EXPECT_EQ(fired[4].order.status, "Cancelled");
    prices.setPrice(kEurUsd, 1.1060, 1.1063);
    EXPECT_TRUE(desk.onPrice(kEurUsd).empty());
}

// The day order expires exactly an hour after placing: nothing is due at 3599 seconds and one
// order at 3600. The 'G' order is due at 04:00 on 14 March, one second after its stored 03:59:59.
// The good-till-cancelled order is the one that stays.
TEST_F(DealingRules, DayAndFridayOrdersExpireButGoodTillCancelledStays) {
    OrderRequest day = order('L', 'B', 1.0950);
    OrderRequest friday = order('L', 'B', 1.0940);
    friday.expiryMode = 'G';
    friday.expiryDate = toOleDate(QDateTime(QDate(2026, 3, 14), QTime(3, 59, 59)));
    OrderRequest gtc = order('L', 'B', 1.0930);
    gtc.expiryMode = 'C';
    gtc.expiryDate = 0;
    ASSERT_TRUE(desk.placeOrder("T1", day).accepted);
    ASSERT_TRUE(desk.placeOrder("T1", friday).accepted);
    ASSERT_TRUE(desk.placeOrder("T1", gtc).accepted);

    // expireOrders covers every book, the seeded ones included, so only T1's events are counted.
    const auto expireMine = [&] {
        std::vector<BookEvent> mine;
        for (const auto& e : desk.expireOrders())
            if (e.clientCode == "T1")
                mine.push_back(e);
        return mine;
    };
    now = now.addSecs(3599);
    EXPECT_TRUE(expireMine().empty());
    now = now.addSecs(1);
    auto expired = expireMine();
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_EQ(expired[0].order.status, "Expired");
    EXPECT_DOUBLE_EQ(expired[0].order.rate, 1.0950);

    now = QDateTime(QDate(2026, 3, 14), QTime(4, 0));
    expired = expireMine();
    ASSERT_EQ(expired.size(), 1u);
    EXPECT_DOUBLE_EQ(expired[0].order.rate, 1.0940);
    EXPECT_EQ(desk.activeOrders("T1").size(), 1u);
}

// Cancelling either leg of an OCO cancels both, and the reason is stored as the orders' remarks. A
// second cancel is refused with a reason that names the Cancelled status. So is an unknown number,
// a trade ticket type ('T') given for an order, and another client's order number.
TEST_F(DealingRules, CancellationOfOrdersOnly) {
    const DealResult oco = desk.placeOrder("T1", order('O', 'B', 1.0950, 1.1050));
    const int32_t first = oco.events[0].order.orderNum;
    CancelRequest c{first, 'O', "Client Cancal"};
    const DealResult r = desk.cancel("T1", c);
    ASSERT_TRUE(r.accepted);
    ASSERT_EQ(r.events.size(), 2u);  // the whole pair
    EXPECT_EQ(r.events[0].order.status, "Cancelled");
    EXPECT_EQ(r.events[0].order.remarks, "Client Cancal");
    EXPECT_EQ(r.events[1].order.status, "Cancelled");

    const DealResult again = desk.cancel("T1", c);
    EXPECT_FALSE(again.accepted);
    EXPECT_TRUE(again.reason.contains("Cancelled")) << again.reason.toStdString();
    EXPECT_FALSE(desk.cancel("T1", {123, 'O', ""}).accepted);
    EXPECT_FALSE(desk.cancel("T1", {first, 'T', ""}).accepted);
    // Another client's order is not found.
    const DealResult mine = desk.placeOrder("T1", order('L', 'B', 1.0950));
    EXPECT_FALSE(desk.cancel("SEEDED", {mine.events[0].order.orderNum, 'O', ""}).accepted);
}

// A sell limit is placed to close one position, and then the position is closed by a deal. When
// the bid reaches 1.1031 the order is cancelled instead of filling, so no sold position appears.
TEST_F(DealingRules, OrderOnAPositionClosedMeanwhileIsCancelledWhenReached) {
    const QString ref = openRef('B', 1);
    OrderRequest r = order('L', 'S', 1.1030);
    r.refNum = ref;
    ASSERT_TRUE(desk.placeOrder("T1", r).accepted);
    ASSERT_TRUE(desk.deal("T1", trade('S', 1, 1.1000, 'N', ref)).accepted);
    prices.setPrice(kEurUsd, 1.1031, 1.1034);
    const auto fired = desk.onPrice(kEurUsd);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].order.status, "Cancelled");
    EXPECT_TRUE(desk.book("T1")->positions.empty());
}

// Two lots bought at 1.1003 and valued at the bid 1.1020 float 2 × 0.0017 × 100000 = 340. Initial
// margin is 2000 and maintenance 1500 for the two lots. Free margin is 1000000 + 340 − 2000 =
// 998340, and `reveal` shows the bid 1.1020 that values the position.
TEST_F(DealingRules, EnquiryFiguresFollowTheBook) {
    openRef('B', 2);  // at 1.1003
    prices.setPrice(kEurUsd, 1.1020, 1.1023);
    const AccountFigures f = desk.figures("T1");
    const double floating = 2 * (1.1020 - 1.1003) * 100000;
    EXPECT_NEAR(f.account.balance, 1000000, 1e-6);
    EXPECT_NEAR(f.account.profitLoss, floating, 1e-6);
    EXPECT_NEAR(f.account.equity, 1000000 + floating, 1e-6);
    EXPECT_NEAR(f.account.initialMargin, 2000, 1e-9);
    EXPECT_NEAR(f.account.maintenanceMargin, 1500, 1e-9);
    EXPECT_NEAR(f.account.freeMargin, 1000000 + floating - 2000, 1e-6);
    ASSERT_EQ(f.outstanding.size(), 1u);
    EXPECT_DOUBLE_EQ(f.outstanding[0].lots, 2);
    EXPECT_DOUBLE_EQ(f.outstanding[0].reveal, 1.1020);
    ASSERT_EQ(f.dayTrades.size(), 1u);
    ASSERT_EQ(f.balances.size(), 1u);
    EXPECT_EQ(f.balances[0].currency, "USD");
    EXPECT_NEAR(f.balances[0].opening, 1000000, 1e-6);
    ASSERT_EQ(f.cash.size(), 1u);

    // The unlocked sell at 1.1020 nets the position away. The 340 moves into the balance and
    // realised profit, floating profit drops to 0, and the sale appears among the day trades as −2
    // lots.
    ASSERT_TRUE(desk.deal("T1", trade('S', 2, 1.1020)).accepted);
    const AccountFigures after = desk.figures("T1");
    EXPECT_NEAR(after.account.balance, 1000000 + floating, 1e-6);
    EXPECT_NEAR(after.account.profitLoss, 0, 1e-9);
    ASSERT_EQ(after.liquidations.size(), 1u);
    EXPECT_NEAR(after.liquidations[0].profitLoss, floating, 1e-6);
    EXPECT_NEAR(after.balances[0].realizedPL, floating, 1e-6);
    EXPECT_EQ(after.dayTrades.size(), 2u);
    EXPECT_DOUBLE_EQ(after.dayTrades[1].lots, -2);
}

// The yen price fell from 150.00 to 148.03, so the bought position gains. The formula gives about
// 12500000 × (0.0067554 − 0.0066667) ≈ 1109.
TEST_F(DealingRules, InverseQuoteProfitIsInTheSecondCurrency) {
    // Bought (yen) at the bid 150.00; now the ask, which values the bought position, is 148.03.
    Position p;
    p.contract = "USDJPY";
    p.side = 'B';
    p.lots = 1;
    p.rate = 150.00;
    prices.setPrice(kUsdJpy, 148.00, 148.03);
    double close = 0;
    const double pl = desk.floatingPL(p, &close);
    EXPECT_DOUBLE_EQ(close, 148.03);
    EXPECT_NEAR(pl, 12500000 * (1 / 148.03 - 1 / 150.00), 1e-6);
    EXPECT_GT(pl, 0);
}

// Dates are OLE days, so `today - 30` is thirty days back. Seed 7 has to give SEEDED open
// positions, working orders and trades, history within the last month and none from 100 to 400
// days back, and three cash entries.
TEST_F(DealingRules, SeededBookHasHistoryAndWorkingOrders) {
    EXPECT_GE(desk.openPositions("SEEDED").size(), 3u);
    EXPECT_GE(desk.activeOrders("SEEDED").size(), 3u);
    EXPECT_GE(desk.activeTrades("SEEDED").size(), 2u);
    const double today = toOleDate(now.date());
    EXPECT_FALSE(desk.inactiveTrades("SEEDED", today - 30, today).empty());
    EXPECT_FALSE(desk.inactiveOrders("SEEDED", today - 30, today).empty());
    EXPECT_TRUE(desk.inactiveTrades("SEEDED", today - 400, today - 100).empty());
    EXPECT_EQ(desk.figures("SEEDED").cash.size(), 3u);
    // The seeded working orders are good for now: none is due or reached.
    EXPECT_TRUE(desk.expireOrders().empty());
}

// Two engines with seed 42 must agree on every bid, ask and quote reference through 200 steps.
// Seed 43 must differ from them at least once.
TEST(DemoDeterminism, SameSeedSamePricesAndBook) {
    const ContractCatalogue catalogue = ContractCatalogue::defaults();
    const QDateTime t(QDate(2026, 3, 11), QTime(10, 0));
    const auto clock = [t] { return t; };
    PriceEngine a(catalogue, 42, true, clock), b(catalogue, 42, true, clock), c(catalogue, 43, true, clock);
    bool differs = false;
    for (int step = 0; step < 200; ++step) {
        a.step();
        b.step();
        c.step();
        for (int i = 0; i < a.count(); ++i) {
            ASSERT_EQ(a.price(i).bid, b.price(i).bid);
            ASSERT_EQ(a.price(i).ask, b.price(i).ask);
            ASSERT_EQ(a.price(i).quoteRef, b.price(i).quoteRef);
            differs = differs || a.price(i).bid != c.price(i).bid;
        }
    }
    EXPECT_TRUE(differs);

    // Books opened with the same seed must come out alike, matching reference by reference and
    // rate by rate.
    AccountStore accounts;
    accounts.add({"DEMO01", passwordDigest("demo1"), "Demo", "", "", "USD", 100000});
    PriceEngine pa(catalogue, 42, false, clock), pb(catalogue, 42, false, clock);
    DealingDesk da(catalogue, pa, accounts, clock), db(catalogue, pb, accounts, clock);
    da.openBooks(42);
    db.openBooks(42);
    const auto positionsA = da.openPositions("DEMO01"), positionsB = db.openPositions("DEMO01");
    ASSERT_EQ(positionsA.size(), positionsB.size());
    for (size_t i = 0; i < positionsA.size(); ++i) {
        EXPECT_EQ(positionsA[i].refNum, positionsB[i].refNum);
        EXPECT_EQ(positionsA[i].rate, positionsB[i].rate);
    }
}

// Over 500 steps every changed price must keep a spread of exactly max(1, spreadPips) pips and
// stay inside its own high/low range. Its current quote reference must still be found by
// recentQuote.
TEST(DemoPrices, WalkStaysInsideItsDayRangeAndKeepsTheSpread) {
    const ContractCatalogue catalogue = ContractCatalogue::defaults();
    PriceEngine e(catalogue, 5, false, [] { return QDateTime(QDate(2026, 3, 11), QTime(10, 0)); });
    for (int step = 0; step < 500; ++step) {
        for (const auto& ev : e.step()) {
            const PriceState& p = e.price(ev.contract);
            const ContractTerms& c = catalogue.contracts()[static_cast<size_t>(ev.contract)];
            EXPECT_NEAR((p.ask - p.bid) / c.pip(), std::max(1.0, c.spreadPips), 1e-6) << p.code.toStdString();
            EXPECT_LE(p.lowBid, p.bid);
            EXPECT_GE(p.highBid, p.bid);
            EXPECT_LE(p.lowAsk, p.ask);
            EXPECT_GE(p.highAsk, p.ask);
            EXPECT_GT(p.closing, 0);
            EXPECT_NE(e.recentQuote(ev.contract, p.quoteRef), nullptr);
        }
    }
}

// The defaults must hold at least six contracts, including at least one direct (type 1) and one
// inverse (type 2), and the four parameters must be present.
TEST(DemoCatalogue, FileFaultsAreReportedAndDefaultsAreSensible) {
    const ContractCatalogue d = ContractCatalogue::defaults();
    ASSERT_GE(d.contracts().size(), 6u);
    bool direct = false, inverse = false;
    for (const auto& c : d.contracts()) {
        direct = direct || c.contractType() == 1;
        inverse = inverse || c.contractType() == 2;
    }
    EXPECT_TRUE(direct && inverse);
    for (const char* name :
         {"RollingPriceOutTime", "DayEndTime", "LimitOrderSettingByContract", "LeastLimitOrderRatePipsDiff"})
        EXPECT_FALSE(d.parameter(name).isEmpty()) << name;

    ContractCatalogue c = d;
    QString error;
    EXPECT_FALSE(c.parse("[contracts]\nEURUSD|1|100000\n", &error));
    EXPECT_TRUE(error.contains("line 2")) << error.toStdString();
    EXPECT_FALSE(c.parse("[contracts]\nEURUSD|1|abc|EUR|EUR|USD|1|4|1||1|20|2000|1.08|3|1.5|1000\n", &error));
    EXPECT_FALSE(c.parse("[params]\nDayEndTime=05:00\n", &error));
    // The failed parses have left the catalogue as it was.
    EXPECT_EQ(c.contracts().size(), d.contracts().size());  // unchanged by the failures
    ASSERT_TRUE(
        c.parse("[params]\nLimitOrderSettingByContract=F\nLeastLimitOrderRatePipsDiff=50\n[contracts]\n"
                "EURUSD|1|100000|EUR|EUR|USD|1|4|1||1|20|2000|1.08|3|1.5|1000\n",
                &error))
        << error.toStdString();
    // With LimitOrderSettingByContract=F the general 50-pip distance takes over from the
    // contract's own 20, giving 50 × 0.0001 = 0.0050. DayEndTime, which the text does not set,
    // keeps its default of 04:00.
    EXPECT_NEAR(c.minOrderDistance(c.contracts()[0]), 0.0050, 1e-12);
    EXPECT_EQ(c.parameter("DayEndTime"), "04:00");
}

// An account line whose password field is not a digest is refused. Spaces around the account code
// do not matter to verify. The old digest given to changePassword is matched without regard to
// letter case, and afterwards only the new password verifies.
TEST(DemoAccounts, PasswordsAreCheckedAndChangedByDigest) {
    AccountStore s;
    QString error;
    EXPECT_FALSE(s.parse("DEMO01|demo1|Name|id|tel|USD|100\n", &error));  // a clear password is refused
    ASSERT_TRUE(s.parse("DEMO01|10F71961BD11DD33C1C95C771B98CF0E09D57B7C|Name|id|tel|USD|100\n", &error))
        << error.toStdString();
    EXPECT_TRUE(s.verify("DEMO01", "demo1"));
    EXPECT_TRUE(s.verify(" DEMO01 ", "demo1"));
    EXPECT_FALSE(s.verify("DEMO01", "demo2"));
    EXPECT_FALSE(s.verify("DEMO02", "demo1"));
    EXPECT_EQ(s.changePassword("DEMO01", passwordDigest("wrong"), passwordDigest("new1")),
              AccountStore::PasswordChange::WrongOldPassword);
    EXPECT_EQ(s.changePassword("DEMO01", passwordDigest("demo1").toLower(), passwordDigest("new1")),
              AccountStore::PasswordChange::Changed);
    EXPECT_TRUE(s.verify("DEMO01", "new1"));
    EXPECT_FALSE(s.verify("DEMO01", "demo1"));
}

}  // namespace
}  // namespace qv::demo
