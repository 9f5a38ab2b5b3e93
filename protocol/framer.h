// The receive side of the dealing connection: cuts the byte stream into messages. A pure state
// machine with no knowledge of sockets; the socket layer feeds it what each data-arrival event
// brings, and it hands each complete message on in arrival order before taking the next.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <random>
#include <vector>

#include "field_codec.h"

namespace qv {

class ReceiveFramer {
public:
    static constexpr int16_t kExpectHeader = 10;
    static constexpr int16_t kExpectBody = 11;
    static constexpr int16_t kExpectProxyReply = 12;

    // Status-bar pictures of the connection: 1 idle, 3 and 4 the two traffic frames.
    static constexpr int kImageIdle = 1;
    static constexpr int kImageTrafficA = 3;
    static constexpr int kImageTrafficB = 4;

    struct Hooks {
        // One complete message: the header length (unsigned), the identifier and the body.
        std::function<void(uint32_t length, int16_t id, ByteSpan body)> onMessage;
        // The proxy answered "ok": the log-on goes out now.
        std::function<void()> onProxyAccepted;
        // The connection picture of status-bar panel 2.
        std::function<void(int image)> onTraffic;
        // A fault inside the framer itself (the data-arrival event's error box).
        std::function<void(const std::exception& fault)> onFault;
    };

    ReceiveFramer();
    explicit ReceiveFramer(Hooks hooks);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // A uniform number in [0,1) picks the traffic frame; tests pin it.
    void setRandomSource(std::function<double()> source) { m_random = std::move(source); }

    // Called whenever the connection is established: a new piece starts in the given state
    // (kExpectHeader, or kExpectProxyReply when the link goes through the proxy).
    void reset(int16_t state);

    // One data-arrival event: every byte is consumed; each message completed by them is handed on.
    void feed(ByteSpan bytes);

    int16_t receiveState() const { return m_state; }
    bool newPiece() const { return m_newPiece; }
    int32_t bytesStillNeeded() const { return m_needed; }
    int16_t headerId() const { return m_headerId; }
    uint32_t headerLength() const { return m_headerLength; }
    size_t bufferedBytes() const { return m_buffer.size(); }

private:
    void completePiece(ByteSpan piece);
    void deliver(uint32_t length, int16_t id, ByteSpan body);
    void traffic(int image);
    int randomTrafficImage();

    Hooks m_hooks;
    std::function<double()> m_random;
    std::minstd_rand m_engine;

    int16_t m_state = kExpectHeader;
    bool m_newPiece = true;
    int32_t m_needed = 0;
    int16_t m_headerId = 0;
    uint32_t m_headerLength = 0;
    std::vector<uint8_t> m_buffer;
};

}  // namespace qv
