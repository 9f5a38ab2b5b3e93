/*
 * Decodes order, trade and position messages into their record classes through the layout-driven
 * decoder. The full order and trade decoders are also wrapped so that a short body is reported
 * instead of thrown.
 */
#include "trading/trading_records.h"

#include "shell/error_report.h"

namespace qv {

CSTOrderRecord decodeOrderRecord(const FieldReader& body) {
    return QV_DECODER(CSTOrderRecord, QV_ORDER_LAYOUT, layout::kOrder);
}

CSTTradeRecord decodeTradeRecord(const FieldReader& body) {
    return QV_DECODER(CSTTradeRecord, QV_TRADE_LAYOUT, layout::kTrade);
}

COpenPosition decodeOpenPosition(const FieldReader& body) {
    return QV_DECODER(COpenPosition, QV_OPEN_POSITION_LAYOUT, layout::kOpenPosition);
}

CSTOrderRecord decodeOrderStatusUpdate(const FieldReader& body) {
    return QV_DECODER(CSTOrderRecord, QV_ORDER_STATUS_LAYOUT, layout::kOrderStatus);
}

CSTTradeRecord decodeTradeStatusUpdate(const FieldReader& body) {
    return QV_DECODER(CSTTradeRecord, QV_TRADE_STATUS_LAYOUT, layout::kTradeStatus);
}

std::string decodePositionRemoval(const FieldReader& body) {
    // Returned raw, with no cleaning; the tables clean it when they look it up.
    return body.chrRaw(0, 10);
}

}  // namespace qv

std::optional<CSTOrderRecord> CreateOrderInstance(qv::ErrorReporter& errors, qv::ByteSpan body) {
    std::optional<CSTOrderRecord> record;
    // A DecodeError inside the guard leaves record empty. This guard uses the global scope, not
    // the CAction one.
    errors.guard(qv::ErrorScope::global(), [&] { record = qv::decodeOrderRecord(qv::FieldReader(body)); });
    return record;
}

std::optional<CSTTradeRecord> CreateTradeInstance(qv::ErrorReporter& errors, qv::ByteSpan body) {
    std::optional<CSTTradeRecord> record;
    errors.guard(qv::ErrorScope::global(), [&] { record = qv::decodeTradeRecord(qv::FieldReader(body)); });
    return record;
}
