// Decimal numbers, the one home of reading and writing them.
//
// Every number the translator reads from the source (a number token, a base-n constant, a
// break/next level, a case label, a built-in's argument) is taken digit by digit in 32-bit unsigned
// arithmetic that wraps, then read as a signed 32-bit value: 4294967297 reads as 1, 2147483648 as
// -2147483648. Numbers are written as their decimal text, a minus sign first when negative.
#pragma once

#include <cstdint>

#include "driver/capacities.h"
#include "driver/codes.h"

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

// Writes the decimal text of value into text, sign first; returns its length (at most
// NUMBER_TEXT_CAPACITY).
int number_text(long long value, char (&text)[NUMBER_TEXT_CAPACITY]);
// number_text as codes, at text (room for NUMBER_TEXT_CAPACITY of them), with no EOS after them.
int number_codes(long long value, Code* text);

// Writes value as decimal text ended by EOS into buf (at most capacity-1 codes, the leading ones
// left out if it does not fit); returns the number of codes before EOS.
int int_to_text(std::int32_t value, Code* buf, int capacity);

}  // namespace pp
