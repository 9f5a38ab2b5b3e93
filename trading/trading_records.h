// The order, trade and open position records as the server sends them, and their decoders, all made
// from the layouts declared in protocol/trading_layouts.h. The message handlers decode a record here,
// copy it into a trading table and hand it to the list windows; the deal, liquidation and enquiry
// windows read the same records.
#pragma once

#include <optional>
#include <string>

#include "protocol/field_codec.h"
#include "protocol/trading_layouts.h"
#include "trading/record_class.h"

namespace qv {
class ErrorReporter;
}

// An order (510, 1422, 1452; a status update 500 fills the fields it carries).
QV_RECORD_CLASS(CSTOrderRecord, QV_ORDER_LAYOUT, qv::layout::kOrder)
// A trade (515, 1432, 1472; a status update 505 fills the fields it carries).
QV_RECORD_CLASS(CSTTradeRecord, QV_TRADE_LAYOUT, qv::layout::kTrade)
// An open position (584, 1582).
QV_RECORD_CLASS(COpenPosition, QV_OPEN_POSITION_LAYOUT, qv::layout::kOpenPosition)

namespace qv {

// The full records, field by field in layout order; DecodeError on a short body.
CSTOrderRecord decodeOrderRecord(const FieldReader& body);
CSTTradeRecord decodeTradeRecord(const FieldReader& body);
COpenPosition decodeOpenPosition(const FieldReader& body);

// Message 500 into a fresh order record (every field of the message; only OrderNum and OrderStatus
// are used afterwards). DecodeError when shorter than 230 bytes.
CSTOrderRecord decodeOrderStatusUpdate(const FieldReader& body);
// Message 505 into a fresh trade record. DecodeError when shorter than 152 bytes.
CSTTradeRecord decodeTradeStatusUpdate(const FieldReader& body);
// Message 585: the 10 raw characters of the reference. DecodeError when shorter than 10 bytes.
std::string decodePositionRemoval(const FieldReader& body);

}  // namespace qv

// The decoders as the message handlers call them: a short body shows the standard box naming the
// routine and gives no record; the handler then goes on with an empty record.
std::optional<CSTOrderRecord> CreateOrderInstance(qv::ErrorReporter& errors, qv::ByteSpan body);
std::optional<CSTTradeRecord> CreateTradeInstance(qv::ErrorReporter& errors, qv::ByteSpan body);
