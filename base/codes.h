// Character codes, token kinds, statement codes and built-in codes shared by every stage.
//
// All text inside the translator is held as 32-bit character codes. The printable characters of
// the character table keep their ASCII values; NEWLINE ends every input line, EOS every internal
// string and EOF marks the end of input. Bytes outside the table become opaque codes that are
// written out as the same byte again.
#pragma once

#include <cstdint>

namespace pp {

using Code = std::int32_t;

// Character codes.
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

// Character classes.
inline constexpr Code LETTER_CLASS = 1;
inline constexpr Code DIGIT_CLASS = 2;

// Token kinds; single characters are their own kind.
inline constexpr Code WORD_TOKEN = 10100;
inline constexpr Code NUMBER_TOKEN = 2;
inline constexpr Code BLANK_TOKEN = BLANK;
inline constexpr Code LITERAL_OPEN_TOKEN = 10279;
inline constexpr Code LITERAL_CLOSE_TOKEN = 10280;
inline constexpr Code LEFT_BRACE = 123;
inline constexpr Code RIGHT_BRACE = 125;

// Statement codes; also the kinds of construct stack entries.
inline constexpr Code STMT_LABEL = 10260;
inline constexpr Code STMT_IF = 10261;
inline constexpr Code STMT_ELSE = 10262;
inline constexpr Code STMT_WHILE = 10263;
inline constexpr Code STMT_BREAK = 10264;
inline constexpr Code STMT_NEXT = 10265;
inline constexpr Code STMT_DO = 10266;
inline constexpr Code STMT_OTHER = 10267;
inline constexpr Code STMT_FOR = 10268;
inline constexpr Code STMT_REPEAT = 10269;
inline constexpr Code STMT_UNTIL = 10270;
inline constexpr Code STMT_RETURN = 10271;
inline constexpr Code STMT_STRING = 10274;
inline constexpr Code STMT_SWITCH = 10275;
inline constexpr Code STMT_CASE = 10276;
inline constexpr Code STMT_DEFAULT = 10277;
inline constexpr Code STMT_LITERAL = 10278;

// One-code definitions of the built-in macros.
inline constexpr Code DEFINE_CODE = 10010;
inline constexpr Code MDEFINE_CODE = 210;
inline constexpr Code IFELSE_CODE = 211;
inline constexpr Code INCR_CODE = 212;
inline constexpr Code SUBSTR_CODE = 213;
inline constexpr Code ARITH_CODE = 214;
inline constexpr Code IFDEF_CODE = 215;
inline constexpr Code IFNOTDEF_CODE = 216;

// The byte written for a code: the low-order 8 bits (an opaque code gives back its byte).
inline char to_external(Code c) {
    return static_cast<char>(c & 0xFF);
}

// Numbered file slots.
inline constexpr int INPUT_SLOT = 15;
inline constexpr int OUTPUT_SLOT = 16;
inline constexpr int DEPENDENCY_SLOT = 17;    // the dependency file, written after the run
inline constexpr int FIRST_NESTED_SLOT = 20;  // standard definitions and included files, upwards

}  // namespace pp
