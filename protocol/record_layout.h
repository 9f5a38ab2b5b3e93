// What every declared record layout shares: the wire kinds of its fields, the compile-time proof
// that a layout is gap-free and of its size, and the outgoing form a sender fills and writes. The
// layouts themselves are lists in trading_layouts.h and enquiry_layouts.h.
//
// Each list is an X-macro: LAYOUT(F) calls F(Name, Column, Kind, Offset, Width) once per field, in
// layout order. Kind is one of the WireKind names below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/field_codec.h"

namespace qv {

// I32, F64, DATE (an F64 holding an OLE date), DATETEXT (10 characters, YYYYMMDD first) and CHR(n)
// in the ways the terminal reads it. A Text is taken raw and kept at exactly its width; a FreeText
// (remarks, who accepted it) keeps the characters it was given, so a status update's shorter field
// stays as it came; a TrimmedText has its NULs turned into blanks and is trimmed before it is kept
// at its width; a WideText is decoded in the terminal's code page up to its first NUL and kept at
// its width in characters.
enum class WireKind { Int32, Double, Date, DateText, Text, FreeText, TrimmedText, WideText };

namespace layout {

// A layout's size, and the proof that its fields follow one another with no gap or overlap (so a
// writer that appends field after field puts each at its declared offset).
struct Extent {
    size_t next = 0;
    bool contiguous = true;
    constexpr Extent add(size_t offset, size_t width) const {
        return {offset + width, contiguous && offset == next};
    }
};

// Use as `inline constexpr Extent kX = Extent {} LAYOUT(QV_LAYOUT_EXTENT);`.
#define QV_LAYOUT_EXTENT(Name, Column, Kind, Offset, Width) .add(Offset, Width)

// What a sender fills for each kind: texts as the bytes to send (cut or NUL-padded to the width),
// a DATETEXT as its characters.
template <WireKind K>
struct Outgoing {
    using type = std::string;
};
template <>
struct Outgoing<WireKind::Int32> {
    using type = int32_t;
};
template <>
struct Outgoing<WireKind::Double> {
    using type = double;
};
template <>
struct Outgoing<WireKind::Date> {
    using type = double;
};

template <WireKind K>
void write(MessageWriter& w, const typename Outgoing<K>::type& value, size_t width) {
    if constexpr (K == WireKind::Int32)
        w.i32(value);
    else if constexpr (K == WireKind::Double)
        w.f64(value);
    else if constexpr (K == WireKind::Date)
        w.date(value);
    else
        w.chr(value, width);
}

}  // namespace layout

}  // namespace qv

// The outgoing form of a record: one member per field, named as the field, in layout order (so
// designated initialisers list them in that order), and the writer of its body. Used inside
// namespace qv.
#define QV_OUTGOING_MEMBER(Name, Column, Kind, Offset, Width) \
    typename layout::Outgoing<WireKind::Kind>::type Name{};
#define QV_OUTGOING_WRITE(Name, Column, Kind, Offset, Width) \
    layout::write<WireKind::Kind>(w, record.Name, Width);
#define QV_OUTGOING_RECORD(Type, LAYOUT, Extent)                              \
    struct Type {                                                             \
        static constexpr uint16_t kSize = static_cast<uint16_t>(Extent.next); \
        LAYOUT(QV_OUTGOING_MEMBER)                                            \
    };                                                                        \
    inline void writeBody(MessageWriter& w, const Type& record) {             \
        LAYOUT(QV_OUTGOING_WRITE)                                             \
    }
