// Fixed-offset readers and writers for the field types of every message layout: I16, I32, F64,
// DATE, DATETEXT and CHR(n) with its variants. Message layouts are small functions built on these;
// the readers never read past the body they view and throw DecodeError instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

using ByteSpan = std::span<const uint8_t>;

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Days since 1899-12-30 with the time of day as the fraction (the OLE automation form).
double oleDateFromYmd(int year, int month, int day);
bool isValidYmd(int year, int month, int day);

// Trims leading and trailing spaces.
std::string_view trimSpaces(std::string_view text);
// The received-text rule: NULs become spaces, then the result is trimmed.
std::string cleanText(std::string_view raw);

// A read-only view over a message body. Every accessor checks that its field lies inside the body.
class FieldReader {
public:
    explicit FieldReader(ByteSpan body) : m_body(body) {}

    size_t size() const { return m_body.size(); }
    ByteSpan bytes() const { return m_body; }

    int16_t i16(size_t offset) const { return load<int16_t>(offset); }
    int32_t i32(size_t offset) const { return load<int32_t>(offset); }
    double f64(size_t offset) const { return load<double>(offset); }
    // DATE travels as an F64 holding an OLE automation date; it is taken unchanged.
    double date(size_t offset) const { return f64(offset); }
    // DATETEXT: the first 8 of 10 bytes are YYYYMMDD; bytes 8 and 9 are ignored. Returns an OLE date.
    double dateText(size_t offset) const;

    // CHR(n): NULs become spaces, the text is trimmed.
    std::string chr(size_t offset, size_t n) const;
    // CHR(n) taken unchanged: NULs kept, nothing trimmed.
    std::string chrRaw(size_t offset, size_t n) const;
    // CHR(1) flag byte compared raw.
    char flag(size_t offset) const { return static_cast<char>(span(offset, 1)[0]); }
    // Copies the field's raw bytes into a fixed buffer; for records that must not allocate.
    template <size_t N>
    void chrRawInto(size_t offset, std::array<char, N>& out) const {
        std::memcpy(out.data(), span(offset, N).data(), N);
    }

    ByteSpan span(size_t offset, size_t n) const {
        if (offset > m_body.size() || n > m_body.size() - offset)
            throw DecodeError("message body too short");
        return m_body.subspan(offset, n);
    }

private:
    template <typename T>
    T load(size_t offset) const {
        T value;
        std::memcpy(&value, span(offset, sizeof(T)).data(), sizeof(T));
        return value;  // the wire is little-endian, as is every machine this builds for
    }

    ByteSpan m_body;
};

// Builds one outgoing message: header, then the body fields in layout order. pk_len is the constant
// of the message's layout; finish() refuses a body whose size differs from it, since that would put
// the whole connection out of step.
class MessageWriter {
public:
    MessageWriter(int16_t id, uint16_t bodyLength);

    MessageWriter& i16(int16_t value) { return put(value); }
    MessageWriter& i32(int32_t value) { return put(value); }
    MessageWriter& f64(double value) { return put(value); }
    MessageWriter& date(double oleDate) { return put(oleDate); }
    // CHR(n): left-aligned, cut to n, padded with NULs.
    MessageWriter& chr(std::string_view text, size_t n);
    // CHR(n) with spaces turned into NULs: space-padded to n, then every space becomes a NUL.
    MessageWriter& chrSpacesAsNul(std::string_view text, size_t n);
    MessageWriter& raw(ByteSpan bytes);

    const std::vector<uint8_t>& finish() const;

private:
    template <typename T>
    MessageWriter& put(T value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof(T));
        return *this;
    }

    uint16_t m_bodyLength;
    std::vector<uint8_t> m_bytes;
};

}  // namespace qv
