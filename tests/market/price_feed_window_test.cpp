/*
 * Builds the price window over a market loaded with three contracts and their snapshot prices,
 * with a word dictionary for its captions and the six test pictures. The tests then check what
 * Form_Load draws and how later price messages, resizing, hiding and destruction affect it. Rows
 * follow the order of the contract records, not the snapshot order, and each record's PosNum is
 * its grid row. Cells are checked through the window's Grid: text directly, colours by equality
 * and pictures by cache key.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "market/price_feed_grid.h"
#include "market/price_feed_window.h"
#include "market_fixture.h"
#include "shell/grid_view.h"
#include "shell/units.h"
#include "shell/word_dict.h"

using namespace qv;
using namespace qv::test;

namespace {

class PriceFeedWindow : public ::testing::Test {
protected:
    // Words are keyed by code and give the window its title, its button caption and its column
    // headers.
    void SetUp() override {
        for (const auto& [key, word] :
             std::initializer_list<std::pair<const char*, const char*>>{{"G103", "Rate Price"},
                                                                        {"A045", "Close"},
                                                                        {"T002", "Contract"},
                                                                        {"P031", "Bid"},
                                                                        {"P032", "Ask"},
                                                                        {"P182", "High"},
                                                                        {"P183", "Low"},
                                                                        {"P184", "Closing"},
                                                                        {"P033", "Time"}})
            words.insert(key, word);
        // ContractDict's order differs from the snapshot's: the window follows ContractDict.
        w.load({{.code = "USDJPY"}, {.code = "EURUSD"}, {.code = "GBPUSD"}},
               {{.code = "EURUSD",
                 .bid = 1.2,
                 .ask = 1.2005,
                 .lowBid = 1.19,
                 .highAsk = 1.21,
                 .closing = 1.15,
                 .decimals = 4},
                {.code = "USDJPY", .bid = 130.1, .ask = 130.15, .decimals = 2, .status = 'S'},
                {.code = "GBPUSD", .bid = 1.35, .ask = 1.3504, .decimals = 4}});
        // The market is loaded before the window is built. USDJPY is loaded with status 'S' and
        // two decimals, and the colour and plain-number tests rely on that.
        window =
            std::make_unique<frmPriceFeed>(w.market, words, buttons, w.errors, QV_SOURCE_DIR "/assets/IMG");
    }

    // This is the same grid that the tests find by the object name gridPriceFeed.
    Grid& grid() { return *window->gridPriceFeed(); }
    // Form_Load fills the grid. Tests that deliver messages before calling this see what happens
    // without it.
    void loadAndShow() {
        window->Form_Load();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    WiredMarket w;
    WordDict words{w.errors};
    ImageList buttons = testButtons();
    std::unique_ptr<frmPriceFeed> window;
};

}  // namespace

// All header cells are bold, size 10 and centred. No message box is shown while loading.
TEST_F(PriceFeedWindow, ControlsCarryTheirNamesCaptionsAndHeaders) {
    loadAndShow();
    EXPECT_EQ(window->objectName(), "frmPriceFeed");
    auto* button = window->findChild<QPushButton*>("btnClose");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Close");
    EXPECT_EQ(window->findChild<Grid*>("gridPriceFeed"), &grid());
    EXPECT_EQ(window->windowTitle(), "Rate Price");

    // Column 5 has no header text, and the Closing column has width 0, which hides it.
    const QStringList headers{"Contract", "Bid", "Ask", "High", "Low", "", "Closing", "Time"};
    const int widths[] = {1250, 950, 950, 950, 950, 240, 0, 2010};
    for (int col = 0; col < PriceFeedCol::Count; ++col) {
        EXPECT_EQ(grid().text(0, col), headers[col]) << col;
        EXPECT_TRUE(grid().fontBold(0, col));
        EXPECT_EQ(grid().fontSize(0, col), 10);
        EXPECT_EQ(grid().alignment(0, col), Qt::AlignCenter);
        EXPECT_EQ(grid().colWidthTwips(col), widths[col]) << col;
    }
    EXPECT_TRUE(grid().isColumnHidden(PriceFeedCol::Closing));
    EXPECT_TRUE(w.boxes.shown().empty());
}

// Four grid rows: the header plus one per contract, in contract order. Snapshot values show as
// plain number text, "1.2" rather than "1.2000". The contract column and the four rate columns are
// bold, while the time column is not. After load the session's update state is 'A'.
TEST_F(PriceFeedWindow, LoadShowsEveryContractInContractDictOrderWithPlainNumbers) {
    loadAndShow();
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().text(1, 0), "USDJPY");
    EXPECT_EQ(grid().text(2, 0), "EURUSD");
    EXPECT_EQ(grid().text(3, 0), "GBPUSD");
    EXPECT_EQ(w.market.RateDict.find("USDJPY")->PosNum(), 1);
    EXPECT_EQ(w.market.RateDict.find("EURUSD")->PosNum(), 2);

    EXPECT_EQ(grid().text(2, PriceFeedCol::Bid), "1.2");
    EXPECT_EQ(grid().text(2, PriceFeedCol::Ask), "1.2005");
    EXPECT_EQ(grid().text(2, PriceFeedCol::HighAsk), "1.21");
    EXPECT_EQ(grid().text(2, PriceFeedCol::LowBid), "1.19");
    EXPECT_EQ(grid().text(2, PriceFeedCol::Closing), "1.15");
    EXPECT_EQ(grid().text(2, PriceFeedCol::UpdateTime), "15/Mar/2023 12:00:00");
    for (int col = 0; col <= 4; ++col)
        EXPECT_TRUE(grid().fontBold(2, col)) << col;
    EXPECT_FALSE(grid().fontBold(2, PriceFeedCol::UpdateTime));
    EXPECT_EQ(w.session.PriceUpdateState, u'A');
}

// A contract suspended at load gets an orange back colour, the button-shadow text colour, picture
// 3 and centred alignment. Active rows get the button-face back colour, black text and picture 4.
// A later active update restores picture 4 and black text but leaves the orange back colour.
TEST_F(PriceFeedWindow, SuspendedAtLoadIsOrangeAndStaysOrangeWhenActivated) {
    loadAndShow();
    EXPECT_EQ(grid().backColor(1, 0), QColor(255, 128, 0));
    EXPECT_EQ(grid().foreColor(1, 0), buttonShadowColor(grid()));
    EXPECT_EQ(grid().picture(1, 0).cacheKey(), buttons.image(3).cacheKey());
    EXPECT_EQ(grid().alignment(1, 0), Qt::AlignCenter);
    EXPECT_EQ(grid().backColor(2, 0), buttonFaceColor(grid()));
    EXPECT_EQ(grid().foreColor(2, 0), QColor(0, 0, 0));
    EXPECT_EQ(grid().picture(2, 0).cacheKey(), buttons.image(4).cacheKey());

    w.deliver(50, priceBody({.code = "USDJPY", .bid = 130.2, .ask = 130.25, .status = 'A'}));
    EXPECT_EQ(grid().picture(1, 0).cacheKey(), buttons.image(4).cacheKey());
    EXPECT_EQ(grid().foreColor(1, 0), QColor(0, 0, 0));
    EXPECT_EQ(grid().backColor(1, 0), QColor(255, 128, 0));
}

// A 50 that arrives before Form_Load leaves the stored bid at 1.2. After load, an update rewrites
// its row with four decimals and shows a rise in green with picture 5. The other rows keep the
// plain text from load.
TEST_F(PriceFeedWindow, UpdatesShowConfiguredDecimalsWhileUntouchedRowsStayPlain) {
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.5, .ask = 1.6}));
    EXPECT_DOUBLE_EQ(w.market.RateDict.find("EURUSD")->Bid(), 1.2)
        << "before the window loads, nothing applies";

    loadAndShow();
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.2, .ask = 1.2010}));
    EXPECT_EQ(grid().text(2, PriceFeedCol::Bid), "1.2000");
    EXPECT_EQ(grid().text(2, PriceFeedCol::Ask), "1.2010");
    EXPECT_EQ(grid().foreColor(2, PriceFeedCol::Ask), QColor(0, 128, 0));
    EXPECT_EQ(grid().picture(2, PriceFeedCol::Arrow).cacheKey(), buttons.image(5).cacheKey());
    EXPECT_EQ(grid().text(3, PriceFeedCol::Bid), "1.35");
    EXPECT_EQ(grid().text(1, PriceFeedCol::Bid), "130.1");
}

// Grid and button widths follow the frame width in twips minus 125, and the grid height follows
// the frame height in twips minus 725, each converted back to pixels.
TEST_F(PriceFeedWindow, ResizeFollowsTheWindowUnlessTooNarrowOrLow) {
    loadAndShow();
    window->resize(600, 300);
    const int widthTwips = window->frameGeometry().width() * 15;
    const int heightTwips = window->frameGeometry().height() * 15;
    EXPECT_EQ(grid().width(), twipsToPixels(widthTwips - 125));
    EXPECT_EQ(window->btnClose()->width(), twipsToPixels(widthTwips - 125));
    EXPECT_EQ(grid().height(), twipsToPixels(heightTwips - 725));
}

// A width below the 125-twip margin or a height below the 725-twip margin leaves the previous
// sizes in place: 105 twips wide keeps both widths, and 720 twips high keeps the grid height.
TEST_F(PriceFeedWindow, ResizingTo100TwipsWideLeavesGridAndButtonWidths) {
    // Inside a host the window takes any size; a top-level one is held to the platform's minimum.
    QWidget host;
    host.resize(800, 600);
    frmPriceFeed inner(w.market, words, buttons, w.errors, QV_SOURCE_DIR "/assets/IMG", &host);
    inner.Form_Load();
    host.show();
    inner.resize(600, 300);
    const QSize gridBefore = inner.gridPriceFeed()->size();
    const int buttonBefore = inner.btnClose()->width();
    EXPECT_EQ(gridBefore, QSize(twipsToPixels(600 * 15 - 125), twipsToPixels(300 * 15 - 725)));

    inner.resize(7, 300);  // 105 twips wide
    EXPECT_EQ(inner.gridPriceFeed()->size(), gridBefore);
    EXPECT_EQ(inner.btnClose()->width(), buttonBefore);
    inner.resize(600, 48);  // 720 twips high
    EXPECT_EQ(inner.gridPriceFeed()->height(), gridBefore.height());
}

// The close button only hides the window. The market keeps it as its row listener, so an update
// that arrives while it is hidden is still drawn: bid 1.0 after 1.1 shows "1.0000" in red. Showing
// the window again neither reloads the rows nor resets USDJPY's suspended picture.
TEST_F(PriceFeedWindow, CloseButtonHidesAndShowingAgainKeepsRowsAndColours) {
    loadAndShow();
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.1, .ask = 1.1005}));
    QTest::mouseClick(window->btnClose(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(w.market.priceRowListener(), nullptr) << "hidden, the window still takes the updates";
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.0, .ask = 1.0005}));

    window->show();
    EXPECT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().text(2, PriceFeedCol::Bid), "1.0000");
    EXPECT_EQ(grid().foreColor(2, PriceFeedCol::Bid), QColor(255, 0, 0));
    EXPECT_EQ(grid().picture(1, 0).cacheKey(), buttons.image(3).cacheKey());
}

// priceDoubleClicked carries the grid row, 2 here, which is the EURUSD row.
TEST_F(PriceFeedWindow, DoubleClickOnARowIsAnnounced) {
    loadAndShow();
    QSignalSpy spy(window.get(), &frmPriceFeed::priceDoubleClicked);
    const QPoint p = grid().visualRect(grid().model()->index(1, 1)).center();  // grid row 2
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, p);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 2);
    EXPECT_EQ(grid().text(grid().mouseRow(), 0), "EURUSD");
}

// Destroying the window clears the market's row listener. Later updates still reach the stored
// record and raise no dispatcher fault.
TEST_F(PriceFeedWindow, ClosingTheWindowDetachesItFromTheUpdates) {
    loadAndShow();
    window.reset();
    EXPECT_EQ(w.market.priceRowListener(), nullptr);
    w.deliver(50, priceBody({.code = "EURUSD", .bid = 1.1, .ask = 1.1005}));
    EXPECT_DOUBLE_EQ(w.market.RateDict.find("EURUSD")->Bid(), 1.1);
    EXPECT_TRUE(w.faults.empty());
}

// AUDUSD has a contract record but no price, so it gets no row. XAUUSD has a price but no contract
// and is placed after the contract rows, at row 4.
TEST_F(PriceFeedWindow, ContractsWithoutAPriceGetNoRowAndPricesWithoutAContractFollow) {
    w.deliver(1572, contractBody({.code = "AUDUSD"}));
    w.deliver(42, priceBody({.code = "XAUUSD", .bid = 1900.5}));
    loadAndShow();
    ASSERT_EQ(grid().rows(), 5);
    EXPECT_EQ(grid().text(4, 0), "XAUUSD");
    EXPECT_EQ(grid().text(4, PriceFeedCol::Bid), "1900.5");
    EXPECT_EQ(w.market.RateDict.find("XAUUSD")->PosNum(), 4);
}

// A NaN bid in the snapshot leaves the Bid cell empty and writes a log line, while the finite ask
// still shows. AUDUSD's price arrives before its contract record and still gets row 4.
TEST_F(PriceFeedWindow, NonFiniteSnapshotRatesShowBlank) {
    w.deliver(42, priceBody({.code = "AUDUSD", .bid = std::numeric_limits<double>::quiet_NaN(), .ask = 0.7}));
    w.deliver(1572, contractBody({.code = "AUDUSD"}));
    loadAndShow();
    ASSERT_EQ(grid().rows(), 5);
    EXPECT_EQ(grid().text(4, 0), "AUDUSD");
    EXPECT_EQ(grid().text(4, PriceFeedCol::Bid), "");
    EXPECT_EQ(grid().text(4, PriceFeedCol::Ask), "0.7");
    EXPECT_FALSE(w.log.lastLine().isEmpty());
}
