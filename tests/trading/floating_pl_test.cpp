/*
 * Tests how floating profit and loss is computed. CalculateFloatingPL applies the formula to one
 * position; recalculateOpenPositions walks the open positions table, picks the bid or ask for each
 * row and writes CurrentRate and FloatingPL back; the kept FloatingPLPass is checked against that
 * whole pass after random steps. Further tests cover the driver, which turns a burst of price
 * ticks into one queued pass, and DisplayOpenPositions, which copies the figures into grid rows by
 * reference. The fixture's contract and rate dictionaries feed every pass. Positions are added
 * through CAction::Act_Add_ViewAllOpenPosToRS.
 */
#include "trading/floating_pl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "session/session_state.h"
#include "shell/grid_model.h"
#include "trading/floating_pl_driver.h"
#include "trading/trading_tables.h"
#include "trading_test_support.h"

namespace qv {
namespace {

using namespace std::literals;

// One row of the formula table: executed and current rates, contract size and lots, the trading
// currency and notation codes (T and Q), the side, an optional conversion contract with its
// method, bid and ask, and the expected result.
struct PlCase {
    const char* name;
    double executed, current, size, lots;
    int16_t tcy, qm;
    const char* side;
    const char* convContract;
    int16_t convMethod;
    double convBid, convAsk;
    double expected;
};

// Worked case: a buy of 2 lots at 1.25, now 1.2550, size 100000, gives (1.2550 − 1.25) × 100000 ×
// 2 = 1000. The sell at 1.2552 gives (1.25 − 1.2552) × 100000 × 2 = −1040.
TEST(CalculateFloatingPLTest, TableOfCases) {
    const PlCase cases[] = {
        {"worked example, bought", 1.25, 1.2550, 100000, 2, 1, 1, "B", "", 0, 0, 0, 1000},
        {"worked example, sold", 1.25, 1.2552, 100000, 2, 1, 1, "S", "", 0, 0, 0, -1040},
        {"negative lots count as positive", 1.25, 1.2550, 100000, -2, 1, 1, "B", "", 0, 0, 0, 1000},
        {"side is trimmed and upper-cased", 1.25, 1.2550, 100000, 2, 1, 1, "b\0"sv.data(), "", 0, 0, 0, 1000},
        {"any other side sells", 1.25, 1.2552, 100000, 2, 1, 1, "X", "", 0, 0, 0, -1040},
        // T differs from Q: both rates inverted before subtracting.
        {"inverted, bought", 2.0, 2.5, 1000, 1, 1, 2, "B", "", 0, 0, 0, (1 / 2.5 - 1 / 2.0) * 1000},
        {"inverted, sold", 2.0, 2.5, 1000, 1, 1, 2, "S", "", 0, 0, 0, (1 / 2.0 - 1 / 2.5) * 1000},
        // T = 2: Q = 1 multiplies by the current price (after the inversion, since T differs from Q).
        {"T2 Q1", 2.0, 2.5, 1000, 1, 2, 1, "B", "", 0, 0, 0, (1 / 2.5 - 1 / 2.0) * 1000 * 2.5},
        {"T2 Q2 divides", 2.0, 2.5, 1000, 1, 2, 2, "B", "", 0, 0, 0, (2.5 - 2.0) * 1000 / 2.5},
        {"T2 Q2 sold", 2.0, 2.5, 1000, 3, 2, 2, "S", "", 0, 0, 0, 3 * (2.0 - 2.5) * 1000 / 2.5},
        // The conversion step, applied only when a conversion contract is named.
        {"conv method 1, profit at bid", 1.0, 1.1, 10, 1, 1, 1, "B", "USDJPY", 1, 150, 151, 1.0 * 150},
        {"conv method 1, loss at ask", 1.1, 1.0, 10, 1, 1, 1, "B", "USDJPY", 1, 150, 151, -1.0 * 151},
        {"conv method 2, profit over ask", 1.0, 1.1, 10, 1, 1, 1, "B", "USDJPY", 2, 150, 151, 1.0 / 151},
        {"conv method 2, loss over bid", 1.1, 1.0, 10, 1, 1, 1, "B", "USDJPY", 2, 150, 151, -1.0 / 150},
        {"blank conversion contract is none", 1.0, 1.1, 10, 1, 1, 1, "B", "  \0"sv.data(), 1, 0, 0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The contract argument is "EURUSD" in every case, so only the other inputs vary across
        // the table.
        const double pl =
            CMsgHandler::CalculateFloatingPL(c.executed, c.current, c.size, c.lots, c.tcy, c.qm, "EURUSD",
                                             c.side, c.convContract, c.convMethod, c.convBid, c.convAsk);
        // The tolerance is relative, 1e-9 of the expected size, but never below 1e-9 absolute, so
        // the zero and near-zero cases still compare.
        EXPECT_NEAR(pl, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST(CalculateFloatingPLTest, DivisionsByZeroAreFaults) {
    // A zero rate when the quoting is inverted, a zero price when T is 2 and Q is not 1.
    EXPECT_THROW(CMsgHandler::CalculateFloatingPL(0, 1.2, 1000, 1, 1, 2, "X", "B", "", 0, 0, 0),
                 TerminalFault);
    EXPECT_THROW(CMsgHandler::CalculateFloatingPL(1.2, 0, 1000, 1, 1, 2, "X", "S", "", 0, 0, 0),
                 TerminalFault);
    EXPECT_THROW(CMsgHandler::CalculateFloatingPL(1.2, 0, 1000, 1, 2, 2, "X", "B", "", 0, 0, 0),
                 TerminalFault);
    // With conversion method 2, a profit is divided by the conversion ask, which is 0 here.
    EXPECT_THROW(CMsgHandler::CalculateFloatingPL(1.0, 1.1, 10, 1, 1, 1, "X", "B", "C", 2, 1, 0),
                 TerminalFault);
    // T = 2 with Q = 1 multiplies: a zero price gives zero (after inverting a nonzero pair it cannot be).
    EXPECT_EQ(CMsgHandler::CalculateFloatingPL(1.2, 1.2, 1000, 1, 1, 1, "X", "B", "", 0, 0, 0), 0.0);
}

TEST(CodeToInt16Test, ReadsWholeNumbersAndRefusesTheRest) {
    EXPECT_EQ(codeToInt16("1"), 1);
    EXPECT_EQ(codeToInt16(" 2\0"sv), 2);
    EXPECT_EQ(codeToInt16("2.5"), 2);  // halves go to even
    for (std::string_view bad : {""sv, "\0"sv, "A"sv, "1x"sv, "99999"sv})
        EXPECT_THROW(codeToInt16(bad), TerminalFault) << std::string(bad);
}

// EURUSD quotes with T = Q = 1 and four decimals. USDJPY has T = Q = 2. BADCCY's trading currency
// "X" is refused by codeToInt16, and NOCONTR has a price but no contract.
class FloatingPLPassTest : public ::testing::Test {
protected:
    FloatingPLPassTest() {
        addContract("EURUSD", "1", "1", 100000, 4);
        addContract("USDJPY", "2", "2", 100000);
        addContract("BADCCY", "X", "1", 100000);
        addRate("EURUSD", 1.2550, 1.2552);
        addRate("USDJPY", 150.00, 150.05);
        addRate("BADCCY", 1, 1);
        addRate("NOCONTR", 2, 2);  // priced but not in ContractDict
    }

    // Decimals default to 0. Only EURUSD here asks for four, which the display test relies on.
    void addContract(std::string_view code, std::string_view tcy, std::string_view notation, double size,
                     int decimals = 0) {
        CContractInfo c;
        c.setDecimalPlace(decimals);
        c.setContractFx(code);
        c.setTradingCCY(tcy);
        c.setRateDisplayNotationCode(notation);
        c.setContractSize(size);
        contracts.add(c);
    }

    void addRate(std::string_view code, double bid, double ask) {
        CFxRecord r;
        r.setContractID(code);
        r.setBid(bid);
        r.setAsk(ask);
        rates.add(code, r);
    }

    // The current rate and P&L can be preset, so a test can tell whether a pass overwrote a row or
    // left it alone.
    void addPosition(std::string_view ref, std::string_view contract, std::string_view side, double lots,
                     double rate, double currentRate = 0, double pl = 0) {
        COpenPosition p;
        p.setReferenceID(ref);
        p.setContractFx(contract);
        p.setBuySellCode(side);
        p.setLots(lots);
        p.setRate(rate);
        p.setCurrentRate(currentRate);
        p.setFloatingPL(pl);
        ASSERT_TRUE(CAction::Act_Add_ViewAllOpenPosToRS(env.errors, p, positions()));
    }

    RecordTable& positions() { return tables.OpenPositionTable(); }

    // Finds the position by its reference key and returns its CurrentRate and FloatingPL. A
    // missing reference fails the test and returns zeros.
    std::pair<double, double> figures(std::string_view ref) {
        const auto& t = positions();
        const std::optional<size_t> slot = t.findKey(refNumKey(ref));
        EXPECT_TRUE(slot.has_value()) << ref;
        if (!slot)
            return {};
        return {t.valueOfSlot(*slot, col(PositionField::CurrentRate)).number(),
                t.valueOfSlot(*slot, col(PositionField::FloatingPL)).number()};
    }

    testing::TradingEnv env;
    TradingTables tables;
    ContractDictionary contracts;
    RateDictionary rates;
};

TEST_F(FloatingPLPassTest, PicksTheSideOfThePriceAndRewritesTheRows) {
    // The contract code padded with nulls still matches the EURUSD contract and rate.
    addPosition("1", "EURUSD\0\0\0\0"sv, "B", 2, 1.25);
    addPosition("2", "EURUSD", "S", 2, 1.25);
    addPosition("3", "USDJPY", "B", 1, 149.0);  // T = Q = 2: bought takes the bid, then / C
    addPosition("4", "USDJPY", "S", 1, 149.0);

    // Bought positions close at the bid and sold ones at the ask. All four rows get a price, so
    // the pass reports 4 rows rewritten.
    EXPECT_EQ(recalculateOpenPositions(positions(), contracts, rates, {}), 4);
    EXPECT_EQ(figures("1"), std::make_pair(1.2550, 2 * ((1.2550 - 1.25) * 100000)));
    EXPECT_EQ(figures("2"), std::make_pair(1.2552, 2 * ((1.25 - 1.2552) * 100000)));
    EXPECT_EQ(figures("3").first, 150.00);
    // For a bought USDJPY position: (150.00 − 149.0) × 100000 / 150.00 ≈ 666.67, divided by the
    // current price because T and Q are both 2.
    EXPECT_NEAR(figures("3").second, (150.00 - 149.0) * 100000 / 150.00, 1e-9);
    EXPECT_EQ(figures("4").first, 150.05);
    EXPECT_NEAR(figures("4").second, (149.0 - 150.05) * 100000 / 150.05, 1e-9);
}

// When Q differs from T (1 and 2 here), the sides swap: a bought position takes the ask (2.5) and
// a sold one takes the bid (2.0).
TEST_F(FloatingPLPassTest, InvertedQuotingTakesTheOtherSide) {
    addContract("AUDUSD", "1", "2", 1000);
    addRate("AUDUSD", 2.0, 2.5);
    addPosition("1", "AUDUSD", "B", 1, 2.2);
    addPosition("2", "AUDUSD", "S", 1, 2.2);
    recalculateOpenPositions(positions(), contracts, rates, {});
    EXPECT_EQ(figures("1").first, 2.5);
    EXPECT_NEAR(figures("1").second, (1 / 2.5 - 1 / 2.2) * 1000, 1e-9);
    EXPECT_EQ(figures("2").first, 2.0);
    EXPECT_NEAR(figures("2").second, (1 / 2.2 - 1 / 2.0) * 1000, 1e-9);
}

TEST_F(FloatingPLPassTest, APriceUnchangedAtTheSixthDecimalRecalculatesNothing) {
    // This stored rate equals the bid at six decimals, so the row is skipped and keeps its P&L of
    // 123. Row 2 differs at the sixth decimal, is rewritten, and the count is 1.
    addPosition("1", "EURUSD", "B", 2, 1.25, 1.2549996, 123.0);  // shows as 1.255000
    addPosition("2", "EURUSD", "B", 2, 1.25, 1.255001, 123.0);
    EXPECT_EQ(recalculateOpenPositions(positions(), contracts, rates, {}), 1);
    EXPECT_EQ(figures("1"), std::make_pair(1.2549996, 123.0));
    EXPECT_EQ(figures("2").first, 1.2550);
}

TEST_F(FloatingPLPassTest, APositionWithAMissingContractKeepsItsFiguresAndBorrowsNone) {
    // Rows 2 and 3 keep their preset figures. Row 4 (USDJPY) still gets its own price rather than
    // one left over from a skipped row.
    addPosition("1", "EURUSD", "B", 2, 1.25);
    addPosition("2", "NOCONTR", "B", 5, 1.0, 7.0, 70.0);  // no contract
    addPosition("3", "NORATE", "B", 5, 1.0, 8.0, 80.0);   // neither
    addPosition("4", "USDJPY", "B", 1, 149.0);
    recalculateOpenPositions(positions(), contracts, rates, {});
    EXPECT_EQ(figures("2"), std::make_pair(7.0, 70.0));
    EXPECT_EQ(figures("3"), std::make_pair(8.0, 80.0));
    EXPECT_EQ(figures("4").first, 150.00);
}

// A non-finite bid or ask counts as missing only for the side that closes on it. The other
// position on the same contract is still priced, and USDJPY is not affected.
TEST_F(FloatingPLPassTest, ARateThatIsNoNumberIsTreatedAsMissing) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    const struct Case {
        const char* name;
        double bid, ask;
    } cases[] = {
        {"NaN bid", kNaN, 1.2552},       {"NaN ask", 1.2550, kNaN}, {"infinite bid", kInf, 1.2552},
        {"infinite ask", 1.2550, -kInf}, {"both NaN", kNaN, kNaN},
    };
    const auto kept1 = std::make_pair(1.25, 10.0);
    const auto kept2 = std::make_pair(1.26, 20.0);
    const auto priced1 = std::make_pair(1.2550, 2 * ((1.2550 - 1.25) * 100000));
    const auto priced2 = std::make_pair(1.2552, 2 * ((1.25 - 1.2552) * 100000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the positions table at the start of each case lets the same references be added
        // again.
        tables.cleanActive(env.errors);
        addPosition("1", "EURUSD", "B", 2, 1.25, kept1.first, kept1.second);  // closes at the bid
        addPosition("2", "EURUSD", "S", 2, 1.25, kept2.first, kept2.second);  // closes at the ask
        addPosition("3", "USDJPY", "B", 1, 149.0);
        CFxRecord* price = rates.find("EURUSD");
        ASSERT_NE(price, nullptr);
        price->setBid(c.bid);
        price->setAsk(c.ask);

        recalculateOpenPositions(positions(), contracts, rates, {});
        const auto [rate1, pl1] = figures("1");
        const auto [rate2, pl2] = figures("2");
        EXPECT_EQ(figures("1"), std::isfinite(c.bid) ? priced1 : kept1) << rate1 << " " << pl1;
        EXPECT_EQ(figures("2"), std::isfinite(c.ask) ? priced2 : kept2) << rate2 << " " << pl2;
        EXPECT_EQ(figures("3").first, 150.00);
    }
}

// BADCCY's trading currency throws inside the pass. The wrapper returns false, logs a line naming
// the class and method, shows no box, and puts back the filter the pass ignored. Row 1 (EURUSD,
// outside the filter) was rewritten before the fault, while rows 2 and 3 keep their preset
// figures.
TEST_F(FloatingPLPassTest, AFaultStopsThePassLogsItAndPutsTheFilterBack) {
    addPosition("1", "EURUSD", "B", 2, 1.25);
    addPosition("2", "BADCCY", "B", 1, 1.0, 3.0, 30.0);
    addPosition("3", "EURUSD", "S", 2, 1.25, 9.0, 90.0);
    positions().setFilter("ContractFx = 'USDJPY'");

    EXPECT_FALSE(
        CMsgHandler::CalculateFloatingPLforOpenPositions(env.errors, positions(), contracts, rates, {}));
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_TRUE(env.log.lastLine().contains("CMsgHandler\tCalculateFloatingPLforOpenPositions"));
    EXPECT_EQ(positions().filter(), "ContractFx = 'USDJPY'");
    EXPECT_EQ(figures("1").first, 1.2550);
    EXPECT_EQ(figures("2"), std::make_pair(3.0, 30.0));
    EXPECT_EQ(figures("3"), std::make_pair(9.0, 90.0));
}

// A zero open rate with inverted quoting divides by zero. The bare pass lets the fault escape,
// unlike the wrapper above.
TEST_F(FloatingPLPassTest, ZeroOpenRateWithInvertedQuotingIsAFault) {
    addContract("AUDUSD", "1", "2", 1000);
    addRate("AUDUSD", 2.0, 2.5);
    addPosition("1", "AUDUSD", "B", 1, 0.0);
    EXPECT_THROW(recalculateOpenPositions(positions(), contracts, rates, {}), TerminalFault);
}

// A named contract code rewrites nothing here and leaves the rates at 0. A code of only a null and
// a space counts as none, so the sorted table is walked whole and its sort survives.
TEST_F(FloatingPLPassTest, SortedTableIsWalkedWholeAndAContractCodeSelectsNothing) {
    addPosition("30", "EURUSD", "B", 1, 1.25);
    addPosition("10", "EURUSD", "B", 1, 1.25);
    positions().setSort("RefNum");
    EXPECT_EQ(recalculateOpenPositions(positions(), contracts, rates, "EURUSD"), 0);
    EXPECT_EQ(figures("10").first, 0.0);
    EXPECT_EQ(recalculateOpenPositions(positions(), contracts, rates, "\0 "sv), 2);
    EXPECT_EQ(positions().sort(), "RefNum");
}

// recalculateFloatingPL emits floatingPLRecalculated once per pass. For example, 2 × (1.2550 −
// 1.25) × 100000 = 1000.
TEST_F(FloatingPLPassTest, TheOwnerAnnouncesEachPass) {
    addPosition("1", "EURUSD", "B", 2, 1.25);
    QSignalSpy done(&tables, &TradingTables::floatingPLRecalculated);
    EXPECT_TRUE(recalculateFloatingPL(env.errors, tables, contracts, rates));
    EXPECT_EQ(done.count(), 1);
    EXPECT_NEAR(figures("1").second, 1000.0, 1e-9);
}

// The pass kept between updates against a whole pass over a copy of the table, through random
// steps: prices moving, positions opened, closed and rewritten by others, a contract arriving late,
// the order and the filter changing. Both tables must hold the same figures after every step.
TEST_F(FloatingPLPassTest, TheKeptPassRewritesExactlyWhatAWholePassWould) {
    // wholeTables holds a second positions table that receives every change. The kept table is run
    // through one lasting FloatingPLPass, and the whole table gets a fresh full pass after each
    // step.
    TradingTables wholeTables;
    RecordTable& kept = positions();
    RecordTable& whole = wholeTables.OpenPositionTable();
    // The codes are two priced contracts, one priced code with no contract, one whose contract
    // arrives later, and a null-padded EURUSD.
    const char* codes[] = {"EURUSD", "USDJPY", "NOCONTR", "LATECON", "EURUSD\0\0"};
    addRate("LATECON", 3.0, 3.1);
    // The fixed seed makes the sequence repeatable, so a step number reported by SCOPED_TRACE can
    // be reproduced.
    std::mt19937 random(20261213);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int nextRef = 1;
    const auto open = [&] {
        COpenPosition p;
        p.setReferenceID(std::to_string(nextRef++));
        p.setContractFx(codes[pick(5)]);
        p.setBuySellCode(pick(2) ? "B" : "S");
        p.setLots(1 + pick(4));
        p.setRate(1.0 + pick(100) * 0.01);
        ASSERT_TRUE(CAction::Act_Add_ViewAllOpenPosToRS(env.errors, p, kept));
        ASSERT_TRUE(CAction::Act_Add_ViewAllOpenPosToRS(env.errors, p, whole));
    };
    const auto onBoth = [&](auto step) {
        step(kept);
        step(whole);
    };
    for (int i = 0; i < 12; ++i)
        open();

    FloatingPLPass pass;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const int what = pick(20);
        if (what < 12) {
            // Only the first four codes are picked; the padded EURUSD shares EURUSD's price.
            CFxRecord* price = rates.find(codes[pick(4)]);
            const double bid = 1.0 + pick(1000) * 0.001;
            price->setBid(bid);
            price->setAsk(bid + 0.0002);
        } else if (what == 12) {
            open();
        } else if (what == 13 && whole.totalRowCount() > 1) {
            const int at = pick(static_cast<int>(whole.totalRowCount()));
            onBoth([at](RecordTable& t) {
                // The filter is cleared before moveTo, so the index counts every row, as
                // totalRowCount does.
                t.clearFilter();
                t.moveTo(static_cast<size_t>(at));
                t.deleteCurrent();
            });
        } else if (what == 14) {
            // Someone else writes a position's figures (a position record from the server).
            const int at = pick(static_cast<int>(whole.totalRowCount()));
            const double rate = 0.5 + pick(10) * 0.1;
            // The figures are written outside the pass, and the kept pass must notice the change
            // and value the row again.
            onBoth([at, rate](RecordTable& t) {
                t.clearFilter();
                t.moveTo(static_cast<size_t>(at));
                t.setValue("CurrentRate", rate);
                t.setValue("Lots", 7.0);
                t.update();
            });
        } else if (what == 15 && !contracts.contains("LATECON")) {
            // LATECON's contract is added at most once. After that, its positions that had no
            // contract become priced.
            addContract("LATECON", "1", "2", 1000);
        } else if (what == 16) {
            const char* sort = pick(2) ? "RefNum DESC" : "";
            onBoth([sort](RecordTable& t) { t.setSort(sort); });
        } else if (what == 17) {
            const std::string filter = pick(2) ? "ContractFx = 'USDJPY'" : "";
            onBoth([&filter](RecordTable& t) { t.setFilter(filter); });
        }
        // After every step both approaches must rewrite the same number of rows, the kept pass
        // must end grouped, and the filter, row count and figures must all match row by row.
        const int rewrittenKept = pass.run(kept, contracts, rates);
        const int rewrittenWhole = recalculateOpenPositions(whole, contracts, rates, {});
        ASSERT_EQ(rewrittenKept, rewrittenWhole);
        ASSERT_TRUE(pass.grouped());
        ASSERT_EQ(kept.filter(), whole.filter());
        ASSERT_EQ(kept.recordCount(), whole.recordCount());
        for (size_t row = 0; row < whole.recordCount(); ++row) {
            for (const char* column : {"RefNum", "CurrentRate", "FloatingPL"}) {
                const int col = whole.columnIndex(column);
                ASSERT_TRUE(kept.valueAt(row, col) == whole.valueAt(row, col)) << column << " of row " << row;
            }
        }
    }
    EXPECT_EQ(pass.run(kept, contracts, rates), 0);  // nothing moved since the last run
}

// After the throw the pass is not grouped, so its next run is a whole one. Row 1 was already
// valued, so that run rewrites 0. Moving the bid then rewrites just row 1: 2 × (1.3 − 1.25) ×
// 100000 = 10000.
TEST_F(FloatingPLPassTest, AKeptPassThatFaultsIsWholeNextTime) {
    addPosition("1", "EURUSD", "B", 2, 1.25);
    addPosition("2", "BADCCY", "B", 1, 1.0, 3.0, 30.0);
    FloatingPLPass pass;
    EXPECT_THROW(pass.run(positions(), contracts, rates), TerminalFault);
    EXPECT_FALSE(pass.grouped());
    positions().moveLast();
    positions().deleteCurrent();
    EXPECT_EQ(pass.run(positions(), contracts, rates), 0);  // row 1 was valued before the fault
    EXPECT_TRUE(pass.grouped());
    rates.find("EURUSD")->setBid(1.3);
    EXPECT_EQ(pass.run(positions(), contracts, rates), 1);
    EXPECT_NEAR(figures("1").second, 2 * ((1.3 - 1.25) * 100000), 1e-6);
}

// onPriceUpdate only marks a pass as pending. The pass runs when the event loop next processes
// events, once for all three ticks. refresh runs a pass at once and leaves nothing queued, so
// processing events afterwards adds no second signal.
TEST_F(FloatingPLPassTest, TheDriverRunsOnePassForABurstOfUpdates) {
    addPosition("1", "EURUSD", "B", 2, 1.25);
    SessionState session;
    MarketData market(session);
    market.ContractDict.add(*contracts.find("EURUSD"));
    market.RateDict.add("EURUSD", *rates.find("EURUSD"));
    FloatingPLDriver driver(env.errors, tables, market);
    QSignalSpy done(&tables, &TradingTables::floatingPLRecalculated);

    PriceTick tick;
    tick.messageId = 50;
    tick.contract = "EURUSD";
    for (int i = 0; i < 3; ++i)
        driver.onPriceUpdate(tick);
    EXPECT_TRUE(driver.passPending());
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(figures("1").first, 0.0);  // not yet: the pass waits for the burst to end

    QCoreApplication::processEvents();
    EXPECT_FALSE(driver.passPending());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(figures("1").first, 1.2550);

    market.RateDict.find("EURUSD")->setBid(1.30);
    driver.refresh();  // the menu command does not wait
    EXPECT_EQ(done.count(), 2);
    EXPECT_NEAR(figures("1").second, 2 * ((1.30 - 1.25) * 100000), 1e-6);
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 2);
}

// DisplayOpenPositions matches grid rows to positions by the reference column. It writes the rate
// with the contract's decimals and the P&L with two decimals and thousands separators, so
// −2000000.126 becomes "-2,000,000.13". A row with no matching position keeps its rate text but
// has its P&L reformatted. The grid shrinks from 6 rows to 5.
TEST_F(FloatingPLPassTest, DisplayCopiesFiguresToTheGridRowOfEachReference) {
    addPosition("1", "EURUSD", "B", 1, 1.25, 1.2555, 1234.5);
    addPosition("10", "EURUSD", "B", 1, 1.25, 1.5, -2000000.126);
    addPosition("100", "EURUSD", "B", 1, 1.25, 2.0, 0.001);
    // Grid columns: 0 number, 1 reference, 2 rate, 3 P&L; newest on top, one row not (yet) in the table.
    GridModel grid;
    grid.setCols(4);
    grid.setRows(6);
    const char* refs[] = {"100", "10", "77", "1 "};
    for (int i = 0; i < 4; ++i) {
        grid.setText(i + 1, 1, QString::fromLatin1(refs[i]));
        grid.setText(i + 1, 2, QStringLiteral("9"));
        grid.setText(i + 1, 3, QStringLiteral("12345.678"));
    }
    CMsgHandler::DisplayOpenPositions(env.errors, grid, positions(), contracts, 1, 2, 3);

    EXPECT_EQ(grid.rows(), 5);                  // header, three positions, blank bottom row
    EXPECT_EQ(grid.cell(1, 2).text, "2.0000");  // the contract's four decimals
    EXPECT_EQ(grid.cell(1, 3).text, "0.00");
    EXPECT_EQ(grid.cell(2, 2).text, "1.5000");
    EXPECT_EQ(grid.cell(2, 3).text, "-2,000,000.13");
    EXPECT_EQ(grid.cell(3, 2).text, "9");  // no such position: its rate kept, its P&L re-formatted
    EXPECT_EQ(grid.cell(3, 3).text, "12,345.68");
    EXPECT_TRUE(grid.redraw());
    EXPECT_TRUE(env.boxes.shown().empty());
}

}  // namespace
}  // namespace qv
