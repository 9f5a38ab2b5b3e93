// The deal window's rules as tables: which lots a request may carry, the side of each price button,
// the auto quote's time-out, the rounding of lot arithmetic, the button faces, the netting walk of a
// new deal and the split of a deal that closes one position.
#include <gtest/gtest.h>

#include <cmath>

#include "dealing/deal_rules.h"
#include "shell/error_report.h"
#include "tests/common/error_env.h"

namespace qv {
namespace {

// Lots a request accepts, as the table pins them: surrounding spaces and a leading plus are
// dropped, at most one decimal place ("2.50" passes as 2.5, "2.55" and "0.05" fail), and the value
// must be above zero and below 10000 ("9999.9" passes, "10000" fails). Exponents, commas, a second
// point, a long run of digits and text that is not a number all give no value.
TEST(DealRules, RequestLots) {
    const struct {
        const char* text;
        std::optional<double> lots;
    } cases[] = {
        {"2.5", 2.5},
        {"1", 1},
        {" 7 ", 7},
        {"9999.9", 9999.9},
        {"2.50", 2.5},
        {"0.1", 0.1},
        {"2.3", 2.3},
        {"+3", 3},
        {"5. ", 5},
        {"2.55", {}},
        {"0", {}},
        {"00", {}},
        {"5.", {}},
        {"", {}},
        {"   ", {}},
        {"10000", {}},
        {"-1", {}},
        {"-0.5", {}},
        {"1e3", {}},
        {"0.05", {}},
        {"1,5", {}},
        {"abc", {}},
        {".", {}},
        {"0.0", {}},
        {"1.2.3", {}},
        {"12345678901234567890", {}},
        {"\xE4\xBA\x94", {}},
    };
    // The reporter records boxes instead of showing them, so the last check can prove a refusal
    // raises none.
    testing::ErrorEnv r;
    for (const auto& c : cases) {
        const auto lots = requestLots(r.errors, QString::fromUtf8(c.text));
        EXPECT_EQ(lots, c.lots) << '"' << c.text << '"';
    }
    // A refused text is only an empty optional; the window, not this rule, writes "Bad lots".
    EXPECT_TRUE(r.boxes.shown().empty());
}

// A looser reading than requestLots: spaces are trimmed and negatives kept, but empty text,
// exponents and commas still give no value. The withdrawal table in the window tests treats "1e3"
// the same way: no message 11 goes for it.
TEST(DealRules, NumericValueOfTheLotsText) {
    EXPECT_EQ(numericValue(QStringLiteral(" 2.5 ")), 2.5);
    EXPECT_EQ(numericValue(QStringLiteral("-1")), -1.0);
    EXPECT_EQ(numericValue(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(numericValue(QStringLiteral("1e3")), std::nullopt);
    EXPECT_EQ(numericValue(QStringLiteral("1,5")), std::nullopt);
}

// Type 1 quotes directly, so Bid sells and Ask buys; type 2 is the mirror, Bid buys and Ask sells.
// Any other type has no side, and the window keeps the side it had. A button that sells closes the
// buy list.
TEST(DealRules, SideByContractType) {
    using enum PriceButton;
    const struct {
        int type;
        PriceButton button;
        std::optional<Side> side;  // none: the window keeps the side it had
        bool closesBuyList;
    } cases[] = {
        {1, Bid, Side::Sell, true},   {1, Ask, Side::Buy, false},    {2, Bid, Side::Buy, false},
        {2, Ask, Side::Sell, true},   {0, Bid, std::nullopt, false}, {3, Ask, std::nullopt, true},
        {0, Ask, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const int button = c.button == Bid ? 'B' : 'A';
        EXPECT_EQ(sideForButton(c.type, c.button), c.side) << "type " << c.type << " button " << char(button);
        // Only types 1 and 2 have a side, so only there may *c.side be read; the other rows would
        // dereference an empty optional.
        if (c.type == 1 || c.type == 2) {
            EXPECT_EQ(buttonClosesBuyList(c.type, c.button), c.closesBuyList)
                << "type " << c.type << " button " << char(button);
            // The liquidation button deals each side at the price whose button deals that side.
            EXPECT_EQ(priceButtonForSide(c.type, *c.side), c.button)
                << "type " << c.type << " side " << sideCode(*c.side);
        }
    }
}

// The side of an open position as the table holds it: only "B" and "S" are sides.
TEST(DealRules, SideCodes) {
    EXPECT_EQ(sideFromCode(std::string_view("B")), Side::Buy);
    EXPECT_EQ(sideFromCode(QStringLiteral("S")), Side::Sell);
    // Matching is exact: case, length and spaces all count, in both overloads.
    for (const char* other : {"", "b", "X", "BS", " B"}) {
        EXPECT_EQ(sideFromCode(std::string_view(other)), std::nullopt) << '"' << other << '"';
        EXPECT_EQ(sideFromCode(QString::fromLatin1(other)), std::nullopt) << '"' << other << '"';
    }
    EXPECT_EQ(sideCode(Side::Buy), 'B');
    EXPECT_EQ(sideCode(Side::Sell), 'S');
}

// Plain decimal text for any finite value: 0.3 - 0.1, which is not exactly 0.2 as a double, still
// prints "0.2". NaN and infinity give empty text.
TEST(DealRules, ShortestTextIsNeverInExponentForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100000, "100000"},   {1e15, "1000000000000000"},
        {0.00001, "0.00001"}, {1.0849, "1.0849"},
        {0.3 - 0.1, "0.2"},   {2.5, "2.5"},
        {-0.5, "-0.5"},       {0, "0"},
        {std::nan(""), ""},   {INFINITY, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortestText(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(DealRules, AutoQuoteTimeOut) {
    const struct {
        std::optional<QString> parameter;
        std::optional<int> ms;
    } cases[] = {
        {QStringLiteral("5"), 5000},          {QStringLiteral("30"), 10000},
        {std::nullopt, std::nullopt},         {QStringLiteral("10"), 10000},
        {QStringLiteral("10.5"), 10000},      {QStringLiteral("2.5"), 2500},
        {QStringLiteral(" 8 "), 8000},        {QStringLiteral("0"), std::nullopt},
        {QStringLiteral("-3"), std::nullopt}, {QStringLiteral("0.0001"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rollingPriceOutTime(c.parameter), c.ms) << c.parameter.value_or("(absent)").toStdString();
    // Text that is not a number, "nan" and "inf" included, throws TerminalFault rather than giving
    // none; the window test shows that fault as an error box.
    for (const char* bad : {"", "abc", "5s", "nan", "inf"})
        EXPECT_THROW(rollingPriceOutTime(QString::fromLatin1(bad)), TerminalFault) << bad;
}

// Fifteen significant digits: the last case keeps 123456789012345 and rounds the 678 that follow
// up, giving 123456789012346000.
TEST(DealRules, RoundingToFifteenSignificantDigits) {
    EXPECT_EQ(roundSignificant15(0.3 - 0.1), 0.2);
    EXPECT_EQ(roundSignificant15(2.5), 2.5);
    EXPECT_EQ(roundSignificant15(1234567.1 - 0.1), 1234567.0);
    EXPECT_EQ(roundSignificant15(0.0), 0.0);
    EXPECT_EQ(roundSignificant15(123456789012345678.0), 123456789012346000.0);
}

// Trailing NULs and spaces of the fixed-width currency fields are dropped before the captions are
// built, and each side word is joined to its currency without a space ("BuyUSD"). With "2" and 2
// the captions name JPY first and the two colours swap buttons.
TEST(DealRules, PriceButtonFaces) {
    const QString buy = QStringLiteral("Buy"), sell = QStringLiteral("Sell");
    const auto direct =
        priceButtonFace(buy, sell, std::string_view("EUR\0\0\0\0\0\0\0", 10), "USD       ", "1", 1);
    EXPECT_EQ(direct.bidCaption, QStringLiteral("Sell EUR: BuyUSD"));
    EXPECT_EQ(direct.askCaption, QStringLiteral("Buy EUR: SellUSD"));
    EXPECT_EQ(direct.bidColour, QColor(255, 128, 0));
    EXPECT_EQ(direct.askColour, QColor(128, 128, 255));
    const auto inverse = priceButtonFace(buy, sell, "USD", "JPY", "2", 2);
    EXPECT_EQ(inverse.bidCaption, QStringLiteral("Sell JPY: BuyUSD"));
    EXPECT_EQ(inverse.askCaption, QStringLiteral("Buy JPY: SellUSD"));
    EXPECT_EQ(inverse.bidColour, QColor(128, 128, 255));
    EXPECT_EQ(inverse.askColour, QColor(255, 128, 0));
}

using Legs = std::vector<TradeLeg>;

// The walk takes opposite positions of the same contract in reference order, by absolute lots, and
// skips empty ones: buying 4.5 against book closes 101 (1), 102 (3) and 103 (0.3), which leaves
// 0.2 as a locked new leg. Closing legs carry no reference. A lock skips the walk; zero or
// negative lots make no leg at all.
TEST(DealRules, NettingWalkOfANewDeal) {
    const std::vector<PositionLine> book = {
        {"102", "EURUSD", Side::Sell, -3},  {"101", "EURUSD", Side::Sell, -1},
        {"100", "EURUSD", Side::Buy, 4},    {"099", "GBPUSD", Side::Sell, -5},
        {"103", "EURUSD", Side::Sell, 0.3}, {"104", "EURUSD", Side::Sell, 0},
    };
    const std::vector<PositionLine> twoSells = {{"101", "EURUSD", Side::Sell, 1},
                                                {"102", "EURUSD", Side::Sell, 3}};
    // 0.4 - 0.1 - 0.2 is not exactly 0.1 in doubles; the rounded walk must still give a last leg
    // equal to 0.1.
    const std::vector<PositionLine> tenths = {{"201", "EURUSD", Side::Sell, 0.1},
                                              {"202", "EURUSD", Side::Sell, 0.2}};
    const struct {
        const char* name;
        double lots;
        bool lock;
        Side side;
        const std::vector<PositionLine>* positions;
        Legs legs;
    } cases[] = {
        {"two opposite positions", 2.5, false, Side::Buy, &twoSells, {{1, {}, false}, {1.5, {}, false}}},
        {"no opposite position", 2.5, false, Side::Sell, &twoSells, {{2.5, {}, true}}},
        {"lock consults nothing", 2.5, true, Side::Buy, &twoSells, {{2.5, {}, true}}},
        {"more than every opposite lot",
         6,
         false,
         Side::Buy,
         &twoSells,
         {{1, {}, false}, {3, {}, false}, {2, {}, true}}},
        {"exactly every opposite lot", 4, false, Side::Buy, &twoSells, {{1, {}, false}, {3, {}, false}}},
        {"sorted by reference, other contracts and sides and empty positions left out",
         4.5,
         false,
         Side::Buy,
         &book,
         {{1, {}, false}, {3, {}, false}, {0.3, {}, false}, {0.2, {}, true}}},
        {"rounding keeps the rest clean",
         0.4,
         false,
         Side::Buy,
         &tenths,
         {{0.1, {}, false}, {0.2, {}, false}, {0.1, {}, true}}},
        {"no lots", 0, false, Side::Buy, &twoSells, {}},
        {"negative lots", -2, false, Side::Buy, &twoSells, {}},
        {"negative lots locked", -2, true, Side::Buy, &twoSells, {}},
    };
    for (const auto& c : cases) {
        const Legs legs = planNewTrade(c.lots, c.lock, c.side, "EURUSD", *c.positions);
        ASSERT_EQ(legs.size(), c.legs.size()) << c.name;
        for (size_t i = 0; i < legs.size(); ++i) {
            EXPECT_EQ(legs[i], c.legs[i])
                << c.name << ", request " << i << ": " << legs[i].lots << " lots, lock " << legs[i].locked;
        }
    }
}

// Typed lots above what the position holds close it whole under its reference and open the rest as
// a locked leg without one: 5 of 3 gives 3 on R1 and 2 locked, and 0.5 of 0.3 gives 0.3 and a
// clean 0.2.
TEST(DealRules, DealOnOnePosition) {
    const struct {
        double typed;
        double held;
        bool lock;
        Legs legs;
    } cases[] = {
        {5, 3, false, {{3, "R1", false}, {2, {}, true}}},
        {3, 3, false, {{3, "R1", false}}},
        {1.5, 3, false, {{1.5, "R1", false}}},
        {0.5, 0.3, false, {{0.3, "R1", false}, {0.2, {}, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(planOpenPositionDeal(c.typed, c.held, "R1", c.lock), c.legs) << c.typed << " of " << c.held;
}

}  // namespace
}  // namespace qv
