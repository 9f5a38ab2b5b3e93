/*
 * Splits a client's byte stream into four-byte headers and bodies, keeping a partial header in
 * m_header and the body bytes still owed in m_bodyLeft between calls, so a header or body may
 * arrive split over any number of reads. Bodies are copied through unchecked; each header is
 * checked and appended only once all four bytes are in.
 */
#include "demo-server/request_gate.h"

#include <algorithm>
#include <cstring>

#include "demo-server/wire_messages.h"

namespace qv::demo {

namespace {
constexpr uint16_t kEnquiryAnnounced = 33;
constexpr uint16_t kEnquiryCarried = 29;
}  // namespace

bool RequestGate::pass(ByteSpan input, std::vector<uint8_t>& out, QString* reason) {
    size_t pos = 0;
    while (pos < input.size()) {
        // While a body is owed it is copied in whole chunks: with 10 bytes owed and 25 available,
        // 10 are taken and the next 15 start a new header.
        if (m_bodyLeft > 0) {
            const size_t take = std::min<size_t>(m_bodyLeft, input.size() - pos);
            out.insert(out.end(), input.begin() + static_cast<std::ptrdiff_t>(pos),
                       input.begin() + static_cast<std::ptrdiff_t>(pos + take));
            pos += take;
            m_bodyLeft -= static_cast<uint32_t>(take);
            continue;
        }
        m_header[static_cast<size_t>(m_headerFill++)] = input[pos++];
        if (m_headerFill < 4)
            continue;
        m_headerFill = 0;
        int16_t id;
        uint16_t length;
        std::memcpy(&id, m_header.data(), 2);
        std::memcpy(&length, m_header.data() + 2, 2);
        if (id == 0 && length == 0)
            continue;
        // The length is rewritten in m_header itself, so the framer receives 29 and reads the next
        // header at the right offset.
        if (id == msg::EnquiryRequest && length == kEnquiryAnnounced) {
            length = kEnquiryCarried;
            std::memcpy(m_header.data() + 2, &length, 2);
        }
        const int needed = msg::requestBodyLength(id);
        if (needed < 0) {
            *reason = QString("unknown message identifier %1").arg(id);
            return false;
        }
        if (length < needed) {
            *reason = QString("message %1 announces %2 body bytes, its layout needs %3")
                          .arg(id)
                          .arg(length)
                          .arg(needed);
            return false;
        }
        if (length > kMaxBody) {
            *reason = QString("message %1 announces an over-long body of %2 bytes").arg(id).arg(length);
            return false;
        }
        out.insert(out.end(), m_header.begin(), m_header.end());
        m_bodyLeft = length;
    }
    return true;
}

}  // namespace qv::demo
