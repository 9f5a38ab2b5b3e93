// What the trading tests share: a pinned clock with a box recorder and a reporter wired to it, and
// a byte image that places fields at the offsets of a layout table, so message bodies are written
// out by hand rather than by the terminal's own encoder.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "protocol/field_codec.h"
#include "shell/clock.h"
#include "shell/error_log.h"
#include "shell/error_report.h"
#include "tests/common/error_env.h"
#include "shell/message_box.h"

namespace qv::testing {

// Every error box raised under this environment ends with "09:07:03".
using TradingEnv = PinnedErrorEnv;

// A body of n bytes, all NUL, into which fields are put at fixed offsets, little-endian.
class ByteImage {
public:
    explicit ByteImage(size_t n) : m_bytes(n, 0) {}

    ByteImage& i32(size_t at, int32_t v) { return put(at, &v, 4); }
    ByteImage& f64(size_t at, double v) { return put(at, &v, 8); }
    // The text's bytes as given; the rest of the field keeps what it had (NULs unless set).
    ByteImage& text(size_t at, std::string_view v) { return put(at, v.data(), v.size()); }
    ByteImage& byte(size_t at, uint8_t v) { return put(at, &v, 1); }

    ByteSpan span() const { return ByteSpan(m_bytes.data(), m_bytes.size()); }
    FieldReader reader() const { return FieldReader(span()); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t> first(size_t n) const {
        return {m_bytes.begin(), m_bytes.begin() + static_cast<long>(n)};
    }

private:
    ByteImage& put(size_t at, const void* p, size_t n) {
        if (at + n > m_bytes.size())
            throw std::out_of_range("field outside the test body");
        std::memcpy(m_bytes.data() + at, p, n);
        return *this;
    }

    std::vector<uint8_t> m_bytes;
};

}  // namespace qv::testing
