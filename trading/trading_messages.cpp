/*
 * Ties each trading message id to a handler that passes its decoded record to the trading tables,
 * and sends the list requests. Order and trade bodies go through orderOrEmpty or tradeOrEmpty, so
 * a failed decode still adds a row. Status and position messages use the dispatcher's decoder
 * form, where the decode step runs before the handler. Every handler captures the tables and the
 * reporter by reference.
 */
#include "trading/trading_messages.h"
#include "protocol/message_ids.h"

#include "protocol/dispatch.h"
#include "protocol/message_sink.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

// A body too short for its record still adds a row: the empty record the decoder falls back to.
CSTOrderRecord orderOrEmpty(ErrorReporter& errors, const FieldReader& body) {
    // When CreateOrderInstance returns nothing it has already shown the error box, so the
    // default-constructed record is used without further notice.
    return CreateOrderInstance(errors, body.bytes()).value_or(CSTOrderRecord{});
}

CSTTradeRecord tradeOrEmpty(ErrorReporter& errors, const FieldReader& body) {
    return CreateTradeInstance(errors, body.bytes()).value_or(CSTTradeRecord{});
}

}  // namespace

void registerTradingHandlers(MessageDispatcher& dispatcher, TradingTables& tables, ErrorReporter& errors) {
    using L = TradingList;
    using O = RecordOrigin;

    // Listed orders and new orders both go to ActiveOrders and differ only in origin.
    // TradingNotices uses the origin to announce only the new ones.
    dispatcher.on(msg::ActiveOrder, [&](const FieldReader& body) {
        tables.addOrder(errors, orderOrEmpty(errors, body), L::ActiveOrders, O::List);
    });
    dispatcher.on(msg::NewOrder, [&](const FieldReader& body) {
        tables.addOrder(errors, orderOrEmpty(errors, body), L::ActiveOrders, O::New);
    });
    // The update is a fresh, partial record. updateOrderStatus copies only its status onto the row
    // with the same order number.
    dispatcher.on(msg::OrderStatus, decodeOrderStatusUpdate,
                  [&](const CSTOrderRecord& update) { tables.updateOrderStatus(errors, update); });
    // The start marker empties the inactive list before its rows arrive, so a repeated request
    // replaces the list rather than adding to it. The end marker only announces that the list is
    // complete.
    dispatcher.on(msg::InactiveOrderStart, [&](const FieldReader&) { tables.startInactiveList(errors, L::InactiveOrders); });
    dispatcher.on(msg::InactiveOrder, [&](const FieldReader& body) {
        tables.addOrder(errors, orderOrEmpty(errors, body), L::InactiveOrders, O::List);
    });
    dispatcher.on(msg::InactiveOrderEnd, [&](const FieldReader&) { tables.endInactiveList(L::InactiveOrders); });

    dispatcher.on(msg::ActiveTrade, [&](const FieldReader& body) {
        tables.addTrade(errors, tradeOrEmpty(errors, body), L::ActiveTrades, O::List);
    });
    dispatcher.on(msg::NewTrade, [&](const FieldReader& body) {
        // Emitted before the row is added, so listeners can act before the new row and its notice
        // exist.
        emit tables.newTradeArriving();
        tables.addTrade(errors, tradeOrEmpty(errors, body), L::ActiveTrades, O::New);
    });
    dispatcher.on(msg::TradeStatus, decodeTradeStatusUpdate,
                  [&](const CSTTradeRecord& update) { tables.updateTradeStatus(errors, update); });
    dispatcher.on(msg::InactiveTradeStart, [&](const FieldReader&) { tables.startInactiveList(errors, L::InactiveTrades); });
    dispatcher.on(msg::InactiveTrade, [&](const FieldReader& body) {
        tables.addTrade(errors, tradeOrEmpty(errors, body), L::InactiveTrades, O::List);
    });
    dispatcher.on(msg::InactiveTradeEnd, [&](const FieldReader&) { tables.endInactiveList(L::InactiveTrades); });

    dispatcher.on(msg::PositionRecord, decodeOpenPosition,
                  [&](const COpenPosition& record) { tables.addPosition(errors, record, O::List); });
    dispatcher.on(msg::NewPosition, decodeOpenPosition,
                  [&](const COpenPosition& record) { tables.addPosition(errors, record, O::New); });
    // The reference arrives as its 10 raw characters; the removal cleans it before the look-up.
    dispatcher.on(msg::PositionRemoved, decodePositionRemoval,
                  [&](const std::string& reference) { tables.removePosition(errors, reference); });
}

}  // namespace qv

namespace CMsgSender {

void SendActiveOrderRecoveryRequest(qv::MessageSink& sink) {
    sink.sendEmpty(qv::msg::ActiveOrderRequest);
}

void SendInactiveOrderRecoveryRequest(qv::MessageSink& sink, double startDate, double endDate) {
    // The request body carries the start date and then the end date.
    qv::MessageWriter message(1440, 16);
    message.date(startDate).date(endDate);
    sink.send(message);
}

void SendActiveTradeRecoveryRequest(qv::MessageSink& sink) {
    sink.sendEmpty(qv::msg::ActiveTradeRequest);
}

void SendInactiveTradeRecoveryRequest(qv::MessageSink& sink, double startDate, double endDate) {
    qv::MessageWriter message(1460, 16);
    message.date(startDate).date(endDate);
    sink.send(message);
}

void SendOpenPositionsRecoveryRequest(qv::MessageSink& sink) {
    sink.sendEmpty(qv::msg::PositionRequest);
}

}  // namespace CMsgSender
