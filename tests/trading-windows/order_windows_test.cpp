// The active and inactive orders windows: layout, hidden columns, cells, status changes, notices,
// the double click for cancellation and the inactive search.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <cstring>
#include <memory>

#include "list_window_test_support.h"
#include "trading/view_inactive_orders_window.h"
#include "trading/view_orders_window.h"

namespace {

using namespace qv::testing;
namespace OrderCol = qv::OrderCol;

// Fixture for the active orders window. The window is built only by load(), so a test can fill the
// shared tables in env before the load (initial fill) or after it (live updates), and then read
// the grid.
class ActiveOrdersWindow : public ::testing::Test {
protected:
    // Adds an order to the active orders table as a listed record. As the tests show, this puts a
    // row in the grid without raising a server notice.
    void addListed(const CSTOrderRecord& o) {
        env.tables.addOrder(env.errors, o, qv::TradingList::ActiveOrders, qv::RecordOrigin::List);
    }
    // Builds a new window from the environment's context and runs Form_Load on it. Tests that list
    // orders first call this afterwards, so the load reads them from the table.
    frmViewOrders& load() {
        window = std::make_unique<frmViewOrders>(env.context());
        window->Form_Load();
        return *window;
    }
    // The grid belongs to the window, so call this only after load().
    qv::GridView& grid() { return *window->gridViewOrders(); }

    WindowEnv env;
    std::unique_ptr<frmViewOrders> window;
};

// Row 0 is the header, and a header key without a word shows the key itself. Column 13 is hidden
// by giving it zero width, not by removing it, so the count stays at 20 and the later column
// indexes do not shift.
TEST_F(ActiveOrdersWindow, TwentyColumnsWithTheReferenceRateHidden) {
    load();
    ASSERT_EQ(grid().cols(), 20);
    EXPECT_EQ(grid().text(0, 0), "R013");
    EXPECT_EQ(grid().text(0, 8), "R191");
    EXPECT_EQ(grid().text(0, 12), "R021");
    EXPECT_EQ(grid().text(0, 19), "R028");
    EXPECT_EQ(grid().colWidthTwips(13), 0);
    EXPECT_TRUE(grid().isColumnHidden(13));
    EXPECT_EQ(grid().colWidthTwips(12), 1400);
    EXPECT_EQ(grid().colWidthTwips(19), 1400);
}

// Row 1 is the only order. Text fields come back padded to their field widths: the contract to 10
// characters, the client to 50 and the last dealer to 20. Empty or zero values still fill their
// cells ("", "0", "0.00000").
TEST_F(ActiveOrdersWindow, RowShowsEveryColumnAsLoaded) {
    addListed(order(5, "GBPUSD", "S", 2, 1.26789));
    load();
    EXPECT_EQ(rowTexts(grid(), 1), QStringList({"5",
                                                "GBPUSD    ",
                                                "",
                                                "1.26789",
                                                "2.0",
                                                "S159",
                                                "05/Mar/2024 09:07:03",
                                                "S149",
                                                "0",
                                                "S167",
                                                "S162",
                                                "08/Mar/2024 00:00:00",
                                                "R77",
                                                "1.25000",  // reference and execution rates as the
                                                "dealer1",  // order's rate: the contract's decimals
                                                "05/Mar/2024 00:00:00",
                                                QString("client").leftJustified(50),
                                                "0.00000",
                                                "05/Mar/2024 09:07:03",
                                                QString("dealer2").leftJustified(20)}));
}

// The order that was loaded first moves down to row 2 when the new one is inserted on row 1. A buy
// rate of 150.123 is shown as 150.12.
TEST_F(ActiveOrdersWindow, NewOrderOnTopWithANotice) {
    addListed(order(1, "EURUSD", "B", 1, 1.1));
    load();
    env.tables.addOrder(env.errors, order(2, "USDJPY", "B", 1.25, 150.123, "Placed"),
                        qv::TradingList::ActiveOrders, qv::RecordOrigin::New);
    // The four rows are the header, the two orders and the blank bottom row.
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().text(1, OrderCol::OrderNum), "2");
    EXPECT_EQ(grid().text(1, OrderCol::Lots), "1.3");  // orders always show one decimal
    EXPECT_EQ(grid().text(1, OrderCol::BuyRate), "150.12");
    // The notice is a heading and two lines joined by CRLF. The first line carries the order
    // number and the second the order's status.
    EXPECT_EQ(env.messages.text(), "Server Message\r\nM136 2 M132\r\nM133 Placed");
}

// The update also carries an accepted-by value and a lot count that must never reach the grid.
// Order 1 was listed first, so it sits on row 2, below order 2.
TEST_F(ActiveOrdersWindow, StatusChangeRewritesOnlyTheStatusCell) {
    addListed(order(1, "EURUSD", "B", 1, 1.1, "Pending"));
    addListed(order(2, "EURUSD", "B", 1, 1.1, "Pending"));
    load();
    QStringList row2 = rowTexts(grid(), 2);
    const QStringList row1 = rowTexts(grid(), 1);
    CSTOrderRecord update;
    update.setOrderNum(1);
    // The status is padded with nulls to nine bytes. Both the grid and the notice show it without
    // the trailing nulls.
    update.setOrderStatus(std::string("Reject\0\0\0", 9));
    update.setAcceptedBy("someone else");
    update.setLots(9);
    env.tables.updateOrderStatus(env.errors, update);
    // Only the status cell of row 2 is expected to change, to the key of the new status. Row 1
    // (order 2) must stay exactly as it was.
    row2[OrderCol::Status] = "S152";
    EXPECT_EQ(rowTexts(grid(), 2), row2);
    EXPECT_EQ(rowTexts(grid(), 1), row1);
    EXPECT_EQ(env.messages.text(), "Server Message\r\nM135 1\r\nM133 Reject");
}

// The notice follows the table, whether or not the list is open: an order the table does not hold
// changes nothing and shows nothing; one it holds is announced with no window open, and a window
// opened afterwards shows the new status.
TEST_F(ActiveOrdersWindow, StatusNoticesFollowTheTableWithOrWithoutAWindow) {
    // The table holds only order 1, so the first update (for order 2) is dropped without even
    // loading the message window.
    addListed(order(1, "EURUSD", "B", 1, 1.1, "Pending"));
    CSTOrderRecord update;
    update.setOrderNum(2);
    update.setOrderStatus("Accepted");
    env.tables.updateOrderStatus(env.errors, update);
    EXPECT_FALSE(env.messages.isLoaded());

    // The same update object is sent again, now with a number the table holds, and no window
    // exists yet.
    update.setOrderNum(1);
    env.tables.updateOrderStatus(env.errors, update);
    EXPECT_EQ(env.messages.text(), "Server Message\r\nM135 1\r\nM133 Accepted");
    // A window built after the update reads the rewritten table, so row 1 shows the key of the new
    // status.
    load();
    ASSERT_EQ(grid().rows(), 3);
    EXPECT_EQ(grid().text(1, OrderCol::Status), "S149");
}

// The window must be shown for the synthetic mouse events to reach the grid.
TEST_F(ActiveOrdersWindow, DoubleClickAnnouncesTheRow) {
    addListed(order(1, "EURUSD", "B", 1, 1.1));
    addListed(order(2, "EURUSD", "B", 1, 1.1));
    load();
    window->show();
    QSignalSpy clicked(window.get(), &frmViewOrders::orderDoubleClicked);
    doubleClickCell(grid(), 2, OrderCol::Contract);
    doubleClickCell(grid(), 3, OrderCol::OrderNum);  // the blank bottom row
    ASSERT_EQ(clicked.count(), 2);
    // The signal carries the row, the column and the row's order number if it has one. The first
    // click was on order 1, which sits on row 2.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), OrderCol::Contract);
    EXPECT_EQ(clicked.at(0).at(2).value<std::optional<int32_t>>(), std::optional<int32_t>(1));
    // The blank bottom row has no order, so its third argument is an empty optional.
    EXPECT_EQ(clicked.at(1).at(2).value<std::optional<int32_t>>(), std::nullopt);
    // The double click also makes the clicked row current.
    EXPECT_EQ(grid().row(), 3);
}

// cleanActive empties the table while the window still shows order 1. The reconnect handler
// refills from the table with the newest order on top (4 above 3), and the refill keeps column 13
// hidden.
TEST_F(ActiveOrdersWindow, ReconnectRefillsAndKeepsTheColumnHidden) {
    addListed(order(1, "EURUSD", "B", 1, 1.1));
    load();
    env.tables.cleanActive(env.errors);
    addListed(order(3, "EURUSD", "B", 1, 1.1));
    addListed(order(4, "EURUSD", "B", 1, 1.1));
    window->Act_InitTypeOneEnd_ReConnect();
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().text(1, OrderCol::OrderNum), "4");
    EXPECT_EQ(grid().text(2, OrderCol::OrderNum), "3");
    EXPECT_TRUE(grid().isColumnHidden(13));
}

// Unlike the active fixture, this window is built and loaded in the constructor. Each test
// therefore starts with an empty list and feeds records between startInactiveList and
// endInactiveList.
class InactiveOrdersWindow : public ::testing::Test {
protected:
    InactiveOrdersWindow() : window(env.context()) { window.Form_Load(); }
    qv::GridView& grid() { return *window.gridViewInactiveOrders(); }

    WindowEnv env;
    frmViewInactiveOrders window;
};

// The inactive grid has one column fewer than the active one, so the hidden reference rate sits at
// column 12 instead of 13. Its end-date label is found under the name lblEndDatae, and there is no
// message label.
TEST_F(InactiveOrdersWindow, NineteenColumnsContractHeaderAndHiddenReferenceRate) {
    ASSERT_EQ(grid().cols(), 19);
    EXPECT_EQ(grid().text(0, 1), "Contract");
    EXPECT_EQ(grid().text(0, 12), "R022");
    EXPECT_TRUE(grid().isColumnHidden(12));
    EXPECT_EQ(grid().colWidthTwips(2), 1000);
    EXPECT_NE(window.findChild<QLabel*>("lblEndDatae"), nullptr);
    EXPECT_EQ(window.findChild<QLabel*>("lblMessage"), nullptr);
}

// Rows are drawn only when endInactiveList runs. The row is checked in two slices around the
// hidden column 12, and rates show four decimals here.
TEST_F(InactiveOrdersWindow, ListCompleteDrawsRowsWithoutTheClosePositionColumn) {
    env.tables.startInactiveList(env.errors, qv::TradingList::InactiveOrders);
    env.tables.addOrder(env.errors, order(8, "EURUSD", "B", 1, 1.1), qv::TradingList::InactiveOrders,
                        qv::RecordOrigin::List);
    env.tables.endInactiveList(qv::TradingList::InactiveOrders);
    ASSERT_EQ(grid().rows(), 3);
    const QStringList row = rowTexts(grid(), 1);
    EXPECT_EQ(row.mid(0, 12),
              QStringList({"8", "EURUSD    ", "1.1000", "", "1.0", "S159", "05/Mar/2024 09:07:03", "S149",
                           "0", "S167", "S162", "08/Mar/2024 00:00:00"}));
    EXPECT_EQ(row.mid(12),
              QStringList({"1.2500", "dealer1", "05/Mar/2024 00:00:00", QString("client").leftJustified(50),
                           "0.0000", "05/Mar/2024 09:07:03", QString("dealer2").leftJustified(20)}));
}

// The start is set four days after the end, and the request still goes out unchanged. The expected
// body is the two dates as raw doubles in memory order, start first. Each date is built from the
// support constants kMar5 and kAt090703, and the end takes 4 off the day part.
TEST_F(InactiveOrdersWindow, SearchSends1440WithoutComparingTheDates) {
    window.DTStartDate()->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    window.DTEndDate()->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 7, 3)));
    QTest::mouseClick(window.btnSearch(), Qt::LeftButton);
    std::vector<uint8_t> expected = {0xA0, 0x05, 0x10, 0x00};  // 1440, 16 body bytes
    const double start = kMar5 + kAt090703;
    const double end = kMar5 - 4 + kAt090703;
    uint8_t raw[8];
    std::memcpy(raw, &start, 8);
    expected.insert(expected.end(), raw, raw + 8);
    std::memcpy(raw, &end, 8);
    expected.insert(expected.end(), raw, raw + 8);
    EXPECT_EQ(env.sink.bytes(), expected);
}

}  // namespace
