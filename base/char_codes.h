// Character codes: how the translator holds text.
//
// All text inside the translator is held as 32-bit character codes. The printable characters of
// the character table keep their ASCII values; NEWLINE ends every input line, EOS every internal
// string and EOF marks the end of input. Bytes outside the table become opaque codes that are
// written out as the same byte again. The codes with a meaning of their own (token kinds,
// statement codes, built-in codes) lie outside the codes of bytes.
#pragma once

#include <cstdint>

namespace pp {

using Code = std::int32_t;

inline constexpr Code BLANK = 32;
inline constexpr Code TAB = 9;
inline constexpr Code NEWLINE = 10;
inline constexpr Code EOS = 10002;
inline constexpr Code EOF_CODE = 10003;         // EOF itself is a macro of <cstdio>
inline constexpr Code OPAQUE_BASE = 538976256;  // 0x20202000 + byte for bytes not in the table

// The code of a letter in the other case; any other code as it is.
constexpr Code upper_code(Code c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
constexpr Code lower_code(Code c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}
// True when one of the n codes at s is a capital letter.
constexpr bool has_capital(const Code* s, int n) {
    for (int k = 0; k < n; ++k)
        if (s[k] >= 'A' && s[k] <= 'Z') return true;
    return false;
}

// The byte written for a code: the low-order 8 bits (an opaque code gives back its byte).
inline char to_external(Code c) {
    return static_cast<char>(c & 0xFF);
}

}  // namespace pp
