// The order, trade and open position records as the server sends them, and their decoders, all made
// from the layouts declared in protocol/trading_layouts.h. The message handlers decode a record here,
// copy it into a trading table and hand it to the list windows; the deal, liquidation and enquiry
// windows read the same records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "market/fixed_text.h"
#include "protocol/field_codec.h"
#include "protocol/trading_layouts.h"

namespace qv {
class ErrorReporter;
}

namespace qv::record {

// How a record keeps a field of each wire kind, and what its accessors take and give.
template <WireKind K, size_t W>
struct Stored {
    using type = double;  // F64, DATE and DATETEXT (an OLE date)
};
template <size_t W>
struct Stored<WireKind::Int32, W> {
    using type = int32_t;
};
template <size_t W>
struct Stored<WireKind::Text, W> {
    using type = FixedText<W>;
};
template <size_t W>
struct Stored<WireKind::FreeText, W> {
    using type = std::string;
};

template <WireKind K>
using In = std::conditional_t<K == WireKind::Text || K == WireKind::FreeText, std::string_view,
                              std::conditional_t<K == WireKind::Int32, int32_t, double>>;

inline int32_t get(int32_t v) {
    return v;
}
inline double get(double v) {
    return v;
}
inline const std::string& get(const std::string& v) {
    return v;
}
template <size_t N>
std::string_view get(const FixedText<N>& v) {
    return v.view();
}

template <typename T, typename V>
void set(T& field, V v) {
    field = v;
}
template <size_t N>
void set(FixedText<N>& field, std::string_view v) {
    field.assign(v);
}
inline void set(std::string& field, std::string_view v) {
    field.assign(v);
}

}  // namespace qv::record

// A record class from its declared layout: for each field a getter named as the field and a setter
// (set + name). Text fields are taken raw from the wire: NULs stay in them and they are not trimmed;
// whoever compares or maps one to a word first turns NULs into blanks and trims. A Text is padded
// or cut to its width; a FreeText keeps what it is given.
#define QV_RECORD_ACCESSORS(Name, Column, Kind, Offset, Width) \
    decltype(auto) Name() const {                              \
        return qv::record::get(m_##Name);                      \
    }                                                          \
    void set##Name(qv::record::In<qv::WireKind::Kind> v) {     \
        qv::record::set(m_##Name, v);                          \
    }
#define QV_RECORD_MEMBER(Name, Column, Kind, Offset, Width) \
    typename qv::record::Stored<qv::WireKind::Kind, Width>::type m_##Name{};
#define QV_RECORD_CLASS(Type, LAYOUT, Extent)                       \
    class Type {                                                    \
    public:                                                         \
        static constexpr int kSize = static_cast<int>(Extent.next); \
        int Size() const { return kSize; }                          \
        LAYOUT(QV_RECORD_ACCESSORS)                                 \
                                                                    \
    private:                                                        \
        LAYOUT(QV_RECORD_MEMBER)                                    \
    };

// An order (510, 1422, 1452; a status update 500 fills the fields it carries).
QV_RECORD_CLASS(CSTOrderRecord, QV_ORDER_LAYOUT, qv::layout::kOrder)
// A trade (515, 1432, 1472; a status update 505 fills the fields it carries).
QV_RECORD_CLASS(CSTTradeRecord, QV_TRADE_LAYOUT, qv::layout::kTrade)
// An open position (584, 1582).
QV_RECORD_CLASS(COpenPosition, QV_OPEN_POSITION_LAYOUT, qv::layout::kOpenPosition)

#undef QV_RECORD_CLASS
#undef QV_RECORD_MEMBER
#undef QV_RECORD_ACCESSORS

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
