// Feeds arbitrary bytes, in arbitrary splits, through the framer into AnalyzeData. Every message
// layout is registered with decoders that read the fields the way the terminal does, so a short or
// odd body must surface as a trapped fault, never as a read past the buffer.
#include <cstddef>
#include <cstdint>

#include "protocol/packet_codec.h"

namespace {

// Reads every field type at every offset a layout could name, as the real decoders do, up to the
// first read the body is too short for: that one must throw, and the fault ends the message as it
// ends a real decoder (one throw per message keeps the run fast enough for millions of inputs).
void decodeEverything(const qv::FieldReader& r) {
    for (size_t offset = 0; offset < 220; offset += 3) {
        (void)r.i16(offset);
        (void)r.i32(offset);
        (void)r.f64(offset);
        (void)r.chr(offset, 10);
        (void)r.chrRaw(offset, 3);
        (void)r.flag(offset);
        (void)r.dateText(offset);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once: a fresh dispatcher per input would spend the run allocating its table.
    static qv::MessageDispatcher dispatcher = [] {
        qv::MessageDispatcher d;
        for (int16_t id : {12, 15, 42, 49, 50, 84, 500, 505, 510, 515, 584, 585, 1422, 1432, 1452, 1472,
                           1572, 1582, 1587})
            d.on(id, decodeEverything);
        return d;
    }();
    qv::ReceiveFramer framer({.onMessage = [&](uint32_t len, int16_t id,
                                               qv::ByteSpan body) { dispatcher.AnalyzeData(len, id, body); }});
    framer.setRandomSource([] { return 0.0; });
    // The first byte picks the start state and the read size, so splits are explored too.
    if (size == 0)
        return 0;
    framer.reset(data[0] & 1 ? qv::ReceiveFramer::kExpectProxyReply : qv::ReceiveFramer::kExpectHeader);
    const size_t chunk = 1 + (data[0] >> 1);
    for (size_t pos = 1; pos < size; pos += chunk)
        framer.feed(qv::ByteSpan(data + pos, std::min(chunk, size - pos)));
    return 0;
}
