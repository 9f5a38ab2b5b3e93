// The active and inactive trades windows: row order, cell formats, status changes, notices, the
// inactive search and the refill after a reconnect.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <cstring>
#include <memory>

#include "list_window_test_support.h"
#include "shell/units.h"
#include "trading/view_inactive_orders_window.h"
#include "trading/view_inactive_traders_window.h"
#include "trading/view_traders_window.h"

namespace {

using namespace qv::testing;
namespace TradeCol = qv::TradeCol;

// Fixture for the active trades window. The window is built only by load(), so a test can add
// trades before the load or after it, and see them as loaded or as live rows.
class ActiveTradesWindow : public ::testing::Test {
protected:
    void addListed(const CSTTradeRecord& t) {
        // Listed trades reach the grid without a server notice.
        env.tables.addTrade(env.errors, t, qv::TradingList::ActiveTrades, qv::RecordOrigin::List);
    }
    // Adds a trade with RecordOrigin::New. The tests below show that this puts it on top of the
    // grid and raises a server notice that shows the message window.
    void addNew(const CSTTradeRecord& t) {
        env.tables.addTrade(env.errors, t, qv::TradingList::ActiveTrades, qv::RecordOrigin::New);
    }
    frmViewTraders& load() {
        window = std::make_unique<frmViewTraders>(env.context());
        window->Form_Load();
        return *window;
    }
    qv::GridView& grid() { return *window->gridViewTraders(); }

    WindowEnv env;
    std::unique_ptr<frmViewTraders> window;
};

// With an empty table the grid still has the header and one blank row. Header cells are centered,
// size 9 and not bold. The window's title is a key with no word, so the key is shown.
TEST_F(ActiveTradesWindow, EmptyTableLeavesHeaderAndBlankRow) {
    load();
    EXPECT_EQ(grid().rows(), 2);
    EXPECT_EQ(grid().text(0, 0), "Trade No.");
    EXPECT_EQ(grid().text(0, 3), "T004");  // a key without a word shows the key
    EXPECT_FALSE(grid().fontBold(0, 0));
    EXPECT_EQ(grid().alignment(0, 0), Qt::AlignCenter);
    EXPECT_EQ(grid().fontSize(0, 0), 9);
    EXPECT_EQ(grid().colWidthTwips(0), 1500);
    EXPECT_EQ(grid().colWidthTwips(7), 1300);
    EXPECT_EQ(window->objectName(), "frmViewTraders");
    EXPECT_EQ(window->windowTitle(), "G105");
}

// Trades listed as 1, 2, 3 show from the top as 3, 2, 1, and row 4 is the blank bottom row. Whole
// lots still show one decimal ("1.0").
TEST_F(ActiveTradesWindow, LoadedTableShowsNewestOnTopWithOneDecimalLots) {
    addListed(trade(1, "EURUSD", "B", 1, 1.2345));
    addListed(trade(2, "USDJPY", "S", 2.25, 150.5));
    addListed(trade(3, "GBPUSD", "B", 3, 1.26));
    load();
    ASSERT_EQ(grid().rows(), 5);
    EXPECT_EQ(grid().text(1, TradeCol::TradeNum), "3");
    EXPECT_EQ(grid().text(2, TradeCol::TradeNum), "2");
    EXPECT_EQ(grid().text(3, TradeCol::TradeNum), "1");
    EXPECT_EQ(grid().text(4, TradeCol::TradeNum), "");
    EXPECT_EQ(grid().text(3, TradeCol::Lots), "1.0");
    EXPECT_EQ(grid().text(2, TradeCol::Lots), "2.3");  // half away from zero
    EXPECT_EQ(grid().text(3, TradeCol::ExecutedLots), "1.0");
}

TEST_F(ActiveTradesWindow, RowCellsFollowSideContractFormatAndCodeWords) {
    // Giving S155 a word makes the status cell show that word instead of the key.
    env.words.insert("S155", "Executed!");
    CSTTradeRecord buy = trade(10, "EURUSD", "B", 1, 1.2345);
    buy.setTradeType(std::string("Trader Entered\0\0\0\0\0\0", 20));
    buy.setRelatedOrderNum(77);
    addListed(buy);
    addListed(trade(11, "GBPUSD", "S", 1, 1.2345));
    // The status "Odd" is padded with nulls and shows trimmed as plain text, not as a key.
    addListed(trade(12, "XAUUSD", "S", 1, 2034.5, std::string("Odd\0\0", 5)));
    load();
    // Row 3 is trade 10 (buy, EURUSD 4 decimals), row 2 trade 11 (sell, 5 decimals), row 1 trade 12.
    EXPECT_EQ(rowTexts(grid(), 3),
              QStringList({"10", "EURUSD    ", "1.2345", "", "1.0", "1.0", "05/Mar/2024 09:07:03",
                           "Executed!", "S165", "05/Mar/2024", "07/Mar/2024", "77"}));
    // Trade 11 is a sell, so the buy rate cell is blank and the rate goes into the sell column.
    // The side chooses the column.
    EXPECT_EQ(grid().text(2, TradeCol::BuyRate), "");
    EXPECT_EQ(grid().text(2, TradeCol::SellRate), "1.23450");
    EXPECT_EQ(grid().text(1, TradeCol::SellRate), "2034.5000");  // a contract not in ContractDict: 4 decimals
    EXPECT_EQ(grid().text(1, TradeCol::Status), "Odd");
}

// A trade added live shows its lots as a loaded one does: the same text before and after a reload.
TEST_F(ActiveTradesWindow, NewTradeGoesOnTopWithTheLotsOfALoadedTradeAndANotice) {
    // The loaded trade and the live trade both have 2.25 lots, so their cells can be compared
    // directly. Each shows 2.3.
    addListed(trade(1, "EURUSD", "B", 2.25, 1.2345));
    load();
    CSTTradeRecord t = trade(2, "EURUSD", "S", 2.25, 1.2346, std::string("Executed\0\0", 10));
    // The remarks are added to the status in the notice once the trailing nulls are stripped.
    // Their leading spaces stay, which gives "Executed  by phone".
    t.setRemarks(std::string("  by phone\0\0", 12));
    addNew(t);
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().text(1, TradeCol::TradeNum), "2");
    const QStringList live{grid().text(1, TradeCol::Lots), grid().text(1, TradeCol::ExecutedLots)};
    EXPECT_EQ(live, QStringList({"2.3", "2.3"}));
    EXPECT_EQ(grid().text(2, TradeCol::Lots), "2.3");
    EXPECT_EQ(env.messages.text(), "Server Message\r\nM131 2 M132\r\nM133 Executed  by phone");
    // A new trade does more than load the message window: it also shows it.
    EXPECT_TRUE(env.messages.isShown());

    // After the refill from the table, trade 2 is still on top and its lot texts match the ones
    // shown live.
    window->Act_InitTypeOneEnd_ReConnect();
    EXPECT_EQ(grid().text(1, TradeCol::TradeNum), "2");
    EXPECT_EQ(QStringList({grid().text(1, TradeCol::Lots), grid().text(1, TradeCol::ExecutedLots)}), live);
}

// The list shows its table as it is: a listed trade as the table takes it (without a notice), an
// inactive one not at all.
TEST_F(ActiveTradesWindow, ListedTradesShowWithoutANoticeAndInactiveOnesNotAtAll) {
    // The window is loaded first, so the rows checked below can only come from live updates.
    load();
    addListed(trade(5, "EURUSD", "B", 1, 1.2));
    // A trade added to the inactive table, even as New, neither touches this grid nor raises a
    // notice.
    env.tables.addTrade(env.errors, trade(6, "EURUSD", "B", 1, 1.2), qv::TradingList::InactiveTrades,
                        qv::RecordOrigin::New);
    ASSERT_EQ(grid().rows(), 3);
    EXPECT_EQ(grid().text(1, TradeCol::TradeNum), "5");
    EXPECT_FALSE(env.messages.isLoaded());
}

// A window made after the trades arrived shows them all, newest on top.
TEST_F(ActiveTradesWindow, AWindowOpenedLateShowsTheWholeTable) {
    addListed(trade(1, "EURUSD", "B", 1, 1.2));
    addNew(trade(2, "EURUSD", "S", 1, 1.2));
    // Form_Load is not called: building the window alone fills its grid from the table, newest
    // first.
    frmViewTraders late(env.context());
    ASSERT_EQ(late.gridViewTraders()->rows(), 4);
    EXPECT_EQ(late.gridViewTraders()->text(1, TradeCol::TradeNum), "2");
    EXPECT_EQ(late.gridViewTraders()->text(2, TradeCol::TradeNum), "1");
}

// The row the table rewrote (the first listed with the number) shows the new status and the
// executed lots the update carries; the table keeps its own executed lots, so the list shown again
// from the table shows them.
TEST_F(ActiveTradesWindow, StatusChangeRewritesOnlyStatusAndExecutedLotsOfTheRewrittenRow) {
    // Two trades share number 7. The table rewrites the first one listed, which is the lowest row
    // (3) because the newest rows are shown on top.
    addListed(trade(7, "EURUSD", "B", 3, 1.2345, "Pending"));
    addListed(trade(8, "EURUSD", "B", 3, 1.2345, "Pending"));
    addListed(trade(7, "GBPUSD", "S", 4, 1.3, "Pending"));
    load();
    QStringList lower = rowTexts(grid(), 3);
    const QStringList middle = rowTexts(grid(), 2);
    const QStringList upper = rowTexts(grid(), 1);

    CSTTradeRecord update;
    update.setTradeNum(7);
    update.setTradeStatus(std::string("Executed\0\0\0\0\0\0\0\0\0\0\0\0", 20));
    update.setExecutedLots(2.5);
    env.tables.updateTradeStatus(env.errors, update);

    // The expected row is the old row 3 with only the status key and the update's executed lots
    // (2.5) replaced.
    QStringList rewritten = lower;
    rewritten[TradeCol::Status] = "S155";
    rewritten[TradeCol::ExecutedLots] = "2.5";  // as a loaded trade shows it
    EXPECT_EQ(rowTexts(grid(), 3), rewritten);
    EXPECT_EQ(rowTexts(grid(), 2), middle);
    EXPECT_EQ(rowTexts(grid(), 1), upper);
    EXPECT_EQ(env.messages.text(), "Server Message\r\nM134 7\r\nM133 Executed");

    // The refill reads the table, which kept its own executed lots. So after the reconnect only
    // the status differs from the row as it was before the update.
    window->Act_InitTypeOneEnd_ReConnect();
    lower[TradeCol::Status] = "S155";
    EXPECT_EQ(rowTexts(grid(), 3), lower);
}

// Trade 99 is not in the table, so the grid stays as it was and the message window is never
// loaded.
TEST_F(ActiveTradesWindow, StatusChangeForAnUnknownTradeShowsNothing) {
    addListed(trade(7, "EURUSD", "B", 3, 1.2345, "Pending"));
    load();
    const QStringList before = rowTexts(grid(), 1);
    CSTTradeRecord update;
    update.setTradeNum(99);
    update.setTradeStatus("Executed");
    env.tables.updateTradeStatus(env.errors, update);
    EXPECT_EQ(rowTexts(grid(), 1), before);
    EXPECT_FALSE(env.messages.isLoaded());
}

// The row search also covers rows inserted live. Trade 2 sits on row 2 below trade 3. Only its
// status changes, and the other two keep their own statuses.
TEST_F(ActiveTradesWindow, StatusChangeFindsRowsAddedAfterTheLoad) {
    addListed(trade(1, "EURUSD", "B", 1, 1.2));
    load();
    addNew(trade(2, "EURUSD", "B", 1, 1.2, "Pending"));
    addNew(trade(3, "EURUSD", "B", 1, 1.2, "Pending"));
    CSTTradeRecord update;
    update.setTradeNum(2);
    update.setTradeStatus("Rejected");
    env.tables.updateTradeStatus(env.errors, update);
    EXPECT_EQ(grid().text(2, TradeCol::TradeNum), "2");
    EXPECT_EQ(grid().text(2, TradeCol::Status), "S158");
    EXPECT_EQ(grid().text(1, TradeCol::Status), "S157");
    EXPECT_EQ(grid().text(3, TradeCol::Status), "S155");
}

TEST_F(ActiveTradesWindow, ReconnectRefillsFromTheTable) {
    addListed(trade(1, "EURUSD", "B", 1, 1.2));
    addListed(trade(2, "EURUSD", "B", 1, 1.2));
    load();
    // The list follows its table, so emptying the table drops the grid to the header and the blank
    // row at once.
    env.tables.cleanActive(env.errors);
    EXPECT_EQ(grid().rows(), 2);  // the list shows its table as it is
    addListed(trade(9, "EURUSD", "B", 1, 1.2));
    // After the refill, a status update for trade 9 must still find its row. So the reconnect
    // rebuilds whatever the update uses to locate rows.
    window->Act_InitTypeOneEnd_ReConnect();
    ASSERT_EQ(grid().rows(), 3);
    EXPECT_EQ(grid().text(1, TradeCol::TradeNum), "9");

    CSTTradeRecord update;
    update.setTradeNum(9);
    update.setTradeStatus("Cancelled");
    env.tables.updateTradeStatus(env.errors, update);
    EXPECT_EQ(grid().text(1, TradeCol::Status), "S150");
}

// The close button hides the window rather than destroying it, and emits closedByButton once.
// showInFront can then show the same window again.
TEST_F(ActiveTradesWindow, CloseButtonHidesAndAnnounces) {
    load();
    window->showInFront();
    QSignalSpy closed(window.get(), &qv::ListWindow::closedByButton);
    QTest::mouseClick(window->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(window->isHidden());
    window->showInFront();
    EXPECT_FALSE(window->isHidden());
}

// Inside the main window's MDI area the placement and the resize rule apply to the sub-window.
TEST(ListWindowFrame, ActiveWindowIsPlacedAndItsControlsFollowTheRule) {
    // Twips are converted at 15 per pixel here. The existing placement comment gives 4050 twips
    // for y = 270 pixels.
    WindowEnv env;
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* window = new frmViewTraders(env.context());
    QMdiSubWindow* sub = area.addSubWindow(window);
    window->Form_Load();
    sub->show();
    EXPECT_EQ(sub->geometry(), QRect(0, 270, 1017, 200));  // 0, 4050, 15250 x 3000 twips
    // The grid is the sub-window width less 125 twips, rounded to the nearest pixel by the +7. For
    // example, 1017 px × 15 = 15255 twips, minus 125 gives 15130, and (15130 + 7) / 15 gives 1009
    // px.
    EXPECT_EQ(window->gridViewTraders()->width(), (1017 * 15 - 125 + 7) / qv::kTwipsPerPixel);
    // The height is the sub-window height less 750 twips. For example, 200 × 15 = 3000 twips,
    // minus 750 gives 2250, and (2250 + 7) / 15 gives 150 px.
    EXPECT_EQ(window->gridViewTraders()->height(), (200 * 15 - 750 + 7) / qv::kTwipsPerPixel);
    EXPECT_EQ(window->btnClose()->width(), window->gridViewTraders()->width());
    // Resizing the sub-window applies the same rule again to the new size.
    sub->resize(700, 400);
    EXPECT_EQ(window->gridViewTraders()->width(), (700 * 15 - 125 + 7) / qv::kTwipsPerPixel);
    EXPECT_EQ(window->gridViewTraders()->height(), (400 * 15 - 750 + 7) / qv::kTwipsPerPixel);
}

// The inactive window is widened to 1017 px when shown. It also has a minimum width, so asking for
// 300 px leaves it at 524 px.
TEST(ListWindowFrame, NarrowInactiveWindowIsWidened) {
    WindowEnv env;
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* window = new frmViewInactiveTraders(env.context());
    QMdiSubWindow* sub = area.addSubWindow(window);
    window->Form_Load();
    sub->show();
    EXPECT_EQ(sub->width(), 1017);
    // This grid gives up 1350 twips of height, leaving room for the date pickers and the search
    // row. For example, 308 × 15 = 4620 twips, minus 1350 gives 3270, which becomes 218 px.
    EXPECT_EQ(window->gridViewInactiveTraders()->height(), (308 * 15 - 1350 + 7) / qv::kTwipsPerPixel);
    sub->resize(300, 400);
    EXPECT_EQ(sub->width(), 524);  // 7860 twips
}

// Building and loading in the constructor sets up the date pickers, the search button and an empty
// grid before each test.
class InactiveTradesWindow : public ::testing::Test {
protected:
    InactiveTradesWindow() : window(env.context()) { window.Form_Load(); }

    WindowEnv env;
    frmViewInactiveTraders window;
};

// The test takes 5 Mar 2024 09:07:03 as the time the window saw as now. The start picker begins on
// the first of the month at the same time of day and may not pass now. Both pickers reach back at
// most 60 days.
TEST_F(InactiveTradesWindow, DatePickersStartOnTheFirstOfTheMonthWithinSixtyDays) {
    const QDateTime now(QDate(2024, 3, 5), QTime(9, 7, 3));
    QDateTimeEdit* start = window.findChild<QDateTimeEdit*>("DTStartDate");
    QDateTimeEdit* end = window.findChild<QDateTimeEdit*>("DTEndDate");
    ASSERT_TRUE(start && end);
    EXPECT_EQ(start->dateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 7, 3)));
    EXPECT_EQ(start->maximumDateTime(), now);
    EXPECT_EQ(start->minimumDateTime(), now.addDays(-60));
    EXPECT_EQ(end->dateTime(), now);
    EXPECT_EQ(end->minimumDateTime(), now.addDays(-60));
    EXPECT_EQ(window.gridViewInactiveTraders()->rows(), 2);
    EXPECT_EQ(window.gridViewInactiveTraders()->colWidthTwips(0), 1300);
    EXPECT_EQ(window.findChild<QPushButton*>("btnSearch")->text(), "I061");
}

// The pickers show a day as the lists do, with English month names whatever the system's language.
TEST(InactiveListPickers, ShowTheDayAsTheListsDo) {
    // The windows are built while German is the default locale. The default is put back before
    // Form_Load, so later tests run under the original locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WindowEnv env;
    frmViewInactiveTraders trades(env.context());
    frmViewInactiveOrders orders(env.context());
    QLocale::setDefault(before);
    trades.Form_Load();
    orders.Form_Load();
    const QDateTime day(QDate(2024, 3, 4), QTime(9, 7, 3));
    // Each picker must show "04/Mar/2024", the day format the lists use, with English month names.
    // The picker's name is printed when the check fails.
    for (QDateTimeEdit* picker :
         {trades.DTStartDate(), trades.DTEndDate(), orders.DTStartDate(), orders.DTEndDate()}) {
        picker->setDateTime(day);
        EXPECT_EQ(picker->text(), QStringLiteral("04/Mar/2024")) << picker->objectName().toStdString();
    }
}

// With the start after the end, the message label shows the refusal and nothing reaches the sink.
TEST_F(InactiveTradesWindow, StartAfterEndShowsTheWordAndSendsNothing) {
    window.DTStartDate()->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    window.DTEndDate()->setDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 7, 3)));
    QTest::mouseClick(window.btnSearch(), Qt::LeftButton);
    EXPECT_EQ(window.findChild<QLabel*>("lblMessage")->text(), "Start date is after end date");
    EXPECT_TRUE(env.sink.bytes().empty());
}

// The label is set beforehand so the test can check that a valid search clears it. Only the start
// is changed, to the end picker's default value, so both dates are equal and the same eight bytes
// appear twice in the body.
TEST_F(InactiveTradesWindow, EqualDatesSendRequest1460AndClearTheMessage) {
    window.lblMessage()->setText("old");
    window.DTStartDate()->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    QTest::mouseClick(window.btnSearch(), Qt::LeftButton);
    EXPECT_EQ(window.lblMessage()->text(), "");
    std::vector<uint8_t> expected = {0xB4, 0x05, 0x10, 0x00};  // 1460, 16 body bytes
    const double date = kMar5 + kAt090703;
    uint8_t raw[8];
    std::memcpy(raw, &date, 8);
    expected.insert(expected.end(), raw, raw + 8);
    expected.insert(expected.end(), raw, raw + 8);
    EXPECT_EQ(env.sink.bytes(), expected);
}

// While search is off, a click on the disabled button sends nothing. Turning search back on
// enables the button again.
TEST_F(InactiveTradesWindow, SearchIsOffDuringAReconnect) {
    window.setSearchEnabled(false);
    EXPECT_FALSE(window.btnSearch()->isEnabled());
    QTest::mouseClick(window.btnSearch(), Qt::LeftButton);
    EXPECT_TRUE(env.sink.bytes().empty());
    window.setSearchEnabled(true);
    EXPECT_TRUE(window.btnSearch()->isEnabled());
}

// Records added between startInactiveList and endInactiveList do not show until the list ends.
// Then the grid has 4 rows, with trade 2 on top.
TEST_F(InactiveTradesWindow, GridIsRedrawnWhenTheListIsComplete) {
    env.tables.startInactiveList(env.errors, qv::TradingList::InactiveTrades);
    env.tables.addTrade(env.errors, trade(1, "EURUSD", "B", 1, 1.2), qv::TradingList::InactiveTrades,
                        qv::RecordOrigin::List);
    env.tables.addTrade(env.errors, trade(2, "EURUSD", "S", 1, 1.2), qv::TradingList::InactiveTrades,
                        qv::RecordOrigin::List);
    EXPECT_EQ(window.gridViewInactiveTraders()->rows(), 2);
    env.tables.endInactiveList(qv::TradingList::InactiveTrades);
    ASSERT_EQ(window.gridViewInactiveTraders()->rows(), 4);
    EXPECT_EQ(window.gridViewInactiveTraders()->text(1, 0), "2");

    // A second search replaces the first one's rows.
    env.tables.startInactiveList(env.errors, qv::TradingList::InactiveTrades);
    env.tables.addTrade(env.errors, trade(3, "EURUSD", "B", 1, 1.2), qv::TradingList::InactiveTrades,
                        qv::RecordOrigin::List);
    env.tables.endInactiveList(qv::TradingList::InactiveTrades);
    // The second list replaces the first: the header, trade 3 and the blank row.
    ASSERT_EQ(window.gridViewInactiveTraders()->rows(), 3);
    EXPECT_EQ(window.gridViewInactiveTraders()->text(1, 0), "3");
}

}  // namespace
