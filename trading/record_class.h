// The terminal's record classes, decoders and table columns made from a declared layout
// (protocol/record_layout.h): how a record keeps a field of each wire kind, the accessors
// QV_RECORD_CLASS writes for every field, the reading of one field off a message body, and the
// table column and cell of a field. The trading and enquiry records are made here.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "market/fixed_text.h"
#include "protocol/field_codec.h"
#include "protocol/record_layout.h"
#include "shell/record_table.h"

namespace qv {

// A text of exactly N characters for the fields decoded as double-byte text: a shorter value is
// padded with spaces, a longer one cut, counted in characters rather than bytes.
template <int N>
class FixedWideText {
public:
    FixedWideText() : m_text(N, QLatin1Char(' ')) {}
    void assign(const QString& text) { m_text = text.left(N).leftJustified(N, QLatin1Char(' ')); }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

}  // namespace qv

namespace qv::record {

// How a record keeps a field of each wire kind, and what its setter takes.
template <WireKind K, size_t W>
struct Stored {
    using type = FixedText<W>;  // Text and TrimmedText
    using in = std::string_view;
};
template <size_t W>
struct Stored<WireKind::Int32, W> {
    using type = int32_t;
    using in = int32_t;
};
template <size_t W>
struct Stored<WireKind::Double, W> {
    using type = double;
    using in = double;
};
template <size_t W>
struct Stored<WireKind::Date, W> : Stored<WireKind::Double, W> {};
template <size_t W>
struct Stored<WireKind::DateText, W> : Stored<WireKind::Double, W> {};  // an OLE date
template <size_t W>
struct Stored<WireKind::FreeText, W> {
    using type = std::string;
    using in = std::string_view;
};
template <size_t W>
struct Stored<WireKind::WideText, W> {
    using type = FixedWideText<static_cast<int>(W)>;
    using in = const QString&;
};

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
template <int N>
const QString& get(const FixedWideText<N>& v) {
    return v.text();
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
template <int N>
void set(FixedWideText<N>& field, const QString& v) {
    field.assign(v);
}

// One field off the body, as its kind is read. A WideText needs the code page, so its decoder reads
// it itself.
template <WireKind K>
auto read(const FieldReader& body, size_t offset, size_t width) {
    static_assert(K != WireKind::WideText, "a double-byte text is read with the code page");
    if constexpr (K == WireKind::Int32)
        return body.i32(offset);
    else if constexpr (K == WireKind::Double || K == WireKind::Date)
        return body.f64(offset);
    else if constexpr (K == WireKind::DateText)
        return body.dateText(offset);
    else if constexpr (K == WireKind::TrimmedText)
        return body.chr(offset, width);
    else {
        const ByteSpan field = body.span(offset, width);
        return std::string_view(reinterpret_cast<const char*>(field.data()), field.size());
    }
}

// The table column of a field: a number, a date, or a text of the field's width.
inline ColumnDef columnOf(WireKind kind, const char* name, int width) {
    switch (kind) {
        case WireKind::Int32:
            return ColumnDef::int64(name);
        case WireKind::Double:
            return ColumnDef::number(name);
        case WireKind::Date:
        case WireKind::DateText:
            return ColumnDef::dateTime(name);
        case WireKind::Text:
        case WireKind::FreeText:
        case WireKind::TrimmedText:
        case WireKind::WideText:
            break;
    }
    return ColumnDef::text(name, width);
}

// The cell of a field as its getter gives it; a WideText's cell is made by its table's owner, who
// knows the code page.
template <typename T>
FieldValue cellOf(WireKind kind, const T& value) {
    if constexpr (std::is_same_v<T, int32_t>)
        return FieldValue(int64_t{value});
    else if constexpr (std::is_same_v<T, double>)
        return kind == WireKind::Double ? FieldValue(value) : FieldValue(OleDate{value});
    else
        return FieldValue(std::string_view(value));
}

}  // namespace qv::record

// A record class from its declared layout: for each field a getter named as the field and a setter
// (set + name). Text fields are taken raw from the wire: NULs stay in them and they are not trimmed;
// whoever compares or maps one to a word first turns NULs into blanks and trims. A Text or
// TrimmedText is padded or cut to its width; a FreeText keeps what it is given; a WideText is padded
// or cut to its width in characters. Used at global scope.
#define QV_RECORD_ACCESSORS(Name, Column, Kind, Offset, Width)            \
    decltype(auto) Name() const {                                         \
        return qv::record::get(m_##Name);                                 \
    }                                                                     \
    void set##Name(qv::record::Stored<qv::WireKind::Kind, Width>::in v) { \
        qv::record::set(m_##Name, v);                                     \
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

// A decoder's record, as `return QV_DECODER(...);` over a FieldReader named body. The whole layout
// is checked up front, so a short body throws DecodeError and gives no record, no field half read;
// then every field is read at its offset. For records without a WideText.
#define QV_READ_FIELD(Name, Column, Kind, Offset, Width) \
    record.set##Name(qv::record::read<qv::WireKind::Kind>(body, Offset, Width));
#define QV_DECODER(Record, LAYOUT, Extent) \
    [&] {                                  \
        Record record;                     \
        body.span(0, Extent.next);         \
        LAYOUT(QV_READ_FIELD)              \
        return record;                     \
        }()

// A table's columns, one per field named as its column, in layout order; and the enumerators that
// number them, so readers need no look-up by name.
#define QV_COLUMN_DEF(Name, Column, Kind, Offset, Width) \
    qv::record::columnOf(qv::WireKind::Kind, #Column, Width),
#define QV_TABLE_COLUMN(Name, Column, Kind, Offset, Width) Column,
