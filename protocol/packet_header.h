// The 4-byte header in front of every message on the dealing connection, in both directions.
// The framer fills one from the wire; the message writer puts one in front of every body.
#pragma once

#include <cstdint>

class CPacketHeader {
public:
    static constexpr int kSize = 4;

    int16_t pk_id() const { return m_id; }
    void setPk_id(int16_t id) { m_id = id; }
    int16_t pk_len() const { return m_len; }
    void setPk_len(int16_t len) { m_len = len; }
    // The body length as the framer uses it: the 16 bits taken unsigned.
    uint16_t bodyLength() const { return static_cast<uint16_t>(m_len); }
    int Size() const { return kSize; }

private:
    int16_t m_id = 0;
    int16_t m_len = 0;
};
