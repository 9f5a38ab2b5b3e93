// Fixed-width text as the contract and price records keep it: exactly N characters in a char
// array, so filling a record from a message allocates nothing. Also the received-text rule (NULs as
// spaces, trimmed) computed into a stack buffer, used for dictionary keys on the price path.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

// A text of exactly N characters: a shorter value is padded with spaces, a longer one cut.
// Characters are kept as given, NULs included; the raw wire fields rely on that.
template <size_t N>
class FixedText {
public:
    FixedText() { m_chars.fill(' '); }
    explicit FixedText(std::string_view text) { assign(text); }

    void assign(std::string_view text) {
        const size_t n = std::min(text.size(), N);
        std::memcpy(m_chars.data(), text.data(), n);
        std::fill(m_chars.begin() + n, m_chars.end(), ' ');
    }
    // The received-text rule applied on the way in: NULs become spaces, leading spaces go, and the
    // rest is padded to the width (trailing spaces are padding anyway).
    void assignClean(std::string_view raw) {
        const size_t n = std::min(raw.size(), N);
        copyNulsAsSpaces(m_chars.data(), raw.data(), n);
        std::fill(m_chars.begin() + n, m_chars.end(), ' ');
        if (N == 0 || m_chars[0] != ' ')
            return;
        size_t begin = 0;
        while (begin < N && m_chars[begin] == ' ')
            ++begin;
        std::memmove(m_chars.data(), m_chars.data() + begin, N - begin);
        std::fill(m_chars.begin() + (N - begin), m_chars.end(), ' ');
    }
    std::string_view view() const { return {m_chars.data(), N}; }
    std::string str() const { return std::string(view()); }
    std::array<char, N>& chars() { return m_chars; }
    const std::array<char, N>& chars() const { return m_chars; }

    friend bool operator==(const FixedText&, const FixedText&) = default;

private:
    // Sixteen bytes at a time in the compiler's vector types (SSE2 on x86-64, NEON on ARM), written
    // by hand because the optimiser does not vectorise the byte loop at -O2: the price path cleans
    // 130 such bytes per message, most of them NULs. A length that is no multiple of the step ends
    // with a step that overlaps the one before, which redoes a few bytes the same way. n is at most
    // N, so the width alone decides which steps a field can take. out may be in.
    static void copyNulsAsSpaces(char* out, const char* in, size_t n) {
        if constexpr (N >= 16) {
            if (n >= 16) {
                size_t i = 0;
#pragma GCC unroll 16
                for (; i + 16 <= n; i += 16)
                    copyBlock(out + i, in + i);
                if (i < n)
                    copyBlock(out + n - 16, in + n - 16);
                return;
            }
        }
        if constexpr (N >= 8) {
            if (n >= 8) {
                copyWord(out, in);
                copyWord(out + n - 8, in + n - 8);
                return;
            }
        }
        for (size_t i = 0; i < n; ++i)
            out[i] = in[i] == '\0' ? ' ' : in[i];
    }
    static void copyBlock(char* out, const char* in) {
        using Block = signed char __attribute__((vector_size(16)));
        Block b;
        std::memcpy(&b, in, sizeof b);
        b |= (b == 0) & ' ';
        std::memcpy(out, &b, sizeof b);
    }
    // Eight bytes as one word: 0x80 marks each NUL byte, which then gains the space bit.
    static void copyWord(char* out, const char* in) {
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        constexpr uint64_t kHigh = 0x8080808080808080ull;
        uint64_t w;
        std::memcpy(&w, in, sizeof w);
        const uint64_t nulBytes = ~(((w & kLow7) + kLow7) | w) & kHigh;
        w |= nulBytes >> 2;
        std::memcpy(out, &w, sizeof w);
    }

    std::array<char, N> m_chars;
};

// The received-text rule over at most N characters without allocating: NULs become spaces and the
// result is trimmed. Holds its own copy, so it outlives the text it was made from.
template <size_t N>
class CleanText {
public:
    explicit CleanText(std::string_view raw) {
        const size_t n = std::min(raw.size(), N);
        for (size_t i = 0; i < n; ++i)
            m_chars[i] = raw[i] == '\0' ? ' ' : raw[i];
        size_t begin = 0;
        size_t end = n;
        while (begin < end && m_chars[begin] == ' ')
            ++begin;
        while (end > begin && m_chars[end - 1] == ' ')
            --end;
        m_begin = begin;
        m_end = end;
    }
    std::string_view view() const { return {m_chars.data() + m_begin, m_end - m_begin}; }
    operator std::string_view() const { return view(); }

private:
    std::array<char, N> m_chars{};
    size_t m_begin = 0;
    size_t m_end = 0;
};

}  // namespace qv
