// Statement codes: what the parser takes a statement for; also the kinds of its construct stack
// entries.
#pragma once

#include "base/char_codes.h"

namespace pp {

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

}  // namespace pp
