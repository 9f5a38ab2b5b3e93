// The figures the enquiry window shows, without the window: the amount, lots and date formats, the
// per-contract summary arithmetic as a table of cases, and the rows of each view drawn from tables
// filled through the message handlers, read as the grids' models show them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "enquiry/enquiry_models.h"
#include "enquiry/enquiry_views.h"
#include "market/contract_info.h"
#include "tests/enquiry/enquiry_test_support.h"
#include "trading/list_window_common.h"

namespace qv {
namespace {

using namespace std::string_literals;
using enquiry::ListFigures;
using testing::EnquiryEnv;
using GridRows = std::vector<QStringList>;

// Used below as the lots of a day trade row, to show that such a row joins neither side.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Dates are read as YYYYMMDD from the first eight characters and shown as dd/Mon/yyyy. Anything
// after them is ignored. A date that does not exist, or a non-digit layout, gives an empty text.
TEST(EnquiryFormats, DatesAreReadFromTheFirstEightCharactersOnly) {
    const struct {
        std::string field;
        const char* shown;
    } cases[] = {
        {"20240301XY", "01/Mar/2024"},
        {"20241231\0\0"s, "31/Dec/2024"},
        {"20240229  ", "29/Feb/2024"},
        {"20230229  ", ""},  // no such day
        {"20241301  ", ""},
        {"2024-3-1  ", ""},
        {"\0\0\0\0\0\0\0\0\0\0"s, ""},
        {"2024030", ""},  // too short to hold a date
    };
    for (const auto& c : cases) {
        // Names the failing field in the output, since the cases share one loop.
        SCOPED_TRACE(c.field);
        EXPECT_EQ(enquiry::dateText(c.field).toStdString(), c.shown);
    }
}

// Rows are {lots, rate, revaluation, profit}. Positive lots are buys and negative lots sells.
// lotWeighted picks a lot-weighted mean of rates; otherwise the mean is harmonic, lots / Σ(lots /
// rate). Example: (1 × 1.1 + 3 × 1.2) / 4 = 1.175, and 2 / (1/100 + 1/200) = 400/3. An empty side
// averages 0 when weighted and 1 when harmonic.
TEST(EnquirySummaries, OutstandingAveragesFollowTheQuoting) {
    const struct {
        const char* name;
        std::vector<ListFigures> rows;
        bool lotWeighted;
        double buyLots, sellLots, averageBuy, averageSell, net, reveal, pl;
    } cases[] = {
        {"code 1, two buys",
         {{1, 1.1000, 1.11, 5}, {3, 1.2000, 1.12, 7}},
         true,
         4,
         0,
         1.1750,
         0,
         1.1750,
         1.12,
         12},
        {"code 2, harmonic", {{1, 100, 0, 0}, {1, 200, 0, 0}}, false, 2, 0, 400.0 / 3, 1, 400.0 / 3, 0, 0},
        {"code 1, both sides", {{2, 1.10, 0, 0}, {-2, 1.20, 0, 0}}, true, 2, -2, 1.10, 1.20, 1.15, 0, 0},
        {"code 2, sells only",
         {{-1, 100, 0, 0}, {-3, 300, 0, 0}},
         false,
         0,
         -4,
         1,
         4.0 / (1.0 / 100 + 3.0 / 300),
         4.0 * 200 / 4,
         0,
         0},
        // A row of no lots adds only its profit and its revaluation rate, which is the last row's.
        {"zero lots", {{1, 1.5, 1.4, 10}, {0, 9.9, 1.6, -4}}, true, 1, 0, 1.5, 0, 1.5, 1.6, 6},
        {"no rows", {}, false, 0, 0, 1, 1, 0, 0, 0},
    };
    // The expected nets equal (buyLots × averageBuy + |sellLots| × averageSell) over all lots,
    // e.g. (2 × 1.10 + 2 × 1.20) / 4 = 1.15. With no rows the expected net is 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const enquiry::OutstandingSummary s = enquiry::summariseOutstanding(c.rows, c.lotWeighted);
        EXPECT_DOUBLE_EQ(s.buyLots, c.buyLots);
        EXPECT_DOUBLE_EQ(s.sellLots, c.sellLots);
        // A tolerance is used because the harmonic sums carry rounding, e.g. 1/100 + 3/300.
        EXPECT_NEAR(s.averageBuy, c.averageBuy, 1e-12);
        EXPECT_NEAR(s.averageSell, c.averageSell, 1e-12);
        EXPECT_NEAR(s.netAverage(), c.net, 1e-12);
        EXPECT_DOUBLE_EQ(s.lastReveal, c.reveal);
        EXPECT_DOUBLE_EQ(s.profitLoss, c.pl);
    }
}

TEST(EnquirySummaries, AZeroRateUnderTheHarmonicMeanIsADivisionByZero) {
    // Lots / rate with rate 0 is refused with a TerminalFault on either side, not turned into an
    // infinity.
    EXPECT_THROW(enquiry::summariseOutstanding({{1, 0.0, 0, 0}}, false), TerminalFault);
    EXPECT_THROW(enquiry::summariseOutstanding({{-1, 0.0, 0, 0}}, false), TerminalFault);
    // The weighted mean takes a zero rate as it is.
    EXPECT_DOUBLE_EQ(enquiry::summariseOutstanding({{1, 0.0, 0, 0}, {1, 2.0, 0, 0}}, true).averageBuy, 1.0);
}

// Each side's rate average is a plain mean over its rows, whatever their lots.
TEST(EnquirySummaries, DayTradeAndLiquidationAveragesAreUnweighted) {
    const enquiry::DayTradeSummary d = enquiry::summariseDayTrades(
        {{1, 1.0}, {1, 2.0}, {10, 3.0}, {0, 5.0}, {-2, 1.5}, {-1, 2.5}, {kNaN, 9}});
    EXPECT_DOUBLE_EQ(d.buy.lots, 12);
    // Buys are 1, 1, 10 and 0 lots, so 12 lots over 4 rows. The NaN row is neither buy nor sell,
    // since it joins neither the lots nor the count.
    EXPECT_EQ(d.buy.count, 4);  // the row of no lots counts as a buy
    // (1 + 2 + 3 + 5) / 4 = 11/4.
    EXPECT_DOUBLE_EQ(d.buy.averageRate(), 11.0 / 4);
    EXPECT_DOUBLE_EQ(d.sell.lots, -3);
    // (1.5 + 2.5) / 2 = 2.0.
    EXPECT_DOUBLE_EQ(d.sell.averageRate(), 2.0);
    // (1 + 2 + 3) / 3 = 2, even though 10 of the 12 lots are at 3.
    EXPECT_DOUBLE_EQ(enquiry::summariseDayTrades({{1, 1.0}, {1, 2.0}, {10, 3.0}}).buy.averageRate(), 2.0);
    // A side with no rows averages 0 rather than dividing by zero.
    EXPECT_DOUBLE_EQ(enquiry::summariseDayTrades({}).sell.averageRate(), 0.0);

    const enquiry::LiquidationSummary l =
        enquiry::summariseLiquidations({{2, 1.1, 1.2, 100}, {-6, 1.3, 1.5, -40}});
    EXPECT_DOUBLE_EQ(l.lots, -4);
    EXPECT_DOUBLE_EQ(l.averageRate(), 1.2);
    EXPECT_DOUBLE_EQ(l.averageReveal(), 1.35);
    EXPECT_DOUBLE_EQ(l.profitLoss, 60);
    EXPECT_DOUBLE_EQ(enquiry::summariseLiquidations({}).averageRate(), 0.0);
}

// Tables filled through the handlers, with EURUSD at 4 decimals quoted directly and USDJPY at 2
// decimals quoted inversely.
class EnquiryViews : public ::testing::Test {
protected:
    // Notation "1" takes the lot-weighted mean and "2" the harmonic one in the outstanding summary
    // below.
    EnquiryViews() {
        addContract("EURUSD", 4, "1");
        addContract("USDJPY", 2, "2");
    }

    void addContract(const char* code, int decimals, const char* notation) {
        CContractInfo c;
        c.setContractFx(code);
        c.setDecimalPlace(decimals);
        c.setRateDisplayNotationCode(notation);
        contracts.add(c);
    }

    // What a list grid shows of the rows a view makes, through the grid's model.
    template <typename View>
    static GridRows shown(std::span<const enquiry::ListColumn> columns, View&& view) {
        enquiry::Lines lines;
        view([&lines](enquiry::ListLine&& line) { lines.push_back(std::move(line)); });
        ListModel model(columns);
        model.show(std::move(lines));
        return testing::listRows(model);
    }

    EnquiryEnv env;
    ContractDictionary contracts;
    // Declared after env and contracts, so it is built after both, since members are initialised
    // in declaration order.
    ContractRateFormat rates{env.errors, contracts};
};

// The detail groups rows by contract in the order each code first came, keeping arrival order
// within a group.
TEST_F(EnquiryViews, DayTradesGroupByContractInFirstSeenOrder) {
    env.feed(msg::DayTrade, testing::dayTradeBody("USDJPY", "300001", 2, 150.125));
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR\0\0\0\0"s, "300002", -1, 1.08));
    env.feed(msg::DayTrade, testing::dayTradeBody("USDJPY", "300003", -1, 151.0));
    env.feed(msg::DayTrade, testing::dayTradeBody("EUR", "300004", 0, 1.09));
    env.feed(msg::DayTrade, testing::dayTradeBody("GBPUSD", "3\0\0\0\0\0\0"s, 3, 1.2345678));
    env.feed(msg::DayTradeEnd);

    const auto& table = env.enquiry.DayTradeTable();
    const auto& set = env.enquiry.DTSumDict();
    const GridRows detail = shown(enquiry::kDayTradeColumns, [&](const auto& draw) {
        enquiry::dayTradeDetail(table, set, rates, draw);
    });
    const GridRows expectedDetail = {
        {"USDJPY", "300001", "2.0", "", "150.13"}, {"USDJPY", "300003", "", "-1.0", "151.00"},
        {"EUR", "300002", "", "-1.0", "1.0800"},   {"EUR", "300004", "0.0", "", "1.0900"},
        {"GBPUSD", "3", "3.0", "", "1.2346"},  // unknown contract: four decimals
    };
    EXPECT_EQ(detail, expectedDetail);

    const GridRows summary = shown(enquiry::kDayTradeColumns, [&](const auto& draw) {
        enquiry::dayTradeSummary(table, set, rates, draw);
    });
    const GridRows expectedSummary = {
        {"USDJPY", "", "2.0", "", "150.13"}, {"USDJPY", "", "", "-1.0", "151.00"},
        {"EUR", "", "0.0", "", "1.0900"},    {"EUR", "", "", "-1.0", "1.0800"},
        {"GBPUSD", "", "3.0", "", "1.2346"}, {"GBPUSD", "", "", "0.0", "0.0000"},
    };
    EXPECT_EQ(summary, expectedSummary);
}

TEST_F(EnquiryViews, OutstandingSummaryLeavesZerosEmptyAndUsesEachContractsQuoting) {
    // EURUSD holds 1 lot at 1.1 and 3 at 1.2, with profits 50 and −50. USDJPY holds 1 at 100 and 1
    // at 200, with profits −20 and 0.
    env.feed(msg::Outstanding,
             testing::outstandingBody("EURUSD", "1000001", 1, 1.1, 1.105, 50, "20240301  "));
    env.feed(msg::Outstanding,
             testing::outstandingBody("USDJPY", "1000002", 1, 100, 148.5, -20, "20240304  "));
    env.feed(msg::Outstanding, testing::outstandingBody("EURUSD", "1000003", 3, 1.2, 1.1, -50, "20240305  "));
    // A date that is not YYYYMMDD shows as empty in the detail.
    env.feed(msg::Outstanding, testing::outstandingBody("USDJPY", "1000004", 1, 200, 148.0, 0, "junkjunk  "));
    env.feed(msg::OutstandingEnd);

    const auto& table = env.enquiry.OutstandingPositionTable();
    const auto& set = env.enquiry.OPSumDict();
    const GridRows summary = shown(enquiry::kOutstandingColumns, [&](const auto& draw) {
        enquiry::outstandingSummary(table, set, rates, contracts, draw);
    });
    // The summary leaves a zero profit empty, while the detail shows 0.00.
    const GridRows expected = {
        // B = 4, AB = 1.175, no sells, N = 1.175, last revaluation 1.1, profit 0: left empty.
        {"EURUSD", "", "4.0", "", "1.1750", "1.1000", "", ""},
        // Harmonic: 2 / (1/100 + 1/200) = 133.33.
        {"USDJPY", "", "2.0", "", "133.33", "148.00", "-20.00", ""},
    };
    EXPECT_EQ(summary, expected);

    const GridRows detail = shown(enquiry::kOutstandingColumns, [&](const auto& draw) {
        enquiry::outstandingDetail(table, set, rates, draw);
    });
    ASSERT_EQ(detail.size(), 4u);
    // Detail rows show each figure as it came, with the date formatted.
    EXPECT_EQ(detail[0],
              (QStringList{"EURUSD", "1000001", "1.0", "", "1.1000", "1.1050", "50.00", "01/Mar/2024"}));
    EXPECT_EQ(detail[3], (QStringList{"USDJPY", "1000004", "1.0", "", "200.00", "148.00", "0.00", ""}));
}

TEST_F(EnquiryViews, ANotationCodeThatIsNoNumberStopsTheOutstandingSummary) {
    // A notation code that is not a number cannot choose a mean, so the summary throws before
    // drawing any line.
    addContract("XAUUSD", 2, "U");
    env.feed(msg::Outstanding, testing::outstandingBody("XAUUSD", "1", 1, 2000, 2001, 1, "20240301  "));
    env.feed(msg::OutstandingEnd);
    int drawn = 0;
    EXPECT_THROW(enquiry::outstandingSummary(env.enquiry.OutstandingPositionTable(), env.enquiry.OPSumDict(),
                                             rates, contracts, [&](enquiry::ListLine&&) { ++drawn; }),
                 TerminalFault);
    EXPECT_EQ(drawn, 0);
}

// Each answer empties the tables first, so the summary shows only the second answer's rows. The
// liquidation set keeps the first answer's order.
TEST_F(EnquiryViews, LiquidationSummaryKeepsTheOrderOfTheFirstAnswer) {
    const auto answer = [&](std::initializer_list<const char*> codes) {
        env.enquiry.cleanAll(env.errors);
        for (const char* code : codes)
            env.feed(msg::DailyLiquidation, testing::liquidationBody(code, 1, 1.5, 1.6, 10));
        env.feed(msg::DailyLiquidationEnd);
    };
    answer({"EURUSD", "USDJPY"});
    answer({"USDJPY", "EURUSD", "USDJPY"});
    const auto& table = env.enquiry.DailyLiquidationTable();
    const auto& set = env.enquiry.DLSumDict();
    const GridRows summary = shown(enquiry::kLiquidationColumns, [&](const auto& draw) {
        enquiry::liquidationSummary(table, set, rates, draw);
    });
    // The rows follow the set, EURUSD first, though USDJPY came first in the second answer.
    // USDJPY's two rows sum to 2 lots and 20 profit. The plain means stay 1.5 and 1.6, each shown
    // at its contract's decimals.
    const GridRows expected = {{"EURUSD", "1.0", "1.5000", "1.6000", "10.00"},
                               {"USDJPY", "2.0", "1.50", "1.60", "20.00"}};
    EXPECT_EQ(summary, expected);
    const GridRows detail = shown(enquiry::kLiquidationColumns, [&](const auto& draw) {
        enquiry::liquidationDetail(table, set, rates, draw);
    });
    ASSERT_EQ(detail.size(), 3u);
    // The detail also follows the set's order, not arrival.
    EXPECT_EQ(detail[0][0], QStringLiteral("EURUSD"));
}

TEST_F(EnquiryViews, DepositsAreListedLastFirst) {
    env.feed(msg::CashMovement, testing::depositBody("20240201", "D1", "CHQ1", "USD", 70000, "20240202"));
    env.feed(msg::CashMovement, testing::depositBody("20240219", "D2", "", "USD", 40000, "20240220"));
    // Only the first eight characters of the entry date are read. The value date starts with a
    // space, yet still shows as a date.
    env.feed(msg::CashMovement, testing::depositBody("20240301XY", "W3", "", "USD", -10000.5, " 20240304"));
    env.feed(msg::CashMovementEnd);
    const GridRows rows = shown(enquiry::kInOutColumns, [&](const auto& draw) {
        enquiry::depositsInOut(env.enquiry.DepositInOutTable(), draw);
    });
    // Newest first. Amounts take thousands separators and two decimals, and a withdrawal keeps its
    // minus sign.
    const GridRows expected = {
        {"01/Mar/2024", "W3", "", "USD", "-10,000.50", "04/Mar/2024"},
        {"19/Feb/2024", "D2", "", "USD", "40,000.00", "20/Feb/2024"},
        {"01/Feb/2024", "D1", "CHQ1", "USD", "70,000.00", "02/Feb/2024"},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(EnquiryViews, CurrencyColumnsFollowTheTableRowsEvenForOneCurrencyTwice) {
    // GBK is set before the balances arrive, so the third currency is decoded in it.
    env.codePage = CodePage("GBK");
    env.feed(msg::CurrencyBalance, testing::currencyBody("USD", 1000));
    env.feed(msg::CurrencyBalance, testing::currencyBody("USD", -2000));
    env.feed(msg::CurrencyBalance, testing::currencyBody("\xC3\xC0\xD4\xAA", 0));  // "美元" in GBK
    env.feed(msg::CurrencyBalanceEnd);
    ASSERT_EQ(env.enquiry.CCYBalanceTable().size(), 3u);
    // Columns are one label column plus one per table row, so the two USD rows give two columns
    // rather than one.
    CurrencyBalanceModel model;
    model.show(env.enquiry.CCYBalanceTable().rows());
    ASSERT_EQ(model.columnCount(), 4);
    // Thirteen rows, one per figure of a balance record.
    ASSERT_EQ(model.rowCount(), 13);
    EXPECT_EQ(testing::headerTexts(model), (QStringList{"", "USD", "USD", QStringLiteral(u"美元")}));
    const auto figure = [&](int row, int col) { return model.index(row, col).data().toString(); };
    EXPECT_EQ(figure(0, 1), QStringLiteral("1,000.00"));
    // Row k shows first + k, so 1000 + 12 gives 1,012.00 and −2000 + 2 gives −1,998.00.
    EXPECT_EQ(figure(12, 1), QStringLiteral("1,012.00"));
    EXPECT_EQ(figure(0, 2), QStringLiteral("-2,000.00"));
    EXPECT_EQ(figure(2, 2), QStringLiteral("-1,998.00"));
    EXPECT_EQ(figure(0, 3), QStringLiteral("0.00"));
    // Figures are right-aligned, checked by masking the alignment flags.
    EXPECT_EQ(model.index(5, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
}

}  // namespace
}  // namespace qv
