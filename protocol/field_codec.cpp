/*
 * Implements the field codec. Received DATETEXT digits are checked as a calendar date and turned
 * into an OLE day count, and received CHR text has its NULs made spaces and is then trimmed. Every
 * FieldReader accessor goes through span(), which throws DecodeError when a field falls outside
 * the body. MessageWriter writes the 4-byte header in its constructor, appends fields in call
 * order, and finish() refuses any total other than 4 plus the declared body length.
 */
#include "field_codec.h"

#include "protocol/civil_date.h"

#include <algorithm>

namespace qv {

namespace {

// Subtracting this turns a day count from 1970-01-01 into one from 1899-12-30, so day 0 becomes
// 25569.
constexpr long kOleEpochFromUnixDays = -25569;  // 1899-12-30 relative to 1970-01-01

}  // namespace

bool isValidYmd(int year, int month, int day) {
    // A year below 100 is rejected, so a DATETEXT year of 0099 fails here.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 is not a leap year and 2000 is, so February 29 passes only in the
    // second.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

double oleDateFromYmd(int year, int month, int day) {
    return static_cast<double>(daysFromCivil(year, month, day) - kOleEpochFromUnixDays);
}

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    // All-space input has already returned empty, so here last is at least first and the length is
    // at least 1.
    return text.substr(first, last - first + 1);
}

std::string cleanText(std::string_view raw) {
    std::string text(raw);
    // NULs become spaces before trimming so NUL padding is trimmed too: "AB" followed by two NULs
    // yields "AB".
    std::replace(text.begin(), text.end(), '\0', ' ');
    return std::string(trimSpaces(text));
}

double FieldReader::dateText(size_t offset) const {
    // span() checks that all 10 bytes lie in the body, though only the first 8 are parsed.
    const auto digits = span(offset, 10).first(8);
    int value[3] = {0, 0, 0};
    static constexpr int kWidths[] = {4, 2, 2};
    size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < kWidths[part]; ++i, ++pos) {
            const uint8_t c = digits[pos];
            if (c < '0' || c > '9')
                throw DecodeError("date text is not a date");
            // Parts are 4, 2 and 2 digits wide: the bytes '0','7' of the month part give 7.
            value[part] = value[part] * 10 + (c - '0');
        }
    }
    if (!isValidYmd(value[0], value[1], value[2]))
        throw DecodeError("date text is not a date");
    return oleDateFromYmd(value[0], value[1], value[2]);
}

std::string FieldReader::chr(size_t offset, size_t n) const {
    const auto field = span(offset, n);
    return cleanText(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
}

std::string FieldReader::chrRaw(size_t offset, size_t n) const {
    const auto field = span(offset, n);
    return std::string(reinterpret_cast<const char*>(field.data()), field.size());
}

MessageWriter::MessageWriter(int16_t id, uint16_t bodyLength) : m_bodyLength(bodyLength) {
    // The 4 header bytes plus the body, so appending fields never reallocates.
    m_bytes.reserve(4 + bodyLength);
    put(id);
    // A length above 32767 is stored as a negative int16 with the same bits, which the framer
    // reads back unsigned.
    put(static_cast<int16_t>(bodyLength));
}

MessageWriter& MessageWriter::chr(std::string_view text, size_t n) {
    const size_t used = std::min(text.size(), n);
    m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + used);
    // Longer text is cut to n; shorter text is padded with NULs up to n.
    m_bytes.insert(m_bytes.end(), n - used, uint8_t{0});
    return *this;
}

MessageWriter& MessageWriter::chrSpacesAsNul(std::string_view text, size_t n) {
    const size_t used = std::min(text.size(), n);
    for (size_t i = 0; i < used; ++i)
        m_bytes.push_back(text[i] == ' ' ? uint8_t{0} : static_cast<uint8_t>(text[i]));
    m_bytes.insert(m_bytes.end(), n - used, uint8_t{0});
    return *this;
}

MessageWriter& MessageWriter::raw(ByteSpan bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

const std::vector<uint8_t>& MessageWriter::finish() const {
    if (m_bytes.size() != 4u + m_bodyLength)
        throw std::logic_error("message body does not match its layout length");
    return m_bytes;
}

}  // namespace qv
