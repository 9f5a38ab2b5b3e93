/*
 * The market decoders are checked against bodies written byte by byte: the 77-byte contract
 * record, and the 209-byte price record with every field at its offset. A body one byte short is
 * refused. Setters pad and cut fixed-width texts. The request headers carry no body. WiredMarket
 * feeds the contract dictionary. Raw fields are compared NULs and all, next to the trimmed key or
 * clean forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "market/contract_info.h"
#include "market/fx_record.h"
#include "market_fixture.h"
#include "protocol/message_sink.h"

using namespace qv;
using namespace qv::test;

namespace {

std::string_view sv(const char* s, size_t n) {
    return {s, n};
}

// The fields run 10 + 1 + 8 + 3 × 10 + 1 + 4 + 4 + 10 + 1 + 4 + 4 bytes. The last one starts at 73
// and ends at 77, filling the body exactly.
Body handWrittenContract() {
    Body b(77);
    b.text(0, sv("EURUSD\0\0\0\0", 10))
        .byte(10, 0)                            // TradingCCY: a NUL
        .f64(11, 100000.0)                      // ContractSize
        .text(19, sv(" BO1\0\0\0\0\0\0", 10))   // BoContractCode
        .text(29, sv("EUR\0\0\0\0\0\0\0", 10))  // CCY1
        .text(39, sv("USD       ", 10))         // CCY2
        .byte(49, 'U')                          // RateDisplayNotationCode
        .i32(50, 5)                             // DecimalPlace
        .i32(54, 7)                             // ShortCutKey
        .text(58, sv("USDJPY\0\0\0\0", 10))     // FloatingPLConversionContract
        .byte(68, 'D')                          // its quote method
        .i32(69, 70000)                         // MinOrderPips
        .i32(73, 0xFFFF8000u);                  // MaxOrderPips
    return b;
}

}  // namespace

TEST(ContractRecord, DecodesEveryFieldAtItsOffsetWithTheRawFieldsKept) {
    const CContractInfo c = decodeContractInfo(FieldReader(handWrittenContract().span()));
    // The contract code alone has its NULs shown as spaces; the key is the trimmed code.
    EXPECT_EQ(c.ContractFx(), "EURUSD    ");
    EXPECT_EQ(c.key().view(), "EURUSD");
    EXPECT_EQ(c.TradingCCY(), sv("\0", 1));
    EXPECT_DOUBLE_EQ(c.ContractSize(), 100000.0);
    EXPECT_EQ(c.BoContractCode(), sv(" BO1\0\0\0\0\0\0", 10));
    EXPECT_EQ(c.CCY1(), sv("EUR\0\0\0\0\0\0\0", 10));
    // CleanText<10> gives the trimmed view of a raw ten-byte field.
    EXPECT_EQ(CleanText<10>(c.CCY1()).view(), "EUR");
    EXPECT_EQ(c.CCY2(), "USD       ");
    EXPECT_EQ(c.RateDisplayNotationCode(), "U");
    EXPECT_EQ(c.DecimalPlace(), 5);
    EXPECT_EQ(c.ShortCutKey(), 7);
    EXPECT_EQ(c.FloatingPLConversionContract(), sv("USDJPY\0\0\0\0", 10));
    EXPECT_EQ(c.FloatingPLConversionContractQuoteMethod(), "D");
    // The record's size is the 77 bytes it was read from.
    EXPECT_EQ(c.Size(), 77);
}

// Each limit is read as 32 bits and keeps only its low 16 as a signed value. 0x11170 keeps 0x1170
// = 4464, and 0x8000 is −32768.
TEST(ContractRecord, OrderLimitsKeepTheLow16Bits) {
    const CContractInfo c = decodeContractInfo(FieldReader(handWrittenContract().span()));
    EXPECT_EQ(c.MinOrderPips(), 4464);    // 70000 = 0x11170
    EXPECT_EQ(c.MaxOrderPips(), -32768);  // 0xFFFF8000
}

TEST(ContractRecord, ShortBodyIsRefused) {
    const auto whole = handWrittenContract();
    // 76 bytes, one short of the layout.
    const ByteSpan cut = whole.span().first(76);
    EXPECT_THROW(decodeContractInfo(FieldReader(cut)), DecodeError);
}

// Setters pad with spaces to ten characters and cut longer texts to their first ten.
TEST(ContractRecord, FixedWidthTextsArePaddedAndCut) {
    CContractInfo c;
    c.setCCY1("EU");
    c.setContractFx("ABCDEFGHIJKL");
    EXPECT_EQ(c.CCY1(), "EU        ");
    EXPECT_EQ(c.ContractFx(), "ABCDEFGHIJ");
}

// The fields end at offset 79, and the quote reference fills the remaining 130 bytes, 79 + 130 =
// 209.
TEST(PriceRecord, DecodesTheLayoutWithTheSnapshotQuoteRefRaw) {
    Body b(209);
    b.text(0, sv("GBPUSD\0\0\0\0", 10))
        .f64(10, 1.31)      // HighBid
        .f64(18, 1.28)      // LowAsk
        .f64(26, 1.2950)    // Bid
        .f64(34, 1.2955)    // Ask
        .i32(42, 4)         // PriceDecimalPlace
        .f64(46, 45000.25)  // LastUpdated
        .byte(54, 'S')
        .f64(55, 1.32)  // HighAsk
        .f64(63, 1.27)  // LowBid
        .f64(71, 1.29)  // Closing
        .text(79, sv("Q1\0 7", 5));

    CFxRecord raw;
    decodeFxRecord(FieldReader(b.span()), QuoteRefForm::Raw, raw);
    EXPECT_EQ(raw.ContractID(), "GBPUSD    ");
    EXPECT_DOUBLE_EQ(raw.HighBid(), 1.31);
    EXPECT_DOUBLE_EQ(raw.LowAsk(), 1.28);
    EXPECT_DOUBLE_EQ(raw.Bid(), 1.2950);
    EXPECT_DOUBLE_EQ(raw.Ask(), 1.2955);
    EXPECT_EQ(raw.PriceDecimalPlace(), 4);
    EXPECT_DOUBLE_EQ(raw.LastUpdated(), 45000.25);
    EXPECT_EQ(raw.ActiveOrSuspend(), "S");
    EXPECT_DOUBLE_EQ(raw.HighAsk(), 1.32);
    EXPECT_DOUBLE_EQ(raw.LowBid(), 1.27);
    EXPECT_DOUBLE_EQ(raw.Closing(), 1.29);
    std::string expectedRaw("Q1\0 7", 5);
    expectedRaw.append(125, '\0');
    // Raw form: the five written bytes, the inner NUL included, then 125 NULs, 5 + 125 = 130.
    EXPECT_EQ(raw.QuoteRef(), expectedRaw);

    CFxRecord clean;
    decodeFxRecord(FieldReader(b.span()), QuoteRefForm::Clean, clean);
    // Clean form: every NUL, the inner one too, becomes a space, and the text view trims only the
    // end.
    EXPECT_EQ(clean.QuoteRef(), "Q1  7" + std::string(125, ' '));
    EXPECT_EQ(clean.quoteRefText().view(), "Q1  7");
}

TEST(PriceRecord, StatusByteIsTakenUnchanged) {
    CFxRecord r;
    decodeFxRecord(FieldReader(priceBody({.code = "EURUSD", .status = '\0'}).span()), QuoteRefForm::Clean, r);
    // The raw status keeps the NUL byte; the status view trims it to empty.
    EXPECT_EQ(r.ActiveOrSuspend(), sv("\0", 1));
    EXPECT_EQ(r.status().view(), "");
}

TEST(PriceRecord, ShortBodyIsRefused) {
    const auto whole = priceBody({.code = "EURUSD"});
    CFxRecord r;
    // 208 bytes, one short of the layout.
    EXPECT_THROW(decodeFxRecord(FieldReader(whole.span().first(208)), QuoteRefForm::Raw, r), DecodeError);
}

TEST(Requests, ContractAndPriceRequestsAreBareHeaders) {
    RecordingSink sink;
    CMsgSender::SendContractInfoRequest(sink);
    CMsgSender::SendFxPriceRequest(sink);
    // The two requests are bare four-byte headers, in call order.
    const std::vector<uint8_t> expected{0x22, 0x06, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00};
    EXPECT_EQ(sink.bytes(), expected);
}

TEST(ContractDictionary, KeepsArrivalOrderAndTheFirstRecordOfACode) {
    WiredMarket w;
    // 1572 is the contract message, as the fault in the next test shows.
    w.deliver(1572, contractBody({.code = "EURUSD", .decimals = 4}));
    w.deliver(1572, contractBody({.code = "USDJPY", .decimals = 2}));
    // A second record for a known code is dropped: the first decimals, 4, stay.
    w.deliver(1572, contractBody({.code = "EURUSD", .decimals = 9}));
    const auto& dict = w.market.ContractDict;
    ASSERT_EQ(dict.count(), 2);
    EXPECT_EQ(dict.keyAt(0), "EURUSD");
    EXPECT_EQ(dict.keyAt(1), "USDJPY");
    EXPECT_EQ(dict.find("EURUSD")->DecimalPlace(), 4);
    EXPECT_EQ(dict.decimalPlaces("USDJPY"), 2);
    // A code not in the dictionary gives −1 decimals.
    EXPECT_EQ(dict.decimalPlaces("XXXYYY"), -1);
    EXPECT_TRUE(w.boxes.shown().empty());
}

TEST(ContractDictionary, ShortContractRecordReachesTheDecoderBox) {
    WiredMarket w;
    Body shortBody(40);
    // A 40-byte body, short of the 77 a contract record needs.
    w.deliver(1572, shortBody);
    // The short body is reported as one fault carrying the message id, and nothing enters the
    // dictionary.
    ASSERT_EQ(w.faults.size(), 1u);
    EXPECT_EQ(w.faults[0].id, 1572);
    EXPECT_EQ(w.market.ContractDict.count(), 0);
}
