/*
 * Connects the order window, the confirmation window and the message window to order traffic.
 * Orders borrows the Dealing's context and message window and reaches the windows only through the
 * Windows callbacks, which setWindows must supply before any action runs. Act_Init_AddOrder reuses
 * or replaces the open order window and fills it. A grid double click leads to a confirmation or a
 * status report. Replies 1526 and 1541 are decoded in registerMessages and reported by the CAction
 * functions.
 */
#include "dealing/orders.h"

#include "dealing/dealing.h"
#include "dealing/order_rules.h"
#include "market/market_data.h"
#include "protocol/dispatch.h"
#include "session/session_state.h"
#include "shell/error_report.h"
#include "shell/grid_view.h"
#include "shell/msgbox_window.h"
#include "shell/word_dict.h"
#include "trading/list_window_common.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

// Passed to the confirmation window together with the order number.
const QString kCancelReason = QStringLiteral("Client Cancal");

// NULs become blanks and the result is trimmed, so a padded reference number compares equal to the
// clean one held by the window.
QString cleaned(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

// The order window to fill: a window that closed itself but is not gone yet is put away first.
frmAddOrder& freshOrderWindow(const Orders::Windows& windows) {
    // A window that has unloaded itself is dropped before loading, so the returned window is
    // always a newly loaded one.
    if (frmAddOrder* closing = windows.orderWindow(); closing && closing->isUnloaded())
        windows.unloadOrderWindow();
    return windows.loadOrderWindow();
}

// The order's status in ActiveOrderTable (raw), or nothing when the order is not listed.
std::optional<std::string> listedStatus(const OrderList& table, int32_t number) {
    // The status is copied as raw bytes, NULs included. Callers clean it for comparing and for
    // display.
    const CSTOrderRecord* order = table.find(number);
    if (!order)
        return std::nullopt;
    return std::string(order->OrderStatus());
}

}  // namespace

// Holds references only, so the Dealing and the clock must outlive this object.
Orders::Orders(Dealing& dealing, const Clock& clock)
    : m_context(dealing.context()), m_messages(dealing.messages()), m_clock(clock) {}

frmAddOrder* Orders::openOrderWindow() const {
    // Returns null when the session flag says closed or the callback is unset, before calling the
    // callback.
    if (!m_context.dealing.OrderWindowOpen || !m_windows.orderWindow)
        return nullptr;
    frmAddOrder* window = m_windows.orderWindow();
    return window && !window->isUnloaded() ? window : nullptr;
}

void Orders::registerMessages(MessageDispatcher& dispatcher) {
    // The handlers capture this, so this object must outlive the dispatcher's use of them. The
    // code page is read when each message arrives.
    dispatcher.on(msg::AddOrderReply, [this](const FieldReader& body) {
        CAction::Act_AddOrderReply(*this, decodeAddOrderReply(body, m_context.session.codePage));
    });
    dispatcher.on(msg::CancelReply, [this](const FieldReader& body) {
        const CancelReply reply = decodeCancelReply(body, m_context.session.codePage);
        CAction::Act_DelectTradeOrderResponse_Server(*this, reply.RefNum, reply.TicketType, reply.Status,
                                                     reply.Remark);
    });
}

void Orders::Act_Init_AddOrder(OpenPositionMode passIsOpenPos, double passLots, const QString& passContractFx,
                               std::optional<Side> passBuySell, const QString& passRefNum) {
    // The whole action runs inside the error reporter's guard with the CAction scope.
    m_context.errors.guard(ErrorScope::ofCAction(), [&] {
        const bool onPosition = passIsOpenPos == OpenPositionMode::OnPosition;
        const QString refNum = cleaned(passRefNum);
        if (frmAddOrder* open = openOrderWindow()) {
            // The lists are filled once per window: an open window comes forward as it is, unless
            // an open position asks for an order on another position.
            if (!onPosition ||
                (open->openPositionMode() == OpenPositionMode::OnPosition && open->refNum() == refNum)) {
                m_windows.showOrderWindow();
                return;
            }
            // Reached when a position asks and the open window is a new-order window or is on
            // another reference. The old window goes before a fresh one is loaded.
            m_windows.unloadOrderWindow();
        }
        frmAddOrder& w = freshOrderWindow(m_windows);
        if (onPosition) {
            w.fillForPosition(passLots, passContractFx, passBuySell, refNum);
        } else {
            QStringList contracts;
            // Contracts are listed in RateDict's own order, and their keys are read as Latin-1.
            for (int i = 0; i < m_context.market.RateDict.count(); ++i)
                contracts << QString::fromLatin1(m_context.market.RateDict.keyAt(i));
            w.fillForNewOrder(contracts);
        }
        // Shown only after filling, whichever branch filled it.
        m_windows.showOrderWindow();
    });
}

}  // namespace qv

namespace CAction {

using namespace qv;

void Act_AddOrderReply(Orders& orders, const AddOrderReply& reply) {
    const WordDict& words = orders.context().words;
    // The command is enabled only on acceptance, and only when the terminal supplied that
    // callback.
    if (reply.accepted && orders.windows().enableAddNewOrder)
        orders.windows().enableAddNewOrder();
    // Example: a rejection with reason "X" shows word M146, a space and "X" inside the notice
    // frame.
    const QString body = reply.accepted
                             ? words.G_ReturnWords(QStringLiteral("M145"))
                             : words.G_ReturnWords(QStringLiteral("M146")) + QLatin1Char(' ') + reply.reason;
    orders.messages().showMessage(noticeText(words, body));
}

void Act_CancelOrder_frmViewOrders(Orders& orders, std::optional<int32_t> orderNumber, int col) {
    DealWindowContext& ctx = orders.context();
    ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        const Orders::Windows& windows = orders.windows();
        // Closed before any check, so even an ignored click closes an earlier confirmation.
        windows.unloadConfirmWindow();
        if (col != 0 || !orderNumber)
            return;
        const QString text = QString::number(*orderNumber);
        // The status is looked up afresh, so an order that has just left ActiveOrderTable ends
        // silently.
        const auto status = listedStatus(ctx.tables.ActiveOrderTable(), *orderNumber);
        if (!status)
            return;
        if (isCancellableStatus(*status)) {
            frmConfirmAddOrder& confirm = windows.showConfirmWindow();
            confirm.setOrder(text, kCancelReason);
            return;
        }
        const WordDict& words = ctx.words;
        // Lines are joined with CR LF: M120, then M121 with the number, then M122 with the status
        // cleaned of NULs.
        orders.messages().showMessage(
            words.G_ReturnWords(QStringLiteral("M120")) + QStringLiteral("\r\n") +
            words.G_ReturnWords(QStringLiteral("M121")) + QLatin1Char(' ') + text + QStringLiteral("\r\n") +
            words.G_ReturnWords(QStringLiteral("M122")) + QLatin1Char(' ') +
            QString::fromLatin1(status->data(), static_cast<qsizetype>(status->size()))
                .replace(QChar(0), QLatin1Char(' '))
                .trimmed());
    });
}

// Reports the 1541 reply in the message window, choosing word keys by the raw flags.
void Act_DelectTradeOrderResponse_Server(Orders& orders, const QString& tmpRefNum, char tmpType,
                                         char tmpStatus, const QString& tmpRemark) {
    const WordDict& words = orders.context().words;
    // Only 'O' picks the order word. Any other type, NUL included, picks M124.
    const QString kind =
        words.G_ReturnWords(tmpType == 'O' ? QStringLiteral("M123") : QStringLiteral("M124"));
    const QString result =
        words.G_ReturnWords(tmpStatus == 'S' ? QStringLiteral("M125") : QStringLiteral("M126"));
    // Example: number "1234", 'O' and 'S' give a second line of M128, M123, " # 1234", M129, M125
    // and a full stop.
    orders.messages().showMessage(words.G_ReturnWords(QStringLiteral("M127")) + QStringLiteral("\r\n") +
                                  words.G_ReturnWords(QStringLiteral("M128")) + QLatin1Char(' ') + kind +
                                  QStringLiteral(" # ") + tmpRefNum + QLatin1Char(' ') +
                                  words.G_ReturnWords(QStringLiteral("M129")) + QLatin1Char(' ') + result +
                                  QLatin1Char('.') + QStringLiteral("\r\n") +
                                  words.G_ReturnWords(QStringLiteral("M130")) + QLatin1Char(' ') + tmpRemark);
}

}  // namespace CAction
