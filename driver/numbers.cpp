// Decimal reading and writing.
#include "driver/numbers.h"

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

int number_text(long long value, char (&text)[NUMBER_TEXT_CAPACITY]) {
    // The digits are written from the end of the text, lowest first, then moved to its start.
    char* end = text + NUMBER_TEXT_CAPACITY;
    char* p = end;
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    if (magnitude <= 0xFFFFFFFFULL) {
        // The usual number (a label, a count) in 32-bit arithmetic, which divides faster.
        auto small = static_cast<std::uint32_t>(magnitude);
        do *--p = static_cast<char>('0' + small % 10);
        while ((small /= 10) != 0);
    } else {
        do *--p = static_cast<char>('0' + magnitude % 10);
        while ((magnitude /= 10) != 0);
    }
    if (value < 0) *--p = '-';
    int n = static_cast<int>(end - p);
    for (int i = 0; i < n; ++i) text[i] = p[i];
    return n;
}

int int_to_text(std::int32_t value, Code* buf, int capacity) {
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
