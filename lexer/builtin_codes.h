// One-code definitions of the built-in macros: the text a built-in's entry in the definition
// table holds.
#pragma once

#include "base/char_codes.h"

namespace pp {

inline constexpr Code DEFINE_CODE = 10010;
inline constexpr Code MDEFINE_CODE = 210;
inline constexpr Code IFELSE_CODE = 211;
inline constexpr Code INCR_CODE = 212;
inline constexpr Code SUBSTR_CODE = 213;
inline constexpr Code ARITH_CODE = 214;
inline constexpr Code IFDEF_CODE = 215;
inline constexpr Code IFNOTDEF_CODE = 216;

}  // namespace pp
