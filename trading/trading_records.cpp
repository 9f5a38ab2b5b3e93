#include "trading/trading_records.h"

#include "shell/error_report.h"

namespace qv {

namespace {

template <WireKind K>
auto read(const FieldReader& body, size_t offset, size_t width) {
    if constexpr (K == WireKind::Int32)
        return body.i32(offset);
    else if constexpr (K == WireKind::Double || K == WireKind::Date)
        return body.f64(offset);
    else if constexpr (K == WireKind::DateText)
        return body.dateText(offset);
    else {
        const ByteSpan field = body.span(offset, width);
        return std::string_view(reinterpret_cast<const char*>(field.data()), field.size());
    }
}

#define QV_READ_FIELD(Name, Column, Kind, Offset, Width) \
    record.set##Name(read<WireKind::Kind>(body, Offset, Width));

// Checked up front: a short body gives no record, and no field is half read.
#define QV_DECODER(Record, LAYOUT, Extent) \
    Record record;                         \
    body.span(0, Extent.next);             \
    LAYOUT(QV_READ_FIELD)                  \
    return record;

}  // namespace

CSTOrderRecord decodeOrderRecord(const FieldReader& body){
    QV_DECODER(CSTOrderRecord, QV_ORDER_LAYOUT, layout::kOrder)}

CSTTradeRecord
    decodeTradeRecord(const FieldReader& body){QV_DECODER(CSTTradeRecord, QV_TRADE_LAYOUT, layout::kTrade)}

COpenPosition decodeOpenPosition(const FieldReader& body){
    QV_DECODER(COpenPosition, QV_OPEN_POSITION_LAYOUT, layout::kOpenPosition)}

CSTOrderRecord decodeOrderStatusUpdate(const FieldReader& body){
    QV_DECODER(CSTOrderRecord, QV_ORDER_STATUS_LAYOUT, layout::kOrderStatus)}

CSTTradeRecord decodeTradeStatusUpdate(const FieldReader& body){
    QV_DECODER(CSTTradeRecord, QV_TRADE_STATUS_LAYOUT, layout::kTradeStatus)}
#undef QV_DECODER
#undef QV_READ_FIELD

std::string decodePositionRemoval(const FieldReader& body) {
    return body.chrRaw(0, 10);
}

}  // namespace qv

std::optional<CSTOrderRecord> CreateOrderInstance(qv::ErrorReporter& errors, qv::ByteSpan body) {
    std::optional<CSTOrderRecord> record;
    errors.guard(qv::ErrorScope::global(), [&] { record = qv::decodeOrderRecord(qv::FieldReader(body)); });
    return record;
}

std::optional<CSTTradeRecord> CreateTradeInstance(qv::ErrorReporter& errors, qv::ByteSpan body) {
    std::optional<CSTTradeRecord> record;
    errors.guard(qv::ErrorScope::global(), [&] { record = qv::decodeTradeRecord(qv::FieldReader(body)); });
    return record;
}
