// The wire trace: every message of the dealing connection in both directions, with its time, one
// line each, so support can read what came over the wire and the terminal can replay it. This file
// holds the line format, the masking of secrets and the reader; the session writes the file and
// replays it. Standard C++ only, so the reader is tested and fuzzed without Qt.
//
// Format (UTF-8 text, one record a line, '\n' ends every line):
//   # Quorvane wire trace 1                      first line, exactly
//   # ...                                        further comment lines, anywhere
//   TIME S ID LENGTH HEX                         a message the terminal sent
//   TIME R ID LENGTH HEX                         a message the terminal received
//   TIME B LENGTH HEX                            sent bytes that are no framed message (proxy log-on)
//   TIME A                                       the proxy accepted the connection
//   TIME C                                       the connection came up
//   TIME E CODE                                  the connection broke (the socket's error code)
//   TIME X                                       the terminal closed the connection
// TIME is UTC as 2024-05-01T09:30:00.125Z, ID the message identifier, LENGTH the body's bytes and
// HEX the body in lower-case hexadecimal (nothing after LENGTH when it is 0). The password of the
// log-on and re-log-on and the digests of the password change are masked: each of their bytes is
// written as '*' (2a).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "field_codec.h"

namespace qv::trace {

inline constexpr std::string_view kMagic = "# Quorvane wire trace 1";

enum class Kind : char {
    Sent = 'S',
    Received = 'R',
    SentBytes = 'B',
    ProxyAccepted = 'A',
    Connected = 'C',
    Broken = 'E',
    Closed = 'X',
};

struct Record {
    int64_t msecs = 0;  // milliseconds since 1970-01-01T00:00:00Z
    Kind kind = Kind::Received;
    int16_t id = 0;             // S and R
    int32_t code = 0;           // E
    std::vector<uint8_t> body;  // S, R and B
};

// A trace that cannot be read: the text says which line and why.
class TraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header written at the top of every trace: the magic line and a few lines on the format.
std::string header();

// One record as its line, '\n' included.
std::string formatRecord(const Record& record);

// The secret bytes of an outgoing message overwritten with '*' in place: the password field of the
// log-on (102) and re-log-on (104), both digest fields of the password change (1400). Other
// messages, and any part of a body shorter than its layout, are left as they are.
void maskSecrets(int16_t id, std::span<uint8_t> body);

// "2024-05-01T09:30:00.125Z" for a time in milliseconds since the epoch, and back; parseTime
// returns false for text in any other form.
std::string formatTime(int64_t msecs);
bool parseTime(std::string_view text, int64_t& msecs);

struct Parsed {
    std::vector<Record> records;
    // The file ended inside a line (the program stopped while writing it): that line is left out.
    bool truncated = false;
};

// Reads a whole trace. Throws TraceError for a file that is not a trace, or for a line that is not
// one of the forms above ("line 12: ..."); a last line without its '\n' that does not parse is
// taken as cut off and left out.
Parsed parse(std::string_view text);

// The bytes of a received record as they came over the wire: the 4-byte header and the body.
std::vector<uint8_t> wireBytes(const Record& record);

}  // namespace qv::trace
