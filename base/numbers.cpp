// Decimal reading and writing.
#include "base/numbers.h"

#include <array>
#include <bit>

namespace pp {

std::int32_t parse_decimal(const Code* s, int& pos) {
    while (s[pos] == BLANK || s[pos] == TAB) ++pos;
    std::uint32_t value = 0;
    for (; is_decimal_digit(s[pos]); ++pos) value = append_digit(value, s[pos]);
    return static_cast<std::int32_t>(value);
}

bool parse_whole_decimal(const Code* s, std::int32_t& value) {
    if (!is_decimal_digit(s[0])) return false;
    int pos = 0;
    value = parse_decimal(s, pos);
    return s[pos] == EOS;
}

namespace {

// 10 to the power of 0 to 19, the last one the largest in 64 bits.
constexpr std::array<unsigned long long, 20> make_powers() {
    std::array<unsigned long long, 20> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
}
constexpr std::array<unsigned long long, 20> POWERS_OF_TEN = make_powers();

// number_text into characters or codes.
template <typename Char>
int write_number(long long value, Char* text) {
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    // The length is known first, so the digits go straight to their places: from the bit length,
    // 1233/4096 being just above log10(2), the power of ten at or below the magnitude is found
    // with one comparison.
    int power = static_cast<int>(std::bit_width(magnitude)) * 1233 >> 12;
    power -= magnitude < POWERS_OF_TEN[static_cast<std::size_t>(power)] ? 1 : 0;
    int n = (power < 0 ? 1 : power + 1) + (value < 0 ? 1 : 0);
    text[0] = '-';  // kept only when value is negative: the digits overwrite it otherwise
    if (magnitude <= 0xFFFFFFFFULL)
        // The usual number (a label, a count) in 32-bit arithmetic, which divides faster.
        write_digits(static_cast<std::uint32_t>(magnitude), text + n);
    else
        write_digits(magnitude, text + n);
    return n;
}

}  // namespace

// A number from 0 to SMALL_NUMBER_LIMIT (a label, a line, a count) has its length from four
// comparisons: what write_number gives for it.
int number_text(long long value, char (&text)[NUMBER_TEXT_CAPACITY]) {
    if (is_small_number(value)) return small_number_text(static_cast<std::uint32_t>(value), text);
    return write_number(value, text);
}

int number_codes(long long value, Code* text) {
    if (is_small_number(value)) return small_number_text(static_cast<std::uint32_t>(value), text);
    return write_number(value, text);
}

int int_to_text(std::int32_t value, Code* buf, int capacity) {
    // A small number that fits whole: what the general path below keeps of it.
    if (is_small_number(value) && capacity > 5) {
        int n = small_number_codes(static_cast<std::uint32_t>(value), buf);
        buf[n] = EOS;
        return n;
    }
    char text[NUMBER_TEXT_CAPACITY];
    int n = number_text(value, text);
    // Keep what fits, dropping the leading codes.
    int keep = n < capacity - 1 ? n : capacity - 1;
    if (keep < 0) keep = 0;
    for (int i = 0; i < keep; ++i) buf[i] = text[n - keep + i];
    buf[keep] = EOS;
    return keep;
}

}  // namespace pp
