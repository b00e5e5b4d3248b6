// Character classes and token kinds: what the token reader tells about the codes it reads.
//
// Single characters are their own kind; every other kind, and both classes, lie above the codes
// of the character table, so that no character is taken for a class or a kind.
#pragma once

#include "base/char_codes.h"

namespace pp {

// Character classes.
inline constexpr Code LETTER_CLASS = 10291;
inline constexpr Code DIGIT_CLASS = 10292;

// Token kinds.
inline constexpr Code WORD_TOKEN = 10100;
inline constexpr Code NUMBER_TOKEN = 10101;
inline constexpr Code BLANK_TOKEN = BLANK;
inline constexpr Code LITERAL_OPEN_TOKEN = 10279;
inline constexpr Code LITERAL_CLOSE_TOKEN = 10280;
inline constexpr Code LEFT_BRACE = 123;
inline constexpr Code RIGHT_BRACE = 125;

}  // namespace pp
