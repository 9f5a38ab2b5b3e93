// Rate formatting, the check of typed amounts, a contract's rate format and the decoding of a text
// block from a message body.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "shell/format.h"
#include "shell_test_support.h"

using qv::CodePage;
using namespace qv::Global;

namespace {

// The env fixture supplies the error reporter and the recording boxes. An empty boxes.shown() at
// the end of a test proves that no call reported an error.
struct FormatTest : ::testing::Test {
    qv::testing::ShellEnv env;
};

}  // namespace

// Decimals are clamped to 0..15: -2 gives no zeros after the point, and 40 gives fifteen.
TEST(RateFormat, OneZeroPerDecimalPlaceWithinBounds) {
    EXPECT_EQ(qv::rateFormat(0), QStringLiteral("##0."));
    EXPECT_EQ(qv::rateFormat(5), QStringLiteral("##0.00000"));
    EXPECT_EQ(qv::rateFormat(-2), QStringLiteral("##0."));
    EXPECT_EQ(qv::rateFormat(40), QStringLiteral("##0.000000000000000"));
}

// Halves round away from zero, so 2.5 gives "3." and -2.5 gives "-3.". A result of zero loses its
// sign (-0.001 gives "0.00"). Negative decimals act as zero, and 20 decimals are cut to fifteen.
TEST_F(FormatTest, NumberFormatRoundsHalfAwayFromZeroAsWritten) {
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {1.23456, 2, "1.23"},
        {0.5, 3, "0.500"},
        {1200000.5, 1, "1200000.5"},
        {5, 0, "5."},
        {2.5, 0, "3."},
        {-2.5, 0, "-3."},
        {1.005, 2, "1.01"},  // 1.00499999... in binary, 1.005 to whoever typed it
        {0.045, 2, "0.05"},
        {9.995, 2, "10.00"},
        {999.96, 1, "1000.0"},
        {-1234.5678, 4, "-1234.5678"},
        {-0.001, 2, "0.00"},
        {0, 2, "0.00"},
        {0.25, 1, "0.3"},
        {1e20, 1, "100000000000000000000.0"},
        {1.23e-7, 3, "0.000"},
        {123.456, -3, "123."},
        {0.1, 20, "0.100000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat(env.errors, c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.value << " with " << c.decimals;
    // No finite value, however large or small, reports an error.
    EXPECT_TRUE(env.boxes.shown().empty());
}

// A non-finite value returns a null QString and reports through env.errors. The expected text
// fixes the time at 09:07:03, so the test environment's clock must give that time.
TEST_F(FormatTest, NumberFormatOfNonFiniteValuesIsAnError) {
    for (double value :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // Clearing first makes lastText belong to the current value, not to the one before.
        env.boxes.clear();
        EXPECT_EQ(NumberFormat(env.errors, value, 2), QString());
        EXPECT_EQ(env.boxes.lastText(),
                  QStringLiteral("Error Detected: Modules = Global, Function = NumberFormat()  09:07:03"));
    }
}

// Zero in any spelling is rejected ("0", "00", "-0", "0.000"). Positive values must stay below
// 10000, yet "-50000" passes. Outer spaces are trimmed, and "5." fails while "5. " passes. A sign
// must touch the digits. Exponents, grouping, currency, hex, inner spaces and a non-ASCII
// character are all rejected.
TEST_F(FormatTest, CheckTxtInputFollowsTheRuleTable) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"12.5", true},   {" 7 ", true},    {"0", false},       {"00", false},        {"5.", false},
        {"5. ", true},    {"abc", false},   {"9999.9", true},   {"10000", false},     {"-3", true},
        {"", false},      {"   ", false},   {"+5", true},       {".5", true},         {"-0", false},
        {"0.000", false}, {"09999", true},  {"10000.0", false}, {"9999.99999", true}, {"-50000", true},
        {"1e3", false},   {"1,000", false}, {"- 3", false},     {"-", false},         {".", false},
        {"1.2.3", false}, {"$5", false},    {"0x10", false},    {"5 5", false},       {"\xEF\xBC\x95", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTxtInput(env.errors, QString::fromUtf8(c.text)), c.valid) << '"' << c.text << '"';
    EXPECT_TRUE(env.boxes.shown().empty());
}

// The lookup returns a contract's decimal places. It matches the code exactly, so "EUR/USD " with
// a trailing space is as unknown as "GBP/USD", and both fall back to four places. 22 places clamp
// to fifteen.
TEST_F(FormatTest, CalExpressDPAllUsesTheContractsDecimalPlaces) {
    const std::map<QString, int> places{
        {QStringLiteral("EUR/USD"), 5}, {QStringLiteral("USD/JPY"), 2}, {QStringLiteral("ODD"), 22}};
    // The lambda captures places by reference, so the map must outlive every call made through
    // lookup.
    const qv::DecimalPlacesLookup lookup = [&](const QString& code) -> std::optional<int> {
        const auto it = places.find(code);
        return it == places.end() ? std::nullopt : std::optional<int>(it->second);
    };
    EXPECT_EQ(G_CalExpressDP_All(env.errors, QStringLiteral("EUR/USD"), lookup), QStringLiteral("##0.00000"));
    EXPECT_EQ(G_CalExpressDP_All(env.errors, QStringLiteral("USD/JPY"), lookup), QStringLiteral("##0.00"));
    EXPECT_EQ(G_CalExpressDP_All(env.errors, QStringLiteral("GBP/USD"), lookup), QStringLiteral("##0.0000"));
    EXPECT_EQ(G_CalExpressDP_All(env.errors, QStringLiteral("EUR/USD "), lookup), QStringLiteral("##0.0000"));
    EXPECT_EQ(G_CalExpressDP_All(env.errors, QStringLiteral("ODD"), lookup),
              QStringLiteral("##0.000000000000000"));
    EXPECT_TRUE(env.boxes.shown().empty());
}

// A lookup that throws TerminalFault is caught: the call returns a null QString and the box names
// the routine as a Sub, not a Function.
TEST_F(FormatTest, CalExpressDPAllReportsAFaultingLookup) {
    const qv::DecimalPlacesLookup failing = [](const QString&) -> std::optional<int> {
        throw qv::TerminalFault("contract table unavailable");
    };
    EXPECT_EQ(G_CalExpressDP_All(env.errors, QStringLiteral("EUR/USD"), failing), QString());
    EXPECT_EQ(env.boxes.lastText(),
              QStringLiteral("Error Detected: Modules = Global, Sub = G_CalExpressDP_All()  09:07:03"));
}

TEST(BytesToText, DecodesTheBlockUpToTheFirstNul) {
    // offset 0: I16; offset 2: CHR(8) client name in GBK; offset 10: CHR(4) currency; offset 14: I16
    const uint8_t body[] = {0x01, 0x00, 0xC4, 0xE3, 0xBA, 0xC3, 0x00, 0x41,
                            0x42, 0x43, 'U',  'S',  'D',  ' ',  0x02, 0x00};
    // The NUL at offset 6 ends the block, so only four bytes are decoded, and the bytes after it
    // within the eight are dropped.
    EXPECT_EQ(G_BytesToText(body, 2, 8, CodePage("GBK")), QStringLiteral("\u4F60\u597D"));
    // The trailing space is kept: nothing is trimmed.
    EXPECT_EQ(G_BytesToText(body, 10, 4, CodePage("GBK")), QStringLiteral("USD "));
    // A zero-length block exactly at the end of the 16-byte body is allowed and gives an empty
    // string.
    EXPECT_EQ(G_BytesToText(body, 16, 0, CodePage()), QString());

    // The same two characters in another code page, chosen by name.
    const uint8_t big5[] = {0xA7, 0x41, 0xA6, 0x6E};
    EXPECT_EQ(G_BytesToText(big5, 0, 4, CodePage("Big5")), QStringLiteral("\u4F60\u597D"));
}

// Any block not wholly inside the body throws DecodeError, even when its length is zero.
TEST(BytesToText, ABlockOutsideTheBodyIsADecodeError) {
    const uint8_t body[] = {'a', 'b', 'c', 'd'};
    EXPECT_THROW(G_BytesToText(body, 2, 3, CodePage()), qv::DecodeError);
    EXPECT_THROW(G_BytesToText(body, 5, 0, CodePage()), qv::DecodeError);
    // Offset 1 plus the largest size_t wraps around past zero, yet the call must still throw.
    EXPECT_THROW(G_BytesToText(body, 1, std::numeric_limits<size_t>::max(), CodePage()), qv::DecodeError);
}
