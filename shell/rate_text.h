// The figure texts written into caller-owned buffers, so a price update or a floating P&L pass
// allocates nothing: a rate in the "##0." + decimals format, an amount in "#,##0.00" and a date and
// time as "DD/MMM/YYYY HH:MM:SS". The price path uses them directly; every other window reaches
// them through figure_text.h.
#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

// The largest decimal count shown; more digits than this say nothing about a double.
inline constexpr int kMaxRateDecimals = 15;

// Room for any finite double in fixed notation with kMaxRateDecimals decimals.
class RateText {
public:
    // The value with at least one integer digit, no separators and exactly `decimals` decimals
    // (clamped to 0..kMaxRateDecimals), rounded half away from zero on its shortest decimal form,
    // as NumberFormat rounds; 0 decimals leave a trailing point ("1234."). A NaN or an infinity
    // gives the empty text.
    void format(double value, int decimals);
    std::string_view view() const { return {m_chars.data() + m_begin, m_size}; }

private:
    // Where the quick path's text ends; it needs at most 18 characters (15 decimals, a leading
    // zero, the point and the sign).
    static constexpr size_t kQuickSize = 32;

    bool formatScaled(double value, int decimals);

    // Left unfilled: only the first m_size characters are ever read, and clearing 352 bytes for
    // each of a price update's six rates cost more than formatting them.
    std::array<char, 352> m_chars;
    size_t m_begin = 0;
    size_t m_size = 0;
};

// "#,##0.00": thousands separators, two decimals, a leading minus; a value that rounds to zero shows
// "0.00" without a sign. A NaN or an infinity gives the empty text.
class AmountText {
public:
    void format(double value);
    std::string_view view() const { return {m_chars.data(), m_size}; }

private:
    RateText m_plain;
    std::array<char, 480> m_chars;
    size_t m_size = 0;
};

class DateTimeText {
public:
    // An OLE automation date as "DD/MMM/YYYY HH:MM:SS" (English month abbreviations), rounded to
    // the second. A value outside the years 100 to 9999, or not a number, gives the empty text.
    // The date part is kept from the previous call when the day is the same, as it is for every
    // price of a trading day, and the whole text when the second is too.
    void format(double oleDate);
    std::string_view view() const { return {m_chars.data(), m_size}; }

private:
    static constexpr int64_t kNoDay = INT64_MIN;

    std::array<char, 24> m_chars{};
    size_t m_size = 0;
    int64_t m_day = kNoDay;
    int64_t m_seconds = -1;
};

}  // namespace qv
