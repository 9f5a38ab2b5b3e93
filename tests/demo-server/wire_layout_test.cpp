// Every message the demo server sends, checked against bytes written out from the layout tables,
// and the requests it accepts decoded from hand-built bodies.
#include <gtest/gtest.h>

#include "demo-server/wire_messages.h"
#include "hand_bytes.h"

namespace qv::demo {
namespace {

using test::HandBytes;
using test::hex;
using test::literal;

// Skips the four-byte header so that decoders see only the body. Field offset 0 is then the first
// body field, the same origin the .at() offsets in HandBytes use.
FieldReader reader(const QByteArray& wholeMessage) {
    return FieldReader(ByteSpan(reinterpret_cast<const uint8_t*>(wholeMessage.constData()) + 4,
                                static_cast<size_t>(wholeMessage.size() - 4)));
}

// A reply with no body is encoded as its four-byte header alone. In every expected value the last
// two bytes are zero. Compare the ContractRecord header check, where a 77-byte body puts 0x4D (77)
// in the third byte: those two bytes carry the body length.
TEST(DemoWireReplies, BodilessRepliesAreTheirHeaderAlone) {
    const struct {
        int16_t id;
        QByteArray bytes;
    } cases[] = {
        {msg::LogonAccepted, literal({0x0F, 0x00, 0x00, 0x00})},
        {msg::LogonRefused, literal({0x10, 0x00, 0x00, 0x00})},
        {msg::RelogonAccepted, literal({0x11, 0x00, 0x00, 0x00})},
        {msg::RelogonRefused, literal({0x12, 0x00, 0x00, 0x00})},
        {msg::HeartBeat, literal({0xC7, 0x00, 0x00, 0x00})},
        {msg::ContractEnd, literal({0x25, 0x06, 0x00, 0x00})},
        {msg::PositionEnd, literal({0x2F, 0x06, 0x00, 0x00})},
    };
    // Comparing hex strings makes a mismatch print readable bytes, and streaming the id shows
    // which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(hex(encodeEmpty(c.id)), hex(c.bytes)) << c.id;
}

TEST(DemoWireReplies, SystemDayCarriesTheServerTimeAsAnOleDate) {
    // 2026-03-11 12:00 is day 46092 and a half.
    const double when = toOleDate(QDateTime(QDate(2026, 3, 11), QTime(12, 0)));
    EXPECT_EQ(hex(encodeSystemDay(when)),
              hex(literal({0x54, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x81, 0xE6, 0x40})));
}

// Every ContractTerms field gets a distinct value, so a field written at the wrong offset or width
// changes the bytes and fails the test.
TEST(DemoWireReplies, ContractRecordFollowsItsLayout) {
    ContractTerms c;
    c.code = "EURUSD";
    c.tradingCcy = "1";
    c.contractSize = 100000;
    c.boContractCode = "EUR";
    c.ccy1 = "EUR";
    c.ccy2 = "USD";
    c.notationCode = "2";
    c.decimalPlace = 4;
    c.shortCutKey = 7;
    c.fplConversionContract = "USDJPY";
    c.fplConversionQuoteMethod = "2";
    c.minOrderPips = 20;
    c.maxOrderPips = 2000;
    // The values given to .at() are body offsets. Each is the previous offset plus the previous
    // field's width: the 10-byte code at 0, the 1-byte trading currency at 10, the 8-byte contract
    // size at 11, then 11 + 8 = 19 for the next code. The final .at(77) equals the body length
    // passed to HandBytes.
    const QByteArray expected = HandBytes(1572, 77)
                                    .at(0)
                                    .text("EURUSD", 10)
                                    .at(10)
                                    .text("1", 1)
                                    .at(11)
                                    .f64(100000)
                                    .at(19)
                                    .text("EUR", 10)
                                    .at(29)
                                    .text("EUR", 10)
                                    .at(39)
                                    .text("USD", 10)
                                    .at(49)
                                    .text("2", 1)
                                    .at(50)
                                    .i32(4)
                                    .at(54)
                                    .i32(7)
                                    .at(58)
                                    .text("USDJPY", 10)
                                    .at(68)
                                    .text("2", 1)
                                    .at(69)
                                    .i32(20)
                                    .at(73)
                                    .i32(2000)
                                    .at(77)
                                    .bytes();
    // encodeContract takes no id, unlike encodePrice or encodeOrder, so the 1572 in the expected
    // header is the id it chooses by itself.
    const QByteArray sent = encodeContract(c);
    EXPECT_EQ(hex(sent), hex(expected));
    // The header and the size field, byte for byte.
    EXPECT_EQ(hex(sent.left(4)), hex(literal({0x24, 0x06, 0x4D, 0x00})));
    // Four header bytes plus 11 body bytes reach contractSize. Its eight bytes are checked
    // directly, so the assertion does not rest only on what HandBytes builds.
    EXPECT_EQ(hex(sent.mid(4 + 11, 8)), hex(literal({0x00, 0x00, 0x00, 0x00, 0x00, 0x6A, 0xF8, 0x40})));
}

// One PriceState is encoded under three message ids. The expected body is rebuilt identically each
// time, so only the header id may differ between snapshot, status and update.
TEST(DemoWireReplies, PriceRecordIsTheSameLayoutForSnapshotStatusAndUpdate) {
    PriceState p;
    p.code = "EURUSD";
    p.highBid = 1.0901;
    p.lowAsk = 1.0811;
    p.bid = 1.0852;
    p.ask = 1.0855;
    p.decimalPlace = 4;
    p.lastUpdated = 46092.5;
    p.status = 'S';
    p.highAsk = 1.0904;
    p.lowBid = 1.0808;
    p.closing = 1.0850;
    // quoteRef gets a 130-byte field, the widest in the record, and is padded to 209 bytes in
    // total.
    p.quoteRef = "EURUSD-00000042";
    // The loop's id feeds both HandBytes and encodePrice, so a layout that varied by id would fail
    // on that id alone.
    for (int16_t id : {msg::PriceSnapshot, msg::PriceStatus, msg::PriceUpdate}) {
        const QByteArray expected = HandBytes(id, 209)
                                        .at(0)
                                        .text("EURUSD", 10)
                                        .at(10)
                                        .f64(1.0901)
                                        .at(18)
                                        .f64(1.0811)
                                        .at(26)
                                        .f64(1.0852)
                                        .at(34)
                                        .f64(1.0855)
                                        .at(42)
                                        .i32(4)
                                        .at(46)
                                        .f64(46092.5)
                                        .at(54)
                                        .byte('S')
                                        .at(55)
                                        .f64(1.0904)
                                        .at(63)
                                        .f64(1.0808)
                                        .at(71)
                                        .f64(1.0850)
                                        .at(79)
                                        .text("EURUSD-00000042", 130)
                                        .at(209)
                                        .bytes();
        EXPECT_EQ(hex(encodePrice(id, p)), hex(expected)) << id;
    }
    // The bid's eight bytes, as computed by hand.
    EXPECT_EQ(hex(encodePrice(msg::PriceUpdate, p).mid(4 + 26, 8)),
              hex(literal({0x3E, 0xE8, 0xD9, 0xAC, 0xFA, 0x5C, 0xF1, 0x3F})));
}

// The body is two fixed fields: a 30-byte name and a 20-byte value, each NUL-padded. A
// one-character value like "8" therefore still takes 20 bytes.
TEST(DemoWireReplies, SystemParameterIsNameThenValuePaddedWithNuls) {
    const QByteArray expected =
        HandBytes(1587, 50).at(0).text("RollingPriceOutTime", 30).at(30).text("8", 20).at(50).bytes();
    EXPECT_EQ(hex(encodeSystemParam("RollingPriceOutTime", "8")), hex(expected));
}

// Every order field gets a distinct value, so a misplaced field changes the bytes. The same order
// feeds both the full order record and the shorter status update.
Order sampleOrder() {
    Order o;
    o.orderNum = 500123;
    o.clientCode = "DEMO01";
    o.contract = "GBPUSD";
    o.side = 'S';
    o.lots = 2.5;
    o.rate = 1.2745;
    o.margin = 3750;
    o.orderDate = 46092.25;
    o.status = "Placed";
    o.isLockTrade = 'N';
    o.expiryMode = 'G';
    // The fractional day gives expiryDate a time of day, which tests that the double is written in
    // full rather than rounded to a date.
    o.expiryDate = 46095.166655;
    o.orderType = "Stop";
    o.clientSpread = 0.0004;
    o.remarks = "note";
    o.referenceRate = 1.27;
    o.ccy1Amt = 250000;
    o.ccy2Amt = 318625;
    o.acceptedBy = "SYSTEM";
    o.priceHitDate = 46092.3;
    o.creator = "DEMO01";
    o.executionRate = 1.2744;
    o.lastModifiedBy = "SYSTEM";
    o.lastModifiedDate = 46092.31;
    o.closingPosition = "1000004";
    o.ocoOrderNum = 500124;
    o.triggerOrderNum = 0;
    return o;
}

// New, active and inactive orders share one 406-byte body. Only the header id changes across the
// loop.
TEST(DemoWireReplies, OrderRecordFollowsItsLayoutIn510And1422And1452) {
    const Order o = sampleOrder();
    for (int16_t id : {msg::NewOrder, msg::ActiveOrder, msg::InactiveOrder}) {
        const QByteArray expected = HandBytes(id, 406)
                                        .at(0)
                                        .i32(500123)
                                        .at(4)
                                        .text("DEMO01", 15)
                                        .at(19)
                                        .text("GBPUSD", 10)
                                        .at(29)
                                        .byte('S')
                                        .at(30)
                                        .f64(2.5)
                                        .at(38)
                                        .f64(1.2745)
                                        .at(46)
                                        .f64(3750)
                                        .at(54)
                                        .f64(46092.25)
                                        .at(62)
                                        .text("Placed", 20)
                                        .at(82)
                                        .byte('N')
                                        .at(83)
                                        .byte('G')
                                        .at(84)
                                        .f64(46095.166655)
                                        .at(92)
                                        .text("Stop", 20)
                                        .at(112)
                                        .f64(0.0004)
                                        .at(120)
                                        .text("note", 100)
                                        .at(220)
                                        .f64(1.27)
                                        .at(228)
                                        .f64(250000)
                                        .at(236)
                                        .f64(318625)
                                        .at(244)
                                        .text("SYSTEM", 50)
                                        .at(294)
                                        .f64(46092.3)
                                        .at(302)
                                        .text("DEMO01", 50)
                                        .at(352)
                                        .f64(1.2744)
                                        .at(360)
                                        .text("SYSTEM", 20)
                                        .at(380)
                                        .f64(46092.31)
                                        .at(388)
                                        .text("1000004", 10)
                                        .at(398)
                                        .i32(500124)
                                        .at(402)
                                        .i32(0)
                                        .at(406)
                                        .bytes();
        EXPECT_EQ(hex(encodeOrder(id, o)), hex(expected)) << id;
    }
}

// The status update carries a subset of the order fields, some in a different order: after the
// number and status come two 20-byte names, then lastModifiedDate (46092.31) at 64 ahead of
// priceHitDate (46092.3) at 72. This is the reverse of their order in the full record.
TEST(DemoWireReplies, OrderStatusUpdateFollowsItsLayout) {
    const QByteArray expected = HandBytes(500, 230)
                                    .at(0)
                                    .i32(500123)
                                    .at(4)
                                    .text("Placed", 20)
                                    .at(24)
                                    .text("SYSTEM", 20)
                                    .at(44)
                                    .text("SYSTEM", 20)
                                    .at(64)
                                    .f64(46092.31)
                                    .at(72)
                                    .f64(46092.3)
                                    .at(80)
                                    .f64(1.2744)
                                    .at(88)
                                    .text("note", 100)
                                    .at(188)
                                    .f64(1.27)
                                    .at(196)
                                    .f64(250000)
                                    .at(204)
                                    .f64(318625)
                                    .at(212)
                                    .f64(2.5)
                                    .at(220)
                                    .text("1000004", 10)
                                    .at(230)
                                    .bytes();
    // The expected header uses id 500 although encodeOrderStatus takes no id, so the function
    // fixes it.
    EXPECT_EQ(hex(encodeOrderStatus(sampleOrder())), hex(expected));
}

// New, active and inactive trades share one 323-byte body. The empty remarks still take their full
// 100 NUL bytes at offset 139.
TEST(DemoWireReplies, TradeRecordFollowsItsLayoutIn515And1432And1472) {
    Trade t;
    t.tradeNum = 300042;
    t.clientCode = "DEMO01";
    t.contract = "USDJPY";
    t.side = 'B';
    t.lots = 3;
    t.executedLots = 3;
    t.rate = 151.23;
    t.margin = 3600;
    t.entryDate = 46092.4;
    t.status = "Executed";
    t.isLockTrade = 'Y';
    t.tradeType = "Accepted Order";
    t.clientSpread = 0.03;
    t.relatedOrderNum = 500007;
    t.tradeDate = 46092;
    t.valueDate = 46094;
    t.remarks = "";
    t.referenceRate = 151.245;
    t.ccy1Amt = 37500000;
    // 37500000 × 151.23 = 5671125000, which is larger than a 32-bit integer holds. Only an f64
    // field, as at offset 255, carries it exactly.
    t.ccy2Amt = 5671125000;
    t.acceptedBy = "AUTO";
    t.openSquare = "OPEN/SQ";
    // As with orders, the expected bytes are rebuilt per id, so only the header may vary among the
    // three trade messages.
    for (int16_t id : {msg::NewTrade, msg::ActiveTrade, msg::InactiveTrade}) {
        const QByteArray expected = HandBytes(id, 323)
                                        .at(0)
                                        .i32(300042)
                                        .at(4)
                                        .text("DEMO01", 15)
                                        .at(19)
                                        .text("USDJPY", 10)
                                        .at(29)
                                        .byte('B')
                                        .at(30)
                                        .f64(3)
                                        .at(38)
                                        .f64(3)
                                        .at(46)
                                        .f64(151.23)
                                        .at(54)
                                        .f64(3600)
                                        .at(62)
                                        .f64(46092.4)
                                        .at(70)
                                        .text("Executed", 20)
                                        .at(90)
                                        .byte('Y')
                                        .at(91)
                                        .text("Accepted Order", 20)
                                        .at(111)
                                        .f64(0.03)
                                        .at(119)
                                        .i32(500007)
                                        .at(123)
                                        .f64(46092)
                                        .at(131)
                                        .f64(46094)
                                        .at(139)
                                        .text("", 100)
                                        .at(239)
                                        .f64(151.245)
                                        .at(247)
                                        .f64(37500000)
                                        .at(255)
                                        .f64(5671125000)
                                        .at(263)
                                        .text("AUTO", 50)
                                        .at(313)
                                        .text("OPEN/SQ", 10)
                                        .at(323)
                                        .bytes();
        EXPECT_EQ(hex(encodeTrade(id, t)), hex(expected)) << id;
    }
}

// Unlike orders and trades, positions carry their dates as 10-byte yyyyMMdd text rather than OLE
// doubles. QDate(2026, 3, 11) becomes "20260311" with two NULs of padding.
TEST(DemoWireReplies, PositionRecordCarriesTextDatesIn584And1582) {
    Position p;
    p.refNum = "1000003";
    p.clientCode = "DEMO01";
    p.contract = "EURUSD";
    p.side = 'S';
    p.lots = 1.5;
    p.rate = 1.0831;
    p.tradeDate = QDate(2026, 3, 11);
    p.valueDate = QDate(2026, 3, 13);
    p.currentRate = 1.0842;
    // A negative floating P&L checks that the f64 at offset 80 keeps its sign.
    p.floatingPL = -165;
    for (int16_t id : {msg::NewPosition, msg::PositionRecord}) {
        const QByteArray expected = HandBytes(id, 88)
                                        .at(0)
                                        .text("1000003", 10)
                                        .at(10)
                                        .text("DEMO01", 15)
                                        .at(25)
                                        .text("EURUSD", 10)
                                        .at(35)
                                        .byte('S')
                                        .at(36)
                                        .f64(1.5)
                                        .at(44)
                                        .f64(1.0831)
                                        .at(52)
                                        .text("20260311", 10)
                                        .at(62)
                                        .text("20260313", 10)
                                        .at(72)
                                        .f64(1.0842)
                                        .at(80)
                                        .f64(-165)
                                        .at(88)
                                        .bytes();
        EXPECT_EQ(hex(encodePosition(id, p)), hex(expected)) << id;
    }
}

TEST(DemoWireReplies, ShortRepliesByteForByte) {
    // "1000001" is seven characters, so the 10-byte field ends in three NULs. The body is 10
    // bytes, matching the 0x0A in the header.
    EXPECT_EQ(hex(encodePositionRemoved("1000001")),
              hex(literal({0x49, 0x02, 0x0A, 0x00, '1', '0', '0', '0', '0', '0', '1', 0, 0, 0})));
    // A success reply with an empty message is one status byte plus 50 NULs, 51 bytes in all,
    // which matches the 0x33 in the header.
    QByteArray accepted = literal({0x00, 0x06, 0x33, 0x00, 'S'});
    accepted.append(50, '\0');
    EXPECT_EQ(hex(encodeDealReply(msg::AddTradeReply, 'S', "")), hex(accepted));
    // The failure reply has the same 1 + 50 layout with the text in place. It is built under the
    // AddOrderReply id, 1526 in HandBytes.
    EXPECT_EQ(hex(encodeDealReply(msg::AddOrderReply, 'F', "Invalid lots")),
              hex(HandBytes(1526, 51).at(0).byte('F').at(1).text("Invalid lots", 50).at(51).bytes()));
    // The cancel reply is a 4-byte ticket number, a ticket type byte, a status byte and a 100-byte
    // message, 106 bytes in total.
    EXPECT_EQ(hex(encodeCancelReply(500004, 'O', 'S', "Order 500004 cancelled")),
              hex(HandBytes(1541, 106)
                      .at(0)
                      .i32(500004)
                      .at(4)
                      .byte('O')
                      .at(5)
                      .byte('S')
                      .at(6)
                      .text("Order 500004 cancelled", 100)
                      .at(106)
                      .bytes()));
    // The password reply is one result byte and a 100-byte message.
    EXPECT_EQ(hex(encodePasswordReply('T', "Password changed")),
              hex(HandBytes(1401, 101).at(0).byte('T').at(1).text("Password changed", 100).at(101).bytes()));
    // The position notice is three NUL-padded texts of 15, 10 and 10 bytes, followed by a 32-bit
    // integer at 35.
    EXPECT_EQ(hex(encodePositionNotice("DEMO01", "EURUSD", "1000009", 40000)), hex(HandBytes(69, 39)
                                                                                       .at(0)
                                                                                       .text("DEMO01", 15)
                                                                                       .at(15)
                                                                                       .text("EURUSD", 10)
                                                                                       .at(25)
                                                                                       .text("1000009", 10)
                                                                                       .at(35)
                                                                                       .i32(40000)
                                                                                       .at(39)
                                                                                       .bytes()));
    // The auto quote is brace-initialised as contract, amount, client, and written in that order
    // as 10 + 8 + 15 = 33 bytes.
    EXPECT_EQ(hex(encodeAutoQuote({"XAUUSD", 2.5, "DEMO01"})), hex(HandBytes(12, 33)
                                                                       .at(0)
                                                                       .text("XAUUSD", 10)
                                                                       .at(10)
                                                                       .f64(2.5)
                                                                       .at(18)
                                                                       .text("DEMO01", 15)
                                                                       .at(33)
                                                                       .bytes()));
    // The dealer quote is client, contract, a side byte and two doubles, in argument order: 15 +
    // 10 + 1 + 8 + 8 = 42 bytes.
    EXPECT_EQ(hex(encodeDealerQuote("DEMO01", "USDJPY", 'A', 151.2, 151.26)), hex(HandBytes(801, 42)
                                                                                      .at(0)
                                                                                      .text("DEMO01", 15)
                                                                                      .at(15)
                                                                                      .text("USDJPY", 10)
                                                                                      .at(25)
                                                                                      .byte('A')
                                                                                      .at(26)
                                                                                      .f64(151.2)
                                                                                      .at(34)
                                                                                      .f64(151.26)
                                                                                      .at(42)
                                                                                      .bytes()));
}

TEST(DemoWireReplies, EnquiryRecordsFollowTheirLayouts) {
    // The aggregate's values must follow the member order of AccountRecord, which is also the
    // order the encoder writes, so each value's place in the list is its place on the wire.
    AccountRecord a{"DEMO01",
                    "Demo Client One",
                    "D1234567(8)",
                    "+852 2100 0001",
                    'N',
                    100500.25,
                    "USD",
                    -320.5,
                    100179.75,
                    7200,
                    5400,
                    92979.75,
                    100000,
                    92979.75,
                    661007,
                    0,
                    0};
    // Five texts and one byte fill the first 104 bytes. Eleven doubles follow, 8 bytes each,
    // ending at 104 + 5 + 80 = 189.
    EXPECT_EQ(hex(encodeAccountRecord(a)), hex(HandBytes(131, 189)
                                                   .at(0)
                                                   .text("DEMO01", 15)
                                                   .at(15)
                                                   .text("Demo Client One", 35)
                                                   .at(50)
                                                   .text("D1234567(8)", 25)
                                                   .at(75)
                                                   .text("+852 2100 0001", 20)
                                                   .at(95)
                                                   .byte('N')
                                                   .at(96)
                                                   .f64(100500.25)
                                                   .at(104)
                                                   .text("USD", 5)
                                                   .at(109)
                                                   .f64(-320.5)
                                                   .at(117)
                                                   .f64(100179.75)
                                                   .at(125)
                                                   .f64(7200)
                                                   .at(133)
                                                   .f64(5400)
                                                   .at(141)
                                                   .f64(92979.75)
                                                   .at(149)
                                                   .f64(100000)
                                                   .at(157)
                                                   .f64(92979.75)
                                                   .at(165)
                                                   .f64(661007)
                                                   .at(173)
                                                   .f64(0)
                                                   .at(181)
                                                   .f64(0)
                                                   .at(189)
                                                   .bytes()));
    // Thirteen amounts set to 1 to 13 make each double distinguishable, so a swap between two
    // balance fields shows.
    CurrencyBalanceRecord b{"USD", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    HandBytes expected(231, 109);
    expected.at(0).text("USD", 5);
    // Amount i sits at 5 + 8(i − 1). The thirteenth starts at 5 + 96 = 101 and ends at 109, the
    // body length given to HandBytes.
    for (int i = 1; i <= 13; ++i)
        expected.at(5 + 8 * static_cast<size_t>(i - 1)).f64(i);
    EXPECT_EQ(hex(encodeCurrencyBalance(b)), hex(expected.at(109).bytes()));
    // The day trade uses 7-byte text fields, narrower than the 10-byte contract fields elsewhere.
    // "EURUSD" and "300012" both still fit with one NUL each.
    EXPECT_EQ(hex(encodeDayTrade({"EURUSD", "300012", -2, 1.0831})), hex(HandBytes(151, 30)
                                                                             .at(0)
                                                                             .text("EURUSD", 7)
                                                                             .at(7)
                                                                             .text("300012", 7)
                                                                             .at(14)
                                                                             .f64(-2)
                                                                             .at(22)
                                                                             .f64(1.0831)
                                                                             .at(30)
                                                                             .bytes()));
    // The daily liquidation is a 7-byte contract followed by four doubles, 7 + 32 = 39 bytes.
    EXPECT_EQ(hex(encodeDailyLiquidation({"AUDUSD", 2, 0.6588, 0.6607, 380})), hex(HandBytes(161, 39)
                                                                                       .at(0)
                                                                                       .text("AUDUSD", 7)
                                                                                       .at(7)
                                                                                       .f64(2)
                                                                                       .at(15)
                                                                                       .f64(0.6588)
                                                                                       .at(23)
                                                                                       .f64(0.6607)
                                                                                       .at(31)
                                                                                       .f64(380)
                                                                                       .at(39)
                                                                                       .bytes()));
    // The outstanding record mixes 7-byte texts and doubles, then ends with its date as 10-byte
    // yyyyMMdd text.
    EXPECT_EQ(hex(encodeOutstanding({"XAUUSD", "1000001", 1, 2339.97, 2347.93, 796, QDate(2026, 3, 9)})),
              hex(HandBytes(171, 56)
                      .at(0)
                      .text("XAUUSD", 7)
                      .at(7)
                      .text("1000001", 7)
                      .at(14)
                      .f64(1)
                      .at(22)
                      .f64(2339.97)
                      .at(30)
                      .f64(2347.93)
                      .at(38)
                      .f64(796)
                      .at(46)
                      .text("20260309", 10)
                      .at(56)
                      .bytes()));
    // The cash movement carries both of its dates as text, at 0 and at 43, with a 5-byte currency
    // in between.
    EXPECT_EQ(hex(encodeCashMovement(
                  {QDate(2026, 2, 9), "DEP0001", "CHQ310455", "USD", 70000, QDate(2026, 2, 10)})),
              hex(HandBytes(191, 53)
                      .at(0)
                      .text("20260209", 10)
                      .at(10)
                      .text("DEP0001", 10)
                      .at(20)
                      .text("CHQ310455", 10)
                      .at(30)
                      .text("USD", 5)
                      .at(35)
                      .f64(70000)
                      .at(43)
                      .text("20260210", 10)
                      .at(53)
                      .bytes()));
}

// The user field starts with two NULs. The decoder treats NULs as spaces and then trims, so
// "\0\0ab" comes out as "ab".
TEST(DemoWireRequests, LogonTakesNulsAsSpacesAndTrims) {
    // The std::string is built with an explicit length of 4, because a plain literal would stop at
    // the first NUL and lose "ab".
    const QByteArray m = HandBytes(102, 26)
                             .at(0)
                             .text(std::string("\0\0ab", 4), 15)
                             .at(15)
                             .text("pw", 10)
                             .at(25)
                             .byte('T')
                             .bytes();
    // The body is a 15-byte user, a 10-byte password and a 1-byte login type, 26 bytes in all.
    const LogonRequest r = decodeLogon(reader(m));
    EXPECT_EQ(r.user, "ab");
    EXPECT_EQ(r.password, "pw");
    EXPECT_EQ(r.loginType, 'T');
}

// The trade request is 232 bytes. The single-byte isLockTrade at 52 is a space and must come back
// as ' ': one-byte fields are not trimmed the way text fields are.
TEST(DemoWireRequests, TradeRequestFieldsAtTheirOffsets) {
    QByteArray m = HandBytes(1535, 232)
                       .at(0)
                       .text("DEMO01", 15)
                       .at(15)
                       .text("EURUSD", 10)
                       .at(25)
                       .byte('S')
                       .at(26)
                       .f64(1.5)
                       .at(34)
                       .f64(1.0852)
                       .at(42)
                       .text("EUR", 10)
                       .at(52)
                       .byte(' ')
                       .at(53)
                       .text("1000003", 10)
                       .at(63)
                       .text("", 3)
                       .at(66)
                       .text("EURUSD-00000042", 130)
                       .at(196)
                       .text("", 30)
                       .at(226)
                       .byte('Y')
                       .at(227)
                       .i32(0)
                       .at(231)
                       .byte('A')
                       .at(232)
                       .bytes();
    const TradeRequest r = decodeTradeRequest(reader(m));
    EXPECT_EQ(r.clientCode, "DEMO01");
    EXPECT_EQ(r.contract, "EURUSD");
    EXPECT_EQ(r.side, 'S');
    EXPECT_DOUBLE_EQ(r.lots, 1.5);
    EXPECT_DOUBLE_EQ(r.rate, 1.0852);
    EXPECT_EQ(r.boContract, "EUR");
    EXPECT_EQ(r.isLockTrade, ' ');
    EXPECT_EQ(r.refNum, "1000003");
    EXPECT_EQ(r.quoteRef, "EURUSD-00000042");
    // Dropping the last byte leaves 231 bytes, one short of the layout. The decoder must throw
    // DecodeError rather than read past the body.
    m.chop(1);
    EXPECT_THROW(decodeTradeRequest(reader(m)), DecodeError);
}

// The order request is 88 bytes, with an order type byte at 15 between the client and the
// contract. The OCO stop rate at 73 comes back as its own double.
TEST(DemoWireRequests, OrderRequestFieldsAtTheirOffsets) {
    const QByteArray m = HandBytes(1525, 88)
                             .at(0)
                             .text("DEMO01", 15)
                             .at(15)
                             .byte('O')
                             .at(16)
                             .text("GBPUSD", 10)
                             .at(26)
                             .byte('B')
                             .at(27)
                             .f64(1)
                             .at(35)
                             .f64(1.2640)
                             .at(43)
                             .byte('D')
                             .at(44)
                             .f64(46093.166655)
                             .at(52)
                             .text("GBP", 10)
                             .at(62)
                             .byte('N')
                             .at(63)
                             .text("1000004", 10)
                             .at(73)
                             .f64(1.2760)
                             .at(81)
                             .i32(0)
                             .at(85)
                             .text("", 3)
                             .at(88)
                             .bytes();
    const OrderRequest r = decodeOrderRequest(reader(m));
    EXPECT_EQ(r.orderType, 'O');
    EXPECT_EQ(r.contract, "GBPUSD");
    EXPECT_EQ(r.side, 'B');
    EXPECT_DOUBLE_EQ(r.rate, 1.2640);
    EXPECT_EQ(r.expiryMode, 'D');
    EXPECT_DOUBLE_EQ(r.expiryDate, 46093.166655);
    EXPECT_EQ(r.refNum, "1000004");
    EXPECT_DOUBLE_EQ(r.ocoStopRate, 1.2760);
}

TEST(DemoWireRequests, PasswordChangeAndCancelAndDateRange) {
    const std::string oldDigest = "10F71961BD11DD33C1C95C771B98CF0E09D57B7C";
    // The client code here is only 10 bytes wide, not the 15 used elsewhere. Each digest field is
    // 41 bytes, enough for the 40 characters shown plus one NUL.
    const QByteArray pw = HandBytes(1400, 92)
                              .at(0)
                              .text("DEMO01", 10)
                              .at(10)
                              .text(oldDigest, 41)
                              .at(51)
                              .text("DB61277694FEA41B42A8AC82CBB678BAAC683990", 41)
                              .at(92)
                              .bytes();
    const PasswordChangeRequest p = decodePasswordChange(reader(pw));
    EXPECT_EQ(p.clientCode, "DEMO01");
    // oldDigest is compared as a std::string, so the whole 40-character value must survive the
    // 41-byte field without trimming inside it.
    EXPECT_EQ(p.oldDigest.toStdString(), oldDigest);
    EXPECT_EQ(p.newDigest, "DB61277694FEA41B42A8AC82CBB678BAAC683990");

    // The cancel request is a 4-byte ticket number, a ticket type byte and a 100-byte reason, 105
    // bytes. The reason comes back exactly as sent.
    const QByteArray cancel = HandBytes(1540, 105)
                                  .at(0)
                                  .i32(500004)
                                  .at(4)
                                  .byte('O')
                                  .at(5)
                                  .text("Client Cancal", 100)
                                  .at(105)
                                  .bytes();
    const CancelRequest c = decodeCancelRequest(reader(cancel));
    EXPECT_EQ(c.refCode, 500004);
    EXPECT_EQ(c.ticketType, 'O');
    EXPECT_EQ(c.reason, "Client Cancal");

    // The date range is two OLE-date doubles, start at 0 and end at 8.
    const QByteArray range = HandBytes(1460, 16).at(0).f64(46080).at(8).f64(46092).at(16).bytes();
    const DateRangeRequest d = decodeDateRange(reader(range));
    EXPECT_DOUBLE_EQ(d.start, 46080);
    EXPECT_DOUBLE_EQ(d.end, 46092);
}

TEST(DemoWireRequests, ProxyLogonText) {
    // The proxy text "N/AB12/serverID/sessionID/X1" yields the user "AB12", the second
    // slash-separated field. An HTTP request line yields no user.
    EXPECT_EQ(proxyUser("N/AB12/serverID/sessionID/X1").value_or("?"), "AB12");
    EXPECT_FALSE(proxyUser("GET / HTTP/1.1").has_value());
    // The accepted reply is three bytes, the last two of which spell "ok".
    EXPECT_EQ(proxyAcceptedReply().size(), 3);
    EXPECT_EQ(proxyAcceptedReply().mid(1), "ok");
}

}  // namespace
}  // namespace qv::demo
