#include "shell/rate_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "protocol/civil_date.h"

namespace qv {

namespace {

constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Puts the two digits of value % 100 just before p. Arithmetic rather than a table of pairs: on
// the price path such a table has usually left the nearest cache by the next update.
char* putPairBackwards(char* p, uint32_t value) {
    const uint32_t pair = value % 100;
    const uint32_t tens = (pair * 103) >> 10;  // pair / 10 for every pair below 100
    p -= 2;
    p[0] = static_cast<char>('0' + tens);
    p[1] = static_cast<char>('0' + (pair - tens * 10));
    return p;
}

}  // namespace

bool RateText::formatScaled(double value, int decimals) {
    // Rates scaled to an integer below 1e9 round the same from the binary value as from its
    // shortest decimal form, unless they lie within a hair of a half: one ulp at that size is
    // below 2.2e-7 of the last digit, far inside the margin taken here.
    // Adding the half first gives the rounded value from one conversion, so the digits need not
    // wait for the test of the fraction; what the addition itself rounds stays inside that margin.
    const double scaled = std::fabs(value) * kPowersOf10[decimals];
    if (!(scaled < 1e9))
        return false;
    const double halfUp = scaled + 0.5;
    const auto rounded = static_cast<uint32_t>(halfUp);  // positive: truncation is the floor
    const double past = halfUp - static_cast<double>(rounded);
    if (past < 1e-6 || past > 1 - 1e-6)
        return false;

    // Right to left, ending at a fixed place in the buffer, so the length need not be known first;
    // two digits per division by the constant 100, which is a multiplication.
    char* const end = m_chars.data() + kQuickSize;
    char* p = end;
    uint32_t rest = rounded;
    int fractionDigits = decimals;
    for (; fractionDigits >= 2; fractionDigits -= 2, rest /= 100)
        p = putPairBackwards(p, rest);
    if (fractionDigits == 1) {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    *--p = '.';
    for (; rest >= 100; rest /= 100)
        p = putPairBackwards(p, rest);
    if (rest >= 10)
        p = putPairBackwards(p, rest);
    else
        *--p = static_cast<char>('0' + rest);
    if (value < 0 && rounded != 0)
        *--p = '-';
    m_begin = static_cast<size_t>(p - m_chars.data());
    m_size = static_cast<size_t>(end - p);
    return true;
}

void RateText::format(double value, int decimals) {
    m_begin = 0;
    m_size = 0;
    if (!std::isfinite(value))
        return;
    const size_t keep = static_cast<size_t>(std::clamp(decimals, 0, kMaxRateDecimals));
    if (formatScaled(value, static_cast<int>(keep)))
        return;

    // The shortest decimal form of the double, then rounding half away from zero on its digits, as
    // NumberFormat does: 1.005 shows as 1.01, as a person reading 1.005 expects.
    char plain[330];
    const auto end =
        std::to_chars(plain, plain + sizeof plain, std::fabs(value), std::chars_format::fixed).ptr;
    const char* point = std::find(plain, end, '.');
    const size_t intLen = static_cast<size_t>(point - plain);
    const char* fraction = point == end ? end : point + 1;
    const size_t fracLen = static_cast<size_t>(end - fraction);

    // digits = integer digits followed by exactly `keep` fraction digits
    char digits[352];
    size_t n = 0;
    for (size_t i = 0; i < intLen; ++i)
        digits[n++] = plain[i];
    for (size_t i = 0; i < keep; ++i)
        digits[n++] = i < fracLen ? fraction[i] : '0';
    bool carry = fracLen > keep && fraction[keep] >= '5';
    for (size_t i = n; carry && i > 0; --i) {
        if (digits[i - 1] == '9') {
            digits[i - 1] = '0';
        } else {
            ++digits[i - 1];
            carry = false;
        }
    }
    const bool zero = !carry && std::all_of(digits, digits + n, [](char c) { return c == '0'; });

    auto put = [&](char c) { m_chars[m_size++] = c; };
    if (value < 0 && !zero)
        put('-');
    if (carry)
        put('1');
    for (size_t i = 0; i < intLen; ++i)
        put(digits[i]);
    put('.');
    for (size_t i = intLen; i < n; ++i)
        put(digits[i]);
}

void AmountText::format(double value) {
    m_size = 0;
    m_plain.format(value, 2);
    const std::string_view digits = m_plain.view();
    if (digits.empty())
        return;
    // RateText never signs a zero, so a minus here stands before a figure that shows.
    const size_t start = digits[0] == '-' ? 1 : 0;
    if (start == 1)
        m_chars[m_size++] = '-';
    const size_t intEnd = digits.find('.');
    for (size_t i = start; i < intEnd; ++i) {
        if (i > start && (intEnd - i) % 3 == 0)
            m_chars[m_size++] = ',';
        m_chars[m_size++] = digits[i];
    }
    for (size_t i = intEnd; i < digits.size(); ++i)
        m_chars[m_size++] = digits[i];
}

namespace {

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

char* putNumber(char* p, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return p + width;
}

}  // namespace

void DateTimeText::format(double oleDate) {
    m_size = 0;
    // Years 100 to 9999 as OLE dates.
    if (!std::isfinite(oleDate) || oleDate < -657434.0 || oleDate >= 2958466.0)
        return;
    // The OLE form counts whole days towards zero and the time of day as the positive fraction,
    // so -1.25 is 1899-12-29 06:00.
    int64_t days = static_cast<int64_t>(oleDate);
    int64_t seconds = static_cast<int64_t>(std::fabs(oleDate - static_cast<double>(days)) * 86400.0 + 0.5);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += oleDate < 0 ? -1 : 1;
    }
    constexpr size_t kDatePart = 12;  // "DD/MMM/YYYY "
    constexpr size_t kWhole = kDatePart + 8;
    if (days == m_day && seconds == m_seconds) {
        m_size = kWhole;  // the same second as the last price, as most of a burst is
        return;
    }
    if (days != m_day) {
        int year = 0, month = 0, day = 0;
        civilFromDays(days - 25569, year, month, day);  // 25569 = days from 1899-12-30 to 1970-01-01
        if (year < 100 || year > 9999) {
            m_day = kNoDay;
            return;
        }
        char* p = m_chars.data();
        p = putNumber(p, day, 2);
        *p++ = '/';
        const auto name = kMonths[month - 1];
        p = std::copy(name.begin(), name.end(), p);
        *p++ = '/';
        p = putNumber(p, year, 4);
        *p = ' ';
        m_day = days;
    }
    char* p = m_chars.data() + kDatePart;
    const int secs = static_cast<int>(seconds);
    p = putNumber(p, secs / 3600, 2);
    *p++ = ':';
    p = putNumber(p, secs / 60 % 60, 2);
    *p++ = ':';
    putNumber(p, secs % 60, 2);
    m_seconds = seconds;
    m_size = kWhole;
}

}  // namespace qv
