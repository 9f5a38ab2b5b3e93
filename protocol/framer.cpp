#include "framer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace qv {

ReceiveFramer::ReceiveFramer() : ReceiveFramer(Hooks{}) {}

ReceiveFramer::ReceiveFramer(Hooks hooks) : m_hooks(std::move(hooks)), m_engine(std::random_device{}()) {
    m_buffer.reserve(4 + 65535);
}

void ReceiveFramer::reset(int16_t state) {
    m_state = state;
    m_newPiece = true;
    m_needed = 0;
    m_buffer.clear();
}

int ReceiveFramer::randomTrafficImage() {
    double r;
    if (m_random) {
        r = m_random();
    } else {
        r = std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
    }
    // A uniform number rounded half-to-even: only values above one half round to 1.
    return std::nearbyint(r) == 1.0 ? kImageTrafficA : kImageTrafficB;
}

void ReceiveFramer::traffic(int image) {
    if (m_hooks.onTraffic)
        m_hooks.onTraffic(image);
}

void ReceiveFramer::feed(ByteSpan input) {
    traffic(randomTrafficImage());
    size_t pos = 0;
    for (;;) {
        const size_t avail = input.size() - pos;
        if (avail == 0) {
            traffic(kImageIdle);
            return;
        }
        if (m_newPiece) {
            switch (m_state) {
                case kExpectHeader: m_needed = 4; break;
                case kExpectBody: m_needed = static_cast<int32_t>(m_headerLength); break;
                default: m_needed = static_cast<int32_t>(std::min<size_t>(avail, INT32_MAX)); break;
            }
            m_buffer.clear();
        }
        const size_t take = std::min(avail, static_cast<size_t>(std::max<int32_t>(m_needed, 0)));
        ByteSpan piece;
        if (m_buffer.empty() && static_cast<int32_t>(take) == m_needed) {
            // The whole piece is in this read: hand it on without copying.
            piece = input.subspan(pos, take);
        } else {
            m_buffer.insert(m_buffer.end(), input.begin() + pos, input.begin() + pos + take);
            piece = m_buffer;
        }
        pos += take;
        m_needed -= static_cast<int32_t>(take);
        if (m_needed > 0) {
            m_newPiece = false;
            continue;
        }
        m_newPiece = true;
        try {
            completePiece(piece);
        } catch (const std::exception& fault) {
            // The piece is consumed and the state is already consistent, so the rest of this
            // read is framed as usual instead of waiting for the next event.
            if (m_hooks.onFault)
                m_hooks.onFault(fault);
        } catch (...) {
            if (m_hooks.onFault)
                m_hooks.onFault(std::runtime_error("unknown fault"));
        }
    }
}

void ReceiveFramer::completePiece(ByteSpan piece) {
    switch (m_state) {
        case kExpectHeader: {
            std::memcpy(&m_headerId, piece.data(), 2);
            uint16_t length;
            std::memcpy(&length, piece.data() + 2, 2);
            m_headerLength = length;
            if (length != 0) {
                m_state = kExpectBody;
            } else {
                deliver(0, m_headerId, {});
            }
            break;
        }
        case kExpectBody:
            m_state = kExpectHeader;
            deliver(m_headerLength, m_headerId, piece);
            break;
        case kExpectProxyReply:
            if (piece.size() == 3 && piece[1] == 'o' && piece[2] == 'k') {
                m_state = kExpectHeader;
                if (m_hooks.onProxyAccepted)
                    m_hooks.onProxyAccepted();
            }
            break;
        default:
            break;
    }
}

void ReceiveFramer::deliver(uint32_t length, int16_t id, ByteSpan body) {
    // Identifiers run from 0 to 32767; one with the top bit set cannot be handed to the decoder.
    if (id < 0)
        throw std::out_of_range("message identifier out of range");
    if (m_hooks.onMessage)
        m_hooks.onMessage(length, id, body);
}

}  // namespace qv
