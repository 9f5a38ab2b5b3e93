// The order rules as tables: the comparison sides by contract type, side and order type; the least
// distance from its three sources; the advice rates; the checks of OK (lots, decimals, equality on
// the advice, OCO, the lots limit on a position, bad input, a rate past the 32-bit range); the
// expiry dates with a set clock in pinned time zones; the cancellable statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dealing/deal_rules.h"
#include "dealing/order_rules.h"
#include "market/contract_info.h"
#include "session/session_controller.h"
#include "session/session_state.h"
#include "tests/common/error_env.h"
#include "tests/session/pinned_time_zone.h"

namespace qv::testing {
namespace {

constexpr Comparison belowAsk{ComparisonAction::AtOrBelow, ComparisonSide::Ask};
constexpr Comparison aboveAsk{ComparisonAction::AtOrAbove, ComparisonSide::Ask};
constexpr Comparison belowBid{ComparisonAction::AtOrBelow, ComparisonSide::Bid};
constexpr Comparison aboveBid{ComparisonAction::AtOrAbove, ComparisonSide::Bid};

TEST(OrderRules, ComparisonsByContractTypeSideAndOrderType) {
    using enum OrderType;
    constexpr Side B = Side::Buy;
    constexpr Side S = Side::Sell;
    const struct Case {
        int type;
        Side side;
        OrderType orderType;
        Comparison main;
        std::optional<Comparison> oco;
    } cases[] = {
        {1, B, Limit, belowAsk, {}},     {1, B, Stop, aboveAsk, {}},
        {1, S, Limit, aboveBid, {}},     {1, S, Stop, belowBid, {}},
        {2, B, Limit, aboveBid, {}},     {2, B, Stop, belowBid, {}},
        {2, S, Limit, belowAsk, {}},     {2, S, Stop, aboveAsk, {}},
        {0, B, Limit, aboveBid, {}},  // no price record: not type 1
        {1, B, Oco, belowAsk, aboveAsk}, {1, S, Oco, aboveBid, belowBid},
        {2, B, Oco, aboveBid, belowBid}, {2, S, Oco, belowAsk, aboveAsk},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orderComparisons(c.type, c.side, c.orderType), (OrderComparisons{c.main, c.oco}))
            << c.type << sideCode(c.side) << orderTypeCode(c.orderType);
    }
}

TEST(OrderRules, LeastDistanceFromItsThreeSources) {
    const struct Case {
        const char* setting;  // null: absent
        const char* least;    // null: absent
        int minOrderPips;
        int decimals;
        double pips;
    } cases[] = {
        {nullptr, nullptr, 20, 4, 30},  // no setting: 30 pips whatever the contract says
        {"F", "50", 20, 4, 50},        {"F", " 50 ", 0, 2, 50},
        {"F", nullptr, 20, 4, 30},     {"F", "abc", 20, 4, 30},
        {"F", "0", 20, 4, 30},         {"F", "-5", 20, 4, 30},
        {"T", "50", 20, 4, 20},        {"anything", nullptr, 25, 2, 25},
        {"T", "50", 0, 4, 30},         {"T", "50", -3, 4, 30},
    };
    for (const Case& c : cases) {
        SystemParamDictionary params;
        if (c.setting)
            params.set(QStringLiteral("LimitOrderSettingByContract"), QLatin1String(c.setting));
        if (c.least)
            params.set(QStringLiteral("LeastLimitOrderRatePipsDiff"), QLatin1String(c.least));
        CContractInfo contract;
        contract.setMinOrderPips(static_cast<int16_t>(c.minOrderPips));
        contract.setDecimalPlace(c.decimals);
        EXPECT_DOUBLE_EQ(minimumOrderDistance(params, &contract), c.pips * std::pow(10.0, -c.decimals))
            << (c.setting ? c.setting : "-") << " " << (c.least ? c.least : "-") << " " << c.minOrderPips;
    }
    EXPECT_EQ(minimumOrderDistance(SystemParamDictionary(), nullptr), 0.0);
}

TEST(OrderRules, AdviceRatesLieTheDistanceFromTheMarket) {
    using enum OrderType;
    const auto buyLimit = orderComparisons(1, Side::Buy, Limit);
    auto advice = adviceRates(buyLimit, 1.2345, 0.0030);
    EXPECT_EQ(shortestText(advice.main), QStringLiteral("1.2315"));
    EXPECT_FALSE(advice.oco);

    advice = adviceRates(orderComparisons(1, Side::Sell, Stop), 1.2340, 0.0030);  // sell stop: bid - D
    EXPECT_EQ(shortestText(advice.main), QStringLiteral("1.231"));
    advice = adviceRates(orderComparisons(2, Side::Buy, Limit), 151.20, 0.30);  // type 2 buy limit: bid + D
    EXPECT_EQ(shortestText(advice.main), QStringLiteral("151.5"));

    advice = adviceRates(orderComparisons(1, Side::Buy, Oco), 1.2345, 0.0030);  // limit below, stop above
    EXPECT_EQ(shortestText(advice.main), QStringLiteral("1.2315"));
    ASSERT_TRUE(advice.oco);
    EXPECT_EQ(shortestText(*advice.oco), QStringLiteral("1.2375"));
    advice = adviceRates(orderComparisons(2, Side::Buy, Oco), 151.20, 0.30);  // limit above, stop below
    EXPECT_EQ(shortestText(advice.main), QStringLiteral("151.5"));
    EXPECT_EQ(shortestText(*advice.oco), QStringLiteral("150.9"));

    EXPECT_EQ(shortestText(0.00001), QStringLiteral("0.00001"));
}

class OrderChecks : public ::testing::Test, protected ErrorEnv {
protected:
    // Type 1 buy limit at ask 1.2345 with 30 pips, and its OCO stop.
    static OrderEntry entry(const char* lots, const char* rate) {
        OrderEntry e;
        e.lotsText = QLatin1String(lots);
        e.rateText = QLatin1String(rate);
        e.orderType = OrderType::Limit;
        e.main = belowAsk;
        e.oco = aboveAsk;
        e.adviceText = QStringLiteral("1.2315");
        e.ocoAdviceText = QStringLiteral("1.2375");
        e.priceDecimals = 4;
        return e;
    }
};

TEST_F(OrderChecks, LotsAndRateMustPassEveryCheck) {
    const struct Case {
        const char* lots;
        const char* rate;
        bool accepted;
    } cases[] = {
        {"2.5", "1.2315", true},                            // equality with the advice is allowed
        {"2.5", "1.2", true},      {"1", "1.23150", true},  // a trailing zero is no decimal
        {"2.5", "1.2316", false},                           // the wrong side of the advice
        {"2.5", "1.23146", false},                          // more decimals than the price has
        {"2.55", "1.2315", false}, {"0", "1.2315", false},     {"", "1.2315", false},
        {"1.", "1.2315", false},   {"10000", "1.2315", false}, {"-1", "1.2315", false},
        {"abc", "1.2315", false},  {"1", "", false},           {"1", "abc", false},
        {"1", "1.", false},        {"1", "-1.2", false},       {"1", "1e0", false},
        {"1", "0", false},         {"1", " 1.2 ", true},
    };
    for (const Case& c : cases) {
        const OrderCheckResult r = checkOrderEntry(errors, entry(c.lots, c.rate));
        EXPECT_EQ(r.check == OrderCheck::Accepted, c.accepted) << c.lots << " / " << c.rate;
    }
    const OrderCheckResult r = checkOrderEntry(errors, entry("2.5", "1.2315"));
    EXPECT_EQ(r.lots, 2.5);
    EXPECT_EQ(r.rate, 1.2315);
    EXPECT_EQ(r.ocoRate, 0.0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderChecks, AboveTheAdviceForAGreaterSignAndNothingWithoutAPriceOrAdvice) {
    OrderEntry e = entry("1", "1.2375");
    e.main = aboveBid;
    e.adviceText = QStringLiteral("1.2375");
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Accepted);
    e.rateText = QStringLiteral("1.2374");
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);

    e = entry("1", "1.2");
    e.priceDecimals.reset();
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);
    e = entry("1", "1.2");
    e.adviceText.clear();
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);
    e = entry("1", "1.2");
    e.main.reset();
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);
}

TEST_F(OrderChecks, OcoStopRateIsCheckedAgainstItsOwnAdvice) {
    const struct Case {
        const char* oco;
        bool accepted;
    } cases[] = {{"1.2375", true}, {"1.3", true}, {"1.2374", false}, {"1.23751", false}, {"", false}};
    for (const Case& c : cases) {
        OrderEntry e = entry("1", "1.2300");
        e.orderType = OrderType::Oco;
        e.ocoRateText = QLatin1String(c.oco);
        const OrderCheckResult r = checkOrderEntry(errors, e);
        EXPECT_EQ(r.check == OrderCheck::Accepted, c.accepted) << c.oco;
        if (c.accepted) {
            EXPECT_EQ(r.ocoRate, QString::fromLatin1(c.oco).toDouble());
        }
    }
    OrderEntry limit = entry("1", "1.2300");  // not OCO: the stop rate box is not read
    limit.ocoRateText = QStringLiteral("junk");
    EXPECT_EQ(checkOrderEntry(errors, limit).check, OrderCheck::Accepted);
}

TEST_F(OrderChecks, AnOrderOnAPositionCarriesNoMoreLotsThanItHolds) {
    OrderEntry e = entry("4", "1.23");
    e.onOpenPosition = true;
    e.positionLots = 3;
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::AbovePositionLots);
    e.lotsText = QStringLiteral("3");
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Accepted);
    e.lotsText = QStringLiteral("4");
    e.rateText = QStringLiteral("1.3");  // the rate is refused first
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);
}

TEST_F(OrderChecks, ARateScaledPastThe32BitRangeIsRefused) {
    OrderEntry e = entry("1", "2200");
    e.priceDecimals = 6;
    e.adviceText = QStringLiteral("3000");
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);
    e.ocoRateText = QStringLiteral("2200");  // the OCO stop rate is checked the same way
    e.orderType = OrderType::Oco;
    e.rateText = QStringLiteral("2100");
    e.oco = aboveAsk;
    e.ocoAdviceText = QStringLiteral("2000");
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Invalid);
    e.orderType = OrderType::Limit;
    e.rateText = QStringLiteral("2100");  // 2,100,000,000 still fits
    EXPECT_EQ(checkOrderEntry(errors, e).check, OrderCheck::Accepted);
}

// An OLE date back as its wall time.
std::string wall(double ole) {
    const double days = std::floor(ole);
    const int seconds = static_cast<int>(std::lround((ole - days) * 86400));
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    return (day.toString(Qt::ISODate) + QLatin1Char(' ') +
            QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss")))
        .toStdString();
}

TEST(OrderExpiry, DayAndGoodTillFridayOrdersFromTheServersClock) {
    const struct Case {
        const char* zone;
        QDateTime local;  // what the machine's clock says
        qint64 offset;    // the server's clock minus the machine's, in seconds
        std::optional<ExpiryMode> mode;
        const char* dayEnd;  // null: parameter absent
        const char* expiry;
    } cases[] = {
        // Before the day end the trading date is yesterday.
        {"UTC", {{2024, 3, 10}, {2, 0}}, 0, ExpiryMode::Day, "04:00", "2024-03-10 03:59:59"},
        {"UTC", {{2024, 3, 10}, {5, 0}}, 0, ExpiryMode::Day, "04:00", "2024-03-11 03:59:59"},
        {"UTC", {{2024, 3, 10}, {3, 59, 59}}, 0, ExpiryMode::Day, nullptr, "2024-03-10 03:59:59"},
        // Only hours are compared: 04:30 with the day ending at 04:45 is already the new day.
        {"UTC", {{2024, 3, 10}, {4, 30}}, 0, ExpiryMode::Day, "4:45", "2024-03-11 04:44:59"},
        // The server's clock decides: the machine says 23:00, the server two hours more.
        {"UTC", {{2024, 3, 9}, {23, 0}}, 7200, ExpiryMode::Day, "04:00", "2024-03-10 03:59:59"},
        // Good till Friday: one second before the day end on the Saturday.
        {"UTC",
         {{2024, 3, 6}, {10, 0}},
         0,
         ExpiryMode::GoodTillFriday,
         "04:00",
         "2024-03-09 03:59:59"},  // Wednesday
        {"UTC",
         {{2024, 3, 9}, {2, 0}},
         0,
         ExpiryMode::GoodTillFriday,
         "04:00",
         "2024-03-09 03:59:59"},  // Saturday, Friday's day
        {"UTC", {{2024, 3, 9}, {2, 0}}, 0, ExpiryMode::Day, "04:00", "2024-03-09 03:59:59"},  // Saturday
                                                                                              // morning
        {"UTC",
         {{2024, 3, 8}, {23, 0}},
         0,
         ExpiryMode::GoodTillFriday,
         "04:00",
         "2024-03-09 03:59:59"},  // Friday night
        {"UTC",
         {{2024, 3, 10}, {12, 0}},
         0,
         ExpiryMode::GoodTillFriday,
         "04:00",
         "2024-03-16 03:59:59"},  // Sunday
        // The clocks change in the night the order runs into: the expiry keeps its wall time.
        {"Europe/London", {{2024, 3, 30}, {10, 0}}, 330, ExpiryMode::Day, "04:00", "2024-03-31 03:59:59"},
        {"Europe/London", {{2024, 10, 26}, {10, 0}}, 330, ExpiryMode::Day, "04:00", "2024-10-27 03:59:59"},
        {"America/New_York", {{2024, 3, 9}, {22, 0}}, 0, ExpiryMode::Day, "04:00", "2024-03-10 03:59:59"},
        {"America/New_York", {{2024, 11, 3}, {0, 30}}, 0, ExpiryMode::Day, "04:00", "2024-11-03 03:59:59"},
        {"UTC", {{2024, 3, 10}, {5, 0}}, 0, ExpiryMode::GoodTillCancelled, "04:00", "1899-12-30 00:00:00"},
        {"UTC", {{2024, 3, 10}, {5, 0}}, 0, std::nullopt, "04:00", "1899-12-30 00:00:00"},
    };
    for (const Case& c : cases) {
        PinnedTimeZone zone(c.zone);
        Clock clock;
        clock.setFixed(QDateTime(c.local.date(), c.local.time()));
        SessionState session;
        session.ServerTimeOffset = c.offset;
        const std::optional<QString> dayEnd =
            c.dayEnd ? std::optional<QString>(QLatin1String(c.dayEnd)) : std::nullopt;
        const double expiry = orderExpiryDate(c.mode, G_CalSystemTime(clock, session), dayEndTime(dayEnd));
        EXPECT_EQ(wall(expiry), c.expiry) << c.zone << " " << c.local.toString(Qt::ISODate).toStdString()
                                          << " " << (c.mode ? expiryModeCode(*c.mode) : ' ');
    }
}

TEST(OrderExpiry, DayEndTimeReadsAsATimeOfDay) {
    EXPECT_EQ(dayEndTime(std::nullopt), QTime(4, 0));
    EXPECT_EQ(dayEndTime(QStringLiteral("05:30")), QTime(5, 30));
    EXPECT_EQ(dayEndTime(QStringLiteral(" 5:00:00 ")), QTime(5, 0));
    for (const char* bad : {"", "abc", "25:00", "4"})
        EXPECT_THROW(dayEndTime(QLatin1String(bad)), TerminalFault) << bad;
}

TEST(OrderRules, CancellableStatusesWithBlanksAndNuls) {
    using namespace std::string_view_literals;
    for (const std::string_view status :
         {"Pending"sv, "Placed"sv, "Waiting"sv, "  Placed  "sv, "Placed\0\0\0\0"sv, "\0Waiting \0"sv})
        EXPECT_TRUE(isCancellableStatus(status)) << status;
    for (const std::string_view status :
         {"Cancelled"sv, "placed"sv, ""sv, "Accepted"sv, "Place d"sv, "Placed."sv, "\0\0\0"sv})
        EXPECT_FALSE(isCancellableStatus(status)) << status;
}

}  // namespace
}  // namespace qv::testing
