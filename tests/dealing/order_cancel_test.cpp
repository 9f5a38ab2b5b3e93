// The cancellation of a working order from the active order window: the double click, the statuses
// that can be cancelled (with blanks and NULs), the confirmation window and its request 1540, the
// rows and columns that do nothing, and the report of the reply 1541.
#include <gtest/gtest.h>

#include "order_fixture.h"

namespace qv::testing {
namespace {

using namespace std::string_view_literals;

// Helpers for the active order window: they list orders with raw status text, find an order's grid
// row, read back the cancel requests the socket recorded and feed in server replies.
class OrderCancel : public OrderFixture {
protected:
    // The status goes in byte for byte, so leading blanks, trailing blanks and NULs reach the code
    // under test unchanged.
    void listOrder(int32_t number, std::string_view status) {
        tables.addOrder(errors, order(number, "EURUSD", "B", 1, 1.08, status), TradingList::ActiveOrders,
                        RecordOrigin::List);
    }
    // The grid row that shows an order number.
    int rowOf(int32_t number) {
        // Row 0 is the header, so the search starts at 1. When no row matches, the test fails and
        // 0 is returned, and a later double click then lands on the header, which carries no
        // order.
        GridView& grid = *activeOrders->gridViewOrders();
        for (int row = 1; row < grid.rows(); ++row)
            if (grid.text(row, 0) == QString::number(number))
                return row;
        ADD_FAILURE() << "no row for " << number;
        return 0;
    }
    // Column 0 is the order number column, the one that acts.
    void doubleClickOrder(int32_t number, int col = 0) {
        doubleClickCell(*activeOrders->gridViewOrders(), rowOf(number), col);
    }
    struct SentCancel {
        int32_t refCode = 0;
        std::string ticketType;
        std::string reason;
    };
    // Each recorded CancelOrder body is read as an int32 reference at offset 0, a one-character
    // ticket type at offset 4 and a reason of up to 100 characters from offset 5.
    std::vector<SentCancel> cancelsSent() const {
        std::vector<SentCancel> all;
        for (const auto& m : socket.messages()) {
            if (m.id != msg::CancelOrder)
                continue;
            const FieldReader r(m.body);
            all.push_back({r.i32(0), r.chrRaw(4, 1), r.chr(5, 100)});
        }
        return all;
    }
    // The body is the 4-byte number in host byte order, then the ticket type byte, then the status
    // byte, then the remark padded to 100. For example, 500001, 'O', 'S' puts the number in bytes
    // 0 to 3, 'O' in byte 4 and 'S' in byte 5.
    void cancelReply(int32_t number, char ticketType, char status, std::string_view remark) {
        std::vector<uint8_t> body(4);
        std::memcpy(body.data(), &number, 4);
        body.push_back(static_cast<uint8_t>(ticketType));
        body.push_back(static_cast<uint8_t>(status));
        add(body, text(remark, 100));
        serverSends(msg::CancelReply, body);
    }
};

// Each double click replaces the open confirmation, so after the loop only 500001's window
// remains, and OK sends just that one request.
TEST_F(OrderCancel, CancellableOrdersAskForConfirmationAndOkSendsTheRequest) {
    listOrder(500001, "Placed");
    listOrder(500002, "  Pending\0\0\0"sv);
    listOrder(500003, "\0Waiting"sv);
    showActiveOrders();
    for (const int32_t number : {500002, 500003, 500001}) {
        // A fresh message each time shows that every confirmation, not only the first, unloads the
        // message window.
        messages.showMessage("an older message");
        doubleClickOrder(number);
        frmConfirmAddOrder* confirm = confirmWindow.get();
        ASSERT_NE(confirm, nullptr) << number;
        EXPECT_EQ(confirm->refNum(), QString::number(number));
        EXPECT_EQ(confirm->reason(), "Client Cancal");
        EXPECT_EQ(control<QLabel>(*confirm, "lblDisplay")->text(),
                  QStringLiteral("Cancel order no. %1\r\nAre you sure?").arg(number));
        EXPECT_EQ(confirm->windowTitle(), "Confirm Add Order");
        EXPECT_EQ(control<QPushButton>(*confirm, "btnCancal")->text(), "Cancal");
        EXPECT_FALSE(messages.isLoaded()) << "the confirmation closes the message window";
    }
    // Nothing is sent while a confirmation merely stands open.
    EXPECT_TRUE(cancelsSent().empty());
    QTest::mouseClick(control<QPushButton>(*confirmWindow.get(), "btnOk"), Qt::LeftButton);
    const auto sent = cancelsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].refCode, 500001);
    EXPECT_EQ(sent[0].ticketType, "O");
    EXPECT_EQ(sent[0].reason, "Client Cancal");
    // The confirmation closes only after pending events run.
    settle();
    EXPECT_EQ(confirmWindow.get(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderCancel, CancalClosesWithoutSending) {
    listOrder(500001, "Placed");
    showActiveOrders();
    doubleClickOrder(500001);
    ASSERT_NE(confirmWindow.get(), nullptr);
    QTest::mouseClick(control<QPushButton>(*confirmWindow.get(), "btnCancal"), Qt::LeftButton);
    settle();
    EXPECT_EQ(confirmWindow.get(), nullptr);
    EXPECT_TRUE(cancelsSent().empty());
}

TEST_F(OrderCancel, AnOrderPastCancellingIsReportedWithItsStatus) {
    // The trailing blanks and NULs are dropped in the reported status.
    listOrder(500004, "Accepted  \0\0"sv);
    showActiveOrders();
    doubleClickOrder(500004);
    EXPECT_EQ(confirmWindow.get(), nullptr);
    EXPECT_EQ(messages.text(), "This order cannot be cancelled.\r\nOrder No.: 500004\r\nStatus: Accepted");
    EXPECT_TRUE(cancelsSent().empty());
}

TEST_F(OrderCancel, OnlyTheNumberOfAListedOrderActs) {
    listOrder(500001, "Placed");
    listOrder(500002, "Placed");
    showActiveOrders();
    doubleClickOrder(500001);
    ASSERT_NE(confirmWindow.get(), nullptr);

    // Another column does nothing, but the open confirmation goes first.
    doubleClickOrder(500002, OrderCol::Contract);
    // Double clicking the Contract column closes the open confirmation and opens none for 500002.
    EXPECT_EQ(confirmWindow.get(), nullptr);

    // The header, the blank last row and a place past the grid carry no order.
    const frmViewOrders& list = *activeOrders;
    const int rows = list.gridViewOrders()->rows();
    // The header row, the blank last row (rows - 1) and a row past the grid (rows + 5) each give
    // nullopt, and the action handed nullopt opens nothing.
    for (int row : {0, rows - 1, rows + 5}) {
        EXPECT_EQ(list.orderNumberAt(row), std::nullopt) << row;
        CAction::Act_CancelOrder_frmViewOrders(orders, list.orderNumberAt(row), 0);
    }
    EXPECT_EQ(confirmWindow.get(), nullptr);

    // An order the table no longer holds (the reconnect's clean-up emptied it): silently nothing.
    tables.cleanActive(errors);
    CAction::Act_CancelOrder_frmViewOrders(orders, 500002, 0);
    EXPECT_EQ(confirmWindow.get(), nullptr);
    EXPECT_FALSE(messages.isShown());
    EXPECT_TRUE(cancelsSent().empty());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(OrderCancel, TheReplyIsReportedByKindAndResult) {
    cancelReply(500001, 'O', 'S', "Order 500001 cancelled");
    EXPECT_EQ(
        messages.text(),
        "Server Message\r\nCancel Order # 500001 result: Successful.\r\nRemark: Order 500001 cancelled");
    cancelReply(300012, 'T', 'F', "Trades cannot be cancelled");
    EXPECT_EQ(
        messages.text(),
        "Server Message\r\nCancel Trade # 300012 result: Failed.\r\nRemark: Trades cannot be cancelled");
    // Raw bytes: a lower-case or blank code is neither an order nor a success.
    cancelReply(7, 'o', 's', "");
    EXPECT_EQ(messages.text(), "Server Message\r\nCancel Trade # 7 result: Failed.\r\nRemark: ");
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace qv::testing
