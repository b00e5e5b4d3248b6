// The stable id of a message kind, made from the message's text: its words in lower case joined
// by '-', apostrophes left out and the name before a plain message's " : " not part of it.
//     "MISSING RIGHT PAREN."          -> missing-right-paren
//     "CAN'T OPEN INCLUDE."           -> cant-open-include
//     " : TOO MANY DEFINITIONS."      -> too-many-definitions
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace pp {

// Writes the id of `text` into `out` (cut to its size) and returns its length.
inline std::size_t make_rule_id(std::string_view text, std::span<char> out) {
    std::size_t n = 0;
    bool gap = false;
    for (char c : text) {
        if (c == '\'') continue;
        bool digit = c >= '0' && c <= '9';
        bool lower = c >= 'a' && c <= 'z';
        bool upper = c >= 'A' && c <= 'Z';
        if (!digit && !lower && !upper) {
            gap = n > 0;
            continue;
        }
        if (gap && n < out.size()) out[n++] = '-';
        gap = false;
        if (n < out.size()) out[n++] = upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return n;
}

}  // namespace pp
