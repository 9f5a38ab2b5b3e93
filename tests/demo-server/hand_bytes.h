// Expected wire bytes written out field by field from the layout tables, independent of the
// server's message writer: every number is split into little-endian bytes here, every text padded
// with NULs here, and `at` checks that a field starts at the offset its table gives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <QByteArray>

namespace qv::demo::test {

class HandBytes {
public:
    HandBytes(int16_t id, uint16_t bodyLength) {
        le(static_cast<uint16_t>(id), 2);
        le(bodyLength, 2);
    }
    // The next field must start at this body offset.
    HandBytes& at(size_t bodyOffset) {
        EXPECT_EQ(m_bytes.size(), 4 + bodyOffset) << "field written at the wrong offset";
        return *this;
    }
    HandBytes& i16(int16_t v) { return le(static_cast<uint16_t>(v), 2); }
    HandBytes& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
    HandBytes& f64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return le(bits, 8);
    }
    // Text, then NULs up to n.
    HandBytes& text(const std::string& s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            m_bytes.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    HandBytes& byte(char c) {
        m_bytes.push_back(static_cast<uint8_t>(c));
        return *this;
    }
    QByteArray bytes() const {
        return QByteArray(reinterpret_cast<const char*>(m_bytes.data()),
                          static_cast<qsizetype>(m_bytes.size()));
    }

private:
    HandBytes& le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

inline QByteArray literal(std::initializer_list<int> bytes) {
    QByteArray out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

inline QByteArray hex(const QByteArray& bytes) {
    return bytes.toHex(' ');
}

}  // namespace qv::demo::test
