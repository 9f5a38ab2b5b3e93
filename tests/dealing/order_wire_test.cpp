// The order messages against bytes written out by hand from their layout tables: the order request
// 1525 (its one-character fields, the expiry date it works out, the NUL tail), the cancel request
// 1540, and the decoding of the replies 1526 and 1541 from hand-made bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "dealing/order_messages.h"
#include "protocol/field_codec.h"

namespace qv {
namespace {

using Bytes = std::vector<uint8_t>;

void append(Bytes& out, std::initializer_list<uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}
// The text, then NULs up to width.
void appendText(Bytes& out, std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
}

// Little-endian IEEE doubles.
constexpr std::initializer_list<uint8_t> kTwoAndAHalf = {0, 0, 0, 0, 0, 0, 0x04, 0x40};
constexpr std::initializer_list<uint8_t> kOnePointZeroEightFourFive = {0x27, 0x31, 0x08, 0xAC,
                                                                       0x1C, 0x5A, 0xF1, 0x3F};
constexpr std::initializer_list<uint8_t> kOnePointOne = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xF1, 0x3F};
constexpr std::initializer_list<uint8_t> kZero = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::initializer_list<uint8_t> kHalf = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
// 11 March 2024 03:59:59 as an OLE date: 45362 + 14399 / 86400.
constexpr std::initializer_list<uint8_t> kMarch11At035959 = {0x8D, 0x0F, 0x3D, 0x55, 0x45, 0x26, 0xE6, 0x40};

TEST(OrderWire, AddNewOrderRequestCarriesTheDayOrdersExpiry) {
    AddOrderRequest r;
    r.ClientCode = QStringLiteral("DEMO01");
    r.OrderTypeCode = OrderType::Oco;
    r.ContractFx = QStringLiteral("EURUSD");
    r.BuySellCode = Side::Buy;
    r.Lots = 2.5;
    r.Rate = 1.0845;
    r.ExpiryMode = ExpiryMode::Day;
    r.BoContractCode = QStringLiteral("EUR");
    r.isLockTrade = false;
    r.RefNum = QStringLiteral("1000007");
    r.OCOStopRate = 1.1;
    RecordingSink sink;
    // 10 March 05:00 with the day ending at 04:00: the day order runs to 03:59:59 the next morning.
    CMsgSender::SendAddNewOrderRequest(sink, r, QDateTime(QDate(2024, 3, 10), QTime(5, 0)), QTime(4, 0));

    Bytes expected = {0xF5, 0x05, 88, 0x00};       // 1525, 88 bytes
    appendText(expected, "DEMO01", 15);            // 0 client
    expected.push_back('O');                       // 15 order type
    appendText(expected, "EURUSD", 10);            // 16 contract
    expected.push_back('B');                       // 26 side
    append(expected, kTwoAndAHalf);                // 27 lots
    append(expected, kOnePointZeroEightFourFive);  // 35 rate
    expected.push_back('D');                       // 43 expiry mode
    append(expected, kMarch11At035959);            // 44 expiry date
    appendText(expected, "EUR", 10);               // 52 back-office contract
    expected.push_back('N');                       // 62 lock
    appendText(expected, "1000007", 10);           // 63 position reference
    append(expected, kOnePointOne);                // 73 OCO stop rate
    append(expected, {0, 0, 0, 0});                // 81 trigger order
    append(expected, {0, 0, 0});                   // 85 reserved
    EXPECT_EQ(sink.bytes(), expected);
}

TEST(OrderWire, GoodTillCancelledHasNoDateAndNoExpiryModeGoesAsASpace) {
    AddOrderRequest r;
    r.ClientCode = QStringLiteral("0123456789ABCDEFG");  // cut to 15
    r.OrderTypeCode = OrderType::Stop;
    r.ContractFx = QStringLiteral("USDJPY");
    r.BuySellCode = Side::Sell;
    r.Lots = 0.5;
    r.Rate = 2.5;
    r.ExpiryMode = ExpiryMode::GoodTillCancelled;
    r.BoContractCode = QStringLiteral("JPY");
    r.isLockTrade = true;
    RecordingSink sink;
    CMsgSender::SendAddNewOrderRequest(sink, r, QDateTime(QDate(2024, 3, 10), QTime(5, 0)), QTime(4, 0));

    Bytes expected = {0xF5, 0x05, 88, 0x00};
    appendText(expected, "0123456789ABCDE", 15);
    expected.push_back('S');  // stop
    appendText(expected, "USDJPY", 10);
    expected.push_back('S');  // sell
    append(expected, kHalf);
    append(expected, kTwoAndAHalf);
    expected.push_back('C');
    append(expected, kZero);
    appendText(expected, "JPY", 10);
    expected.push_back('Y');
    appendText(expected, "", 10);
    append(expected, kZero);
    append(expected, {0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(sink.bytes(), expected);

    r.ExpiryMode.reset();
    RecordingSink none;
    CMsgSender::SendAddNewOrderRequest(none, r, QDateTime(QDate(2024, 3, 10), QTime(5, 0)), QTime(4, 0));
    expected[4 + 43] = ' ';
    EXPECT_EQ(none.bytes(), expected);
}

TEST(OrderWire, CancelRequestCarriesNumberTicketTypeAndReason) {
    RecordingSink sink;
    CMsgSender::SendCancelOrderTradeRequest(sink, 500123, QStringLiteral("O"),
                                            QStringLiteral("Client Cancal"));
    Bytes expected = {0x04, 0x06, 105, 0x00};    // 1540, 105 bytes
    append(expected, {0x9B, 0xA1, 0x07, 0x00});  // 500123
    expected.push_back('O');
    appendText(expected, "Client Cancal", 100);
    EXPECT_EQ(sink.bytes(), expected);
}

TEST(OrderWire, AddOrderReplyReasonIsTakenAsReceivedUpToItsFirstNul) {
    const CodePage latin;
    Bytes accepted = {'S'};
    appendText(accepted, "ignored", 50);
    EXPECT_TRUE(decodeAddOrderReply(FieldReader(accepted), latin).accepted);

    Bytes refused = {'F'};
    appendText(refused, "  Rate too close  ", 18);
    append(refused, {0, 'x', 'y'});
    appendText(refused, "", 29);
    const AddOrderReply r = decodeAddOrderReply(FieldReader(refused), latin);
    EXPECT_FALSE(r.accepted);
    EXPECT_EQ(r.reason, QStringLiteral("  Rate too close  "));

    // "s" is not "S"; a reason in the Chinese code page comes out as its characters.
    Bytes chinese = {'s', 0xBE, 0xDC, 0xBE, 0xF8};  // GBK for two characters "refuse"
    appendText(chinese, "", 46);
    const AddOrderReply c = decodeAddOrderReply(FieldReader(chinese), CodePage(QByteArrayLiteral("GBK")));
    EXPECT_FALSE(c.accepted);
    EXPECT_EQ(c.reason, QString::fromUtf8("拒绝"));

    const Bytes cut = {'F', 'a', 'b'};
    EXPECT_THROW(decodeAddOrderReply(FieldReader(cut), latin), DecodeError);
}

TEST(OrderWire, CancelReplyKeepsTicketTypeAndStatusRaw) {
    const CodePage latin;
    Bytes b = {0x9B, 0xA1, 0x07, 0x00, 'O', 'S'};
    appendText(b, "Order 500123 cancelled   ", 100);
    CancelReply r = decodeCancelReply(FieldReader(b), latin);
    EXPECT_EQ(r.RefNum, QStringLiteral("500123"));
    EXPECT_EQ(r.TicketType, 'O');
    EXPECT_EQ(r.Status, 'S');
    EXPECT_EQ(r.Remark, QStringLiteral("Order 500123 cancelled"));

    Bytes other = {0xFF, 0xFF, 0xFF, 0xFF, 0, ' '};  // -1, a NUL ticket type, a blank status
    appendText(other, "", 100);
    r = decodeCancelReply(FieldReader(other), latin);
    EXPECT_EQ(r.RefNum, QStringLiteral("-1"));
    EXPECT_EQ(r.TicketType, '\0');
    EXPECT_EQ(r.Status, ' ');
    EXPECT_EQ(r.Remark, QString());

    b.resize(60);
    EXPECT_THROW(decodeCancelReply(FieldReader(b), latin), DecodeError);
}

}  // namespace
}  // namespace qv
