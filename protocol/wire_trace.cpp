/*
 * Writes and reads the wire trace's text lines. formatRecord turns a Record into the time, the
 * kind letter and that kind's fields, with any body as hex. parse checks the magic first line,
 * skips blank and '#' lines, and hands every other line to parseLine, which checks the field
 * count, numbers and hex body and throws a TraceError that names the line. maskSecrets overwrites
 * fixed byte ranges of log-on, re-log-on and password change bodies with '*'. wireBytes builds
 * header plus body again from a parsed record.
 */
#include "wire_trace.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "message_ids.h"
#include "packet_header.h"
#include "protocol/civil_date.h"

namespace qv::trace {

namespace {

// Where the secrets sit in the bodies the terminal sends: the log-on layout is user CHR(15),
// password CHR(10), login type CHR(1); the password change is client code CHR(10), then the old and
// the new digest field CHR(41) each.
struct SecretField {
    int16_t id;
    size_t offset;
    size_t length;
};
constexpr SecretField kSecrets[] = {
    {msg::Logon, 15, 10},
    {msg::Relogon, 15, 10},
    {msg::ChangePassword, 10, 82},
};

// Milliseconds in a day, 24 × 60 × 60 × 1000; times split on it into a day count and the time
// within the day.
constexpr int64_t kMsecsPerDay = 86400000;

// Reads count decimal digits from pos on into value and returns false at the first non-digit; the
// caller must keep pos + count within text, as parseTime's fixed length of 24 does. "0930" read
// from 0 for 4 gives 930.
bool digits(std::string_view text, size_t pos, size_t count, int& value) {
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Writes two lower-case hex digits a byte, high nibble first, so 0x2a comes out as "2a" and a body
// of n bytes as 2n characters.
void appendHex(std::string& out, std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
}

// Accepts upper case as well, although appendHex writes only lower case; -1 marks a character that
// is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits on single spaces and drops empty pieces, so runs of spaces or a trailing space add no
// field: "a  b " gives "a" and "b".
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t space = line.find(' ', pos);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        if (end > pos)
            out.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// Succeeds only when the whole text is one number that fits T: "12x" fails because text is left
// over, "40000" fails for int16_t as out of range, and "-1" fails for an unsigned T.
template <typename T>
bool number(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The body of an S, R or B record: its length field and the hex that must match it.
std::vector<uint8_t> body(std::string_view lengthText, std::string_view hex, size_t lineNo) {
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    uint32_t length = 0;
    if (!number(lengthText, length) || length > 65535)
        throw TraceError(where + "the length is not a number from 0 to 65535");
    // The length is checked against the hex before any byte is decoded, so the loop below never
    // reads past hex; an empty hex is right only for a length of 0.
    if (hex.size() != size_t(length) * 2)
        throw TraceError(where + "the body has " + std::to_string(hex.size() / 2) + " bytes, not " +
                         std::to_string(length));
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) {
        const int hi = hexValue(hex[2 * i]);
        const int lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            throw TraceError(where + "the body is not hexadecimal");
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes;
}

// Field 0 is always the time and field 1 the kind letter; the letter is cast to Kind first, and
// the switch's default then turns any letter that names no kind into a TraceError.
Record parseLine(std::string_view line, size_t lineNo) {
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    const auto f = fields(line);
    if (f.size() < 2)
        throw TraceError(where + "not a trace record");
    Record record;
    if (!parseTime(f[0], record.msecs))
        throw TraceError(where + "the time is not in the form 2024-05-01T09:30:00.125Z");
    if (f[1].size() != 1)
        throw TraceError(where + "unknown record kind '" + std::string(f[1]) + "'");
    record.kind = static_cast<Kind>(f[1][0]);
    auto expectFields = [&](size_t low, size_t high) {
        if (f.size() < low || f.size() > high)
            throw TraceError(where + "wrong number of fields for a '" + std::string(f[1]) + "' record");
    };
    switch (record.kind) {
        case Kind::Sent:
        case Kind::Received: {
            // The hex field is optional because formatRecord leaves it out when the body is empty.
            expectFields(4, 5);
            if (!number(f[2], record.id) || (record.kind == Kind::Received && record.id < 0))
                throw TraceError(where + "the message identifier is not a number from 0 to 32767");
            record.body = body(f[3], f.size() == 5 ? f[4] : std::string_view(), lineNo);
            break;
        }
        case Kind::SentBytes:
            expectFields(3, 4);
            record.body = body(f[2], f.size() == 4 ? f[3] : std::string_view(), lineNo);
            break;
        case Kind::Broken:
            expectFields(3, 3);
            if (!number(f[2], record.code))
                throw TraceError(where + "the error code is not a number");
            break;
        case Kind::ProxyAccepted:
        case Kind::Connected:
        case Kind::Closed:
            expectFields(2, 2);
            break;
        default:
            throw TraceError(where + "unknown record kind '" + std::string(f[1]) + "'");
    }
    return record;
}

}  // namespace

std::string header() {
    std::string text(kMagic);
    text +=
        "\n# One record a line: TIME KIND ...; TIME is UTC, KIND one of\n"
        "#   S ID LENGTH HEX  sent by the terminal     R ID LENGTH HEX  received from the server\n"
        "#   B LENGTH HEX     sent, not a framed message (proxy log-on)\n"
        "#   A proxy accepted   C connected   E CODE connection broken   X closed by the terminal\n"
        "# Passwords and password digests are masked as 2a ('*').\n";
    return text;
}

// Division truncates toward zero, so a time before the epoch leaves a negative rest, which moves
// into the day before: -1 gives days -1 and rest 86399999, which formats as 23:59:59.999.
std::string formatTime(int64_t msecs) {
    int64_t days = msecs / kMsecsPerDay;
    int64_t rest = msecs % kMsecsPerDay;
    if (rest < 0) {
        rest += kMsecsPerDay;
        --days;
    }
    int y = 0, m = 0, d = 0;
    civilFromDays(static_cast<long>(days), y, m, d);
    const int ms = static_cast<int>(rest % 1000);
    const int s = static_cast<int>(rest / 1000 % 60);
    const int mi = static_cast<int>(rest / 60000 % 60);
    const int h = static_cast<int>(rest / 3600000);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", y, m, d, h, mi, s, ms);
    return text;
}

// Only the exact 24-character form passes, with each field range-checked. The result is the day
// count from daysFromCivil times kMsecsPerDay plus the time of day, so 09:30:00.125 adds ((9 × 60
// + 30) × 60 + 0) × 1000 + 125 = 34200125.
bool parseTime(std::string_view text, int64_t& msecs) {
    // 2024-05-01T09:30:00.125Z
    if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[23] != 'Z')
        return false;
    int y, mo, d, h, mi, s, ms;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d) ||
        !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s) ||
        !digits(text, 20, 3, ms))
        return false;
    if (!isValidYmd(y, mo, d) || h > 23 || mi > 59 || s > 59)
        return false;
    msecs = int64_t(daysFromCivil(y, mo, d)) * kMsecsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + ms;
    return true;
}

// Writes the fields in the order parseLine reads them: S and R put the id before the length and
// fall through to the length and hex they share with B; A, C and X carry only the time and letter.
std::string formatRecord(const Record& record) {
    std::string line = formatTime(record.msecs);
    line += ' ';
    line += static_cast<char>(record.kind);
    switch (record.kind) {
        case Kind::Sent:
        case Kind::Received:
            line += ' ' + std::to_string(record.id);
            [[fallthrough]];
        case Kind::SentBytes:
            line += ' ' + std::to_string(record.body.size());
            if (!record.body.empty()) {
                line += ' ';
                appendHex(line, record.body);
            }
            break;
        case Kind::Broken:
            line += ' ' + std::to_string(record.code);
            break;
        default:
            break;
    }
    line += '\n';
    return line;
}

// Each matching entry masks from its offset to its end or to the body's end, whichever comes
// first, and a body that ends at or before the offset is left whole. A 20-byte log-on has bytes 15
// to 19 masked; a 50-byte password change has 40 bytes masked from offset 10.
void maskSecrets(int16_t id, std::span<uint8_t> body) {
    for (const SecretField& secret : kSecrets) {
        if (secret.id != id || secret.offset >= body.size())
            continue;
        const size_t length = std::min(secret.length, body.size() - secret.offset);
        std::memset(body.data() + secret.offset, '*', length);
    }
}

// Lines are counted from 1 for the error text, and a '\r' before the '\n' is dropped so a trace
// with CR LF ends still reads. Only a last line without '\n' may fail quietly: it is dropped and
// truncated is set. Any complete line that fails rethrows.
Parsed parse(std::string_view text) {
    Parsed parsed;
    size_t pos = 0;
    size_t lineNo = 0;
    while (pos < text.size()) {
        ++lineNo;
        const size_t newline = text.find('\n', pos);
        const bool complete = newline != std::string_view::npos;
        std::string_view line = text.substr(pos, complete ? newline - pos : std::string_view::npos);
        pos = complete ? newline + 1 : text.size();
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (lineNo == 1) {
            if (line != kMagic)
                throw TraceError("line 1: not a wire trace (it does not start with \"" + std::string(kMagic) +
                                 "\")");
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        try {
            parsed.records.push_back(parseLine(line, lineNo));
        } catch (const TraceError&) {
            if (complete)
                throw;
            parsed.truncated = true;
        }
    }
    // An empty text never enters the loop, so no line was counted.
    if (lineNo == 0)
        throw TraceError("the file is empty, not a wire trace");
    return parsed;
}

// The first two header bytes take the id and the next two the body length; the length fits 16 bits
// for any record from parse, which allows at most 65535 body bytes.
std::vector<uint8_t> wireBytes(const Record& record) {
    std::vector<uint8_t> bytes(CPacketHeader::kSize + record.body.size());
    const auto length = static_cast<uint16_t>(record.body.size());
    std::memcpy(bytes.data(), &record.id, 2);
    std::memcpy(bytes.data() + 2, &length, 2);
    if (!record.body.empty())
        std::memcpy(bytes.data() + CPacketHeader::kSize, record.body.data(), record.body.size());
    return bytes;
}

}  // namespace qv::trace
