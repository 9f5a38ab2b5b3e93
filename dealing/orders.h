// The orders owner and its operations: opening the order window for a new order or on an open
// position (Act_Init_AddOrder), the cancellation of a working order from the active order list
// (Act_CancelOrder_frmViewOrders) with its confirmation window, and the server's replies to an order
// (1526) and to a cancellation (1541), both reported in the message window. The terminal creates
// one Orders beside the Dealing it shares its state and owners with, gives it the windows it
// manages and registers its messages on the dispatcher.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "dealing/add_order_window.h"
#include "dealing/confirm_add_order_window.h"
#include "dealing/order_messages.h"

namespace qv {

class Dealing;
class Grid;
class MessageDispatcher;
class MessageWindow;

class Orders {
public:
    // How the terminal manages the two windows: the order window as it is now (null when not
    // loaded), loaded hidden, shown (brought forward) and unloaded; the confirmation shown and
    // unloaded; and the main window's "Add New Order" command enabled.
    struct Windows {
        std::function<frmAddOrder*()> orderWindow;
        std::function<frmAddOrder&()> loadOrderWindow;
        std::function<frmAddOrder&()> showOrderWindow;
        std::function<void()> unloadOrderWindow;
        std::function<frmConfirmAddOrder&()> showConfirmWindow;
        std::function<void()> unloadConfirmWindow;
        std::function<void()> enableAddNewOrder;
    };

    Orders(Dealing& dealing, const Clock& clock);
    Orders(const Orders&) = delete;
    Orders& operator=(const Orders&) = delete;

    DealWindowContext& context() { return m_context; }
    const Clock& clock() const { return m_clock; }
    MessageWindow& messages() { return m_messages; }
    const Windows& windows() const { return m_windows; }
    void setWindows(Windows windows) { m_windows = std::move(windows); }

    // 1526 and 1541.
    void registerMessages(MessageDispatcher& dispatcher);
    // The session's initial settings: no order window is open.
    void initSetting() { m_context.dealing.OrderWindowOpen = false; }

    // The order window while it is open (loaded and not yet unloaded); null otherwise.
    frmAddOrder* openOrderWindow() const;

    // Fills and shows the order window. A new order (the menu): every contract of RateDict, the
    // first selected, limit and buy. On an open position: the position's contract alone, the
    // opposite side, both fixed, the lock off, its lots typed and at most those lots allowed. An
    // order window already open is brought forward instead when the menu asks, or when it is on the
    // same position; an open position asks for a fresh window on itself.
    void Act_Init_AddOrder(OpenPositionMode passIsOpenPos, double passLots = 0,
                           const QString& passContractFx = QString(),
                           std::optional<Side> passBuySell = std::nullopt,
                           const QString& passRefNum = QString());

private:
    DealWindowContext& m_context;
    MessageWindow& m_messages;
    const Clock& m_clock;
    Windows m_windows;
};

}  // namespace qv

namespace CAction {

// Fills and shows the order window. "N" (the menu): every contract of RateDict, the first selected,
// limit and buy. Anything else (an open position): the position's contract alone, the opposite
// side, both fixed, the lock off, its lots typed and at most those lots allowed. An order window
// already open is brought forward instead when the menu asks, or when it is on the same position;
// an open position asks for a fresh window on itself.
void Act_Init_AddOrder(qv::Orders& orders, const QString& passIsOpenPos, double passLots = 0,
                       const QString& passContractFx = QString(), const QString& passBuySell = QString(),
                       const QString& passRefNum = QString());
// 1526: the message window says whether the order was accepted (and the "Add New Order" command is
// enabled), or why not.
void Act_AddOrderReply(qv::Orders& orders, const qv::AddOrderReply& reply);
// A double click on the active order grid, with the order shown on the row under the mouse (none on
// the blank bottom row) and the column: only the order number column of a row with an order acts; a
// cancellable order asks for confirmation, any other status is reported in the message window, an
// order no longer listed does nothing. An open confirmation goes first in every case.
void Act_CancelOrder_frmViewOrders(qv::Orders& orders, std::optional<int32_t> orderNumber, int col);
// 1541: the message window reports the cancellation's kind, number, result and remark.
void Act_DelectTradeOrderResponse_Server(qv::Orders& orders, const QString& tmpRefNum, char tmpType,
                                         char tmpStatus, const QString& tmpRemark);

}  // namespace CAction
