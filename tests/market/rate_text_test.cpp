/*
 * Checks the display formatters against tables of expected text. RateText writes a number with a
 * fixed count of decimals. DateTimeText writes an OLE date number as day/month/year and time.
 * FixedText's cleaning on assignment must match building it from CleanText. Each case formats one
 * value and compares the result of view().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "market/fixed_text.h"
#include "shell/rate_text.h"

using namespace qv;

// The fixed count caps at 15 decimals, and a negative count acts as zero, so 7.6 with -3 gives
// "8." with its point kept. Rounding can carry into the integer part, so 9.99995 at 4 decimals
// becomes "10.0000".
TEST(RateText, FormatsWithExactlyTheDecimalsRoundedHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.23456, 2, "1.23"},
        {0.5, 3, "0.500"},
        {1200000.5, 1, "1200000.5"},
        {1234.0, 0, "1234."},
        {1.005, 2, "1.01"},  // its shortest form, not its binary neighbour 1.00499...
        {2.675, 2, "2.68"},
        {0.125, 2, "0.13"},
        {-1.005, 2, "-1.01"},
        {-0.0001, 2, "0.00"},  // no "-0.00"
        {9.99995, 4, "10.0000"},
        {0.00005, 4, "0.0001"},
        {123456789012.345, 2, "123456789012.35"},  // beyond the quick path
        {1e20, 1, "100000000000000000000.0"},
        {1.25, 30, "1.250000000000000"},  // at most 15 decimals
        {7.6, -3, "8."},
        {-130.126, 2, "-130.13"},
    };
    for (const auto& c : cases) {
        RateText t;
        t.format(c.value, c.decimals);
        EXPECT_EQ(t.view(), c.text) << c.value << " with " << c.decimals;
    }
}

// NaN and infinity both leave the text empty, even when an earlier call on the same object could
// have filled it.
TEST(RateText, NotANumberGivesNoText) {
    RateText t;
    t.format(std::numeric_limits<double>::quiet_NaN(), 4);
    EXPECT_EQ(t.view(), "");
    t.format(-std::numeric_limits<double>::infinity(), 4);
    EXPECT_EQ(t.view(), "");
}

// The day count's fraction is the time, so 45000.5 is noon. The time is rounded to the second:
// 86399.6 seconds rounds to 86400 and moves into the next day. Dates far out of range, such as
// -700000, and NaN give empty text.
TEST(DateTimeText, OleDatesAsDayMonthYearAndTime) {
    struct Case {
        double ole;
        const char* text;
    } cases[] = {
        {45000.5, "15/Mar/2023 12:00:00"},
        {45000.0 + 86399.6 / 86400, "16/Mar/2023 00:00:00"},  // rounds into the next day
        {45001.0 + 1.0 / 86400, "16/Mar/2023 00:00:01"},
        {2.0, "01/Jan/1900 00:00:00"},
        {-1.25, "29/Dec/1899 06:00:00"},
        {60.0, "28/Feb/1900 00:00:00"},
        {-700000.0, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {45000.75, "15/Mar/2023 18:00:00"},
    };
    DateTimeText t;  // one object across the cases: the kept date part must follow the day
    for (const auto& c : cases) {
        t.format(c.ole);
        EXPECT_EQ(t.view(), c.text) << c.ole;
    }
}

// The raw inputs cover leading, inner and trailing NULs, an all-NUL string and 16 bytes for a
// 12-byte field, which must be cut.
TEST(FixedText, CleaningOnTheWayInMatchesTheReceivedTextRule) {
    const std::string raws[] = {std::string("AB\0C\0\0\0\0\0\0\0\0", 12), std::string("\0\0  XY \0Z", 9),
                                std::string(12, '\0'), std::string("ABCDEFGHIJKLMNOP", 16),
                                std::string(" \0 \0 \0 \0 Q", 10)};
    for (const auto& raw : raws) {
        FixedText<12> fixed;
        fixed.assignClean(raw);
        FixedText<12> expected(CleanText<12>(raw).view());
        EXPECT_EQ(fixed.view(), expected.view());
    }
}
