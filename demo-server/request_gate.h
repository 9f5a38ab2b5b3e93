// Checks each request header of a client's byte stream before the framer sees it: an unknown
// identifier, a body shorter than its layout or an over-long length ends the session at once,
// before the server buffers a byte of the body. It also absorbs the one irregular request: the
// account enquiry announces 33 body bytes but carries 29, so its length is taken as 29, and a
// header of four zero bytes (padding a terminal may add after it) is skipped.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/field_codec.h"

namespace qv::demo {

class RequestGate {
public:
    // The longest body any request may announce.
    static constexpr uint32_t kMaxBody = 1024;

    // Appends the checked bytes to `out` for the framer. Returns false, with the reason, at the first
    // header the server refuses; nothing after it is passed on.
    bool pass(ByteSpan input, std::vector<uint8_t>& out, QString* reason);

private:
    std::array<uint8_t, 4> m_header{};
    int m_headerFill = 0;
    uint32_t m_bodyLeft = 0;
};

}  // namespace qv::demo
