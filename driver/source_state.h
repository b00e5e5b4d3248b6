// The bookkeeping of the open input files: nesting level, the slot and line counter of each level,
// and the stack of included file names that error lines print. Shared by the line reader (which
// counts lines), the token source (which opens and closes included files) and the diagnostics.
#pragma once

#include <array>

#include "driver/capacities.h"
#include "driver/codes.h"

namespace pp {

struct SourceState {
    int file_level = 1;  // 1 = the main input, up to MAX_FILE_LEVEL; 0 after the main input ended
    std::array<int, MAX_FILE_LEVEL + 1> file_slot{};    // slot read at each level (index 0 unused)
    std::array<long, MAX_FILE_LEVEL + 1> line_count{};  // line being read at each level; index 0
                                                        // counts line ends read after the end
    std::array<Code, NAME_STACK_CAPACITY + 1> name_stack{};  // positions 1..90: names, EOS-ended
    int name_stack_next = 2;                                 // next free position of name_stack
    int last_slot_number = 19;  // highest slot taken by a nested source

    // The slot of the current level; after the main input ended, still the main input's slot.
    int current_slot() const { return file_slot[file_level >= 1 ? file_level : 1]; }

    // Start of a translation run: only the main input, unnamed, at line 1.
    void reset_run() {
        file_level = 1;
        line_count[1] = 1;
        name_stack[1] = EOS;
        name_stack_next = 2;
    }
};

}  // namespace pp
