#include "dealing/orders.h"

#include <QSignalBlocker>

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

const QString kCancelReason = QStringLiteral("Client Cancal");

QString cleaned(const QString& text) {
    return QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
}

// The order window to fill: a window that closed itself but is not gone yet is put away first.
frmAddOrder& freshOrderWindow(const Orders::Windows& windows) {
    if (frmAddOrder* closing = windows.orderWindow(); closing && closing->isUnloaded())
        windows.unloadOrderWindow();
    return windows.loadOrderWindow();
}

void addEntries(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker quiet(list);
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

// The order's status in ActiveOrderTable (raw), or nothing when the order is not listed.
std::optional<std::string> listedStatus(const OrderList& table, int32_t number) {
    const CSTOrderRecord* order = table.find(number);
    if (!order)
        return std::nullopt;
    return std::string(order->OrderStatus());
}

}  // namespace

Orders::Orders(Dealing& dealing, const Clock& clock)
    : m_context(dealing.context()), m_messages(dealing.messages()), m_clock(clock) {}

frmAddOrder* Orders::openOrderWindow() const {
    if (!m_context.dealing.OrderWindowOpen || !m_windows.orderWindow)
        return nullptr;
    frmAddOrder* window = m_windows.orderWindow();
    return window && !window->isUnloaded() ? window : nullptr;
}

void Orders::registerMessages(MessageDispatcher& dispatcher) {
    dispatcher.on(msg::AddOrderReply, [this](const FieldReader& body) {
        CAction::Act_AddOrderReply(*this, decodeAddOrderReply(body, m_context.session.codePage));
    });
    dispatcher.on(msg::CancelReply, [this](const FieldReader& body) {
        const CancelReply reply = decodeCancelReply(body, m_context.session.codePage);
        CAction::Act_DelectTradeOrderResponse_Server(*this, reply.RefNum, reply.TicketType, reply.Status,
                                                     reply.Remark);
    });
}

}  // namespace qv

namespace CAction {

using namespace qv;

void Act_Init_AddOrder(Orders& orders, const QString& passIsOpenPos, double passLots,
                       const QString& passContractFx, const QString& passBuySell, const QString& passRefNum) {
    DealWindowContext& ctx = orders.context();
    ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        const Orders::Windows& windows = orders.windows();
        const bool onPosition = passIsOpenPos != QLatin1String("N");
        const QString refNum = cleaned(passRefNum);
        if (frmAddOrder* open = orders.openOrderWindow()) {
            // The lists are filled once per window: an open window comes forward as it is, unless
            // an open position asks for an order on another position.
            if (!onPosition || (open->l_IsOpenPos == QLatin1String("Y") && open->l_RefNum == refNum)) {
                windows.showOrderWindow();
                return;
            }
            windows.unloadOrderWindow();
        }
        frmAddOrder& w = freshOrderWindow(windows);
        const WordDict& words = ctx.words;
        const QStringList orderTypes{words.G_ReturnWords(QStringLiteral("A116")),
                                     words.G_ReturnWords(QStringLiteral("A117")),
                                     words.G_ReturnWords(QStringLiteral("A118"))};
        const QStringList sides{words.G_ReturnWords(QStringLiteral("C086")),
                                words.G_ReturnWords(QStringLiteral("C087"))};
        if (onPosition) {
            w.l_IsOpenPos = QStringLiteral("Y");
            addEntries(w.comboContract(), {cleaned(passContractFx)});
            w.selectEntry(w.comboContract(), 0);
            addEntries(w.comboOrderType(), orderTypes);
            addEntries(w.comboBuySell(), sides);
            // The order closes the position: it takes the other side.
            w.selectEntry(w.comboBuySell(), cleaned(passBuySell) == QLatin1String("B") ? 1 : 0);
            w.comboContract()->setEnabled(false);
            w.comboBuySell()->setEnabled(false);
            w.chkLockOrder()->setEnabled(false);
            w.txtLots()->setText(shortestText(passLots));
            w.l_RefNum = refNum;
            w.l_RefNumLots = passLots;
            w.selectEntry(w.comboOrderType(), 0);
        } else {
            w.l_IsOpenPos = QStringLiteral("N");
            QStringList contracts;
            for (int i = 0; i < ctx.market.RateDict.count(); ++i)
                contracts << QString::fromLatin1(ctx.market.RateDict.keyAt(i));
            addEntries(w.comboContract(), contracts);
            if (!contracts.isEmpty())
                w.selectEntry(w.comboContract(), 0);
            addEntries(w.comboOrderType(), orderTypes);
            addEntries(w.comboBuySell(), sides);
            w.selectEntry(w.comboOrderType(), 0);
            w.selectEntry(w.comboBuySell(), 0);
        }
        w.l_Contract = w.comboContract()->currentText().trimmed();
        if (const CFxRecord* record = w.priceRecord()) {
            w.lblBid()->setText(shortestText(record->Bid()));
            w.lblAsk()->setText(shortestText(record->Ask()));
            w.lblContractDis()->setText(w.l_Contract);
            w.l_AllowUpdate = QStringLiteral("A");
        }
        Act_CheckOrderAdvice_AddOrder(w, w.l_Contract, w.l_BuySell, w.l_OrderType);
        Act_DisplayAdvice_AddOrder(w);
        windows.showOrderWindow();
    });
}

void Act_AddOrderReply(Orders& orders, const AddOrderReply& reply) {
    const WordDict& words = orders.context().words;
    if (reply.accepted && orders.windows().enableAddNewOrder)
        orders.windows().enableAddNewOrder();
    const QString body = reply.accepted
                             ? words.G_ReturnWords(QStringLiteral("M145"))
                             : words.G_ReturnWords(QStringLiteral("M146")) + QLatin1Char(' ') + reply.reason;
    orders.messages().showMessage(noticeText(words, body));
}

void Act_CancelOrder_frmViewOrders(Orders& orders, std::optional<int32_t> orderNumber, int col) {
    DealWindowContext& ctx = orders.context();
    ctx.errors.guard(ErrorScope::ofCAction(), [&] {
        const Orders::Windows& windows = orders.windows();
        windows.unloadConfirmWindow();
        if (col != 0 || !orderNumber)
            return;
        const QString text = QString::number(*orderNumber);
        const auto status = listedStatus(ctx.tables.ActiveOrderTable(), *orderNumber);
        if (!status)
            return;
        if (isCancellableStatus(*status)) {
            frmConfirmAddOrder& confirm = windows.showConfirmWindow();
            confirm.setOrder(text, kCancelReason);
            return;
        }
        const WordDict& words = ctx.words;
        orders.messages().showMessage(
            words.G_ReturnWords(QStringLiteral("M120")) + QStringLiteral("\r\n") +
            words.G_ReturnWords(QStringLiteral("M121")) + QLatin1Char(' ') + text + QStringLiteral("\r\n") +
            words.G_ReturnWords(QStringLiteral("M122")) + QLatin1Char(' ') +
            QString::fromLatin1(status->data(), static_cast<qsizetype>(status->size()))
                .replace(QChar(0), QLatin1Char(' '))
                .trimmed());
    });
}

void Act_DelectTradeOrderResponse_Server(Orders& orders, const QString& tmpRefNum, char tmpType,
                                         char tmpStatus, const QString& tmpRemark) {
    const WordDict& words = orders.context().words;
    const QString kind =
        words.G_ReturnWords(tmpType == 'O' ? QStringLiteral("M123") : QStringLiteral("M124"));
    const QString result =
        words.G_ReturnWords(tmpStatus == 'S' ? QStringLiteral("M125") : QStringLiteral("M126"));
    orders.messages().showMessage(words.G_ReturnWords(QStringLiteral("M127")) + QStringLiteral("\r\n") +
                                  words.G_ReturnWords(QStringLiteral("M128")) + QLatin1Char(' ') + kind +
                                  QStringLiteral(" # ") + tmpRefNum + QLatin1Char(' ') +
                                  words.G_ReturnWords(QStringLiteral("M129")) + QLatin1Char(' ') + result +
                                  QLatin1Char('.') + QStringLiteral("\r\n") +
                                  words.G_ReturnWords(QStringLiteral("M130")) + QLatin1Char(' ') + tmpRemark);
}

}  // namespace CAction
