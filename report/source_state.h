// The bookkeeping of the open input files: nesting level, the slot and line counter of each level,
// and the stack of included file names that error lines print. Shared by the line reader (which
// counts lines), the token source (which opens and closes included files) and the diagnostics.
//
// A report names the place of the last character read from a file. Lines are counted as records
// are read: the count of a level is the line of the record last read from its file, so the line
// end of a line belongs to that line, and codes put back and read again (a lookahead, a macro's
// text) never move the count. The record being read may come from another level than the one being
// read next: the rest of an include line is read after the switch to the included file, and its
// place is still the include line until the included file's first record is read.
#pragma once

#include <array>
#include <string_view>

#include "base/capacities.h"
#include "base/char_codes.h"
#include "base/one_based.h"
#include "files/slot_numbers.h"

namespace pp {

// Room on the name stack for the main input's empty name and the longest name at every level.
static_assert(NAME_STACK_CAPACITY >= 1 + (MAX_FILE_LEVEL - 1) * NAME_CAPACITY);

struct SourceState {
    int file_level = 1;  // 1 = the main input, up to MAX_FILE_LEVEL; 0 after the main input ended
    OneBased<int, MAX_FILE_LEVEL> file_slot{};    // slot read at each level (position 0 unused)
    OneBased<long, MAX_FILE_LEVEL> line_count{};  // per level: line of the record last read there
                                                  // (0 before the first; position 0 unused)
    int record_level = 1;  // the level whose file the record being read came from
    OneBased<Code, NAME_STACK_CAPACITY> name_stack;      // names, EOS-ended; position 1 is the EOS
                                                         // of the main input's empty name
    int name_stack_next = 2;                             // next free position of name_stack
    int last_slot_number = FIRST_NESTED_SLOT - 1;        // highest slot taken by a nested source
    OneBased<int, MAX_FILE_LEVEL> include_line_level{};  // per level: the level holding the
                                                         // include line that opened it
    OneBased<long, MAX_FILE_LEVEL> include_line{};       // per level: that include line's line
    std::array<char, NAME_STACK_CAPACITY> path_chars;    // the opened paths, level after level
                                                         // (not cleared: read only where written)
    OneBased<int, MAX_FILE_LEVEL> path_start{};          // per level above 1: its path's start
    OneBased<int, MAX_FILE_LEVEL> path_length{};         // and length in path_chars

    // The slot of the current level; after the main input ended, still the main input's slot.
    int current_slot() const { return file_slot[file_level >= 1 ? file_level : 1]; }

    // A record was read from the current level's file: it is that file's next line.
    void record_read() {
        if (file_level < 1) return;
        ++line_count[file_level];
        record_level = file_level;
    }

    // Pushes the name of the included file about to be entered, cut to the room left so that its
    // EOS lies inside the stack; a name that finds no room at all reads as empty (name_start
    // gives it the EOS at the stack's end). The capacities give every level room for the longest
    // name, so this happens only if they stop doing so.
    void push_name(const Code* name) {
        int p = name_stack_next;
        if (p > NAME_STACK_CAPACITY) return;
        for (int i = 0; name[i] != EOS && p < NAME_STACK_CAPACITY; ++i) name_stack[p++] = name[i];
        name_stack[p++] = EOS;
        name_stack_next = p;
    }

    // Enters the included file just opened on `slot` (its name already pushed on name_stack).
    // `path` is the path it was opened by, which the console and the line markers name.
    void enter_included(int slot, std::string_view path = {}) {
        long line = 0;
        int holder = reported_level(line);
        int level = ++file_level;
        file_slot[level] = slot;
        line_count[level] = 0;
        include_line_level[level] = holder;
        include_line[level] = line;
        int start = level > 2 ? path_start[level - 1] + path_length[level - 1] : 0;
        int n = static_cast<int>(path.size());
        if (n > static_cast<int>(path_chars.size()) - start)
            n = static_cast<int>(path_chars.size()) - start;
        for (int i = 0; i < n; ++i) path_chars[static_cast<std::size_t>(start + i)] = path[i];
        path_start[level] = start;
        path_length[level] = n;
    }
    // The path the file read at `level` (above 1) was opened by.
    std::string_view level_path(int level) const {
        return {path_chars.data() + path_start[level],
                static_cast<std::size_t>(path_length[level])};
    }

    // The level whose file reports name and its line: where the last character read from a file
    // stands. Once the level of that file has ended, the place of the include line is the last
    // one read in a file still open. Line 1 before anything was read.
    int reported_level(long& line) const {
        int open = file_level >= 1 ? file_level : 1;
        int level = record_level >= 1 && record_level <= open ? record_level : open;
        line = line_count[level] > 0 ? line_count[level] : 1;
        return level;
    }

    // Position on name_stack of the name of the file read at `level` (1 for the main input,
    // whose name is empty). Closing the innermost level frees name_stack from there on.
    int name_start(int level) const {
        int p = 1;
        for (int l = 1; l < level && p <= NAME_STACK_CAPACITY; ++l) {
            while (name_stack[p] != EOS) ++p;
            ++p;
        }
        return p <= NAME_STACK_CAPACITY ? p : NAME_STACK_CAPACITY;
    }
    // The name of the file read at `level`: empty for the main input, else its include name.
    const Code* level_name(int level) const { return &name_stack[name_start(level)]; }

    // Start of a translation run: only the main input, unnamed, nothing read from it yet.
    // The state of a run's start, without touching the name stack or the paths beyond their
    // first places (an assignment from a fresh object would write every page of both).
    void reset() {
        file_level = 1;
        file_slot.fill(0);
        line_count.fill(0);
        record_level = 1;
        name_stack[1] = EOS;
        name_stack_next = 2;
        last_slot_number = FIRST_NESTED_SLOT - 1;
        include_line_level.fill(0);
        include_line.fill(0);
        path_start.fill(0);
        path_length.fill(0);
    }

    void reset_run() {
        file_level = 1;
        record_level = 1;
        line_count[1] = 0;
        name_stack[1] = EOS;
        name_stack_next = 2;
    }
};

}  // namespace pp
