// What the order, cancellation and liquidation tests add to the deal window fixture: the orders
// owner with its order and confirmation windows as the terminal keeps them, the words they show, the
// real active order and open position windows on the same tables, and helpers that read the order
// and cancel requests back.
#pragma once

#include <QComboBox>
#include <QRadioButton>
#include <memory>

#include "dealing/liquidation.h"
#include "dealing/orders.h"
#include "dealing_fixture.h"
#include "shell/image_list.h"
#include "tests/trading-windows/list_window_test_support.h"
#include "trading/view_all_open_pos_window.h"
#include "trading/view_orders_window.h"

namespace qv::testing {

// An order request read back field by field (the layout itself is checked byte for byte elsewhere).
struct SentOrder {
    // One letter from the order type list, compared in the tests as "L" for Limit and "O" for OCO.
    std::string orderType;
    std::string contract;
    std::string side;
    // Read as an 8-byte double at offset 27; each double in this layout takes eight bytes, so the
    // next field starts at 35.
    double lots = 0;
    double rate = 0;
    std::string expiryMode;
    // The expiry as a day count with the time of day as its fraction; the tests compare it as
    // 45360 plus 14399/86400 for a Saturday at 03:59:59.
    double expiryDate = 0;
    // The contract's back-office code. It holds "EUR" for EURUSD, and the contract code itself
    // when the contract has no record.
    std::string boContract;
    std::string lock;
    // The reference of the open position the order closes. It is empty for an order opened from
    // the menu.
    std::string refNum;
    double ocoStopRate = 0;
};

// The offsets follow each other with no gaps. For example, the type at 15 (1 byte), the contract
// at 16 (10), the side at 26 (1), then the doubles at 27 and 35, and so on up to the OCO stop rate
// at 73. Moving one field means shifting every later offset.
inline SentOrder readOrder(const std::vector<uint8_t>& body) {
    const FieldReader r(body);
    return {r.chrRaw(15, 1), r.chr(16, 10), r.chrRaw(26, 1), r.f64(27),     r.f64(35), r.chrRaw(43, 1),
            r.f64(44),       r.chr(52, 10), r.chrRaw(62, 1), r.chr(63, 10), r.f64(73)};
}

class OrderFixture : public DealingFixture {
protected:
    OrderFixture() {
        // Fills the word table with the captions and messages the order windows and replies look
        // up by key. A test that expects a caption such as "Invalid input" depends on its entry
        // here.
        for (const auto& [key, word] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"G110", "Add New Order"},
                 {"A047", "Contract"},
                 {"A048", "Order Type"},
                 {"A049", "Buy/Sell"},
                 {"A050", "Day Order"},
                 {"A051", "Good Till Friday"},
                 {"A052", "Good Till Cancelled"},
                 {"A053", "Lock"},
                 {"A054", "Rate"},
                 {"A055", "OK"},
                 {"A115", "OCO Stop Rate"},
                 {"A116", "Limit"},
                 {"A117", "Stop"},
                 {"A118", "OCO"},
                 {"M170", "Invalid input"},
                 {"M145", "Order accepted."},
                 {"M146", "Order rejected:"},
                 {"M120", "This order cannot be cancelled."},
                 {"M121", "Order No.:"},
                 {"M122", "Status:"},
                 {"M123", "Order"},
                 {"M124", "Trade"},
                 {"M125", "Successful"},
                 {"M126", "Failed"},
                 {"M128", "Cancel"},
                 {"M129", "result:"},
                 {"M130", "Remark:"},
                 {"M137", "Cancel order no."},
                 {"M138", "Are you sure?"},
                 {"G186", "Liquidation"},
                 {"E194", "Order"},
                 {"E195", "Deal"},
                 {"T001", "Order No."}})
            words.insert(QLatin1String(key), QString::fromUtf8(word));
        // Routes server messages such as the order reply to `orders` through the fixture's
        // dispatcher.
        orders.registerMessages(dispatcher);
        // Seven callbacks in a fixed order: get, load, show and unload the order window; show and
        // unload the confirmation window; and a last one that counts how often adding new orders
        // is enabled again.
        orders.setWindows(
            {[this] { return orderWindow.get(); }, [this]() -> frmAddOrder& { return orderWindow.load(); },
             [this]() -> frmAddOrder& { return orderWindow.show(); }, [this] { orderWindow.unload(); },
             [this]() -> frmConfirmAddOrder& { return confirmWindow.show(); },
             [this] { confirmWindow.unload(); }, [this] { ++addNewOrderEnabled; }});
        // Runs last, once the dispatcher registration and the window callbacks are already in
        // place.
        orders.initSetting();
    }

    // Unloads through the child windows while `orders` and the base fixture still exist,
    // confirmation before order window, then drops the two list windows.
    ~OrderFixture() override {
        confirmWindow.unload();
        orderWindow.unload();
        activeOrders.reset();
        openPositions.reset();
    }

    frmAddOrder& openNew() {
        // Either creates the window or brings forward the one already open. A second call
        // therefore returns the same object.
        orders.Act_Init_AddOrder(OpenPositionMode::New);
        EXPECT_NE(orderWindow.get(), nullptr);
        return *orderWindow.get();
    }
    // Pass the position's own side: the window opens with the opposite side, so a buy position
    // gives a sell order.
    frmAddOrder& openOnPosition(double lots, const char* contract, Side side, const char* ref) {
        orders.Act_Init_AddOrder(OpenPositionMode::OnPosition, lots, QLatin1String(contract), side,
                                 QLatin1String(ref));
        EXPECT_NE(orderWindow.get(), nullptr);
        return *orderWindow.get();
    }

    // Keeps only the add-order messages, in the order they were sent. Any other message id on the
    // socket is skipped.
    std::vector<SentOrder> ordersSent() const {
        std::vector<SentOrder> all;
        for (const auto& m : socket.messages())
            if (m.id == msg::AddOrder)
                all.push_back(readOrder(m.body));
        return all;
    }

    // Both list windows are built from this bundle of the fixture's shared tables, words, clock,
    // socket and contracts.
    ListWindowContext listContext() {
        return {tables, words,     errors, buttons, messages, clock, market.ContractDict,
                socket, imgFolder, nullptr};
    }
    // The active order window and the open position window, loaded and shown on the tables.
    frmViewOrders& showActiveOrders() {
        // Each call builds a fresh window. Assigning it destroys any earlier one along with its
        // signal connection.
        activeOrders = std::make_unique<frmViewOrders>(listContext());
        activeOrders->Form_Load();
        activeOrders->show();
        QObject::connect(activeOrders.get(), &frmViewOrders::orderDoubleClicked,
                         [this](int, int col, std::optional<int32_t> orderNumber) {
            CAction::Act_CancelOrder_frmViewOrders(orders, orderNumber, col);
        });
        return *activeOrders;
    }
    frmViewAllOpenPos& showOpenPositions() {
        openPositions = std::make_unique<frmViewAllOpenPos>(listContext());
        openPositions->Form_Load();
        openPositions->show();
        QObject::connect(openPositions.get(), &frmViewAllOpenPos::tickedPositionDoubleClicked,
                         [this](int row, int col, const QStringList& ticked) {
            // The clicked row is turned into its position reference before it is handed to the
            // liquidation together with the column and the ticked references.
            liquidateTicked(dealing, orders, {col, openPositions->referenceOfRow(row), ticked});
        });
        return *openPositions;
    }

    Orders orders{dealing, clock};
    // The window is built only when it is first loaded, as a child of the fixture's area. After an
    // unload it is gone once `settle()` runs.
    ChildWindow<frmAddOrder> orderWindow{&area, [this] { return new frmAddOrder(dealing.context(), clock); }};
    ChildWindow<frmConfirmAddOrder> confirmWindow{
        &area, [this] { return new frmConfirmAddOrder(dealing.context(), messages); }};
    // Only the reply path raises this count. An accepted order reply takes it from 0 to 1, and a
    // rejected reply leaves it unchanged.
    int addNewOrderEnabled = 0;
    ImageList buttons{imgFolder, QStringLiteral("button")};
    std::unique_ptr<frmViewOrders> activeOrders;
    std::unique_ptr<frmViewAllOpenPos> openPositions;
};

}  // namespace qv::testing
