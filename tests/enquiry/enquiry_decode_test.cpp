// The enquiry messages against bodies written out by hand from their layout tables: the request
// 106 byte for byte, the account record with names in GBK, Big5 and a single-byte code page, the
// currency balance, the four list rows, and short bodies.
#include <gtest/gtest.h>

#include "enquiry/enquiry_messages.h"
#include "enquiry/enquiry_records.h"
#include "protocol/message_sink.h"
#include "tests/enquiry/enquiry_test_support.h"

namespace qv {
namespace {

using namespace std::string_literals;
using testing::ByteImage;
using testing::sv;

// Builds a 189-byte account body with every field at its offset; only the name bytes change
// between callers.
ByteImage accountBody(std::string_view nameBytes) {
    ByteImage b(189);
    // Byte 95 is the one-byte suspend flag. Doubles start at 96 and, after the 5-byte currency at
    // 104, run from 109 to 181 eight bytes apart, the last ending at 189.
    b.text(0, "DEMO01")
        .text(15, nameBytes)
        .text(50, "A123456(7)")
        .text(75, "+852 2100 0001")
        .byte(95, 'N')
        .f64(96, 101234.5)  // Balance
        .text(104, "USD")
        .f64(109, -1234.5)   // ProfitLoss
        .f64(117, 100000.0)  // Equity
        .f64(125, 2000.0)    // InitialMargin
        .f64(133, 1500.0)    // MaintenMargin
        .f64(141, 98000.25)  // AvailFund
        .f64(149, 99000.0)   // PrevEquity
        .f64(157, 98000.0)   // FreeMargin
        .f64(165, 250000.0)  // Exposure
        .f64(173, 10.0)      // Collateral
        .f64(181, 20.0);     // PostDateAmount
    return b;
}

TEST(EnquiryRequest, CarriesTheCodeSixNulsAZeroAndPaddingUpToItsAnnouncedLength) {
    testing::TradingEnv env;
    RecordingSink sink;
    CMsgSender::SendClientEnquiryRequest(env.errors, sink, QStringLiteral("DEMO01"), CodePage());
    // Header: id 106, pk_len 33, both little-endian. Then the 15-byte code padded with NULs, six
    // NULs, the F64 0.0 (eight zero bytes) and the four bytes that make the body 33 long.
    std::vector<uint8_t> expected{0x6A, 0x00, 0x21, 0x00, 'D', 'E', 'M', 'O', '0', '1'};
    // Resizing to 4 + 33 fills everything after the code with zeros, so the six NULs, the 0.0 and
    // the padding are all checked at once; 0x21 is 33.
    expected.resize(4 + 33, 0x00);
    EXPECT_EQ(sink.bytes(), expected);
    EXPECT_TRUE(env.boxes.shown().empty());
}

TEST(EnquiryRequest, ALongCodeIsCutToItsField) {
    testing::TradingEnv env;
    RecordingSink sink;
    // Seventeen characters go in and the first fifteen come out. Byte 19, the first of the six
    // NULs after the 4-byte header and the 15-byte code, stays zero.
    CMsgSender::SendClientEnquiryRequest(env.errors, sink, QStringLiteral("ABCDEFGHIJKLMNOPQ"), CodePage());
    ASSERT_EQ(sink.bytes().size(), 37u);
    EXPECT_EQ(std::string(sink.bytes().begin() + 4, sink.bytes().begin() + 19), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(sink.bytes()[19], 0);
}

// Texts other than the name come back as raw field bytes with their NULs; the name alone is
// decoded and padded with blanks to 35 characters.
TEST(AccountRecord, DecodesEveryFieldAtItsOffsetWithTheRawTextsKept) {
    const ByteImage body = accountBody("Chan Tai Man");
    const CClientRecord r = decodeClientRecord(body.reader(), CodePage());
    // Field widths follow from the padding: code 15, HKID 25, telephone 20, currency 5.
    EXPECT_EQ(r.ClientCode(), "DEMO01" + std::string(9, '\0'));
    EXPECT_EQ(r.ClientName(), QStringLiteral("Chan Tai Man").leftJustified(35, u' '));
    EXPECT_EQ(r.HKID(), "A123456(7)" + std::string(15, '\0'));
    EXPECT_EQ(r.HomeTel(), "+852 2100 0001" + std::string(6, '\0'));
    EXPECT_EQ(r.Suspend(), "N");
    EXPECT_EQ(r.CCY(), "USD\0\0"s);
    EXPECT_DOUBLE_EQ(r.Balance(), 101234.5);
    EXPECT_DOUBLE_EQ(r.ProfitLoss(), -1234.5);
    EXPECT_DOUBLE_EQ(r.Equity(), 100000.0);
    EXPECT_DOUBLE_EQ(r.InitialMargin(), 2000.0);
    EXPECT_DOUBLE_EQ(r.MaintenMargin(), 1500.0);
    EXPECT_DOUBLE_EQ(r.AvailFund(), 98000.25);
    EXPECT_DOUBLE_EQ(r.PrevEquity(), 99000.0);
    EXPECT_DOUBLE_EQ(r.FreeMargin(), 98000.0);
    EXPECT_DOUBLE_EQ(r.Exposure(), 250000.0);
    EXPECT_DOUBLE_EQ(r.Collateral(), 10.0);
    EXPECT_DOUBLE_EQ(r.PostDateAmount(), 20.0);
    EXPECT_EQ(r.Size(), 189);
}

TEST(AccountRecord, TheNameIsOneBlockInTheCodePageEndingAtItsFirstNul) {
    struct Case {
        const char* codePage;
        std::string bytes;
        QString name;
    };
    // The name field is decoded as a whole in the given code page and cut at the first NUL; the
    // decoded text is then padded to 35.
    const Case cases[] = {
        // Zhang San Feng in GBK: D5C5 C8FD B7E1, then NULs to the end of the field.
        {"GBK", "\xD5\xC5\xC8\xFD\xB7\xE1", QStringLiteral(u"张三丰")},
        // Chan Tai Man in Big5: B3AF A46A A4E5; the trail byte 6A is also the letter j.
        {"Big5", "\xB3\xAF\xA4\x6A\xA4\xE5", QStringLiteral(u"陳大文")},
        // Whatever follows the first NUL is not part of the name.
        {"GBK", "\xB3\xC2\xB4\xF3\xCE\xC4\0junk"s, QStringLiteral(u"陈大文")},
        {"windows-1252", "Ren\xE9 M\xFCller", QStringLiteral(u"René Müller")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const CClientRecord r = decodeClientRecord(accountBody(c.bytes).reader(), CodePage(c.codePage));
        EXPECT_EQ(r.ClientName(), c.name.leftJustified(35, u' '));
        EXPECT_EQ(r.ClientName().trimmed(), c.name);
    }
}

// A 5-byte currency code, then thirteen doubles at 5 + 8k; the last sits at 101 and ends at 109,
// the record size.
TEST(CurrencyBalance, DecodesTheCodeAndTheThirteenFiguresInLayoutOrder) {
    ByteImage b(109);
    b.text(0, "HKD\0\0"s);
    const double figures[] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5};
    for (size_t k = 0; k < 13; ++k)
        b.f64(5 + 8 * k, figures[k]);
    const CClientCCYBalance r = decodeClientCCYBalance(b.reader(), CodePage());
    // Unlike in the account record, the currency code here comes back with its NULs turned to
    // blanks.
    EXPECT_EQ(r.CCY(), QStringLiteral("HKD  "));
    EXPECT_DOUBLE_EQ(r.Opening(), 1.5);
    EXPECT_DOUBLE_EQ(r.Deposit(), 2.5);
    EXPECT_DOUBLE_EQ(r.ExchLevy(), 3.5);
    EXPECT_DOUBLE_EQ(r.Interest(), 4.5);
    EXPECT_DOUBLE_EQ(r.Comm(), 5.5);
    EXPECT_DOUBLE_EQ(r.RealizedPL(), 6.5);
    EXPECT_DOUBLE_EQ(r.Closing(), 7.5);
    EXPECT_DOUBLE_EQ(r.ForwPL(), 8.5);
    EXPECT_DOUBLE_EQ(r.FltPL(), 9.5);
    EXPECT_DOUBLE_EQ(r.Equity(), 10.5);
    EXPECT_DOUBLE_EQ(r.InitMargin(), 11.5);
    EXPECT_DOUBLE_EQ(r.MainMargin(), 12.5);
    EXPECT_DOUBLE_EQ(r.MarginStatus(), 13.5);
}

TEST(PortfolioRows, EachListRowDecodesAtItsOffsets) {
    {
        // Day trade: a 7-byte contract, a 7-byte reference, lots at 14 and rate at 22, 30 bytes in
        // all.
        ByteImage b(30);
        b.text(0, "EUR\0\0\0\0"s).text(7, "A1\0 B\0\0"s).f64(14, -3.0).f64(22, 1.0845);
        const CDayTradeRecord r = decodeDayTrade(b.reader());
        EXPECT_EQ(r.ContractFx(), "EUR    ");         // NULs as blanks, trimmed, padded again
        EXPECT_EQ(r.BackOfficeRef(), "A1\0 B\0\0"s);  // as received
        EXPECT_DOUBLE_EQ(r.Lots(), -3.0);
        EXPECT_DOUBLE_EQ(r.Rate(), 1.0845);
    }
    {
        // Liquidation: a 7-byte contract, then four doubles from 7, 39 bytes in all. The leading
        // blank is trimmed off and the text padded back to 7.
        ByteImage b(39);
        b.text(0, " GBPUSD").f64(7, 2.0).f64(15, 1.25).f64(23, 1.26).f64(31, -50.75);
        const CDailyLiquidationRecord r = decodeDailyLiquidation(b.reader());
        EXPECT_EQ(r.ContractFx(), "GBPUSD ");
        EXPECT_DOUBLE_EQ(r.Lots(), 2.0);
        EXPECT_DOUBLE_EQ(r.Rate(), 1.25);
        EXPECT_DOUBLE_EQ(r.Reveal(), 1.26);
        EXPECT_DOUBLE_EQ(r.ProfitLoss(), -50.75);
    }
    {
        // Outstanding: contract and reference of 7 bytes each, four doubles from 14 and a 10-byte
        // date at 46, 56 bytes in all. The date comes back as written, not checked as a date.
        ByteImage b(56);
        b.text(0, "USDJPY\0"s).text(7, "1000001").f64(14, 1.0).f64(22, 150.0).f64(30, 148.03).f64(38, 1330.8);
        b.text(46, "20240301XY");
        const COutstandingPosition r = decodeOutstandingPosition(b.reader());
        EXPECT_EQ(r.ContractFx(), "USDJPY ");
        EXPECT_EQ(r.Ref(), "1000001");
        EXPECT_DOUBLE_EQ(r.Lots(), 1.0);
        EXPECT_DOUBLE_EQ(r.Rate(), 150.0);
        EXPECT_DOUBLE_EQ(r.Reveal(), 148.03);
        EXPECT_DOUBLE_EQ(r.ProfitLoss(), 1330.8);
        EXPECT_EQ(r.RecordDate(), "20240301XY");
    }
    {
        // Deposit: date, reference and cheque of 10 bytes each, a 5-byte currency at 30, the
        // amount at 35 and a 10-byte value date at 43, 53 bytes in all. Its texts keep their NULs
        // and blanks.
        ByteImage b(53);
        b.text(0, "20240301\0\0"s).text(10, "DEP0001").text(20, "CHQ310455").text(30, "USD");
        b.f64(35, -10000.0).text(43, "20240304  ");
        const CDepositInOut r = decodeDepositInOut(b.reader());
        EXPECT_EQ(r.DateInput(), "20240301\0\0"s);
        EXPECT_EQ(r.BORef(), "DEP0001\0\0\0"s);
        EXPECT_EQ(r.Cheque(), "CHQ310455\0"s);
        EXPECT_EQ(r.CCY(), "USD\0\0"s);
        EXPECT_DOUBLE_EQ(r.Amount(), -10000.0);
        EXPECT_EQ(r.ValueDate(), "20240304  ");
    }
}

// Each body is one byte short of its layout, or empty, and each decoder throws DecodeError rather
// than return a partial record.
TEST(PortfolioRows, ABodyShorterThanItsLayoutIsRefusedWhole) {
    const ByteImage day = testing::dayTradeBody("EURUSD", "1", 1, 1);
    EXPECT_THROW(decodeDayTrade(FieldReader(day.span().first(29))), DecodeError);
    EXPECT_THROW(decodeClientRecord(FieldReader(accountBody("X").span().first(188)), CodePage()),
                 DecodeError);
    EXPECT_THROW(decodeClientCCYBalance(FieldReader(ByteSpan()), CodePage()), DecodeError);
    EXPECT_THROW(decodeDailyLiquidation(FieldReader(ByteImage(38).span())), DecodeError);
    EXPECT_THROW(decodeOutstandingPosition(FieldReader(ByteImage(55).span())), DecodeError);
    EXPECT_THROW(decodeDepositInOut(FieldReader(ByteImage(52).span())), DecodeError);
}

TEST(PortfolioRows, RecordTextsAreFixedWidth) {
    CDayTradeRecord d;
    // Setters cut a text to its field or pad it with blanks: nine characters become seven, and two
    // become two plus five blanks.
    d.setContractFx("EURUSDXYZ");
    d.setBackOfficeRef("12");
    EXPECT_EQ(d.ContractFx(), "EURUSDX");
    EXPECT_EQ(d.BackOfficeRef(), "12     ");
    CClientRecord c;
    // The name limit counts characters, not bytes: forty become thirty-five.
    c.setClientName(QString(40, u'名'));
    EXPECT_EQ(c.ClientName(), QString(35, u'名'));
    EXPECT_EQ(CDepositInOut().CCY(), "     ");
    // Size() is the layout length each decoder needs, one byte more than the bodies refused above.
    EXPECT_EQ(CDayTradeRecord().Size(), 30);
    EXPECT_EQ(CDailyLiquidationRecord().Size(), 39);
    EXPECT_EQ(COutstandingPosition().Size(), 56);
    EXPECT_EQ(CDepositInOut().Size(), 53);
    EXPECT_EQ(CClientCCYBalance().Size(), 109);
}

}  // namespace
}  // namespace qv
