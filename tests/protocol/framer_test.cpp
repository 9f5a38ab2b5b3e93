// The framer fed with the splits of a byte stream that matter.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/packet_codec.h"

using qv::ReceiveFramer;
using Bytes = std::vector<uint8_t>;

namespace {

// One onMessage call, copied out of the span so it outlives the feed. The defaulted == lets whole
// vectors be compared.
struct Received {
    uint32_t length;
    int16_t id;
    Bytes body;
    bool operator==(const Received&) const = default;
};

// Four header bytes: the identifier, then the body length, each little-endian.
Bytes header(uint16_t id, uint16_t len) {
    return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(len),
            static_cast<uint8_t>(len >> 8)};
}

Bytes message(uint16_t id, const Bytes& body) {
    Bytes bytes = header(id, static_cast<uint16_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Bytes follow i*7+1 (mod 256), so a dropped, doubled or reordered byte changes the body.
Bytes patterned(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

class FramerTest : public ::testing::Test {
protected:
    // Every hook feeds a counter or a list the tests inspect. Each test starts in the
    // header-expecting state.
    FramerTest() {
        framer.setHooks({
            .onMessage = [this](uint32_t len, int16_t id,
                                qv::ByteSpan body) { received.push_back({len, id, Bytes(body.begin(), body.end())}); },
            .onProxyAccepted = [this] { ++proxyAccepted; },
            .onTraffic = [this](int image) { images.push_back(image); },
            .onFault = [this](const std::exception&) { ++faults; },
        });
        framer.reset(ReceiveFramer::kExpectHeader);
    }

    void feed(const Bytes& bytes) { framer.feed(bytes); }

    ReceiveFramer framer;
    std::vector<Received> received;
    std::vector<int> images;
    int proxyAccepted = 0;
    int faults = 0;
};

}  // namespace

TEST_F(FramerTest, HeaderSplitOneAndThree) {
    const Bytes m = message(50, patterned(209));
    feed(Bytes(m.begin(), m.begin() + 1));
    EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectHeader);
    // newPiece is false while a header is partly collected. One byte of four is in, so 3 are still
    // needed.
    EXPECT_FALSE(framer.newPiece());
    EXPECT_EQ(framer.bytesStillNeeded(), 3);
    feed(Bytes(m.begin() + 1, m.begin() + 4));
    EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectBody);
    EXPECT_EQ(framer.headerLength(), 209u);
    feed(Bytes(m.begin() + 4, m.end()));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Received{209, 50, patterned(209)}));
    EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectHeader);
}

TEST_F(FramerTest, BodySplitIsDispatchedOnceInOrder) {
    const Bytes m = message(1432, patterned(300));
    // The header plus 100 body bytes: nothing is dispatched yet, and 300 - 100 = 200 remain.
    feed(Bytes(m.begin(), m.begin() + 4 + 100));
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(framer.bytesStillNeeded(), 200);
    feed(Bytes(m.begin() + 4 + 100, m.end()));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, patterned(300));
}

TEST_F(FramerTest, EverySplitOfAStreamGivesTheSameMessages) {
    Bytes stream;
    const std::vector<Received> expected = {
        {209, 50, patterned(209)}, {0, 199, {}}, {3, 77, {9, 8, 7}}, {0, 1573, {}}, {26, 15, patterned(26)}};
    for (const auto& m : expected) {
        const Bytes bytes = message(static_cast<uint16_t>(m.id), m.body);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    // The stream is 213+4+7+4+30 = 258 bytes. Chunk 213 ends exactly after the first message, and
    // 1000 feeds the whole stream at once. Every split must end expecting a fresh header.
    for (size_t chunk : {1u, 2u, 3u, 5u, 7u, 64u, 213u, 1000u}) {
        received.clear();
        framer.reset(ReceiveFramer::kExpectHeader);
        for (size_t pos = 0; pos < stream.size(); pos += chunk)
            feed(Bytes(stream.begin() + pos, stream.begin() + std::min(stream.size(), pos + chunk)));
        EXPECT_EQ(received, expected) << "chunk " << chunk;
        EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectHeader);
        EXPECT_TRUE(framer.newPiece());
    }
}

// A zero-length body is dispatched as soon as its header is complete, with no body state in
// between.
TEST_F(FramerTest, EmptyBodyIsDispatchedAtTheHeader) {
    Bytes both = header(199, 0);
    const Bytes next = header(1573, 0);
    both.insert(both.end(), next.begin(), next.end());
    feed(both);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (Received{0, 199, {}}));
    EXPECT_EQ(received[1], (Received{0, 1573, {}}));
    EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectHeader);
}

// 40000 is above the int16 range, yet the framer takes it as an unsigned length and collects all
// 40000 bytes.
TEST_F(FramerTest, LengthAbove32767IsUnsigned) {
    const Bytes m = message(1472, patterned(40000));
    feed(Bytes(m.begin(), m.begin() + 4));
    EXPECT_EQ(framer.headerLength(), 40000u);
    EXPECT_EQ(framer.receiveState(), ReceiveFramer::kExpectBody);
    feed(Bytes(m.begin() + 4, m.end()));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].length, 40000u);
    EXPECT_EQ(received[0].body.size(), 40000u);
}

// The id 0x8001 is negative as int16. It is reported once through onFault, its 10 body bytes are
// skipped, and the next message still decodes.
TEST_F(FramerTest, TopBitIdentifierIsReportedAndLostWithoutLosingStep) {
    Bytes stream = message(0x8001, patterned(10));
    const Bytes good = message(50, patterned(5));
    stream.insert(stream.end(), good.begin(), good.end());
    feed(stream);
    EXPECT_EQ(faults, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Received{5, 50, patterned(5)}));
}

// Each zero-length message gives two pictures, one from the rounded draw and then the idle 1.
// Draws rounding to 0, 0 and 1 give 4, 4 and 3.
TEST_F(FramerTest, TrafficPictureEndsIdleAfterEveryEvent) {
    int r = 0;
    const double draws[] = {0.2, 0.5, 0.7};  // rounded half-to-even: 0, 0, 1
    framer.setRandomSource([&] { return draws[r++ % 3]; });
    for (int i = 0; i < 3; ++i)
        feed(header(199, 0));
    EXPECT_EQ(images, (std::vector<int>{4, 1, 4, 1, 3, 1}));
}

TEST_F(FramerTest, ProxyReplyMustBeExactlyThreeBytesEndingInOk) {
    struct Case {
        Bytes reply;
        bool accepted;
    };
    // A rejected reply leaves the framer still waiting for the proxy reply. An accepted one moves
    // it to expecting a header.
    const Case cases[] = {{{0x20, 'o', 'k'}, true},
                          {{0xFF, 'o', 'k'}, true},
                          {{0x20, 'o', 'x'}, false},
                          {{0x20, 'O', 'K'}, false},
                          {{0x20, 'o', 'k', '!'}, false},
                          {{'o', 'k'}, false}};
    for (const auto& c : cases) {
        proxyAccepted = 0;
        framer.reset(ReceiveFramer::kExpectProxyReply);
        feed(c.reply);
        EXPECT_EQ(proxyAccepted, c.accepted ? 1 : 0);
        EXPECT_EQ(framer.receiveState(),
                  c.accepted ? ReceiveFramer::kExpectHeader : ReceiveFramer::kExpectProxyReply);
    }
}

TEST_F(FramerTest, ResetDropsAPartialPieceOfTheOldConnection) {
    const Bytes m = message(50, patterned(209));
    feed(Bytes(m.begin(), m.begin() + 50));
    // The 50 bytes already taken of the unfinished message are dropped, so the next header is read
    // from a clean start.
    framer.reset(ReceiveFramer::kExpectHeader);
    feed(message(199, {}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 199);
}
