// The dealing messages against bytes written out by hand from their layout tables: the quote request
// 10 and its withdrawal 11, the deal request 1535 with its reserved and constant bytes, and the
// decoding of 12, 801, 69 and 1536 from hand-made bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "dealing/deal_messages.h"

namespace qv {
namespace {

using namespace std::string_view_literals;

using Bytes = std::vector<uint8_t>;

// Appends the listed bytes to the end of out in the order given, so each call adds one field of
// the layout being built.
void append(Bytes& out, std::initializer_list<uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}
// The text, then NULs up to width.
void appendText(Bytes& out, std::string_view text, size_t width) {
    // For "EURUSD" with width 10 this gives the six letters and then four NULs. Text longer than
    // width is cut at width. Embedded NULs are copied as they stand, because the view carries its
    // own length.
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}
// Adds n zero bytes for the reserved stretches of a layout.
void appendZeros(Bytes& out, size_t n) {
    out.insert(out.end(), n, 0);
}

// 2.5 = 0x4004000000000000, 1.25 = 0x3FF4000000000000, little-endian.
constexpr std::initializer_list<uint8_t> kTwoAndAHalf = {0, 0, 0, 0, 0, 0, 0x04, 0x40};
constexpr std::initializer_list<uint8_t> kOneAndAQuarter = {0, 0, 0, 0, 0, 0, 0xF4, 0x3F};

// Both senders must give the same bytes apart from the first byte of the id.
TEST(DealWire, QuoteRequestAndItsWithdrawalShareOneLayout) {
    struct Case {
        // Both senders fit this one function-pointer type, so they take the same arguments,
        // including the code page.
        void (*send)(MessageSink&, const QString&, const QString&, double, const CodePage&);
        uint8_t id;
    } cases[] = {{CMsgSender::SendQuoteRequest, 10}, {CMsgSender::SendCancelQuoteRequest, 11}};
    for (const Case& c : cases) {
        RecordingSink sink;
        c.send(sink, QStringLiteral("EURUSD"), QStringLiteral("DEMO01"), 2.5, CodePage());
        // The header is the id as two little-endian bytes, then the body length as two
        // little-endian bytes: 33 = 10 contract + 8 lots + 15 client.
        Bytes expected = {c.id, 0x00, 33, 0x00};
        append(expected, {'E', 'U', 'R', 'U', 'S', 'D', 0, 0, 0, 0});                 // contract, 10
        append(expected, kTwoAndAHalf);                                               // lots
        append(expected, {'D', 'E', 'M', 'O', '0', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0});  // client, 15
        EXPECT_EQ(sink.bytes(), expected) << "message " << int(c.id);
    }
}

// The 12-letter contract keeps its first 10 letters and the 17-character client keeps its first
// 15. The body length stays 33. This call leaves out the code page, so the sender must have a
// default for it.
TEST(DealWire, QuoteRequestCutsLongTexts) {
    RecordingSink sink;
    CMsgSender::SendQuoteRequest(sink, QStringLiteral("ABCDEFGHIJKL"), QStringLiteral("0123456789ABCDEFG"),
                                 1.25);
    Bytes expected = {10, 0, 33, 0};
    appendText(expected, "ABCDEFGHIJ", 10);
    append(expected, kOneAndAQuarter);
    appendText(expected, "0123456789ABCDE", 15);
    EXPECT_EQ(sink.bytes(), expected);
}

TEST(DealWire, AddNewTradeRequestHasItsReservedAndConstantBytes) {
    AddTradeRequest r;
    r.ClientCode = QStringLiteral("DEMO01");
    r.ContractFx = QStringLiteral("EURUSD");
    r.BuySellCode = Side::Sell;
    r.Lots = 2.5;
    r.Rate = 1.25;
    r.BoContractCode = QStringLiteral("EU");
    r.isLockTrade = false;
    r.RefNum = QStringLiteral("1000007");
    r.QuoteRef = "Q42";
    RecordingSink sink;
    CMsgSender::SendAddNewTradeRequest(sink, r);

    // 0x05FF is 1535 and 0x00E8 is 232, both low byte first.
    Bytes expected = {0xFF, 0x05, 0xE8, 0x00};  // 1535, 232 bytes
    appendText(expected, "DEMO01", 15);         // 0 client
    appendText(expected, "EURUSD", 10);         // 15 contract
    expected.push_back('S');                    // 25 side
    append(expected, kTwoAndAHalf);             // 26 lots
    append(expected, kOneAndAQuarter);          // 34 rate
    appendText(expected, "EU", 10);             // 42 back-office contract
    expected.push_back('N');                    // 52 lock
    appendText(expected, "1000007", 10);        // 53 reference
    appendZeros(expected, 3);                   // 63 reserved
    // The quote reference runs from 66 to 195, and the reserved bytes start at 196.
    appendText(expected, "Q42", 130);           // 66 quote reference
    // 196 + 30 = 226, where the 'Y' byte sits.
    appendZeros(expected, 30);                  // 196, 211 reserved
    expected.push_back('Y');                    // 226
    appendZeros(expected, 4);                   // 227 I32 0
    expected.push_back('A');                    // 231
    // The last field starts at body offset 231, so the body is 232 bytes long and the message is
    // 236 bytes with its header.
    ASSERT_EQ(expected.size(), 4u + 232u);
    EXPECT_EQ(sink.bytes(), expected);
}

// Reference, quote reference and back-office contract are left unset. Buy gives 'B', and a lock
// trade gives 'Y' where the other test has 'N'.
TEST(DealWire, AnEmptyReferenceAndQuoteGoAsNuls) {
    AddTradeRequest r;
    r.ClientCode = QStringLiteral("C1");
    r.ContractFx = QStringLiteral("X");
    r.BuySellCode = Side::Buy;
    r.Lots = 1.25;
    r.Rate = 2.5;
    r.isLockTrade = true;
    RecordingSink sink;
    CMsgSender::SendAddNewTradeRequest(sink, r);
    const Bytes& b = sink.bytes();
    ASSERT_EQ(b.size(), 236u);
    EXPECT_EQ(b[4 + 25], 'B');  // side
    EXPECT_EQ(b[4 + 52], 'Y');  // lock
    // Offsets are body offsets plus the 4 header bytes. The range covers the empty reference, the
    // reserved bytes, the empty quote reference and the reserved bytes up to the constant 'Y'.
    for (size_t i = 4 + 53; i < 4 + 226; ++i)
        EXPECT_EQ(b[i], 0) << "offset " << i - 4;
}

// Builds a body from (text, width) pairs, each padded with NULs to its width, in the order listed.
Bytes body(std::initializer_list<std::pair<std::string_view, size_t>> texts) {
    Bytes b;
    for (const auto& [text, width] : texts)
        appendText(b, text, width);
    return b;
}

TEST(DealWire, AutoQuoteKeepsItsClientCodeRaw) {
    Bytes b;
    // The sv suffix keeps the embedded NULs in the view. A plain literal would end at the first
    // NUL.
    appendText(b, "EURUSD\0\0\0\0"sv, 10);
    append(b, kTwoAndAHalf);
    // Without sv the space after the NULs would be lost, and the raw-client check below would have
    // nothing to tell it apart from padding.
    appendText(b, "DEMO01\0\0 \0\0\0\0\0\0"sv, 15);
    const CQuoteReply r = decodeQuoteReply(FieldReader(b));
    EXPECT_EQ(r.ContractID(), "EURUSD");
    EXPECT_EQ(r.Lots(), 2.5);
    // The (pointer, count) constructor keeps all 15 bytes, NULs and the space included. The
    // contract field, by contrast, comes back without its padding.
    EXPECT_EQ(r.ClientCode(), std::string("DEMO01\0\0 \0\0\0\0\0\0", 15));
    // The body drops from 33 to 32 bytes, one short of the client field, so decoding must throw.
    b.pop_back();
    EXPECT_THROW(decodeQuoteReply(FieldReader(b)), DecodeError);
}

TEST(DealWire, DealerQuoteTakesItsActionRaw) {
    // The contract has a leading space, and the check below shows it is trimmed away. The action
    // byte goes at offset 25, after the 15 + 10 text bytes.
    Bytes b = body({{"DEMO01", 15}, {" USDJPY", 10}});
    b.push_back('A');
    append(b, kOneAndAQuarter);
    append(b, kTwoAndAHalf);
    const CQMQuoteReply r = decodeQMQuoteReply(FieldReader(b));
    EXPECT_EQ(r.ClientCode(), "DEMO01");
    EXPECT_EQ(r.ContractID(), "USDJPY");
    EXPECT_EQ(r.Action(), 'A');
    EXPECT_EQ(r.Bid(), 1.25);
    EXPECT_EQ(r.Ask(), 2.5);
    // A NUL action comes back as '\0' rather than being treated as empty text.
    b[25] = 0;
    EXPECT_EQ(decodeQMQuoteReply(FieldReader(b)).Action(), '\0');
    // The full body is 15 + 10 + 1 + 8 + 8 = 42 bytes. At 41 the ask is short by one byte.
    b.resize(41);
    EXPECT_THROW(decodeQMQuoteReply(FieldReader(b)), DecodeError);
}

TEST(DealWire, PositionChangeNotice) {
    Bytes b = body({{"DEMO01", 15}, {"GBPUSD", 10}, {"BO-77", 10}});
    // 0x00009C40 little-endian is 40000, at offset 35 after the three texts.
    append(b, {0x40, 0x9C, 0x00, 0x00});  // 40000
    const CPosChange r = decodePosChange(FieldReader(b));
    EXPECT_EQ(r.ClientCode(), "DEMO01");
    EXPECT_EQ(r.ContractCode(), "GBPUSD");
    EXPECT_EQ(r.BOReference(), "BO-77");
    EXPECT_EQ(r.OrderNumber(), 40000);
    // At 38 bytes only three of the four order-number bytes remain.
    b.resize(38);
    EXPECT_THROW(decodePosChange(FieldReader(b)), DecodeError);
}

TEST(DealWire, AddTradeReplyIsAcceptedOnlyOnARawS) {
    // A one-byte status, then a 50-byte reason.
    Bytes accepted = body({{"S", 1}, {"ignored", 50}});
    EXPECT_TRUE(decodeAddTradeReply(FieldReader(accepted), CodePage()).accepted);
    // A body of just 'S' is accepted, so no reason field is read for an accepted reply.
    EXPECT_TRUE(decodeAddTradeReply(FieldReader(Bytes{'S'}), CodePage()).accepted);

    // The check below shows the leading spaces and trailing NULs stripped from the reason.
    Bytes rejected = body({{"F", 1}, {"  Price has changed\0\0"sv, 50}});
    const AddTradeReply r = decodeAddTradeReply(FieldReader(rejected), CodePage());
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.reason, QStringLiteral("Price has changed"));
    // Lower-case 's' is not accepted, so the status byte is compared case for case.
    rejected[0] = 's';
    EXPECT_FALSE(decodeAddTradeReply(FieldReader(rejected), CodePage()).accepted);
    // 'F' needs the 50-byte reason that follows it, and one byte is not enough.
    EXPECT_THROW(decodeAddTradeReply(FieldReader(Bytes{'F', 'x'}), CodePage()), DecodeError);
}

}  // namespace
}  // namespace qv
