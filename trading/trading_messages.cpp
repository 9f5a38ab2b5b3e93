#include "trading/trading_messages.h"

#include "protocol/dispatch.h"
#include "protocol/message_sink.h"
#include "trading/trading_records.h"
#include "trading/trading_tables.h"

namespace qv {

namespace {

// A body too short for its record still adds a row: the empty record the decoder falls back to.
CSTOrderRecord orderOrEmpty(ErrorReporter& errors, const FieldReader& body) {
    return CreateOrderInstance(errors, body.bytes()).value_or(CSTOrderRecord{});
}

CSTTradeRecord tradeOrEmpty(ErrorReporter& errors, const FieldReader& body) {
    return CreateTradeInstance(errors, body.bytes()).value_or(CSTTradeRecord{});
}

}  // namespace

void registerTradingHandlers(MessageDispatcher& dispatcher, TradingTables& tables, ErrorReporter& errors) {
    using L = TradingList;
    using O = RecordOrigin;

    dispatcher.on(1422, [&](const FieldReader& body) {
        tables.addOrder(errors, orderOrEmpty(errors, body), L::ActiveOrders, O::List);
    });
    dispatcher.on(510, [&](const FieldReader& body) {
        tables.addOrder(errors, orderOrEmpty(errors, body), L::ActiveOrders, O::New);
    });
    dispatcher.on(500, decodeOrderStatusUpdate,
                  [&](const CSTOrderRecord& update) { tables.updateOrderStatus(errors, update); });
    dispatcher.on(1451, [&](const FieldReader&) { tables.startInactiveList(errors, L::InactiveOrders); });
    dispatcher.on(1452, [&](const FieldReader& body) {
        tables.addOrder(errors, orderOrEmpty(errors, body), L::InactiveOrders, O::List);
    });
    dispatcher.on(1453, [&](const FieldReader&) { tables.endInactiveList(L::InactiveOrders); });

    dispatcher.on(1432, [&](const FieldReader& body) {
        tables.addTrade(errors, tradeOrEmpty(errors, body), L::ActiveTrades, O::List);
    });
    dispatcher.on(515, [&](const FieldReader& body) {
        emit tables.newTradeArriving();
        tables.addTrade(errors, tradeOrEmpty(errors, body), L::ActiveTrades, O::New);
    });
    dispatcher.on(505, decodeTradeStatusUpdate,
                  [&](const CSTTradeRecord& update) { tables.updateTradeStatus(errors, update); });
    dispatcher.on(1471, [&](const FieldReader&) { tables.startInactiveList(errors, L::InactiveTrades); });
    dispatcher.on(1472, [&](const FieldReader& body) {
        tables.addTrade(errors, tradeOrEmpty(errors, body), L::InactiveTrades, O::List);
    });
    dispatcher.on(1473, [&](const FieldReader&) { tables.endInactiveList(L::InactiveTrades); });

    dispatcher.on(1582, decodeOpenPosition,
                  [&](const COpenPosition& record) { tables.addPosition(errors, record, O::List); });
    dispatcher.on(584, decodeOpenPosition,
                  [&](const COpenPosition& record) { tables.addPosition(errors, record, O::New); });
    dispatcher.on(585, decodePositionRemoval,
                  [&](const std::string& reference) { tables.removePosition(errors, reference); });
}

}  // namespace qv

namespace CMsgSender {

void SendActiveOrderRecoveryRequest(qv::MessageSink& sink) {
    sink.sendEmpty(1420);
}

void SendInactiveOrderRecoveryRequest(qv::MessageSink& sink, double startDate, double endDate) {
    qv::MessageWriter message(1440, 16);
    message.date(startDate).date(endDate);
    sink.send(message);
}

void SendActiveTradeRecoveryRequest(qv::MessageSink& sink) {
    sink.sendEmpty(1430);
}

void SendInactiveTradeRecoveryRequest(qv::MessageSink& sink, double startDate, double endDate) {
    qv::MessageWriter message(1460, 16);
    message.date(startDate).date(endDate);
    sink.send(message);
}

void SendOpenPositionsRecoveryRequest(qv::MessageSink& sink) {
    sink.sendEmpty(1580);
}

}  // namespace CMsgSender
