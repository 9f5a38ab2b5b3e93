// AnalyzeData: registered decoders and handlers, unknown identifiers, and faults that abandon one
// message while the framer carries on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/packet_codec.h"

using qv::FieldReader;
using qv::MessageDispatcher;
using Bytes = std::vector<uint8_t>;

namespace {

// Body layout: an I16 at offset 0 and an I32 at offset 2, six bytes in all.
struct Pair {
    int16_t a;
    int32_t b;
};

// Each read is bounds-checked, so a body shorter than 6 bytes makes this throw before any handler
// runs.
Pair decodePair(const FieldReader& r) { return {r.i16(0), r.i32(2)}; }

}  // namespace

TEST(Dispatch, DecodesAndHandlesRegisteredMessages) {
    MessageDispatcher d;
    std::vector<std::pair<int16_t, int32_t>> seen;
    d.on(
        500, decodePair, [&](const Pair& p) { seen.emplace_back(p.a, p.b); });
    // Little-endian: 02 00 decodes to a=2 and 10 00 00 00 to b=16.
    d.AnalyzeData(6, 500, Bytes{0x02, 0x00, 0x10, 0x00, 0x00, 0x00});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(int16_t{2}, int32_t{16}));
    EXPECT_TRUE(d.handles(500));
    EXPECT_FALSE(d.handles(77));
    EXPECT_FALSE(d.handles(-1));
}

TEST(Dispatch, UnknownIdentifierIsDroppedSilently) {
    MessageDispatcher d;
    int faults = 0;
    d.setFaultReporter([&](int16_t, const std::string&) { ++faults; });
    // Unknown identifiers, including negative ones, reach neither a handler nor the fault
    // reporter.
    d.AnalyzeData(10, 77, Bytes(10, 0));
    d.AnalyzeData(0, -5, {});
    EXPECT_EQ(faults, 0);
}

TEST(Dispatch, ShortBodyOrThrowingHandlerIsReportedWithItsIdentifier) {
    MessageDispatcher d;
    std::vector<int16_t> faulted;
    d.setFaultReporter([&](int16_t id, const std::string& detail) {
        faulted.push_back(id);
        EXPECT_FALSE(detail.empty());
    });
    int handled = 0;
    d.on(
        500, decodePair, [&](const Pair&) { ++handled; });
    d.on(84, [](const FieldReader&) { throw std::runtime_error("division by zero"); });
    // Each fault carries the message's identifier, so the expected list is 500 and then 84. The
    // handler for 500 runs only for the well-formed third message.
    d.AnalyzeData(3, 500, Bytes{1, 2, 3});  // too short for an I16 and an I32
    d.AnalyzeData(8, 84, Bytes(8, 0));
    d.AnalyzeData(6, 500, Bytes(6, 0));
    EXPECT_EQ(faulted, (std::vector<int16_t>{500, 84}));
    EXPECT_EQ(handled, 1);
}

TEST(Dispatch, RegisteringTwiceIsAWiringMistake) {
    MessageDispatcher d;
    d.on(50, [](const FieldReader&) {});
    // A negative identifier is refused at registration, just like a duplicate.
    EXPECT_THROW(d.on(50, [](const FieldReader&) {}), std::logic_error);
    EXPECT_THROW(d.on(-1, [](const FieldReader&) {}), std::logic_error);
}

TEST(Dispatch, FramerAndDispatcherStayInStepAfterAFault) {
    MessageDispatcher d;
    std::vector<int32_t> values;
    int faults = 0;
    d.setFaultReporter([&](int16_t, const std::string&) { ++faults; });
    d.on(
        500, decodePair, [&](const Pair& p) { values.push_back(p.b); });
    qv::ReceiveFramer framer({.onMessage = [&](uint32_t len, int16_t id,
                                              qv::ByteSpan body) { d.AnalyzeData(len, id, body); }});
    framer.reset(qv::ReceiveFramer::kExpectHeader);
    // The first 500 header declares 2 body bytes, too short for decodePair, so it faults. The 77
    // message has no handler and is dropped without a fault. The last message carries b = 0x2A =
    // 42, which shows the framer is still in step.
    const Bytes stream = {0xF4, 0x01, 0x02, 0x00, 0x01, 0x00,                        // 500, short body
                          0x4D, 0x00, 0x01, 0x00, 0xAA,                              // 77, unknown
                          0xF4, 0x01, 0x06, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x00, 0x00};  // 500, value 42
    framer.feed(stream);
    EXPECT_EQ(faults, 1);
    EXPECT_EQ(values, (std::vector<int32_t>{42}));
}
