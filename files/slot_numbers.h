// The numbered file slots of a run.
#pragma once

namespace pp {

inline constexpr int INPUT_SLOT = 15;
inline constexpr int OUTPUT_SLOT = 16;
inline constexpr int DEPENDENCY_SLOT = 17;    // the dependency file, written after the run
inline constexpr int FIRST_NESTED_SLOT = 20;  // standard definitions and included files, upwards

}  // namespace pp
