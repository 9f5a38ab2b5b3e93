// The open position window: its rows as loaded and as added, removal, the refresh after a floating
// P&L pass, the tick selection and its double click, the header map, and the reconnect.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>
#include <memory>

#include "list_window_test_support.h"
#include "market/fx_record.h"
#include "trading/floating_pl.h"
#include "trading/view_all_open_pos_window.h"

namespace {

using namespace qv::testing;
namespace PositionCol = qv::PositionCol;

// Each test builds its own table, rates and window. Positions added before load() are on the grid
// when it fills, and those added after reach it as live additions.
class OpenPositionWindow : public ::testing::Test {
protected:
    // addListed stands for a position that comes in a list and addNew for one added live. The
    // tests below show the window treats them differently, for instance in picture alignment.
    void addListed(const COpenPosition& p) { env.tables.addPosition(env.errors, p, qv::RecordOrigin::List); }
    void addNew(const COpenPosition& p) { env.tables.addPosition(env.errors, p, qv::RecordOrigin::New); }
    // Creates a fresh window on each call, so a second load() replaces the first window and reads
    // the table as it stands then.
    frmViewAllOpenPos& load() {
        window = std::make_unique<frmViewAllOpenPos>(env.context());
        window->Form_Load();
        window->show();
        return *window;
    }
    qv::Grid& grid() { return *window->gridViewAllOpenPos(); }
    // Overwrites an existing rate in place or adds a new one, so calling price() again for a
    // contract moves its price for the next pass.
    void price(const char* code, double bid, double ask) {
        CFxRecord r;
        r.setContractID(code);
        r.setBid(bid);
        r.setAsk(ask);
        if (CFxRecord* known = rates.find(code)) {
            *known = r;
            return;
        }
        rates.add(code, r);
    }
    // Runs a floating P&L pass over the table with the rates set so far. The USDJPY case below
    // shows a contract without a rate keeps its figures.
    void pass() { qv::recalculateFloatingPL(env.errors, env.tables, env.contracts, rates); }
    QStringList refsFromTop() {
        QStringList refs;
        // Row 0 is the header and the last row is the blank one below the data, so positions sit
        // in rows 1 to rows() - 2. trimmed drops the padding of the reference text.
        for (int row = 1; row < grid().rows() - 1; ++row)
            refs << grid().text(row, PositionCol::RefNum).trimmed();
        return refs;
    }
    QList<int> tickedRows() {
        QList<int> rows;
        for (int row = 1; row < grid().rows(); ++row)
            if (window->isTicked(row))
                rows << row;
        return rows;
    }

    WindowEnv env;
    qv::RateDictionary rates;
    std::unique_ptr<frmViewAllOpenPos> window;
};

TEST_F(OpenPositionWindow, EmptyTableShowsHeaderAndBlankRow) {
    load();
    // With an empty table there are two rows: the header and the blank row.
    EXPECT_EQ(grid().rows(), 2);
    EXPECT_EQ(grid().colWidthTwips(0), 1980);
    EXPECT_EQ(grid().colWidthTwips(8), 1800);
    // No word is seeded for G109, so the title shows the key itself.
    EXPECT_EQ(window->windowTitle(), "G109");
}

TEST_F(OpenPositionWindow, HeaderMapKeepsTheFirstColumnOfAWord) {
    // A second header of the same word leaves the map with the first column that carries it (4)
    // and ten entries for eleven columns.
    env.words.insert("T004", "Buy");  // the same word as T003
    load();
    EXPECT_EQ(window->fieldColumn().value("Ref. No."), 2);
    EXPECT_EQ(window->fieldColumn().value("Current Rate"), 7);
    EXPECT_EQ(window->fieldColumn().value("Floating P/L"), 8);
    EXPECT_EQ(window->fieldColumn().value("Buy"), 4);
    EXPECT_EQ(window->fieldColumn().size(), 10);
}

TEST_F(OpenPositionWindow, LoadedRowsNewestOnTopWithCentredPictures) {
    addListed(position("R1", "EURUSD", "B", 2, 1.25, 1.2512, -3.456));
    addListed(position("R2", "GBPUSD", "S", 1, 1.3, 1.31, 12));
    load();
    EXPECT_EQ(refsFromTop(), QStringList({"R2", "R1"}));
    // Row 2 holds R1, the older position. Reference and contract are padded to ten characters, and
    // a buy fills the buy-rate column and leaves the sell one empty. -3.456 rounds to -3.46, and
    // the two dates come from kMar5 and kMar5 + 2.
    EXPECT_EQ(rowTexts(grid(), 2), QStringList({"E194", "E195", "R1        ", "EURUSD    ", "1.2500", "",
                                                "2.0", "1.2512", "-3.46", "05/Mar/2024", "07/Mar/2024"}));
    EXPECT_EQ(grid().text(1, PositionCol::BuyRate), "");
    // R2 is a sell, so only the sell rate is filled, in GBPUSD's five decimals.
    EXPECT_EQ(grid().text(1, PositionCol::SellRate), "1.30000");
    EXPECT_EQ(grid().text(1, PositionCol::CurrentRate), "1.31000");
    // Comparing cache keys checks that the cell holds the very picture from the button list, not
    // merely one alike.
    EXPECT_EQ(grid().picture(1, PositionCol::CloseByOrder).cacheKey(),
              env.buttons.image(frmViewAllOpenPos::kCloseByOrderImage).cacheKey());
    EXPECT_EQ(grid().picture(1, PositionCol::CloseByDeal).cacheKey(),
              env.buttons.image(frmViewAllOpenPos::kCloseByDealImage).cacheKey());
    EXPECT_EQ(grid().pictureAlignment(1, PositionCol::CloseByOrder), Qt::AlignCenter);
}

// A position added live shows its figures as a loaded one does.
TEST_F(OpenPositionWindow, AddedPositionGoesOnTopInTheFormatsOfALoadedOne) {
    addListed(position("R1", "EURUSD", "B", 2, 1.25, 1.23456789, 1234.5));
    load();
    // 1.23456789 is cut to EURUSD's four decimals, and the profit gets thousands separators and
    // two decimals.
    EXPECT_EQ(grid().text(1, PositionCol::CurrentRate), "1.2346");
    EXPECT_EQ(grid().text(1, PositionCol::FloatingPL), "1,234.50");
    addNew(position("R2", "EURUSD", "S", 1, 1.25, 1.23456789, 1234.5));
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(refsFromTop(), QStringList({"R2", "R1"}));
    EXPECT_EQ(grid().text(1, PositionCol::CurrentRate), "1.2346");
    EXPECT_EQ(grid().text(1, PositionCol::FloatingPL), "1,234.50");
    EXPECT_EQ(grid().text(1, PositionCol::Lots), "1.0");
    // Unlike a loaded row, the added row's picture is not centred; the test pins that difference.
    EXPECT_NE(grid().pictureAlignment(1, PositionCol::CloseByDeal), Qt::AlignCenter);

    addNew(position("R2", "EURUSD", "S", 7, 1.25));  // already held: neither table nor grid changes
    EXPECT_EQ(grid().rows(), 4);
}

TEST_F(OpenPositionWindow, RemovalTakesTheUpperRowOfItsReference) {
    // Four rows, two of them R1: the upper one has 3 lots and the lower one 1.
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    addListed(position("R2", "EURUSD", "B", 2, 1.25));
    addListed(position("R1", "EURUSD", "B", 3, 1.25));
    addListed(position("R3", "EURUSD", "B", 4, 1.25));
    load();
    EXPECT_EQ(refsFromTop(), QStringList({"R3", "R1", "R2", "R1"}));
    // The reference is padded with NUL bytes to ten characters and still matches R1. The upper R1
    // goes, so the R1 left on row 3 is the one with 1 lot.
    env.tables.removePosition(env.errors, std::string("R1\0\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(refsFromTop(), QStringList({"R3", "R2", "R1"}));
    EXPECT_EQ(grid().text(3, PositionCol::Lots), "1.0");
    // An unknown reference changes nothing.
    env.tables.removePosition(env.errors, "R9");
    EXPECT_EQ(refsFromTop(), QStringList({"R3", "R2", "R1"}));
    env.tables.removePosition(env.errors, "R3");
    env.tables.removePosition(env.errors, "R1");
    EXPECT_EQ(refsFromTop(), QStringList({"R2"}));
    // Header, one position and the blank row.
    EXPECT_EQ(grid().rows(), 3);
}

// After a price refresh the current rate keeps its contract's decimals, as the price window shows it.
TEST_F(OpenPositionWindow, PassWritesCurrentRateInTheContractsDecimalsAndTheProfitAsAnAmount) {
    price("EURUSD", 1.2550, 1.2552);
    addListed(position("R1", "EURUSD", "B", 2, 1.25));
    addListed(position("R2", "EURUSD", "S", 2, 1.25));
    addListed(position("R3", "GBPUSD", "B", 25000, 1.0));
    load();
    addNew(position("R4", "USDJPY", "B", 1, 150, 150.5, 1234.5));  // no price: the pass leaves it
    price("GBPUSD", 1.4938271605, 1.5);
    // Rows from the top are now R4, R3, R2, R1.
    pass();
    // R1 buys 2 lots at 1.25 and is valued at the bid: (1.2550 - 1.25) × 2 × 100000 = 1,000.00.
    EXPECT_EQ(grid().text(4, PositionCol::CurrentRate), "1.2550");
    EXPECT_EQ(grid().text(4, PositionCol::FloatingPL), "1,000.00");
    // R2 sells and is valued at the ask: (1.25 - 1.2552) × 2 × 100000 = -1,040.00.
    EXPECT_EQ(grid().text(3, PositionCol::CurrentRate), "1.2552");
    EXPECT_EQ(grid().text(3, PositionCol::FloatingPL), "-1,040.00");
    // R3 gives (1.4938271605 - 1.0) × 25000 × 100000 = 1,234,567,901.25, with its rate in GBPUSD's
    // five decimals.
    EXPECT_EQ(grid().text(2, PositionCol::CurrentRate), "1.49383");
    EXPECT_EQ(grid().text(2, PositionCol::FloatingPL), "1,234,567,901.25");
    // R4 had no USDJPY price, so it keeps the figures it was added with.
    EXPECT_EQ(grid().text(1, PositionCol::CurrentRate), "150.50");
    EXPECT_EQ(grid().text(1, PositionCol::FloatingPL), "1,234.50");

    // The next price moves one position; the others keep their texts.
    price("EURUSD", 1.2560, 1.2562);
    pass();
    // At bid 1.2560, R1 gives 0.006 × 200000 = 1,200.00. At ask 1.2562, R2 gives -0.0062 × 200000
    // = -1,240.00. The GBPUSD price did not move.
    EXPECT_EQ(grid().text(4, PositionCol::FloatingPL), "1,200.00");
    EXPECT_EQ(grid().text(3, PositionCol::FloatingPL), "-1,240.00");
    EXPECT_EQ(grid().text(2, PositionCol::FloatingPL), "1,234,567,901.25");
}

// A loss shows in red and a profit in green, by the figure as shown: one that rounds to 0.00 keeps the
// grid's own colour. Loaded rows, added rows and both refresh paths colour alike.
TEST_F(OpenPositionWindow, ProfitAndLossInColour) {
    // These are the two colours the window writes; a cell with no colour set returns an invalid
    // QColor.
    const QColor loss(192, 0, 0);
    const QColor profit(0, 128, 0);
    const auto colour = [&](int row) { return grid().foreColor(row, PositionCol::FloatingPL); };
    addListed(position("R1", "EURUSD", "B", 1, 1.25, 1.25, -12.5));
    // 0.004 shows as 0.00, so this row gets no colour.
    addListed(position("R2", "EURUSD", "B", 1, 1.25, 1.25, 0.004));
    load();
    addNew(position("R3", "EURUSD", "B", 1, 1.25, 1.25, 30));
    // Rows from the top: R3, R2, R1.
    EXPECT_EQ(colour(1), profit);
    EXPECT_FALSE(colour(2).isValid()) << colour(2).name().toStdString();
    EXPECT_EQ(colour(3), loss);

    // R1 and R2 open at 1.25 and are bought: a bid above wins, below loses, equal is zero.
    const struct {
        double bid;
        bool valid;
        QColor shown;
    } cases[] = {{1.2510, true, profit}, {1.2490, true, loss}, {1.25, false, {}}};
    for (const auto& c : cases) {
        price("EURUSD", c.bid, c.bid + 0.0002);
        pass();
        EXPECT_EQ(colour(3).isValid(), c.valid)
            << c.bid << " " << grid().text(3, PositionCol::FloatingPL).toStdString();
        if (c.valid) {
            EXPECT_EQ(colour(3), c.shown) << c.bid;
        }
        // R1 and R2 share price and lots, so after each pass they show one figure and must share
        // its colour.
        EXPECT_EQ(colour(2), colour(3)) << "the same figure in the same colour";
    }
}

TEST_F(OpenPositionWindow, PassAfterRemovalsAndAdditionsStillFindsEveryRow) {
    price("EURUSD", 1.2550, 1.2552);
    // Listed in order R0 to R5, they show R5 on top. The removals and the live add then shift the
    // rows the pass must still match by reference.
    for (int i = 0; i < 6; ++i)
        addListed(position("R" + std::to_string(i), "EURUSD", "B", 1, 1.25));
    load();
    env.tables.removePosition(env.errors, "R2");
    addNew(position("R9", "EURUSD", "B", 2, 1.25));
    env.tables.removePosition(env.errors, "R4");
    pass();
    const QStringList refs = refsFromTop();
    EXPECT_EQ(refs, QStringList({"R9", "R5", "R3", "R1", "R0"}));
    for (int row = 1; row <= refs.size(); ++row)
        EXPECT_EQ(grid().text(row, PositionCol::FloatingPL), row == 1 ? "1,000.00" : "500.00") << row;
}

TEST_F(OpenPositionWindow, PassOnAGridOutOfStepSizesItToTheTable) {
    price("EURUSD", 1.2550, 1.2552);
    addListed(position("R1", "EURUSD", "B", 2, 1.25));
    load();
    // cleanActive empties the table while the grid still shows R1. Before the pass, the grid
    // therefore holds one position and the table two others.
    env.tables.cleanActive(env.errors);
    addListed(position("R7", "EURUSD", "B", 2, 1.25));
    addListed(position("R8", "EURUSD", "B", 2, 1.25));
    pass();
    // The pass sizes the grid to two positions plus the header and blank row, but row 1 still
    // reads R1.
    EXPECT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().text(1, PositionCol::RefNum).trimmed(), "R1");  // kept, its figures re-formatted
    EXPECT_EQ(grid().text(1, PositionCol::CurrentRate), "0.0000");

    // The reconnect refill rebuilds the rows from the table, after which removing R7 finds its
    // row.
    window->Act_InitTypeOneEnd_ReConnect();
    EXPECT_EQ(refsFromTop(), QStringList({"R8", "R7"}));
    env.tables.removePosition(env.errors, "R7");
    EXPECT_EQ(refsFromTop(), QStringList({"R8"}));
}

TEST_F(OpenPositionWindow, BothRefreshPathsShowAFigureInTheSameText) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        double rate, pl;
        const char* rateText;
        const char* plText;
    } cases[] = {
        {1.00005, 1.005, "1.0001", "1.01"},  // halves round up as they read
        {kNaN, kNaN, "", ""},
        {2.5, -0.004, "2.5000", "0.00"},
        {150.125, 1234567.125, "150.1250", "1,234,567.13"},
    };
    // 1.00005 and 1.005 round up though neither is exact in binary. A NaN shows as an empty cell,
    // and -0.004 shows as 0.00 with no minus sign. A rate above 100 still gets EURUSD's four
    // decimals.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plText);
        // Row by row: the grid holds one row per position.
        env.tables.cleanActive(env.errors);
        addListed(position("R1", "EURUSD", "B", 1, 1.25, c.rate, c.pl));
        load();
        window->DisplayOpenPositions();
        const QStringList rowByRow{grid().text(1, PositionCol::CurrentRate),
                                   grid().text(1, PositionCol::FloatingPL)};

        // The whole grid: the table changed under it, so every row is matched by its reference.
        env.tables.cleanActive(env.errors);
        // Adding R2 makes the table larger than the grid. The assertion on row 1 makes sure the
        // compared texts belong to R1.
        addListed(position("R1", "EURUSD", "B", 1, 1.25, c.rate, c.pl));
        addListed(position("R2", "EURUSD", "B", 1, 1.25, 1.0, 1.0));
        window->DisplayOpenPositions();
        ASSERT_EQ(grid().rows(), 4);
        ASSERT_EQ(grid().text(1, PositionCol::RefNum).trimmed(), "R1");
        const QStringList wholeGrid{grid().text(1, PositionCol::CurrentRate),
                                    grid().text(1, PositionCol::FloatingPL)};

        EXPECT_EQ(rowByRow, wholeGrid);
        EXPECT_EQ(rowByRow, QStringList({c.rateText, c.plText}));
    }
}

TEST_F(OpenPositionWindow, TicksStayWithinTheContractOfTheFirstTick) {
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    addListed(position("R2", "GBPUSD", "B", 1, 1.25));
    addListed(position("R3", "EURUSD", "S", 1, 1.25));
    load();
    // Rows from the top: R3 EURUSD, R2 GBPUSD, R1 EURUSD.
    clickCell(grid(), 1, PositionCol::RefNum);
    EXPECT_EQ(tickedRows(), QList<int>({1}));
    // R3 was ticked first, so EURUSD becomes the contract every later tick must share.
    EXPECT_EQ(window->selectedContract().trimmed(), "EURUSD");
    clickCell(grid(), 2, PositionCol::RefNum);  // another contract: refused
    clickCell(grid(), 3, PositionCol::RefNum);
    EXPECT_EQ(tickedRows(), QList<int>({1, 3}));
    EXPECT_EQ(window->tickCount(), 2);
    clickCell(grid(), 1, PositionCol::Contract);  // not the reference column
    EXPECT_EQ(tickedRows(), QList<int>({1, 3}));
    clickCell(grid(), 1, PositionCol::RefNum);  // untick
    EXPECT_EQ(tickedRows(), QList<int>({3}));

    // A click on the reference header clears every tick.
    clickHeader(grid(), PositionCol::RefNum);
    EXPECT_TRUE(tickedRows().isEmpty());
    clickCell(grid(), 2, PositionCol::RefNum);  // nothing ticked: the contract is chosen anew
    EXPECT_EQ(tickedRows(), QList<int>({2}));
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(OpenPositionWindow, DoubleClickOnATickedRowAnnouncesEveryTickedReference) {
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    addListed(position("R2", "EURUSD", "B", 1, 1.25));
    addListed(position("R3", "EURUSD", "S", 1, 1.25));
    load();
    // The spy records each emission with its arguments: row, column and the ticked references.
    QSignalSpy spy(window.get(), &frmViewAllOpenPos::tickedPositionDoubleClicked);
    clickCell(grid(), 1, PositionCol::RefNum);
    clickCell(grid(), 3, PositionCol::RefNum);
    doubleClickCell(grid(), 2, PositionCol::CloseByDeal);  // not ticked, while others are
    EXPECT_EQ(spy.count(), 0);
    doubleClickCell(grid(), 3, PositionCol::CloseByDeal);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(0).at(1).toInt(), PositionCol::CloseByDeal);
    // References come top to bottom from ticked rows 1 and 3: R3, then R1.
    EXPECT_EQ(spy.at(0).at(2).toStringList(), QStringList({"R3", "R1"}));

    // Any ticked row may start it; here it is row 1 with the order column.
    doubleClickCell(grid(), 1, PositionCol::CloseByOrder);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(1).toInt(), PositionCol::CloseByOrder);
}

// Closing a position is one gesture: with nothing ticked, the order and deal columns of a row act on
// that row as if it were the one ticked; other columns do nothing.
TEST_F(OpenPositionWindow, WithNothingTickedTheActionColumnsActOnTheirRow) {
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    addListed(position("R2", "GBPUSD", "S", 2, 1.25));
    load();
    const struct {
        int col;
        bool announced;
    } cases[] = {
        {PositionCol::CloseByDeal, true},
        {PositionCol::CloseByOrder, true},
        {PositionCol::Contract, false},
        {PositionCol::FloatingPL, false},
    };
    for (const auto& c : cases) {
        // A new spy on each pass keeps the count for one column only.
        QSignalSpy spy(window.get(), &frmViewAllOpenPos::tickedPositionDoubleClicked);
        doubleClickCell(grid(), 2, c.col);  // R1, the older position
        ASSERT_EQ(spy.count(), c.announced ? 1 : 0) << c.col;
        if (c.announced) {
            EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
            EXPECT_EQ(spy.at(0).at(1).toInt(), c.col);
            EXPECT_EQ(spy.at(0).at(2).toStringList(), QStringList({"R1"}));
        }
        EXPECT_FALSE(window->isTicked(2)) << "the row is acted on, not ticked";
    }
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(OpenPositionWindow, DoubleClickOnTheReferenceTicksFirst) {
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    load();
    QSignalSpy spy(window.get(), &frmViewAllOpenPos::tickedPositionDoubleClicked);
    // The reference column both ticks the row and announces it in one double click.
    doubleClickCell(grid(), 1, PositionCol::RefNum);
    EXPECT_TRUE(window->isTicked(1));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(2).toStringList(), QStringList({"R1"}));
}

TEST_F(OpenPositionWindow, MissingTickPictureMakesClicksDoNothing) {
    QTemporaryDir empty;
    // Changed before load(), so the window built there gets a folder with no tick picture. Clicks
    // then neither tick nor show a box.
    env.imgFolder = empty.path();
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    load();
    clickCell(grid(), 1, PositionCol::RefNum);
    EXPECT_FALSE(window->isTicked(1));
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST_F(OpenPositionWindow, ReconnectDisablesTheGridAndTheRefillDropsTicks) {
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    load();
    clickCell(grid(), 1, PositionCol::RefNum);
    ASSERT_TRUE(window->isTicked(1));
    // The grid stays disabled while the table is refilled and is enabled again after the refill.
    window->setGridEnabled(false);
    EXPECT_FALSE(grid().isEnabled());
    env.tables.cleanActive(env.errors);
    addListed(position("R1", "EURUSD", "B", 1, 1.25));
    addListed(position("R2", "EURUSD", "B", 1, 1.25));
    // The refill rebuilds the rows from the table, so the earlier tick on R1 does not carry over
    // and the count drops to 0.
    window->Act_InitTypeOneEnd_ReConnect();
    window->setGridEnabled(true);
    EXPECT_TRUE(grid().isEnabled());
    EXPECT_EQ(refsFromTop(), QStringList({"R2", "R1"}));
    EXPECT_TRUE(tickedRows().isEmpty());
    EXPECT_EQ(window->tickCount(), 0);
}

TEST_F(OpenPositionWindow, TheWindowGoesByItsOwnStateNotByWhatTheCellsShow) {
    // T002 already gives Contract, so header text alone cannot tell these two columns apart.
    env.words.insert("E037", "Contract");  // a language file that gives two headers one word
    price("EURUSD", 1.2550, 1.2552);
    addListed(position("R1", "EURUSD", "B", 2, 1.25));
    addListed(position("R2", "EURUSD", "B", 1, 1.25));
    load();
    // Rows from the top: R2, R1.
    clickCell(grid(), 2, PositionCol::RefNum);
    ASSERT_TRUE(window->isTicked(2));
    // Whatever else writes into the cells, the window knows which position each row holds, which
    // are ticked and which figures it showed.
    grid().setText(2, PositionCol::RefNum, "junk");
    grid().setPicture(2, PositionCol::RefNum, QPixmap());
    grid().setText(1, PositionCol::CurrentRate, "not a number");

    pass();
    // R1 on row 2 holds 2 lots: 0.005 × 200000 = 1,000.00. Row 1's rate text is rewritten from the
    // price.
    EXPECT_EQ(grid().text(2, PositionCol::CurrentRate), "1.2550");
    EXPECT_EQ(grid().text(2, PositionCol::FloatingPL), "1,000.00");
    EXPECT_EQ(grid().text(1, PositionCol::CurrentRate), "1.2550");
    EXPECT_EQ(grid().text(1, PositionCol::Contract).trimmed(), "EURUSD");
    EXPECT_TRUE(window->isTicked(2));
    EXPECT_EQ(window->tickCount(), 1);

    QSignalSpy spy(window.get(), &frmViewAllOpenPos::tickedPositionDoubleClicked);
    doubleClickCell(grid(), 2, PositionCol::CloseByDeal);
    ASSERT_EQ(spy.count(), 1);
    // The announced reference is R1, though its cell now reads junk.
    EXPECT_EQ(spy.at(0).at(2).toStringList(), QStringList({"R1"}));
}

TEST_F(OpenPositionWindow, NewTradeBringsTheWindowForward) {
    load();
    window->hide();
    // The signal is emitted by hand with no trade added, and the hidden window shows itself in
    // response.
    emit env.tables.newTradeArriving();
    EXPECT_FALSE(window->isHidden());
}

}  // namespace
