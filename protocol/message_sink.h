// Where outgoing messages go: the socket in the program, a recorder in tests. Every sending
// operation writes one whole message through this interface.
#pragma once

#include <cstdint>
#include <vector>

#include "field_codec.h"

namespace qv {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void sendBytes(ByteSpan bytes) = 0;

    void send(const MessageWriter& message) { sendBytes(message.finish()); }
    // A message with no body (heart-beat, list requests).
    void sendEmpty(int16_t id) { send(MessageWriter(id, 0)); }
};

// Keeps every byte sent; used by tests and by the demo tools.
class RecordingSink : public MessageSink {
public:
    void sendBytes(ByteSpan bytes) override { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace qv
