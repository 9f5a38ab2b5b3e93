/*
 * Checks the byte-level decoders for order, trade and open-position records and for the shorter
 * status-update and removal layouts. Bodies are built with ByteImage at fixed offsets, read back
 * through a FieldReader, and compared field by field, with texts kept raw including their NUL or
 * blank padding. Failures take two forms: the Create*Instance functions show an error box and
 * return an empty optional, while the decode* functions throw DecodeError.
 */
#include "trading/trading_records.h"

#include <gtest/gtest.h>

#include <string>

#include "trading_test_support.h"

namespace qv {
namespace {

using namespace std::literals;
using testing::ByteImage;

// 1.25 as IEEE-754 binary64, little-endian: 0x3FF4000000000000.
constexpr uint8_t kOnePointTwoFive[8] = {0, 0, 0, 0, 0, 0, 0xF4, 0x3F};

// Writes the exact bit pattern, so the decoded 1.25 is checked against known bytes rather than
// against ByteImage's own f64 writer.
void putOnePointTwoFive(ByteImage& image, size_t at) {
    for (size_t i = 0; i < 8; ++i)
        image.byte(at + i, kOnePointTwoFive[i]);
}

// A full 406-byte order body with every field set, so a wrong offset or width in any field shows
// up as a mismatch.
ByteImage orderBody() {
    ByteImage b(406);
    b.byte(0, 0xD2).byte(1, 0x04);  // OrderNum 1234
    b.text(4, "ABC");               // ClientCode, NULs after it
    b.text(19, "EURUSD");
    b.text(29, "B");
    b.f64(30, 2.0);
    putOnePointTwoFive(b, 38);  // Rate
    b.f64(46, 500.0);
    b.f64(54, 45356.5);  // OrderDate 2024-03-05 12:00
    b.text(62, "Accepted");
    b.text(82, "N");
    b.text(83, "G");
    b.f64(84, 45357.0);
    // Blank padding written into the body comes back unchanged, unlike the NUL padding other
    // fields get.
    b.text(92, "Limit               ");
    b.f64(112, 0.0003);
    b.text(120, "first remark");
    b.f64(220, 1.2499);
    b.f64(228, 200000.0);
    b.f64(236, -250000.0);
    b.text(244, "dealer1");
    b.f64(294, 45356.75);
    b.text(302, "web");
    b.f64(352, 1.2501);
    b.text(360, "ops");
    b.f64(380, 45356.8);
    b.text(388, "P0001");
    b.i32(398, 4321);
    // A negative number checks that the trigger field is read as a signed 32-bit value.
    b.i32(402, -7);
    return b;
}

TEST(OrderRecordTest, DecodesEveryFieldAtItsOffsetKeepingRawTexts) {
    const CSTOrderRecord r = decodeOrderRecord(orderBody().reader());
    EXPECT_EQ(r.OrderNum(), 1234);
    EXPECT_EQ(r.ClientCode(), "ABC" + std::string(12, '\0'));
    EXPECT_EQ(r.ContractFx(), "EURUSD\0\0\0\0"s);
    EXPECT_EQ(r.BSCode(), "B");
    EXPECT_EQ(r.Lots(), 2.0);
    EXPECT_EQ(r.Rate(), 1.25);
    EXPECT_EQ(r.ContractMargin(), 500.0);
    EXPECT_EQ(r.OrderDate(), 45356.5);
    EXPECT_EQ(r.OrderStatus(), "Accepted" + std::string(12, '\0'));
    EXPECT_EQ(r.isLockTrade(), "N");
    EXPECT_EQ(r.ExpiryMode(), "G");
    EXPECT_EQ(r.ExpiryDate(), 45357.0);
    EXPECT_EQ(r.OrderType(), "Limit               ");
    EXPECT_EQ(r.ClientSpread(), 0.0003);
    EXPECT_EQ(r.Remarks(), "first remark" + std::string(88, '\0'));
    EXPECT_EQ(r.ReferenceRate(), 1.2499);
    EXPECT_EQ(r.CCY1Amt(), 200000.0);
    EXPECT_EQ(r.CCY2Amt(), -250000.0);
    EXPECT_EQ(r.AcceptedBy(), "dealer1" + std::string(43, '\0'));
    EXPECT_EQ(r.PriceHitDate(), 45356.75);
    EXPECT_EQ(r.Creator(), "web" + std::string(47, '\0'));
    EXPECT_EQ(r.ExecutionRate(), 1.2501);
    EXPECT_EQ(r.LastModifiedBy(), "ops" + std::string(17, '\0'));
    EXPECT_EQ(r.LastModifiedDate(), 45356.8);
    EXPECT_EQ(r.ClosingPosition(), "P0001\0\0\0\0\0"s);
    EXPECT_EQ(r.OCOOrderNum(), 4321);
    EXPECT_EQ(r.TriggerOrderNum(), -7);
}

// Setters pad fixed-width texts with blanks to their width (15 for ClientCode), keep a text of
// exactly that width, and cut anything longer.
TEST(OrderRecordTest, FixedTextsArePaddedOrCutToTheirWidth) {
    CSTOrderRecord r;
    r.setClientCode("ABC");
    EXPECT_EQ(r.ClientCode(), "ABC" + std::string(12, ' '));
    r.setClientCode("ABCDEFGHIJKLMNO");
    EXPECT_EQ(r.ClientCode(), "ABCDEFGHIJKLMNO");
    r.setClientCode("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(r.ClientCode(), "ABCDEFGHIJKLMNO");
    r.setRemarks(std::string(150, 'x'));  // free texts keep what they are given
    // Remarks decode from a 100-byte field, yet the setter keeps all 150 characters.
    EXPECT_EQ(r.Remarks().size(), 150u);
}

// A body one byte short of 406 shows an error box and gives no record. The full body then decodes
// without a second box, so the shown count stays at one.
TEST(OrderRecordTest, ShortBodyShowsTheBoxAndGivesNoRecord) {
    testing::TradingEnv env;
    const auto full = orderBody();
    const auto shortBody = full.first(405);
    EXPECT_FALSE(CreateOrderInstance(env.errors, ByteSpan(shortBody)).has_value());
    EXPECT_EQ(env.boxes.lastText(),
              "Error Detected: Modules = Global, Sub = CreateOrderInstance()  09:07:03");
    EXPECT_TRUE(CreateOrderInstance(env.errors, full.span()).has_value());
    EXPECT_EQ(env.boxes.shown().size(), 1u);
}

// A full 323-byte trade body in which several numeric fields start at offsets that are not
// multiples of their size.
ByteImage tradeBody() {
    ByteImage b(323);
    b.i32(0, 777);
    b.text(4, "CLIENT000000001");  // all 15 bytes used
    b.text(19, "USDJPY    ");
    b.text(29, "S");
    b.f64(30, 3.0);
    b.f64(38, 2.5);
    b.f64(46, 151.25);
    b.f64(54, 900.0);
    b.f64(62, 45356.25);
    b.text(70, "Executed");
    b.text(90, "Y");
    b.text(91, "Trader Entered");
    putOnePointTwoFive(b, 111);  // ClientSpread: not aligned to 8 bytes
    // This 32-bit field also starts at an odd offset.
    b.i32(119, 1234);
    b.f64(123, 45356.0);
    b.f64(131, 45358.0);
    b.text(139, "remark");
    b.f64(239, 151.2);
    b.f64(247, 300000.0);
    b.f64(255, -45375000.0);
    b.text(263, "desk");
    b.text(313, "O");
    return b;
}

TEST(TradeRecordTest, DecodesEveryFieldIncludingTheUnalignedDoubles) {
    const CSTTradeRecord r = decodeTradeRecord(tradeBody().reader());
    EXPECT_EQ(r.TradeNum(), 777);
    EXPECT_EQ(r.ClientCode(), "CLIENT000000001");
    EXPECT_EQ(r.ContractFx(), "USDJPY    ");
    EXPECT_EQ(r.BSCode(), "S");
    EXPECT_EQ(r.Lots(), 3.0);
    EXPECT_EQ(r.ExecutedLots(), 2.5);
    EXPECT_EQ(r.Rate(), 151.25);
    EXPECT_EQ(r.ContractMargin(), 900.0);
    EXPECT_EQ(r.EntryDate(), 45356.25);
    EXPECT_EQ(r.TradeStatus(), "Executed" + std::string(12, '\0'));
    EXPECT_EQ(r.isLockTrade(), "Y");
    EXPECT_EQ(r.TradeType(), "Trader Entered\0\0\0\0\0\0"s);
    EXPECT_EQ(r.ClientSpread(), 1.25);
    EXPECT_EQ(r.RelatedOrderNum(), 1234);
    EXPECT_EQ(r.TradeDate(), 45356.0);
    EXPECT_EQ(r.ValueDate(), 45358.0);
    EXPECT_EQ(r.Remarks(), "remark" + std::string(94, '\0'));
    EXPECT_EQ(r.ReferenceRate(), 151.2);
    EXPECT_EQ(r.CCY1Amt(), 300000.0);
    EXPECT_EQ(r.CCY2Amt(), -45375000.0);
    EXPECT_EQ(r.AcceptedBy(), "desk" + std::string(46, '\0'));
    EXPECT_EQ(r.OpenSquareIndicator(), "O" + std::string(9, '\0'));
}

TEST(TradeRecordTest, ShortBodyShowsTheBoxAndGivesNoRecord) {
    testing::TradingEnv env;
    const auto shortBody = tradeBody().first(322);
    EXPECT_FALSE(CreateTradeInstance(env.errors, ByteSpan(shortBody)).has_value());
    EXPECT_EQ(env.boxes.lastText(),
              "Error Detected: Modules = Global, Sub = CreateTradeInstance()  09:07:03");
}

// Writes each 8-digit date text and then puts dateTail into the two bytes after it, at offsets 60
// and 70, so tests can vary what follows each date.
ByteImage positionBody(std::string_view dateTail) {
    ByteImage b(88);
    b.text(0, "P123");
    b.text(10, "CLIENT");
    b.text(25, "EURUSD");
    b.text(35, "B");
    b.f64(36, -2.0);
    putOnePointTwoFive(b, 44);  // Rate
    b.text(52, "20240305").text(60, dateTail);
    b.text(62, "20240307").text(70, dateTail);
    b.f64(72, 1.2550);
    b.f64(80, 1000.0);
    return b;
}

// Dates arrive as text and are decoded to day-count doubles, while the other texts stay raw.
TEST(OpenPositionTest, DecodesRawTextsAndDateTexts) {
    const COpenPosition r = decodeOpenPosition(positionBody("  ").reader());
    EXPECT_EQ(r.ReferenceID(), "P123" + std::string(6, '\0'));
    EXPECT_EQ(r.ClientCode(), "CLIENT" + std::string(9, '\0'));
    EXPECT_EQ(r.ContractFx(), "EURUSD\0\0\0\0"s);
    EXPECT_EQ(r.BuySellCode(), "B");
    EXPECT_EQ(r.Lots(), -2.0);
    EXPECT_EQ(r.Rate(), 1.25);
    EXPECT_EQ(r.TradeDate(), 45356.0);  // 2024-03-05
    EXPECT_EQ(r.ValueDate(), 45358.0);
    EXPECT_EQ(r.CurrentRate(), 1.2550);
    EXPECT_EQ(r.FloatingPL(), 1000.0);
}

TEST(OpenPositionTest, DateTextTailIsIgnored) {
    // NULs, blanks and digits after the eight date characters all decode to the same dates, so
    // only the first eight are read.
    for (std::string_view tail : {"\0\0"sv, "  "sv, "99"sv}) {
        SCOPED_TRACE(std::string(tail));
        const COpenPosition r = decodeOpenPosition(positionBody(tail).reader());
        EXPECT_EQ(r.TradeDate(), 45356.0);
        EXPECT_EQ(r.ValueDate(), 45358.0);
    }
}

// An 87-byte position body throws, as does a date text with separators. A 10-byte removal body
// returns its raw reference, and 9 bytes throw.
TEST(OpenPositionTest, ShortBodiesAndBadDatesAreDecodeFaults) {
    const auto full = positionBody("  ");
    const auto shortBody = full.first(87);
    EXPECT_THROW(decodeOpenPosition(FieldReader(ByteSpan(shortBody))), DecodeError);
    auto bad = positionBody("  ");
    bad.text(52, "2024-3-5");
    EXPECT_THROW(decodeOpenPosition(bad.reader()), DecodeError);

    ByteImage removal(10);
    removal.text(0, "P123");
    EXPECT_EQ(decodePositionRemoval(removal.reader()), "P123" + std::string(6, '\0'));
    const auto nine = removal.first(9);
    EXPECT_THROW(decodePositionRemoval(FieldReader(ByteSpan(nine))), DecodeError);
}

// The 230-byte order update takes Lots from offset 212 and the closing position from 220. The
// 152-byte trade update takes remarks from offset 52. Either layout one byte short throws.
TEST(StatusUpdateTest, OrderAndTradeUpdatesReadTheirOwnLayouts) {
    ByteImage o(230);
    o.i32(0, 1234).text(4, "Cancelled").text(24, "acc").text(44, "mod").f64(64, 45356.1).f64(72, 45356.2);
    o.f64(80, 1.3).text(88, "rm").f64(188, 1.1).f64(196, 10).f64(204, 20).f64(212, 5).text(220, "P9");
    const CSTOrderRecord order = decodeOrderStatusUpdate(o.reader());
    EXPECT_EQ(order.OrderNum(), 1234);
    EXPECT_EQ(order.OrderStatus(), "Cancelled" + std::string(11, '\0'));
    EXPECT_EQ(order.AcceptedBy(), "acc" + std::string(17, '\0'));
    EXPECT_EQ(order.LastModifiedDate(), 45356.1);
    EXPECT_EQ(order.ExecutionRate(), 1.3);
    EXPECT_EQ(order.Lots(), 5.0);
    EXPECT_EQ(order.ClosingPosition(), "P9" + std::string(8, '\0'));
    const auto o229 = o.first(229);
    EXPECT_THROW(decodeOrderStatusUpdate(FieldReader(ByteSpan(o229))), DecodeError);

    ByteImage t(152);
    t.i32(0, 777).text(4, "Rejected").f64(24, 2.5).text(32, "x").text(52, "why");
    const CSTTradeRecord trade = decodeTradeStatusUpdate(t.reader());
    EXPECT_EQ(trade.TradeNum(), 777);
    EXPECT_EQ(trade.TradeStatus(), "Rejected" + std::string(12, '\0'));
    EXPECT_EQ(trade.ExecutedLots(), 2.5);
    EXPECT_EQ(trade.Remarks(), "why" + std::string(97, '\0'));
    const auto t151 = t.first(151);
    EXPECT_THROW(decodeTradeStatusUpdate(FieldReader(ByteSpan(t151))), DecodeError);
}

}  // namespace
}  // namespace qv
