// Decimal numbers, the one home of reading and writing them.
//
// Every number the translator reads from the source (a number token, a base-n constant, a
// break/next level, a case label, a built-in's argument) is taken digit by digit in 32-bit unsigned
// arithmetic that wraps, then read as a signed 32-bit value: 4294967297 reads as 1, 2147483648 as
// -2147483648. Numbers are written as their decimal text, a minus sign first when negative.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/capacities.h"
#include "base/char_codes.h"

namespace pp {

// value followed by one more decimal digit, wrapping in 32 bits.
inline std::uint32_t append_digit(std::uint32_t value, Code digit) {
    return value * 10U + static_cast<std::uint32_t>(digit - '0');
}

inline bool is_decimal_digit(Code c) {
    return c >= '0' && c <= '9';
}

// Reads an unsigned decimal number from s at pos after blanks and tabs; pos is left at the first
// code after the digits (0 when there are none).
std::int32_t parse_decimal(const Code* s, int& pos);

// True when the EOS-ended s is one or more digits and nothing else; value is then its number.
bool parse_whole_decimal(const Code* s, std::int32_t& value);

// "00" to "99": the two digits of every pair, so that a number is written two digits at a time.
inline constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes the digits of m so that the last one lands just before end, two at a time from the
// lowest pair up.
template <typename Unsigned, typename Char>
inline void write_digits(Unsigned m, Char* end) {
    while (m >= 100) {
        auto pair = static_cast<std::size_t>(m % 100) * 2;
        m /= 100;
        *--end = DIGIT_PAIRS[pair + 1];
        *--end = DIGIT_PAIRS[pair];
    }
    if (m >= 10) {
        *--end = DIGIT_PAIRS[static_cast<std::size_t>(m) * 2 + 1];
        *--end = DIGIT_PAIRS[static_cast<std::size_t>(m) * 2];
    } else {
        *--end = static_cast<Char>('0' + m);
    }
}

// The largest value small_number_codes takes: every label (LAST_LABEL) and most counts.
inline constexpr std::uint32_t SMALL_NUMBER_LIMIT = 99999;
static_assert(SMALL_NUMBER_LIMIT >= LAST_LABEL, "every label is a small number");

// True when small_number_text takes value: from 0 to SMALL_NUMBER_LIMIT.
constexpr bool is_small_number(long long value) {
    return value >= 0 && value <= SMALL_NUMBER_LIMIT;
}

// number_codes (or number_text, into characters) of a value from 0 to SMALL_NUMBER_LIMIT, at most
// five of them: the length from four comparisons instead of the general conversion.
//
// The digits come from fixed-point fractions instead of divisions: value times 2^32 / 10^4 (or
// 10^2), rounded up, holds the digits before the last four (two) in its high 32 bits and the
// fraction of the rest in the low 32; each multiplication of that fraction by 100 brings the next
// pair into the high bits. The rounding error stays below what could change a digit for every
// value up to SMALL_NUMBER_LIMIT.
// put_digit_pair is forced inline (g++ keeps it a call in some callers): the calls cost 0.14% more
// instructions on plain source.
template <typename Char>
[[gnu::always_inline]] inline void put_digit_pair(std::uint64_t pair, Char* text) {
    text[0] = static_cast<Char>(DIGIT_PAIRS[static_cast<std::size_t>(pair) * 2]);
    text[1] = static_cast<Char>(DIGIT_PAIRS[static_cast<std::size_t>(pair) * 2 + 1]);
}
template <typename Char>
inline int small_number_text(std::uint32_t value, Char* text) {
    constexpr std::uint64_t LOW = 0xFFFFFFFFU;
    if (value >= 1000) {
        if (value >= 10000) {
            std::uint64_t y = std::uint64_t{value} * 429497U;  // 2^32 / 10^4, rounded up
            text[0] = static_cast<Char>('0' + (y >> 32));
            y = (y & LOW) * 100;
            put_digit_pair(y >> 32, text + 1);
            y = (y & LOW) * 100;
            put_digit_pair(y >> 32, text + 3);
            return 5;
        }
        std::uint64_t y = std::uint64_t{value} * 42949673U;  // 2^32 / 10^2, rounded up
        put_digit_pair(y >> 32, text);
        put_digit_pair(((y & LOW) * 100) >> 32, text + 2);
        return 4;
    }
    if (value >= 100) {
        std::uint64_t y = std::uint64_t{value} * 42949673U;
        text[0] = static_cast<Char>('0' + (y >> 32));
        put_digit_pair(((y & LOW) * 100) >> 32, text + 1);
        return 3;
    }
    if (value >= 10) {
        put_digit_pair(value, text);
        return 2;
    }
    text[0] = static_cast<Char>('0' + value);
    return 1;
}
inline int small_number_codes(std::uint32_t value, Code* text) {
    return small_number_text(value, text);
}

// Writes the decimal text of value into text, sign first; returns its length (at most
// NUMBER_TEXT_CAPACITY).
int number_text(long long value, char (&text)[NUMBER_TEXT_CAPACITY]);
// number_text as codes, at text (room for NUMBER_TEXT_CAPACITY of them), with no EOS after them.
int number_codes(long long value, Code* text);

// Writes value as decimal text ended by EOS into buf (at most capacity-1 codes, the leading ones
// left out if it does not fit); returns the number of codes before EOS.
int int_to_text(std::int32_t value, Code* buf, int capacity);

}  // namespace pp
