// Field readers and writers checked against bytes written out by hand from the layout tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "protocol/packet_codec.h"

using qv::ByteSpan;
using qv::DecodeError;
using qv::FieldReader;
using qv::MessageWriter;
using Bytes = std::vector<uint8_t>;

// The leading pad byte puts every field at an odd offset. F64 values are IEEE doubles stored low
// byte first, so 00 … F8 3F is 1.5.
TEST(FieldReader, ReadsLittleEndianNumbersAtUnalignedOffsets) {
    const Bytes body = {0xFF,                                             // padding to misalign
                        0x34, 0x12,                                       // I16 0x1234
                        0xFE, 0xFF,                                       // I16 -2
                        0x78, 0x56, 0x34, 0x12,                           // I32 0x12345678
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,   // F64 1.5
                        0x00, 0x00, 0x00, 0x00, 0x00, 0xB0, 0xE6, 0x40};  // F64 46464.0 (DATE)
    const FieldReader r(body);
    EXPECT_EQ(r.i16(1), 0x1234);
    EXPECT_EQ(r.i16(3), -2);
    EXPECT_EQ(r.i32(5), 0x12345678);
    EXPECT_DOUBLE_EQ(r.f64(9), 1.5);
    EXPECT_DOUBLE_EQ(r.date(17), 46464.0);
}

TEST(FieldReader, TextVariants) {
    const Bytes body = {' ', 'A', 'B', 0, ' ', 'C', 0, 0,  // CHR(8): " AB\0 C\0\0"
                        'X', 0, 0};                        // raw CHR(3)
    const FieldReader r(body);
    // The NUL at offset 3 becomes a space beside the real space, giving two inner spaces. The
    // trailing NULs and the leading space are trimmed.
    EXPECT_EQ(r.chr(0, 8), "AB  C");  // NULs become spaces, inner ones stay, ends trimmed
    EXPECT_EQ(r.chrRaw(8, 3), std::string("X\0\0", 3));
    EXPECT_EQ(r.chrRaw(0, 3), " AB");  // raw is not trimmed
    // A flag returns the byte as stored, here the NUL, without turning it into a space.
    EXPECT_EQ(r.flag(3), '\0');       // a flag byte is compared raw
    std::array<char, 3> fixed{};
    r.chrRawInto(8, fixed);
    EXPECT_EQ(std::string(fixed.data(), 3), std::string("X\0\0", 3));
}

// Only the first 8 of the 10 bytes are read, as yyyymmdd, and converted to an OLE day number.
TEST(FieldReader, DateTextReadsEightDigitsAndIgnoresTheTail) {
    struct Case {
        const char* text;  // 10 bytes
        double expected;
    };
    // 2024-03-15 is OLE day 45366; 1899-12-31 is day 1; 2000-02-29 is day 36585.
    const Case cases[] = {{"20240315\0\0", 45366}, {"20240315  ", 45366}, {"18991231XY", 1},
                          {"20000229\0 ", 36585}};
    for (const auto& c : cases) {
        const Bytes body(c.text, c.text + 10);
        EXPECT_DOUBLE_EQ(FieldReader(body).dateText(0), c.expected) << c.text;
    }
    // The rejected texts are a space among the digits, month 13, 29 February in the non-leap year
    // 2023, and all NULs.
    for (const char* bad : {"2024031 \0\0", "20241301\0\0", "20230229\0\0", "\0\0\0\0\0\0\0\0\0\0"}) {
        const Bytes body(bad, bad + 10);
        EXPECT_THROW(FieldReader(body).dateText(0), DecodeError);
    }
}

TEST(FieldReader, NeverReadsPastTheBody) {
    const Bytes body = {1, 2, 3};
    const FieldReader r(body);
    EXPECT_THROW(r.i32(0), DecodeError);
    EXPECT_THROW(r.i16(2), DecodeError);
    EXPECT_THROW(r.chr(1, 3), DecodeError);
    EXPECT_THROW(r.flag(3), DecodeError);
    // An offset near SIZE_MAX must be refused, not wrap around past the body's end.
    EXPECT_THROW(r.f64(SIZE_MAX - 2), DecodeError);
    EXPECT_THROW(FieldReader(ByteSpan{}).dateText(0), DecodeError);
    // A failed read leaves the reader usable: bytes 02 03 at offset 1 give 0x0302.
    EXPECT_EQ(r.i16(1), 0x0302);
}

TEST(MessageWriter, WritesHeaderAndFieldsInLayoutOrder) {
    // The declared length 19 is 2+4+8+5. The header is the id 1535 (0x05FF) and then 19 (0x0013),
    // both little-endian.
    MessageWriter w(1535, 2 + 4 + 8 + 5);
    w.i16(-2).i32(70000).f64(1.5).chr("AB", 5);
    const Bytes expected = {0xFF, 0x05, 0x13, 0x00,                           // pk_id 1535, pk_len 19
                            0xFE, 0xFF,                                       // -2
                            0x70, 0x11, 0x01, 0x00,                           // 70000
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,   // 1.5
                            'A',  'B',  0,    0,    0};                       // NUL-padded text
    EXPECT_EQ(w.finish(), expected);
}

TEST(MessageWriter, TextIsCutAndSpacesCanBecomeNuls) {
    MessageWriter w(102, 15 + 10 + 1);
    // Spaces become NULs and the text is NUL-padded: "ab c" fills 15 bytes as "ab\0c" plus 11
    // NULs. The 13-character text is cut to 10. The body is 26 = 0x1A bytes.
    w.chrSpacesAsNul("ab c", 15).chrSpacesAsNul("0123456789XYZ", 10).chr("T", 1);
    Bytes expected = {0x66, 0x00, 0x1A, 0x00, 'a', 'b', 0, 'c'};
    expected.insert(expected.end(), 11, 0);
    for (char c : std::string("0123456789T"))
        expected.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(w.finish(), expected);
}

TEST(MessageWriter, RefusesABodyThatDoesNotMatchItsLength) {
    MessageWriter shortBody(10, 4);
    shortBody.i16(1);
    // finish throws when the bytes written (2) differ from the declared length (4). A zero-length
    // message is just its 4-byte header, 199 = 0xC7.
    EXPECT_THROW(shortBody.finish(), std::logic_error);
    EXPECT_EQ(MessageWriter(199, 0).finish(), (Bytes{0xC7, 0x00, 0x00, 0x00}));
}

TEST(ProxyLogon, TextBehindBigEndianLength) {
    // The text is "N/", the user, "/serverID/sessionID/" and the second argument. That makes 24
    // fixed characters, behind a 2-byte big-endian length.
    const auto bytes = qv::proxyLogonBytes("AB12", "X1");
    const std::string text = "N/AB12/serverID/sessionID/X1";
    Bytes expected = {0x00, static_cast<uint8_t>(text.size())};
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(bytes, expected);

    const std::string user(36, 'u');  // 36 + 24 = a 60-character text
    const auto sixty = qv::proxyLogonBytes(user, "X1");
    ASSERT_EQ(sixty.size(), 62u);
    EXPECT_EQ(sixty[0], 0x00);
    EXPECT_EQ(sixty[1], 0x3C);

    // 276 + 24 = 300 = 0x012C, so the high length byte is 0x01.
    const std::string longUser(300 - 24, 'u');  // 300 characters: 0x01 0x2C
    const auto longer = qv::proxyLogonBytes(longUser, "X1");
    EXPECT_EQ(longer[0], 0x01);
    EXPECT_EQ(longer[1], 0x2C);
}

TEST(ProxyLogon, ReplyCheck) {
    // The first byte may be anything. The reply must be exactly three bytes, ending in lowercase
    // "ok".
    EXPECT_TRUE(qv::isProxyAccepted(Bytes{0x20, 'o', 'k'}));
    EXPECT_TRUE(qv::isProxyAccepted(Bytes{0x00, 'o', 'k'}));
    EXPECT_FALSE(qv::isProxyAccepted(Bytes{0x20, 'O', 'K'}));
    EXPECT_FALSE(qv::isProxyAccepted(Bytes{0x20, 'o', 'k', 0}));
    EXPECT_FALSE(qv::isProxyAccepted(Bytes{'o', 'k'}));
}

TEST(PacketHeader, LengthIsUnsignedForTheFramer) {
    CPacketHeader h;
    h.setPk_id(50);
    // 40000 does not fit in int16, so the stored pk_len is negative. bodyLength reads the same
    // bits as unsigned 40000. Size() is the header's 4 bytes.
    h.setPk_len(static_cast<int16_t>(40000));
    EXPECT_EQ(h.Size(), 4);
    EXPECT_EQ(h.bodyLength(), 40000);
    EXPECT_LT(h.pk_len(), 0);
}
