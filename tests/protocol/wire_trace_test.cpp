// The wire trace's lines, written out by hand here, against the writer and the reader: the time
// form, the hex bodies, the masked secrets of the log-on and the password change, and a reader that
// names the line of any junk and keeps what precedes a cut-off last line.
#include <gtest/gtest.h>

#include <string>

#include "protocol/message_ids.h"
#include "protocol/wire_trace.h"

namespace qv::trace {
namespace {

// 2024-05-01T09:30:00.125Z
constexpr int64_t kTime = 1714555800125;

TEST(WireTrace, WritesEachRecordKindAsItsLine) {
    Record received{kTime, Kind::Received, msg::PriceUpdate, 0, {0x01, 0xab, 0x00}};
    Record sent{kTime + 1, Kind::Sent, msg::HeartBeat, 0, {}};
    Record raw{kTime, Kind::SentBytes, 0, 0, {0x00, 0x02, 'N', '/'}};
    Record broken{kTime, Kind::Broken, 0, 10054, {}};
    Record connected{kTime, Kind::Connected, 0, 0, {}};
    EXPECT_EQ(formatRecord(received), "2024-05-01T09:30:00.125Z R 50 3 01ab00\n");
    EXPECT_EQ(formatRecord(sent), "2024-05-01T09:30:00.126Z S 199 0\n");
    EXPECT_EQ(formatRecord(raw), "2024-05-01T09:30:00.125Z B 4 00024e2f\n");
    EXPECT_EQ(formatRecord(broken), "2024-05-01T09:30:00.125Z E 10054\n");
    EXPECT_EQ(formatRecord(connected), "2024-05-01T09:30:00.125Z C\n");
    EXPECT_EQ(formatTime(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(formatTime(951782400000 - 1), "2000-02-28T23:59:59.999Z");
}

TEST(WireTrace, ReadsWhatItWrites) {
    const std::string text = header() +
                             "2024-05-01T09:30:00.125Z C\n"
                             "2024-05-01T09:30:00.126Z S 102 2 4445\r\n"
                             "# a note in the middle\n"
                             "\n"
                             "2024-05-01T09:30:00.200Z R 15 0\n"
                             "2024-05-01T09:30:01.000Z R 1572 3 0A0b0C\n"
                             "2024-05-01T09:30:02.000Z A\n"
                             "2024-05-01T09:30:03.000Z E 10053\n"
                             "2024-05-01T09:30:04.000Z X\n";
    const Parsed parsed = parse(text);
    EXPECT_FALSE(parsed.truncated);
    ASSERT_EQ(parsed.records.size(), 7u);
    EXPECT_EQ(parsed.records[0].kind, Kind::Connected);
    EXPECT_EQ(parsed.records[0].msecs, kTime);
    EXPECT_EQ(parsed.records[1].kind, Kind::Sent);
    EXPECT_EQ(parsed.records[1].body, (std::vector<uint8_t>{'D', 'E'}));
    EXPECT_EQ(parsed.records[2].id, msg::LogonAccepted);
    EXPECT_TRUE(parsed.records[2].body.empty());
    EXPECT_EQ(parsed.records[3].msecs, kTime + 875);
    EXPECT_EQ(parsed.records[3].body, (std::vector<uint8_t>{0x0a, 0x0b, 0x0c}));
    EXPECT_EQ(parsed.records[4].kind, Kind::ProxyAccepted);
    EXPECT_EQ(parsed.records[5].code, 10053);
    EXPECT_EQ(parsed.records[6].kind, Kind::Closed);
    // The received message as it came: id 1572 (0x0624) and length 3, little-endian, then the body.
    EXPECT_EQ(wireBytes(parsed.records[3]), (std::vector<uint8_t>{0x24, 0x06, 0x03, 0x00, 0x0a, 0x0b, 0x0c}));
}

TEST(WireTrace, MasksThePasswordAndTheDigests) {
    // Log-on: user CHR(15) "DEMO01" NUL-padded, password CHR(10) "demo1", type "T".
    std::vector<uint8_t> logon(26, 0);
    for (size_t i = 0; i < 6; ++i)
        logon[i] = static_cast<uint8_t>("DEMO01"[i]);
    for (size_t i = 0; i < 5; ++i)
        logon[15 + i] = static_cast<uint8_t>("demo1"[i]);
    logon[25] = 'T';
    for (const int16_t id : {msg::Logon, msg::Relogon}) {
        std::vector<uint8_t> body = logon;
        maskSecrets(id, body);
        EXPECT_EQ(std::string(body.begin(), body.begin() + 6), "DEMO01");
        EXPECT_EQ(std::string(body.begin() + 15, body.begin() + 25), std::string(10, '*'));
        EXPECT_EQ(body[25], 'T');
    }
    // Password change: client CHR(10), then two 41-byte digest fields.
    std::vector<uint8_t> change(92, '7');
    change[0] = 'D';
    maskSecrets(msg::ChangePassword, change);
    EXPECT_EQ(change[0], 'D');
    EXPECT_EQ(change[9], '7');
    EXPECT_EQ(std::string(change.begin() + 10, change.end()), std::string(82, '*'));
    // A short body is masked as far as it goes; other messages are left alone.
    std::vector<uint8_t> shortLogon(18, 'x');
    maskSecrets(msg::Logon, shortLogon);
    EXPECT_EQ(std::string(shortLogon.begin(), shortLogon.end()), std::string(15, 'x') + "***");
    std::vector<uint8_t> other = logon;
    maskSecrets(msg::QuoteRequest, other);
    EXPECT_EQ(other, logon);
}

TEST(WireTrace, RefusesJunkNamingTheLine) {
    const std::string good = "2024-05-01T09:30:00.125Z R 15 0\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"empty file", "", "empty"},
        {"not a trace", "hello\n" + good, "line 1: not a wire trace"},
        {"binary junk", std::string("\x00\xff\x13junk", 7), "line 1"},
        {"bad time", header() + "2024-13-01T09:30:00.125Z R 15 0\n", "the time"},
        {"time without zone", header() + "2024-05-01T09:30:00.125 R 15 0\n", "the time"},
        {"unknown kind", header() + good + "2024-05-01T09:30:00.125Z Q 15 0\n", "unknown record kind"},
        {"odd hex", header() + "2024-05-01T09:30:00.125Z R 50 2 abc\n", "1 bytes, not 2"},
        {"length too long", header() + "2024-05-01T09:30:00.125Z R 50 70000\n", "0 to 65535"},
        {"not hex", header() + "2024-05-01T09:30:00.125Z R 50 1 zz\n", "not hexadecimal"},
        {"negative received id", header() + "2024-05-01T09:30:00.125Z R -5 0\n", "identifier"},
        {"too many fields", header() + "2024-05-01T09:30:00.125Z C 1\n", "wrong number of fields"},
        {"error without code", header() + "2024-05-01T09:30:00.125Z E x\n", "error code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const TraceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // The line number counts the header's lines.
    try {
        parse(header() + good + "junk\n");
        ADD_FAILURE() << "accepted";
    } catch (const TraceError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("line 8:", 0), 0u) << error.what();
    }
}

TEST(WireTrace, KeepsWhatPrecedesACutOffLastLine) {
    const std::string text = header() + "2024-05-01T09:30:00.125Z C\n2024-05-01T09:30:00.200Z R 1572 4 0a0b";
    const Parsed parsed = parse(text);
    EXPECT_TRUE(parsed.truncated);
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0].kind, Kind::Connected);
    // A whole last line without its newline is a record like any other.
    const Parsed whole = parse(header() + "2024-05-01T09:30:00.125Z C");
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.records.size(), 1u);
}

}  // namespace
}  // namespace qv::trace
