// Whether the fast paths are built. Each fast path is a shortcut over the general route for the
// commonest input; a build with them off (cmake -DPP_FAST_PATHS=OFF) takes the general route
// everywhere, and comparing its outputs with the normal build's is the guard that they agree.
#pragma once

#ifndef PP_FAST_PATHS
#define PP_FAST_PATHS 1
#endif

namespace pp {

inline constexpr bool FAST_PATHS = PP_FAST_PATHS != 0;

}  // namespace pp
